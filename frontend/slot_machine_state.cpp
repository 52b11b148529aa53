/*
 * Keeps the slot machine's state between sessions and hands out free attempts when enough hours
 * have passed. When the button is created it loads the state, works out the tuned settings, and,
 * if a hand-out is due, adds attempts and moves the reward multiplier. The same state object is
 * then shared, and it is written back on disable, pause and focus changes. Loading and saving both
 * go through one list pairing each key with its field, so the two directions cannot drift apart. A
 * stored value that cannot be used is copied to a second key before a later save replaces it.
 */
#include "frontend/slot_machine_state.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_notifications.hpp"
#include "profile/save_load_encryption.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// The double nearest 1/36,000,000,000: hours from ticks by one multiplication.
constexpr double kSlotHoursPerTick = 1.0 / 36'000'000'000.0;

double SlotSpanHours(SaveText::TimeSpan span) { return double(span.count()) * kSlotHoursPerTick; }

// The keys of the saved text, in their written order.
enum class SlotSaveKey {
    // Each enumerator's value is also its index into kSlotSaveKeyNames, so both lists must keep
    // the same order and length.
    Version,
    AttemptsLeft,
    LastTimeUsed,
    LastTimeFreeAttemptGiven,
    TotalAmountSlotMachineUsed,
    OpenedCount,
    FirstTimeOpened,
    LastTimeOpened,
    HasUsedFreeAttempt,
    HasGivenFreeAttempt,
    RewardMultiplier,
    FreeAttemptsGiven,
    MinHoursBetweenOpen,
    MaxHoursBetweenOpen,
    MinHoursBetweenOpenWithMultiplier,
    MaxHoursBetweenOpenWithMultiplier,
    AccumulatedTimeOpenWithMultiplier,
    OpenedCountInARowWithMultiplier,
    TotalSlotGoldEarned,
    TotalSlotCashEarned,
    TotalSlotCashSpent,
};

// These names are part of the saved text: renaming one makes LoadV1 reject every save that holds
// the old name. A new key needs an entry here, one in SlotSaveKey and one in SlotForEachField;
// without the last, reading that key fails the whole load.
constexpr std::string_view kSlotSaveKeyNames[] = {
    "Version",
    "AttemptsLeft",
    "LastTimeUsed",
    "LastTimeFreeAttemptGiven",
    "TotalAmountSlotMachineUsed",
    "OpenedCount",
    "FirstTimeOpened",
    "LastTimeOpened",
    "HasUsedFreeAttempt",
    "HasGivenFreeAttempt",
    "RewardMultiplier",
    "FreeAttemptsGiven",
    "MinHoursBetweenOpen",
    "MaxHoursBetweenOpen",
    "MinHoursBetweenOpenWithMultiplier",
    "MaxHoursBetweenOpenWithMultiplier",
    "AccumulatedTimeOpenWithMultiplier",
    "OpenedCountInARowWithMultiplier",
    "TotalSlotGoldEarned",
    "TotalSlotCashEarned",
    "TotalSlotCashSpent",
};

// The tokens are views into text, which must outlive them. Empty pieces are kept: "a|b|" gives
// "a", "b" and "", and an empty text gives one empty token.
std::vector<std::string_view> SlotSplitTokens(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return out;
        start = bar + 1;
    }
}

// This and the optional-based overloads below leave the field untouched when the text does not
// read.
bool SlotReadInto(std::string_view text, int& field) {
    const std::optional<int32_t> v = SaveText::ReadInt(text);
    if (v) field = *v;
    return v.has_value();
}
bool SlotReadInto(std::string_view text, bool& field) {
    const std::optional<bool> v = SaveText::ReadBool(text);
    if (v) field = *v;
    return v.has_value();
}
bool SlotReadInto(std::string_view text, float& field) { return SaveText::ReadNumber(text, field); }
bool SlotReadInto(std::string_view text, double& field) { return SaveText::ReadDouble(text, field); }
bool SlotReadInto(std::string_view text, eng::DateTime& field) {
    const std::optional<eng::DateTime> v = SaveText::ReadDate(text);
    if (v) field = *v;
    return v.has_value();
}
bool SlotReadInto(std::string_view text, SaveText::TimeSpan& field) {
    const std::optional<SaveText::TimeSpan> v = SaveText::ReadSpan(text);
    if (v) field = *v;
    return v.has_value();
}

