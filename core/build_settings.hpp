#pragma once
// Settings fixed when the game is built. Each may be overridden by a CMake cache variable of the
// same name; the values are never logged.
//
// The save cipher settings must never change once saves exist: a profile can only be read back
// with the pass phrase and vector that wrote it, and a changed default silently turns every
// existing save into a fresh profile.
#include <array>
#include <cstdint>
#include <string_view>

namespace qs::BuildSettings {

// Pass phrase of the profile's save cipher (QS_SAVE_PASS_PHRASE).
std::string_view ProfileSavePassPhrase();

// The 8-byte initialisation vector every save cipher uses (QS_SAVE_IV, 16 hexadecimal digits).
const std::array<uint8_t, 8>& SaveCipherIV();

}  // namespace qs::BuildSettings
