#pragma once
// The in-level tutorial as the fight sees it: whether a stage is active, whether a gesture is the
// one the active stage waits for, the count of wrong gestures, and the smart-bomb tutorial's
// weapon mode. The stage itself is reduced here to the success event it currently waits for;
// the tutorial subsystem grows it in place.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/facing.hpp"
#include "combat/swipe_type.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    // What the active stage waits for: a tap of one facing (Unknown: any facing) or one of a set
    // of swipes. A listed Left or Right swipe also stands for any leftward or rightward swipe.
    struct SuccessEvent {
        enum class Kind { Tap, Swipe } kind = Kind::Tap;
        Facing tapFacing = Facing::Unknown;
        std::vector<SwipeType> swipes;
    };
    struct Stage {
        std::optional<SuccessEvent> currentSuccessEvent;
        // Wrong gestures while this stage ran, by value and in total.
        std::array<int, 4> badTaps{};
        int badTapsTotal = 0;
        std::array<int, 8> badSwipes{};
        int badSwipesTotal = 0;
        // Held by the level's pause; the stage's own timing follows it once stages run.
        bool paused = false;
        // A stage that teaches the gun, during which the gun button stays usable.
        bool IsWeaponTutorial = false;
    };

    // The active stage, or none.
    std::optional<Stage> currentStage;
    // The floor scenes with a stage bound to them that is not yet done; the stage list grows
    // from this.
    std::vector<std::string> tutorialLevelScenes;

    // Set together by the smart-bomb tutorial while it runs.
    bool weaponModeTutorialActive = false;
    eng::Delegate<void(SwipeType)> OnWeaponTutorialSwipe;
    eng::Delegate<void(Facing)> OnWeaponTutorialTap;

    // The prompts the active stage asks the HUD to show or hide; subscribers add and remove
    // themselves. Swipe carries the HUD's arrow index, Tap the tap hint's (0 right, 1 left).
    using OnTutorialSwipeDel = eng::Event<int>;
    using OnTutorialTapDel = eng::Event<int>;
    using OnTutorialFinishDel = eng::Event<>;
    using OnTutorialHideDel = eng::Event<>;
    using OnTutorialGunDel = eng::Event<>;
    using OnTutorialPickupDel = eng::Event<>;
    OnTutorialSwipeDel OnTutorialSwipe;
    OnTutorialTapDel OnTutorialTap;
    OnTutorialFinishDel OnTutorialFinish;
    OnTutorialHideDel OnTutorialHide;
    OnTutorialFinishDel OnTutorialBarricade;
    OnTutorialGunDel OnTutorialGun;
    OnTutorialPickupDel OnTutorialPickup;

    // The live manager, or null; never creates one (callers then treat the tutorial as inactive).
    static TutorialManager* InstanceIfExists();

    bool IsTutorialActiveNow() const { return currentStage.has_value(); }
    bool IsWeaponTutorialActiveNow() const { return currentStage && currentStage->IsWeaponTutorial; }

    // The weapon-mode tutorial has been started once.
    bool weaponModeTutorialFired = false;
    // Starts the weapon-mode tutorial; until its own stage exists, this only records that it ran.
    void TriggerWeaponModeTutorial() { weaponModeTutorialFired = true; }
    // Some stage still to do is bound to exactly this scene name.
    bool IsTutorialLevel(std::string_view sceneName) const;
    // True when no stage is active; otherwise whether the stage waits for this gesture.
    bool MatchesSwipeTutorial(SwipeType type) const;
    bool MatchesTapTutorial(Facing facing) const;
    // Counts one wrong gesture in the active stage; nothing without one.
    void RecieveBadTutorialSwipe(SwipeType type);
    void RecieveBadTutorialTap(Facing facing);
    // Pauses or resumes the active stage; nothing without one.
    void PauseTutorial(bool pausing) {
        if (currentStage) currentStage->paused = pausing;
    }

    // The HUD's wave number moved on. Until the stages use it, it is only kept.
    void UpdateWaveNumber(int waveNumber) { waveNumber_ = waveNumber; }
    int WaveNumber() const { return waveNumber_; }

    static void describe(eng::TypeBuilder<TutorialManager>& b);

private:
    int waveNumber_ = 0;
};

}  // namespace qs
