#pragma once

namespace qs {

// Describes the start-up, device quality, movie, phone-key, review-prompt and partner SDK types
// to the engine; idempotent. Runs after the combat presentation types, whose template records
// the quality components reuse.
void register_boot_types();

}  // namespace qs
