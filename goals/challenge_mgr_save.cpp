// The challenge manager's saved text, "ChallengeState", and the reset of all challenges.
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/goal_saves.hpp"
#include "profile/save_text.hpp"
#include "profile/save_tokens.hpp"

namespace qs {

namespace {

// Load matches these words exactly. It steps over a key it does not know together with the one
// token after it, so renaming a key silently drops that entry from texts already stored.
constexpr std::string_view kChallengeCurrentKey = "CurrentChallenge";
constexpr std::string_view kChallengeRecordKey = "Challenge";
constexpr std::string_view kChallengeNextKey = "NextChallenge";
constexpr std::string_view kChallengeLeftKey = "SuccessesLeft";
constexpr std::string_view kChallengeTimeKey = "TimeTaken";
constexpr std::string_view kChallengeCompletedKey = "Completed";
constexpr std::string_view kChallengeClaimedKey = "Claimed";

}  // namespace

// The counter and every challenge are reset before the deal, because dealing starts at
// NextChallenge and passes over challenges already done. With the old state still in place, the
// first ones would be skipped.
void ChallengeMgr::Clear() {
    NextChallenge() = 0;
    for (const auto& c : challengeList) {
        if (!c) continue;
        c->HardReset();
        c->SetClaimed(false);
    }
    // A new set with no slots, so the deal fills all of them and nothing of the old set carries
    // over.
    CurrentChallenge = std::make_shared<ChallengeSet>();
    GenerateChallengeSet(false);
    // The empty reference tells listeners that the slot replaced nothing.
    for (const std::shared_ptr<Challenge>& c : CurrentChallenge->challenges) OnChallengeSwap.raise(c, std::string());
    Save();
}

// Writes the header, six tokens for each filled slot, eight for each challenge of the list, then
// the counter. A slot reads "CurrentChallenge|ref|SuccessesLeft|2|TimeTaken|time|". Load finds
// values by their place after the key, so a change of order or length needs a new SavedVersion and
// a branch for it there.
std::string ChallengeMgr::SavedText() const {
    std::string text;
    if (!CurrentChallenge || challengeList.empty()) return text;
    GoalSaves::AppendHeader(text);
    text += '|';
    // Empty slots leave no trace in the text; Load deals for them again.
    for (const auto& c : CurrentChallenge->challenges) {
        if (!c) continue;
        GoalSaves::AppendToken(text, kChallengeCurrentKey);
        GoalSaves::AppendToken(text, c->Reference);
        GoalSaves::AppendToken(text, kChallengeLeftKey);
        SaveText::AppendInt(text, c->SuccessesLeft);
        text += '|';
        GoalSaves::AppendToken(text, kChallengeTimeKey);
        SaveText::AppendNumber(text, c->TimeTaken);
        text += '|';
    }
    // The whole list is recorded, not only the slots, so challenges finished earlier stay
    // completed and claimed after they leave the set.
    for (const auto& c : challengeList) {
        if (!c) continue;
        GoalSaves::AppendToken(text, kChallengeRecordKey);
        GoalSaves::AppendToken(text, c->Reference);
        GoalSaves::AppendToken(text, kChallengeCompletedKey);
        SaveText::AppendBool(text, c->Completed);
        text += '|';
        GoalSaves::AppendToken(text, kChallengeClaimedKey);
        SaveText::AppendBool(text, c->Claimed);
        text += '|';
        GoalSaves::AppendToken(text, kChallengeLeftKey);
        SaveText::AppendInt(text, c->SuccessesLeft);
        text += '|';
    }
    GoalSaves::AppendToken(text, kChallengeNextKey);
    SaveText::AppendInt(text, NextChallenge());
    return text;
}

// An empty text means there is no set or no list yet; returning then keeps the stored state from
// being overwritten with nothing.
void ChallengeMgr::Save() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    std::string text = SavedText();
    if (text.empty()) return;
    prefs->set_string(ChallengeSaveDataKey, std::move(text));
    prefs->save();
}

