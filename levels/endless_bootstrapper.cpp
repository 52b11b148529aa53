#include "levels/endless_bootstrapper.hpp"

namespace qs {

void EndlessBootstrapper::RegisterTileRemoveDelegate(TileRemoveDel callback) { tileRemoveDel = std::move(callback); }

}  // namespace qs
