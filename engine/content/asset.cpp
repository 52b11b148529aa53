#include "engine/content/asset.hpp"

namespace eng {

Asset::~Asset() = default;

}  // namespace eng
