#pragma once
// What the challenge and achievement managers share: the catalogue they are built from, and the
// pieces of their saved texts, "|"-joined in profile/save_text.hpp's forms.
#include <string>
#include <string_view>

namespace eng {
class Prefs;
}

namespace qs {

class CustomisationMgr;

namespace GoalSaves {

constexpr std::string_view VersionKey = "Version";
constexpr std::string_view TimestampKey = "Timestamp";
constexpr int SavedVersion = 3;

// The catalogue on the scene object "CustomisationCentralStandalone", or none. Found among the
// live catalogues rather than by a search of the scene by name, since the managers ask every
// frame until it comes.
CustomisationMgr* FindCatalogue();

// "Version|3|Timestamp|<UTC now>".
void AppendHeader(std::string& out);
// `token` then "|" on the end of `out`.
void AppendToken(std::string& out, std::string_view token);

// A stored text that did not read to its end goes under key + ".unreadable" and is flushed,
// with one error line, before anything can write over the key.
void KeepUnreadable(eng::Prefs& prefs, std::string_view key, const std::string& text);

// A reference holding the separator would shift every later token of the text: such an entry
// is left out, with one error naming it. True when the reference can be saved.
bool CheckSavableReference(std::string_view owner, std::string_view reference);

}  // namespace GoalSaves
}  // namespace qs
