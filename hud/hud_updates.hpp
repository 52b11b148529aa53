#pragma once
// The hub of the in-level display on "UI Root(Clone)": it writes the score, drives the floor
// timer's read-out, fails the floor when the time runs out, opens the revive offer after the
// player's death, hides and shows the HUD around cinematic mode, refreshes the wave results and
// offers the next-section button to the section flows.
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class Challenge;
class CombatHealth;
class HUDTimeDisplayModifier;
class LevelManager;
class LevelTimeComponent;
class PlayerController;
class TimeCounter;

class HUDUpdates : public eng::Behaviour {
public:
    // Seconds of game time between two passes of the timer read-out.
    float UpdateFrequency = 1;
    eng::Ref<eng::Object> m_waveResults;  // carries the waveResultsNode
    eng::Ref<eng::ui::Label> TimeLbl;     // also carries the HUDTimeDisplayModifier
    eng::Ref<eng::Object> TimeObject;     // shown and hidden with the read-out
    eng::Ref<eng::ui::Label> ScoreLabel;
    // Carries the ProgressToNextSection that the section flows take from it.
    eng::Ref<eng::Object> NextSectionButton;
    eng::Ref<eng::Object> AttemptReviveObject;  // carries the HUDRevivePanel
    eng::Ref<eng::Object> hudPanel;             // only its presence counts
    eng::Ref<eng::fsm::Fsm> fsm;

    using OnHUDShowDel = eng::Event<>::Handler;
    // Raised each time the HUD is shown again after cinematic mode.
    eng::Event<> OnHUDShow;

    // The largest whole number not above the score, grouped as the current culture groups.
    void SetScore(float newScore);
    void DoSetScore(Challenge* challenge);
    // The component's active timer becomes the current one, and its time-up reaches the HUD;
    // given none, neither is kept. The component is the level manager's, reached through it
    // each time: a reset replaces the counter, and the manager may go before the HUD.
    void SetTimer(LevelTimeComponent* timeComponent);
    LevelTimeComponent* TimeComponent() const;
    TimeCounter* CurrentTimer() const;
    // How often the section flows asked for the timer and the results, for their tests.
    int SetTimerCalls() const { return setTimerCalls_; }
    int ResultsNodeUpdates() const { return resultsNodeUpdates_; }
    void OnTimeRanOut();
    void OnPlayerDied(CombatHealth* playerHealth);
    void ShowRevivePanel();
    void updateResultsNode();
    // Activates the button; an unhooked button is an authoring fault, so it throws.
    void EnableNextSectionButton();
    void HideHudPanel();
    void ShowHudPanel();
    void OnPlayerRejectRevive() {}

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDUpdates>& b);

private:
    eng::Routine UpdateTimerDisplay();
    eng::Routine SetHudPanelVisibility(bool makeVisible);
    void ShowTimerPass();
    // Keeps the time-up handler on the counter now current, and on no other that can be reached.
    void FollowTimeUp();
    // The part of it a read-out pass needs: no search.
    void JoinCurrentTimeUp();
    void OnPlayerSpawned(PlayerController* player);
    void OnPlayerDestroyed(PlayerController* player);
    void AttachTimer(LevelTimeComponent* timeComponent);

    eng::Ref<LevelManager> timeHolder_;  // the owner of the time component kept
    eng::Ref<HUDTimeDisplayModifier> m_MainTimeDisplayModifier;
    eng::Ref<CombatHealth> playerHealth_;
    bool listening_ = false;
    int setTimerCalls_ = 0;
    int resultsNodeUpdates_ = 0;
};

}  // namespace qs
