#include "levels/endless_bootstrapper.hpp"

namespace qs {

void EndlessBootstrapper::RegisterTileRemoveDelegate(TileRemoveDel callback) { tileRemoveDel = std::move(callback); }

void EndlessBootstrapper::DestroyLoadPanel() {}

void EndlessBootstrapper::RequestRegenerateScenery() {}

void EndlessBootstrapper::RegenerateScenery() {}

}  // namespace qs
