#pragma once

namespace qs {

// Describes the value-pack buyer and the shop screens' mediators to the engine; call once.
void register_shops_types();

}  // namespace qs
