#pragma once

namespace qs {

// Describes the value-pack buyer and the dojo screen's mediator to the engine; call once.
void register_shops_types();

}  // namespace qs
