#pragma once

namespace qs {
// Stamina, the save coordinator and refunds.
void register_progress_types();
}  // namespace qs