// The overload is picked by the field's type. Without the bool one, a flag would be promoted to
// int and written in the integer form.
void SlotAppendValue(std::string& out, int v) { SaveText::AppendInt(out, v); }
void SlotAppendValue(std::string& out, bool v) { SaveText::AppendBool(out, v); }
void SlotAppendValue(std::string& out, float v) { SaveText::AppendNumber(out, v); }
void SlotAppendValue(std::string& out, double v) { SaveText::AppendDouble(out, v); }
void SlotAppendValue(std::string& out, const eng::DateTime& v) { SaveText::AppendDate(out, v); }
void SlotAppendValue(std::string& out, SaveText::TimeSpan v) { SaveText::AppendSpan(out, v); }

// Calls f(key, field) for every key of the text, in order.
template <class Handler, class F>
void SlotForEachField(Handler& h, F&& f) {
    using K = SlotSaveKey;
    // Handler is a template parameter so that the same list serves LoadV1 with writable fields and
    // SaveV1 with const ones. The order of these calls is the order of the saved text, while
    // loading accepts the pairs in any order.
    f(K::Version, h.version);
    f(K::AttemptsLeft, h.attemptsLeft);
    f(K::LastTimeUsed, h.LastTimeUsed);
    f(K::LastTimeFreeAttemptGiven, h.LastTimeFreeAttemptGiven);
    f(K::TotalAmountSlotMachineUsed, h.TotalAmountSlotMachineUsed);
    f(K::OpenedCount, h.OpenedCount);
    f(K::FirstTimeOpened, h.FirstTimeOpened);
    f(K::LastTimeOpened, h.LastTimeOpened);
    f(K::HasUsedFreeAttempt, h.HasUsedFreeAttempt);
    f(K::HasGivenFreeAttempt, h.HasGivenFreeAttempt);
    f(K::RewardMultiplier, h.RewardMultiplier);
    f(K::FreeAttemptsGiven, h.FreeAttemptsGiven);
    f(K::MinHoursBetweenOpen, h.MinHoursBetweenOpen);
    f(K::MaxHoursBetweenOpen, h.MaxHoursBetweenOpen);
    f(K::MinHoursBetweenOpenWithMultiplier, h.MinHoursBetweenOpenWithMultiplier);
    f(K::MaxHoursBetweenOpenWithMultiplier, h.MaxHoursBetweenOpenWithMultiplier);
    f(K::AccumulatedTimeOpenWithMultiplier, h.AccumulatedTimeOpenWithMultiplier);
    f(K::OpenedCountInARowWithMultiplier, h.OpenedCountInARowWithMultiplier);
    f(K::TotalSlotGoldEarned, h.TotalSlotGoldEarned);
    f(K::TotalSlotCashEarned, h.TotalSlotCashEarned);
    f(K::TotalSlotCashSpent, h.TotalSlotCashSpent);
}

}  // namespace

// ---- SlotMachineSaveLoadHandler

SlotMachineSaveLoadHandler::SlotMachineSaveLoadHandler() : prefs_(eng::Engine::current().prefs_or_null()) {}

