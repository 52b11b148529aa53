#pragma once
// One goal counted down by gameplay events: a rolling challenge, a floor objective or an
// achievement, all built by the challenge factory from a catalogue definition.
//
// A challenge is offered each event and answers with a status. Events pass its event-type
// lists and then its attack-tag, target, purchase, combo and weapon-level tests; a counted one
// takes a success off, a negating one, a time-out or a change of victim is a miss, which loses
// the progress unless the definition keeps it. Payloads are read with the pointer form of
// std::any_cast: a payload of another type, or none, is absent, and an event missing the one
// its test reads does not count. Times are game time.
//
// Made with std::make_shared and shared by its owners: the callbacks hand it on as itself.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "combat/attack_tag.hpp"
#include "core/gameplay_event.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Object;
}

namespace qs {

class Combo;
class CombatContact;
class CustomisationPlayer;

enum class ChallengeType : int { Survive = 0, EventDriven = 1, Frontend = 2, BattleMode = 3 };

enum class TargetType : int {
    None = 0,
    Barricade = 1,
    SingleEnemy = 2,
    SingleGangBrokenWheel = 3,
    SingleGangToxicYouth = 4,
    SingleGangGhouls = 5,
    SingleGangCrazyBarrel = 6,
    SingleGangAlbino = 7,
    SingleGangBaller = 8,
    SingleGangFatBoss = 9,
    SingleGangSamurai = 10,
    SingleGangVoodoo = 11,
    SingleGangCrazyBlade = 12,
    Barrel = 13,
};

enum class SpecialRulesType : int {
    None = 0,
    OneHitKO = 1,
    NoAttacksAllowed = 2,
    FiveHitComboKO = 3,
    GunSpecificOrder = 4,
    ControlsReversed = 5,
};

enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2 };

enum class CompleteStatus : int { Complete = 0, Partial = 1, Miss = 2, Fail = 3, Irrelevant = 4, Setup = 5 };

class Challenge : public std::enable_shared_from_this<Challenge> {
public:
    using OnChallengeModeSetupDel = eng::Delegate<void()>;
    using OnChallengeModeExitDel = eng::Delegate<void()>;
    using ChallengeEvent = eng::Event<std::shared_ptr<Challenge>>;
    using OnCompleteDel = ChallengeEvent::Handler;
    using OnPartialCompleteDel = ChallengeEvent::Handler;
    using OnMissDel = ChallengeEvent::Handler;
    using EventTypes = std::vector<GameplayEvent::Type>;
    using AttackTags = std::vector<eng::AssetRef<AttackTag>>;

    float lastTick = 0;  // game time of the last tick
    int lastSecond = 0;  // whole second of game time at the last Survive progress report
    EventTypes AcceptTypes;
    EventTypes NegateTypes;
    AttackTags AllowedAttackTags;  // empty: no filter
    AttackTags NegateAttackTags;
    std::vector<GameplayEvent::PurchasedThing> PurchaseTypes;  // empty: no purchase counts
    std::vector<std::shared_ptr<Combo>> AllowedCombos;         // the recogniser's own; empty: any
    eng::Ref<eng::Object> lastTarget;                          // the SingleEnemy victim
    SpecialRulesType additionalRules = SpecialRulesType::None;
    Difficulty difficulty = Difficulty::Easy;
    OnChallengeModeSetupDel OnChallengeModeSetup;
    OnChallengeModeExitDel OnChallengeModeExit;
    ChallengeEvent OnComplete;
    ChallengeEvent OnPartialComplete;
    ChallengeEvent OnMiss;
    catalogue::ChallengeReward reward;
    eng::Ref<CustomisationPlayer> player;  // fetched on first use
    std::string Name;
    std::string Reference;  // identifies the challenge in saves
    std::string DescriptionLocalisationKey;
    int Order = 0;
    float TimeTaken = 0;  // seconds accumulated by ticks
    bool Completed = false;
    bool Claimed = false;
    bool Failed = false;
    bool Paused = false;
    int SuccessesLeft = 0;
    bool IsValid = false;  // the validation gate of evade and counter challenges
    ChallengeType type = ChallengeType::Survive;
    int SuccessesRequired = 0;
    float TimeLimit = 0;  // 0: no limit
    bool NeedsValidate = false;
    TargetType Target = TargetType::None;
    bool ResetAtLevelEnd = false;
    int WeaponLevelRequired = 0;  // 0: any weapon
    bool NoResetOnNegate = false;
    bool NeedUniqueUpgrade = false;
    bool Loaded = false;  // progress came from a save
    bool ForcesLevelEnd = false;

    // The localised text of the key with {0} the successes required and {1} the time limit.
    std::string Description() const;

    void SetReward(const catalogue::ChallengeReward& r) { reward = r; }
    void SetForcesLevelEnd(bool forces) { ForcesLevelEnd = forces; }
    void SetTimeTaken(float seconds) { TimeTaken = seconds; }
    void SetCompleted(bool completed) { Completed = completed; }
    void SetClaimed(bool claimed) { Claimed = claimed; }
    // At 0 or below a challenge that is not Survive is completed too.
    void SetSuccessesLeft(int n);
    // Closing the gate also makes every later counted attack use the validation up.
    void SetValidated(bool valid);

    // Negative, zero or positive as this one's Order is below, equal to or above the other's.
    int CompareTo(const Challenge& other) const;
    bool operator<(const Challenge& other) const { return CompareTo(other) < 0; }

    CompleteStatus RecieveEvent(const GameplayEvent& event);

    // Once a frame while the owner runs it; follows the floor timer's pause.
    void Tick();
    void Pause() { Paused = true; }
    void Unpause();

    void RegisterComplete();
    void RegisterPartialComplete();
    void RegisterMiss();

    // Progress back to the full count, unless completed.
    void Reset();
    // Reopens a completed challenge.
    void HardReset();

    // Starts the tick clock and resets the progress (loaded progress is kept unless it resets
    // at level end), then runs the setup callback; nothing for a completed or Frontend one.
    void Start();
    void Stop();
    void End() {}

private:
    void ResetProgress();
    float Now() const;
    std::shared_ptr<Challenge> Self() { return shared_from_this(); }

    CompleteStatus AllowedEvent(const GameplayEvent& event);
    CompleteStatus AttackSuccess(const CombatContact* contact);
    CompleteStatus Success();
    CompleteStatus Collect(int n);

    bool AttackTagsPass(GameplayEvent::Type t, const GameplayEvent& event, const AttackTags& tags) const;
    bool TargetPasses(GameplayEvent::Type t, const GameplayEvent& event);
    bool PurchasePasses(GameplayEvent::Type t, const GameplayEvent& event) const;
    bool ComboPasses(GameplayEvent::Type t, const GameplayEvent& event) const;
    bool WeaponLevelPasses(GameplayEvent::Type t);
};

}  // namespace qs
