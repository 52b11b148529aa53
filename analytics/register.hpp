#pragma once

namespace qs {

// Describes the analytics' types to the engine; call once.
void register_analytics_types();

}  // namespace qs