// Walks the tokens with one cursor, each branch moving it by the length of its own record. The
// first value that does not read ends the walk: what was read before it stays applied, the raw
// text is kept aside, and the slots still missing are dealt as usual.
void ChallengeMgr::Load() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    const std::string text = prefs->get_string(ChallengeSaveDataKey);
    if (text.empty()) {
        Save();
        return;
    }
    CurrentChallenge = std::make_shared<ChallengeSet>();
    const std::vector<std::string_view> tokens = SaveTokens::Split(text, '|');
    // Until a Version token is read, records are taken in their oldest and shortest layout, since
    // -1 is below both version checks.
    int version = -1;
    int unknownSlots = 0;
    bool readToEnd = true;
    // True when `count` tokens remain from `i` on: with 16 tokens, a record of 6 fits at 10 but
    // not at 11.
    auto has = [&](size_t i, size_t count) { return i + count <= tokens.size(); };
    for (size_t i = 0; i < tokens.size() && readToEnd;) {
        const std::string_view key = tokens[i];
        if (key == GoalSaves::VersionKey) {
            std::optional<int32_t> v = has(i, 2) ? SaveText::ReadInt(tokens[i + 1]) : std::nullopt;
            if (!v)
                readToEnd = false;
            else
                version = *v;
            i += 2;
        } else if (key == GoalSaves::TimestampKey) {
            // The date only has to be readable; its value is not used.
            if (!has(i, 2) || !SaveText::ReadDate(tokens[i + 1])) readToEnd = false;
            i += 2;
        } else if (key == kChallengeCurrentKey) {
            // From version 2 a slot also holds its time, six tokens in place of four; an older
            // slot starts with time 0.
            const bool timed = version >= 2;
            const size_t length = timed ? 6 : 4;
            const std::optional<int32_t> left = has(i, length) ? SaveText::ReadInt(tokens[i + 3]) : std::nullopt;
            const std::optional<float> time = !timed           ? std::optional<float>(0.0f)
                                              : has(i, length) ? SaveText::ReadNumber(tokens[i + 5])
                                                               : std::nullopt;
            if (!left || !time) {
                readToEnd = false;
                break;
            }
            // A reference already dealt counts as unknown, so no challenge holds two slots. Only
            // a set's first slots are kept, so only they are looked through: a text of many
            // records reads in linear time.
            std::shared_ptr<Challenge> found = FindChallengeByRef(tokens[i + 1]);
            const auto& dealt = CurrentChallenge->challenges;
            for (size_t k = 0; found && k < dealt.size() && k < size_t(SlotsPerSet()); ++k)
                if (dealt[k] == found) found = nullptr;
            // Progress is applied only after the check for duplicates, so a repeated reference
            // cannot overwrite what the first slot loaded.
            if (found) found = LoadChallenge(tokens[i + 1], *left, *time);
            if (!found) ++unknownSlots;
            // An unknown reference still takes an empty slot, which keeps the later ones in their
            // places.
            CurrentChallenge->challenges.push_back(std::move(found));
            i += length;
        } else if (key == kChallengeRecordKey) {
            // From version 3 a record also holds the successes left, eight tokens in place of six.
            // A challenge from an older record gets its full SuccessesRequired.
            const bool counted = version >= 3;
            const size_t length = counted ? 8 : 6;
            if (!has(i, length)) {
                readToEnd = false;
                break;
            }
            const std::optional<bool> completed = SaveText::ReadBool(tokens[i + 3]);
            const std::optional<bool> claimed = SaveText::ReadBool(tokens[i + 5]);
            const std::optional<int32_t> left = counted ? SaveText::ReadInt(tokens[i + 7]) : std::optional<int32_t>(0);
            if (!completed || !claimed || !left) {
                readToEnd = false;
                break;
            }
            if (const std::shared_ptr<Challenge> c = FindChallengeByRef(tokens[i + 1])) {
                c->SetCompleted(*completed);
                c->SetClaimed(*claimed);
                c->SuccessesLeft = counted ? *left : c->SuccessesRequired;
            }
            i += length;
        } else if (key == kChallengeNextKey) {
            std::optional<int32_t> next = has(i, 2) ? SaveText::ReadInt(tokens[i + 1]) : std::nullopt;
            if (!next)
                readToEnd = false;
            else
                NextChallenge() = *next;
            i += 2;
        } else {
            // An unknown key is passed over with its value; one standing last without a value
            // marks the text as broken.
            if (!has(i, 2)) readToEnd = false;
            i += 2;
        }
    }
    if (!readToEnd) GoalSaves::KeepUnreadable(*prefs, ChallengeSaveDataKey, text);

    // The counter steps back over the slots that matched nothing, so the refill offers what
    // they stood for; a count read or stepped outside the list is brought back inside it.
    ClampNextChallenge();
    // A saved 7 with two unknown slots becomes 5. Clamping first makes the step start from inside
    // the list, and clamping again catches a result such as 1 - 2 = -1.
    NextChallenge() -= unknownSlots;
    ClampNextChallenge();
    GenerateChallengeSet(false);
    // A set left with no challenge saves no slot, and a text without slots is dealt afresh when
    // read: deal it now, so what is saved next reads back to the set in play.
    const auto& slots = CurrentChallenge->challenges;
    if (std::none_of(slots.begin(), slots.end(), [](const std::shared_ptr<Challenge>& c) { return bool(c); })) {
        CurrentChallenge->challenges.clear();
        GenerateChallengeSet(false);
    }
}

}  // namespace qs
