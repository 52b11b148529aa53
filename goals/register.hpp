#pragma once

namespace qs {

// Describes the score manager, the tutorial and the challenges to the engine; call once.
void register_goals_types();

}  // namespace qs
