#pragma once

namespace qs {

// Describes the social types to the engine; call once.
void register_social_types();
// The social commands of replay scripts.
void register_social_script_commands();

}  // namespace qs
