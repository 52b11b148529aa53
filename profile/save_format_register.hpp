#pragma once

namespace qs {

// Describes the types the save format leans on to the engine: the dojo screen's mediator, until
// the shops register their own. Call once, after the profile's types.
void register_save_format_types();

}  // namespace qs