void SlotMachineSaveLoadHandler::LoadDefaultValues() {
    HasUsedFreeAttempt = false;
    HasGivenFreeAttempt = false;
    TotalAmountSlotMachineUsed = 0;
    OpenedCount = 0;
    attemptsLeft = 0;
    // Save writes the fields only for version 1, so a fresh state must carry it to be kept at all.
    version = 1;
    FirstTimeOpened = UtcNow();
    MaxHoursBetweenOpenWithMultiplier = 0;
    AccumulatedTimeOpenWithMultiplier = TimeSpan(0);
    OpenedCountInARowWithMultiplier = 0;
    TotalSlotCashEarned = 0;
    TotalSlotCashSpent = 0;
    // Minimums start at infinity so that any finite gap compares smaller; the maximums start at 0
    // for the opposite reason.
    MinHoursBetweenOpenWithMultiplier = std::numeric_limits<double>::infinity();
    MinHoursBetweenOpen = std::numeric_limits<double>::infinity();
    MaxHoursBetweenOpen = 0;
    FreeAttemptsGiven = 0;
    TotalSlotGoldEarned = 0;
}

// Reads tokens in pairs, a name and then its value. Keys missing from the text leave their fields
// as they were, and a repeated key takes its last value. An empty text fails, because its single
// empty token matches no name.
bool SlotMachineSaveLoadHandler::LoadV1(std::string_view text) {
    // Marks the version as not yet seen: a text that reads through without a Version key leaves
    // -1, which Load then reports. A failed read ends at 1 instead, through the defaults.
    version = -1;
    const std::vector<std::string_view> tokens = SlotSplitTokens(text);
    for (size_t i = 0; i < tokens.size(); i += 2) {
        size_t index = 0;
        while (index < std::size(kSlotSaveKeyNames) && kSlotSaveKeyNames[index] != tokens[i]) ++index;
        // The second test catches a name with no value, as in "Version|1|AttemptsLeft", and must
        // come before tokens[i + 1] is used below.
        if (index == std::size(kSlotSaveKeyNames) || i + 1 == tokens.size()) {
            LoadDefaultValues();
            return false;
        }
        const SlotSaveKey key = SlotSaveKey(index);
        bool read = false;
        // The fields have different types, so the key cannot simply index them. The generic lambda
        // is compiled for each type, and only the matching key reads its token.
        SlotForEachField(*this, [&](SlotSaveKey k, auto& field) {
            if (k == key) read = SlotReadInto(tokens[i + 1], field);
        });
        if (!read) {
            LoadDefaultValues();
            return false;
        }
    }
    return true;
}

std::string SlotMachineSaveLoadHandler::SaveV1() const {
    std::string out;
    out.reserve(640);
    SlotForEachField(*this, [&](SlotSaveKey k, const auto& field) {
        // The bar goes before every pair but the first. A trailing one would add an empty token,
        // which LoadV1 rejects as an unknown name.
        if (!out.empty()) out += '|';
        out += kSlotSaveKeyNames[size_t(k)];
        out += '|';
        SlotAppendValue(out, field);
    });
    return out;
}

// Keeps the value exactly as stored, still enciphered if it was, and logs the reason. It changes
// no field of the state, and a later unreadable value replaces the one kept here.
void SlotMachineSaveLoadHandler::LoadUnreadable(std::string_view stored, std::string_view why) {
    // Kept aside first: the next save replaces the stored value.
    if (prefs_) {
        prefs_->set_string(unreadableKey, stored);
        prefs_->save();
    }
    eng::Log::error(
        fmt::format("The saved \"{}\" is unreadable ({}); it is kept under \"{}\"", saveLoadKey, why, unreadableKey));
}

