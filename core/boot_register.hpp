#pragma once

namespace qs {

// Describes the start-up, device quality, movie, phone-key, review-prompt and partner SDK types
// to the engine; idempotent. The quality components' template records are combat's, registered
// with the combat types.
void register_boot_types();

}  // namespace qs
