#pragma once

namespace qs {
// Stamina, the save coordinator, refunds and the front-end notification services.
void register_progress_types();
}  // namespace qs
