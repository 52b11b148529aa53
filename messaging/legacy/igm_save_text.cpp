// The fires-once events' share of the condition state, kept across runs as one text under
// "IGM_SaveStr": "Version:4", then per event "~" and fourteen "|"-separated fields. Older
// installs and damaged stores may hold anything there, so every field is read by a bounded reader
// and a piece that does not read is rejected, never an error of the load.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/texts.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/legacy/igm_save_text.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace qs {

using TriggerPoint = IGMCondition::TriggerPoint;

namespace {

std::optional<TriggerPoint> ReadSavedTriggerPoint(std::string_view text) {
    for (int value = 0; value <= int(TriggerPoint::EndlessComplete); ++value)
        if (IGMCondition::TriggerPointName(TriggerPoint(value)) == text) return TriggerPoint(value);
    return std::nullopt;
}

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

}  // namespace

bool SplitIGMSavedEntry(std::string_view entry, IGMSavedEntryFields& fields) {
    size_t count = 0;
    for (size_t from = 0;;) {
        if (count == fields.size()) return false;  // a fifteenth field
        const size_t bar = entry.find('|', from);
        fields[count++] = entry.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from);
        if (bar == std::string_view::npos) break;
        from = bar + 1;
    }
    return count == fields.size();
}

std::optional<int> ReadIGMSavedNumber(std::string_view text) { return ReadIGMNamePartNumber(text, ""); }

std::optional<bool> ReadIGMSavedFlag(std::string_view text) {
    if (catalogue::EqualsIgnoreCaseAscii(text, "True")) return true;
    if (catalogue::EqualsIgnoreCaseAscii(text, "False")) return false;
    return std::nullopt;
}

std::string IGMSavedTextExcerpt(std::string_view text) {
    constexpr size_t kLimit = 40;
    std::string out;
    for (char c : text.substr(0, kLimit)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kLimit) out += "...";
    return out;
}

void IGMCondition::Load(bool hasFiredPreviously, int remainingDowntimePreviously, int floorsItHasBeenTruePreviously) {
    hasFiredOnce = hasFiredPreviously;
    waitingDownTime = remainingDowntimePreviously;
    floorsItHasBeenTrue = floorsItHasBeenTruePreviously;
}

void IGMManager::IGMEvent::AppendEntry(std::string& out) const {
    const IGMCondition& c = *daCondition;
    out += c.GetSaveName();
    out += '|';
    out += daAction->GetSaveName();
    out += "|ExtraID|";
    out += c.GetExtraID();
    out += "|Frequency|";
    AppendNumber(out, c.FloorFrequency);
    out += "|FiresOnce|";
    out += c.hasFiredOnce ? "True" : "False";
    out += "|Downtime|";
    AppendNumber(out, c.waitingDownTime);
    out += "|FloorsOfTrue|";
    AppendNumber(out, c.floorsItHasBeenTrue);
    out += "|TriggerPoint|";
    out += IGMCondition::TriggerPointName(c.MyTriggerPoint);
}

bool IGMManager::IGMEvent::IsSaved(std::string& saveStr) const {
    saveStr.clear();
    if (!daCondition->FiresOnceOnly) return false;
    AppendEntry(saveStr);
    return true;
}

bool IGMManager::IGMEvent::IsLoaded(std::string_view loadStr) {
    IGMSavedEntryFields field;
    if (!SplitIGMSavedEntry(loadStr, field)) return false;
    const std::optional<TriggerPoint> point = ReadSavedTriggerPoint(field[13]);
    if (!point) return false;
    IGMCondition& c = *daCondition;
    if (field[0] != c.GetSaveName() || field[1] != daAction->GetSaveName() || field[3] != c.GetExtraID()) return false;
    const std::optional<int> frequency = ReadIGMSavedNumber(field[5]);
    if (!frequency || *frequency != c.FloorFrequency || *point != c.MyTriggerPoint) return false;
    if (field[6] != "FiresOnce" || field[8] != "Downtime" || field[10] != "FloorsOfTrue") return false;
    const std::optional<bool> fired = ReadIGMSavedFlag(field[7]);
    const std::optional<int> downtime = ReadIGMSavedNumber(field[9]);
    const std::optional<int> floors = ReadIGMSavedNumber(field[11]);
    if (!fired || !downtime || !floors) return false;
    c.Load(*fired, *downtime, *floors);
    return true;
}

void IGMManager::Save() {
    // Before the load the events hold their built state, which would replace what is stored.
    if (!loaded_) return;
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    std::string text(IGMSaveTextVersion);
    for (const IGMEvent& event : allEvents) {
        if (!event.daCondition->FiresOnceOnly) continue;
        text += '~';
        event.AppendEntry(text);
    }
    if (!unreadableReason_.empty()) {
        prefs->set_string(UnreadableKey, prefs->get_string(SaveKey));
        eng::Log::warning("IGMManager: \"" + std::string(SaveKey) + "\" held " + unreadableReason_ + "; kept as \"" +
                              std::string(UnreadableKey) + "\" before it is replaced",
                          &object());
        unreadableReason_.clear();
    }
    prefs->set_string(SaveKey, std::move(text));
    // A failed write keeps the text in memory and is reported by the store; the next pass retries.
    prefs->save();
}

void IGMManager::Load() {
    loaded_ = true;
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    const std::string stored = prefs->get_string(SaveKey);
    const std::string_view text = stored;
    const size_t first = text.find('~');
    if (first == std::string_view::npos) return;  // absent, empty or a version alone: nothing to read
    const std::string_view version = text.substr(0, first);
    if (version == "Version:1" || version == "Version:2" || version == "Version:3") {
        // No reader exists for these: the built state replaces them.
        Save();
        return;
    }
    if (version != IGMSaveTextVersion) {
        // Perhaps a newer install's: left alone until the first pass writes over it.
        unreadableReason_ = "an unknown version \"" + IGMSavedTextExcerpt(version) + "\"";
        return;
    }
    int unplaced = 0;
    ForEachIGMSavedEntry(text.substr(first + 1), [&](std::string_view piece) {
        // Every event hears every piece: identical events all take its state.
        bool accepted = false;
        for (IGMEvent& event : allEvents) accepted = event.IsLoaded(piece) || accepted;
        if (!accepted) ++unplaced;
    });
    if (unplaced == 0) return;
    unreadableReason_ =
        std::to_string(unplaced) + (unplaced == 1 ? " entry" : " entries") + " that fit no event or do not read";
    Save();
}

void IGMManager::ClearSaveData() {
    // The conditions in memory would otherwise write their fired flags straight back.
    for (IGMEvent& event : allEvents) {
        event.daCondition->Load(false, -1, 0);
        event.daCondition->conditionIsTrue = false;
    }
    unreadableReason_.clear();
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    prefs->set_string(SaveKey, "");
    // Through the node state itself, so the visits in memory go too.
    IGMSaveData::ClearNodeState();
    prefs->save();
}

}  // namespace qs