void SlotMachineSaveLoadHandler::Load() {
    // Without preferences this acts like a first run: the empty string leads to the defaults.
    const std::string stored = prefs_ ? prefs_->get_string(saveLoadKey) : std::string();
    if (stored.empty()) {
        LoadDefaultValues();
        return;
    }
    std::string text;
    const std::string_view view(stored);
    // Plain text is accepted as well as enciphered. The stored value counts as enciphered only if
    // it starts with the prefix and has no further bar, so "Version|1|..." is read as plain. The
    // cipher text must therefore never contain a bar.
    const bool enciphered = view.substr(0, encryptedPrefix.size()) == encryptedPrefix &&
                            view.find('|', encryptedPrefix.size()) == std::string_view::npos;
    if (enciphered) {
        SaveLoadEncryption::DecryptResult plain =
            SaveLoadEncryption::Decrypt(view.substr(encryptedPrefix.size()), secretKey, true);
        if (!plain.ok()) {
            // Decryption failed before any field was read, so the defaults are loaded here. On the
            // LoadV1 path below, LoadV1 has already loaded them when it returns false.
            LoadDefaultValues();
            LoadUnreadable(stored, "it does not decipher");
            return;
        }
        text = std::move(plain.text);
        // What a state without a version saves: nothing was kept, so nothing is lost.
        if (text.empty()) {
            LoadDefaultValues();
            return;
        }
    } else {
        text = stored;
    }
    if (!LoadV1(text)) {
        LoadUnreadable(stored, "a key or value does not read; the defaults were loaded");
    } else if (version != 1) {
        // The next save writes an empty text for any version but this one.
        LoadUnreadable(stored, "it names no version this build reads");
    }
}

void SlotMachineSaveLoadHandler::Save() {
    if (!prefs_) return;
    // Any other version stores an enciphered empty text, which Load recognises and answers with
    // the defaults, without reporting an error.
    const std::string text = version == 1 ? SaveV1() : std::string();
    std::string stored(encryptedPrefix);
    stored += SaveLoadEncryption::Encrypt(text, secretKey, true);
    prefs_->set_string(saveLoadKey, std::move(stored));
    prefs_->save();
}

void SlotMachineSaveLoadHandler::Clear(eng::Prefs& prefs) {
    // An empty value counts as no save, so the next Load gives the defaults. The copy under
    // unreadableKey stays, and a handler already in memory keeps its fields and writes them back
    // at its next Save.
    prefs.set_string(saveLoadKey, "");
    prefs.save();
}

void SlotMachineSaveLoadHandler::Clear() {
    if (eng::Prefs* prefs = eng::Engine::current().prefs_or_null()) Clear(*prefs);
}

// Divides the time from first to last opening by the number of openings: 72 hours and 3 openings
// give 24. The result is finite only when OpenedCount is not zero.
float SlotMachineSaveLoadHandler::AverageHoursBetweenUses() const {
    const float hours = float(double(LastTimeOpened.ticks - FirstTimeOpened.ticks) * kSlotHoursPerTick);
    return hours / float(OpenedCount);
}

double SlotMachineSaveLoadHandler::AverageHoursBetweenOpenWithMultiplier() const {
    return SlotSpanHours(AccumulatedTimeOpenWithMultiplier) / double(OpenedCount);
}

// ---- SlotMachineTimeHandler

SlotMachineTimeHandler::SlotMachineTimeHandler(eng::DateTime lastTimeAttemptGiven, eng::DateTime currentTime,
                                               int hoursBetweenAdds)
    : lastTimeAttemptGiven(lastTimeAttemptGiven),
      currentTime(currentTime),
      timeBetweenAdds(int64_t(hoursBetweenAdds) * 3600 * eng::DateTime::kTicksPerSecond) {}

// Negative when the clock now reads earlier than the last hand-out, in which case nothing is due
// until it catches up.
double SlotMachineTimeHandler::ElapsedHours() const {
    return double(currentTime.ticks - lastTimeAttemptGiven.ticks) * kSlotHoursPerTick;
}

double SlotMachineTimeHandler::HoursBetweenAdds() const { return SlotSpanHours(timeBetweenAdds); }

// Both sides are scaled from ticks by the same factor, so a gap of exactly one period compares
// equal and counts as due.
bool SlotMachineTimeHandler::ShouldGiveFreeAttempt() const { return ElapsedHours() >= HoursBetweenAdds(); }

// Counts whole periods since the last hand-out. With 24 hours between them, 47 hours gives 1.96,
// cut to 1, and is still in time; 48 hours gives 2 and is not.
bool SlotMachineTimeHandler::ShouldMarkFreeAttemptAsUnused() const {
    const double periods = ElapsedHours() / HoursBetweenAdds();
    // A period of zero hours makes the quotient infinite or NaN, and is never treated as a missed
    // period.
    if (!std::isfinite(periods)) return false;
    return std::trunc(periods) > 1;
}

