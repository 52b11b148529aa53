#pragma once
// The rolling challenges: every challenge the catalogue marks as used, in one list sorted by
// Order, and the set of three the player faces. Fights count toward the set; shop, level-up and
// coin events toward every challenge. A claimed slot is refilled from the list, and progress,
// completion and claims are kept in the preferences under "ChallengeState". Challenge mode is
// the state in which the set's timers run. Each challenge may carry a special rule, and
// whoever implements a rule registers the callbacks the challenge runs when its mode starts and
// ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_set.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ChallengeFactory;

class ChallengeMgr : public SingletonBehaviour<ChallengeMgr> {
public:
    static constexpr int ChallengesPerSet = 3;

    std::vector<std::shared_ptr<Challenge>> challengeList;
    // Progress of any challenge of the list; OnFail is never raised.
    Challenge::ChallengeEvent OnComplete;
    Challenge::ChallengeEvent OnPartialComplete;
    Challenge::ChallengeEvent OnFail;
    Challenge::ChallengeEvent OnMiss;
    // A slot changed: the challenge now in it (none for an empty slot) and the reference of the
    // one it replaced (empty when there was none).
    using OnChallengeSwapDel = eng::Delegate<void(std::shared_ptr<Challenge>, std::string)>;
    eng::Event<std::shared_ptr<Challenge>, std::string> OnChallengeSwap;

    eng::AssetRef<ChallengeFactory> factory;
    std::string ChallengeSaveDataKey = "ChallengeState";
    std::shared_ptr<ChallengeSet> CurrentChallenge = std::make_shared<ChallengeSet>();
    // While on, the set's timers run; the level manager ends it with every floor.
    bool IsChallengeMode = false;
    // Asked for by the front end's challenge buttons; the next level start honours it.
    bool ChallengeModeRequested = false;

    // The index in the list of the next challenge to offer: one per engine, shared by the class.
    static int& NextChallenge();

    // Builds the list and the set, loads and starts challenge mode, once the catalogue is there.
    void InitChallengeMgr();
    bool IsInitialised() const { return initialised_; }

    // The slots a set holds: three, or as many as the list has when it has fewer.
    int SlotsPerSet() const;
    void GenerateChallengeSet(bool replaceAll);
    void ReplaceChallengeSet() { GenerateChallengeSet(true); }
    void RefreshChallengeSet();
    // False unless the challenge is completed and not claimed; else claims it and saves.
    bool ClaimChallenge(const std::shared_ptr<Challenge>& challenge);
    std::shared_ptr<Challenge> GetChallengeByIndex(int index) const;
    // Slots whose challenge is completed and not claimed.
    int GetCompletedChallenges() const;
    bool IsActiveChallenge(const Challenge* challenge) const;
    int GetTotalRewardEarned(catalogue::ChallengeReward::RewardType) const { return 0; }

    void RequestChallengeMode();
    void StartChallengeMode(bool startPaused);
    void StopChallengeMode();
    // Resets the set's level-end challenges; heard from the level manager's LevelCleared.
    void ResetChallengeSet();

    // For every challenge of that rule, set (replace) its setup or exit callback.
    void RegisterChallengeSetupDel(SpecialRulesType rule, Challenge::OnChallengeModeSetupDel del);
    void RegisterChallengeExitDel(SpecialRulesType rule, Challenge::OnChallengeModeExitDel del);

    void RecieveEvent(GameplayEventPtr event);

    // Reopens and unclaims every challenge, deals the first ones again, reports each slot and
    // saves.
    void Clear();
    void Save();
    void Load();
    // The list's challenge of that reference with its saved progress, marked loaded; none when
    // the list has no such challenge.
    std::shared_ptr<Challenge> LoadChallenge(std::string_view reference, int successesLeft, float timeTaken);
    std::shared_ptr<Challenge> FindChallengeByRef(std::string_view reference) const;
    // The saved text of the current state, and the one Save would write; empty when nothing is
    // written (no set, or an empty list).
    std::string SavedText() const;

    void on_start() override;
    void on_update() override;
    void on_pause(bool paused) override;
    void on_quit() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<ChallengeMgr>& b);

private:
    void ForwardComplete(std::shared_ptr<Challenge> challenge) { OnComplete.raise(std::move(challenge)); }
    void ForwardPartialComplete(std::shared_ptr<Challenge> challenge) { OnPartialComplete.raise(std::move(challenge)); }
    void ForwardMiss(std::shared_ptr<Challenge> challenge) { OnMiss.raise(std::move(challenge)); }
    void OnLevelStarted();
    // The challenge for a slot from NextChallenge on, skipping those already done or dealt;
    // none once the list runs out.
    std::shared_ptr<Challenge> TakeNextChallenge(size_t slot);
    void ClampNextChallenge();

    bool initialised_ = false;
    bool listening_ = false;
    bool levelSubscribed_ = false;
};

}  // namespace qs
