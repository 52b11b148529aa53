#pragma once
// The player database's date texts: ISO 8601 ("2026-01-01T12:00:00", an optional fraction, an
// optional "Z" or "+hh:mm" zone) or the invariant "MM/dd/yyyy HH:mm:ss". A zone is converted to
// UTC; a text without one is taken as UTC.
#include <optional>
#include <string_view>

#include "engine/time/wall_clock.hpp"

namespace qs {

std::optional<eng::DateTime> ReadServiceDate(std::string_view text);

}  // namespace qs
