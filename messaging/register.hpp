#pragma once

namespace qs {

// Describes the in-game messaging manager to the engine; call once.
void register_messaging_types();

}  // namespace qs
