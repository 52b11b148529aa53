#pragma once
// The bounded readers of the fields of "IGM_SaveStr", shared by the rules engine's load and the
// node state's one-time upgrade. Stored text is outside input: a field either reads or it does
// not, never an error.
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// An optional sign and ASCII digits within 32 bits; nothing else reads.
std::optional<int> ReadIGMSavedNumber(std::string_view text);
// "True" or "False" in any letter case.
std::optional<bool> ReadIGMSavedFlag(std::string_view text);
// The start of a stored text, printable ASCII only, for a warning line.
std::string IGMSavedTextExcerpt(std::string_view text);

}  // namespace qs
