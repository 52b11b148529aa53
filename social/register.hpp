#pragma once

namespace qs {

// Describes the social types to the engine; call once.
void register_social_types();

}  // namespace qs
