#include "engine/types/engine_types.hpp"

namespace eng {

void register_engine_types() { register_type<TextAsset>("eng.TextAsset"); }

}  // namespace eng