// ---- FrontendSlotButton

int FrontendSlotButton::TunedHours() const {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    // Either the container or this one value may be absent; both cases end in the scene's setting.
    const std::optional<int> tuned = tuning ? tuning->SlotHoursBetweenFreeAttemptsModifier() : std::nullopt;
    if (!tuned) return hoursBetweenFreeAttempts;
    // No hours between hand-outs would hand attempts out at every wake.
    if (*tuned <= 0) {
        eng::Log::warning(fmt::format("SlotHoursBetweenFreeAttempts {} is not positive: {} hours stand", *tuned,
                                      hoursBetweenFreeAttempts),
                          &object());
        return hoursBetweenFreeAttempts;
    }
    return *tuned;
}

int FrontendSlotButton::TunedFreeAttempts() const {
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    const std::optional<int> tuned = tuning ? tuning->SlotFreeAttemptsAwardedModifier() : std::nullopt;
    if (!tuned) return freeAttemptsGiven;
    // Zero is accepted, unlike for the hours: the hand-out still happens and restarts the wait,
    // but adds no attempts.
    if (*tuned < 0) {
        eng::Log::warning(
            fmt::format("SlotFreeAttemptsAwarded {} is negative: {} attempts stand", *tuned, freeAttemptsGiven),
            &object());
        return freeAttemptsGiven;
    }
    return *tuned;
}

void FrontendSlotButton::ApplyMultiplierTuning() {
    // Starting again from the scene's values keeps an earlier call's tuning from lingering once a
    // remote value is gone.
    RealMultiplierStartValue = rewardMultiplierStartValue;
    RealMultiplierMaxValue = rewardMultiplierMaxValue;
    RealMultiplierIncreaseValue = rewardMultiplierIncreaseValue;
    const AbTestContainer* tuning = SwrveAnalyticsProvider::AbTestContainerIfMade();
    if (!tuning) return;
    const std::optional<float> start = tuning->SlotMultiplierStartValueModifier();
    const std::optional<float> max = tuning->SlotMultiplierMaxValueModifier();
    const std::optional<int> increase = tuning->SlotMultiplierIncreaseValueModifier();
    // Outside input: a value that would defeat the clamp or shrink the multiplier is ignored.
    if (start) {
        if (std::isfinite(*start))
            RealMultiplierStartValue = *start;
        else
            eng::Log::warning("SlotMultiplierStartValue is not finite: the scene's start stands", &object());
    }
    if (max) {
        // Finiteness must be tested before the comparison: NaN is not less than anything, so it
        // would otherwise be accepted as the maximum.
        if (!std::isfinite(*max))
            eng::Log::warning("SlotMultiplierMaxValue is not finite: the scene's maximum stands", &object());
        else if (*max < RealMultiplierStartValue)
            eng::Log::warning(fmt::format("SlotMultiplierMaxValue {} is below the start {}: the scene's maximum stands",
                                          *max, RealMultiplierStartValue),
                              &object());
        else
            RealMultiplierMaxValue = *max;
    }
    if (RealMultiplierMaxValue < RealMultiplierStartValue) {
        // Only a tuned start can have gone past the scene's maximum.
        eng::Log::warning(fmt::format("SlotMultiplierStartValue {} is above the maximum {}: the scene's start stands",
                                      RealMultiplierStartValue, RealMultiplierMaxValue),
                          &object());
        RealMultiplierStartValue = rewardMultiplierStartValue;
    }
    // Zero is allowed and simply stops the multiplier from growing.
    if (increase) {
        if (*increase >= 0)
            RealMultiplierIncreaseValue = float(*increase);
        else
            eng::Log::warning(
                fmt::format("SlotMultiplierIncreaseValue {} is negative: the scene's step stands", *increase),
                &object());
    }
}

