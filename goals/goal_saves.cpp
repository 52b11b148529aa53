/*
 * Holds the common pieces of the goal saves: finding the catalogue, writing tokens and the header,
 * setting aside a text that fails to read, and refusing references that contain the separator.
 * AppendHeader ends on the date without a '|', so the caller adds one before its first record.
 */
#include "goals/goal_saves.hpp"

#include <fmt/format.h>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/save_text.hpp"

namespace qs::GoalSaves {

CustomisationMgr* FindCatalogue() { return CustomisationMgr::Standalone(); }

void AppendToken(std::string& out, std::string_view token) {
    out += token;
    out += '|';
}

void AppendHeader(std::string& out) {
    AppendToken(out, VersionKey);
    SaveText::AppendInt(out, SavedVersion);
    out += '|';
    AppendToken(out, TimestampKey);
    SaveText::AppendDate(out, eng::Engine::current().wall().utc_now());
}

void KeepUnreadable(eng::Prefs& prefs, std::string_view key, const std::string& text) {
    // "ChallengeState" is kept under "ChallengeState.unreadable"; a later failure of the same key
    // replaces the earlier copy.
    const std::string backup = std::string(key) + ".unreadable";
    prefs.set_string(backup, text);
    prefs.save();
    eng::Log::error(fmt::format("The saved \"{}\" does not read to its end; it is kept under \"{}\"", key, backup));
}

bool CheckSavableReference(std::string_view owner, std::string_view reference) {
    if (reference.find('|') == std::string_view::npos) return true;
    eng::Log::error(fmt::format("{}: reference \"{}\" holds '|' and is left out", owner, reference));
    return false;
}

}  // namespace qs::GoalSaves
