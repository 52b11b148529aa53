#pragma once
// The bounded readers of the fields of "IGM_SaveStr", shared by the rules engine's load and the
// node state's one-time upgrade. Stored text is outside input: a field either reads or it does
// not, never an error.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// The only layout with a reader: the version, then per entry "~" and fourteen "|"-separated fields.
inline constexpr std::string_view IGMSaveTextVersion = "Version:4";
inline constexpr size_t IGMSavedEntryFieldCount = 14;
using IGMSavedEntryFields = std::array<std::string_view, IGMSavedEntryFieldCount>;

// Splits one entry at "|"; false, whatever is left in `fields`, unless there are exactly fourteen.
bool SplitIGMSavedEntry(std::string_view entry, IGMSavedEntryFields& fields);

// `visit(entry)` for each "~"-separated entry of `entries` (the text after the version's "~").
template <class Visit>
void ForEachIGMSavedEntry(std::string_view entries, Visit&& visit) {
    for (size_t from = 0;;) {
        const size_t tilde = entries.find('~', from);
        visit(entries.substr(from, tilde == std::string_view::npos ? std::string_view::npos : tilde - from));
        if (tilde == std::string_view::npos) return;
        from = tilde + 1;
    }
}

// An optional sign and ASCII digits within 32 bits; nothing else reads.
std::optional<int> ReadIGMSavedNumber(std::string_view text);
// "True" or "False" in any letter case.
std::optional<bool> ReadIGMSavedFlag(std::string_view text);
// The start of a stored text, printable ASCII only, for a warning line.
std::string IGMSavedTextExcerpt(std::string_view text);

}  // namespace qs