// Gives one batch at most per call, however long the player was away. The multiplier grows only if
// the last batch was used and the player came back within two periods. At 24 hours with the
// default step, returning after 30 hours with the batch used moves 1 to 1.2, while returning after
// 50 hours puts it back to the start.
void FrontendSlotButton::GiveFreeAttemptsWhenDue() {
    SlotMachineSaveLoadHandler& state = *saveLoadHandler;
    const int hours = TunedHours();
    const eng::DateTime now = UtcNow();
    const SlotMachineTimeHandler timer(state.LastTimeFreeAttemptGiven, now, hours);
    // Runs before the early return so that the Real values are right even when nothing is due.
    ApplyMultiplierTuning();
    if (!timer.ShouldGiveFreeAttempt()) return;
    // Must come before the multiplier is decided below: clearing the flag here is what sends a
    // late return to the reset branch.
    if (timer.ShouldMarkFreeAttemptAsUnused()) state.HasUsedFreeAttempt = false;
    // The next wait counts from now, not from when the batch fell due, so missed periods are not
    // made up: 72 hours away still gives one batch.
    state.LastTimeFreeAttemptGiven = now;
    const int given = TunedFreeAttempts();
    state.attemptsLeft += given;
    state.FreeAttemptsGiven += given;
    if (FrontendLocalNotificationManager* notifications = FrontendLocalNotificationManager::Instance()) {
        // The old reminder is cleared before a new one is set under the same key. The delay is in
        // seconds and uses the tuned hours, so 24 hours gives 86400.
        notifications->ClearNotification(NotificationKey);
        notifications->CreateNotification(NotificationKey, float(hours) * 3600.0f);
    }
    // FreeAttemptsGiven already includes this batch, so the default of 5 passes on the very first
    // hand-out, whereas a first batch of 1 does not.
    if (state.HasUsedFreeAttempt && state.FreeAttemptsGiven > 1) {
        state.HasUsedFreeAttempt = false;
        // The inner max lifts a low stored value to the start: 0 + 0.2 becomes 1. The outer min
        // caps growth: 1.9 + 0.2 becomes 2.
        state.RewardMultiplier =
            std::min(std::max(state.RewardMultiplier + RealMultiplierIncreaseValue, RealMultiplierStartValue),
                     RealMultiplierMaxValue);
    } else {
        state.RewardMultiplier = RealMultiplierStartValue;
    }
}

void FrontendSlotButton::on_create() {
    saveLoadHandler = std::make_shared<SlotMachineSaveLoadHandler>();
    // Load must come before the hand-out, which reads the last hand-out time and adds to the
    // stored attempts. The result stays in memory until one of the save events below.
    saveLoadHandler->Load();
    GiveFreeAttemptsWhenDue();
}

void FrontendSlotButton::SaveState() {
    // The handler exists only once on_create has run, so an earlier event has nothing to save.
    if (saveLoadHandler) saveLoadHandler->Save();
}

void FrontendSlotButton::on_disable() { SaveState(); }
void FrontendSlotButton::on_pause(bool) { SaveState(); }
void FrontendSlotButton::on_focus(bool) { SaveState(); }

// Only the scene's own settings are described. The Real values are left out because
// ApplyMultiplierTuning recomputes them from these.
void FrontendSlotButton::describe(eng::TypeBuilder<FrontendSlotButton>& b) {
    b.field("hoursBetweenFreeAttempts", &FrontendSlotButton::hoursBetweenFreeAttempts)
        .field("freeAttemptsGiven", &FrontendSlotButton::freeAttemptsGiven)
        .field("rewardMultiplierStartValue", &FrontendSlotButton::rewardMultiplierStartValue)
        .field("rewardMultiplierMaxValue", &FrontendSlotButton::rewardMultiplierMaxValue)
        .field("rewardMultiplierIncreaseValue", &FrontendSlotButton::rewardMultiplierIncreaseValue);
}

}  // namespace qs
