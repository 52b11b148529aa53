#pragma once
// One lesson of the in-level tutorial: a designer asset bound to a floor scene (and optionally a
// wave), started by one gameplay event and walked through its success events one by one. For
// each step it prompts the player (the manager's notifications, an effect, a clip), slows or
// freezes time, and waits for the matching event or a time-out. Its run-time fields live in the
// loaded asset for as long as the game runs. All its times are the engine's real time since
// start-up, which the time scale does not touch.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"
#include "core/gameplay_event.hpp"
#include "core/rv_chronomatic.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class Object;
}  // namespace eng

namespace qs {

class AttackTag;
class CustomisationPlayer;
class TutorialSuccessEvent;

class TutorialStage : public eng::Asset {
public:
    enum class Phase : int32_t { Inactive = 0, Active = 1, Done = 2 };
    enum class SlowdownType : int32_t { Pause = 0, Slow = 1, None = 2 };
    // The first eight are the SwipeType directions.
    enum class TutorialSwipeType : int32_t {
        Right = 0,
        DownRight = 1,
        Down = 2,
        DownLeft = 3,
        Left = 4,
        UpLeft = 5,
        Up = 6,
        UpRight = 7,
        AnyRight = 8,
        AnyLeft = 9,
    };
    // The first four are the Facing values.
    enum class TutorialTapFacing : int32_t { Right = 0, Left = 1, Undecided = 2, Unknown = 3, Any = 4 };

    // Inactive whenever the asset is loaded; not authored.
    Phase State = Phase::Inactive;
    GameplayEvent::Type startEvent = GameplayEvent::Type::None;
    std::vector<eng::AssetRef<TutorialSuccessEvent>> successEvents;
    std::string stringParamsToMatch;
    float Timeout = 5;
    float DisableInputFor = 0.05f;
    float DelayGameplayModifiersFor = 0.05f;
    std::string BindToLevel;
    int BindToWave = -1;
    SlowdownType slowdownType = SlowdownType::Slow;
    float NextDisplayDelay = 0;
    std::vector<eng::TemplateRef> effectsToSpawn;
    std::vector<eng::AssetRef<eng::AudioClip>> TutorialAudio;

    // Run time.
    int Progress = 0;
    std::array<int, 8> BadSwipesDirection{};
    int BadSwipesSum = 0;
    std::array<int, 2> BadTapsDirection{};
    int BadTapsSum = 0;
    int m_iCurrentMsg = 0;
    eng::Ref<eng::Object> currentSpawnedEvent;
    eng::Vec3 spawnPoint{};
    double timeTutorialStarted = 0;
    bool timeDelayStarted = false;
    bool nextStepDelayStarted = false;
    bool bPaused = false;
    double pauseStarted = 0;
    double pauseDuration = 0;
    RVTimeDilationRequestPtr Req;
    eng::Ref<CustomisationPlayer> player;

    // The asset's name; "" for a stage made in memory.
    std::string_view Name() const;
    // Lists at least one success event and no missing one; a stage that does not is never
    // offered events, since every step reads the list at Progress.
    bool IsWellFormed() const;

    Phase RecieveEvent(const GameplayEvent& e, int waveNumber);
    void Tick();
    bool CheckSwipeEvent(SwipeType type) const;
    bool CheckTapEvent(Facing facing) const;
    static void CheckAttackEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found);
    static void CheckSwipeEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found);
    static void CheckTapEvent(const GameplayEvent& e, const TutorialSuccessEvent& s, bool& found);
    void RecieveBadSwipe(SwipeType type);
    void RecieveBadTap(Facing facing);
    void ForceFinish();
    void PauseTutorial(bool pausing);
    void StartTutorialStage();
    void SetStartTime();
    void ShowNextMessage();
    // spawnEffect off: the prompt notifications only, as a resumed stage sends them again.
    void DoDisplay(int n, bool spawnEffect = true);
    void StartGameplayModifiers();
    void CancelGameplayModifiers();
    void Reset();
    void Complete();
    bool IsWeaponTutorial() const;
    static bool IsWeaponSelectionMode();
    bool IsTargetMatch(const GameplayEvent& e) const;
    void SendTutorialCompleteAnalytics(const TutorialSuccessEvent& s, bool timedOut) const;
    static int GetSwipeIndex(int in, int excluded) { return in >= excluded ? in + 1 : in; }
    bool ShouldGameplayModifiersBeStarted() const;
    double GetTutorialTime() const { return timeTutorialStarted + pauseDuration; }

    // Whether a swipe direction satisfies a listed swipe type (AnyRight and AnyLeft stand for
    // the three directions of their side).
    static bool SwipeSatisfies(TutorialSwipeType listed, SwipeType direction);
    // The HUD arrows a swipe type's prompt shows, in order.
    static std::vector<int> ArrowIndexes(TutorialSwipeType type);

    static void describe(eng::TypeBuilder<TutorialStage>& b);

private:
    const TutorialSuccessEvent* Awaited() const;
    static double Now();
    void ReleaseHeldInput();
    // Touch input is held off after a resume until this real time (0: not held).
    double inputHeldUntil_ = 0;
};

class TutorialSuccessEvent : public eng::Asset {
public:
    GameplayEvent::Type eventType = GameplayEvent::Type::None;
    std::vector<eng::AssetRef<AttackTag>> eventTags;
    std::vector<TutorialStage::TutorialSwipeType> swipeTypes;
    TutorialStage::TutorialTapFacing facing = TutorialStage::TutorialTapFacing::Right;
    // Seconds of slow motion while the stage's steps wait; only the first step's counts.
    int delay = 0;

    static void describe(eng::TypeBuilder<TutorialSuccessEvent>& b);
};

}  // namespace qs
