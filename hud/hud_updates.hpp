#pragma once
// The hub of the in-level display on "UI Root(Clone)". For now it offers the next-section button
// to the section flows and takes their requests to refresh the wave results, which it counts
// until the results node exists, and keeps the timer it is given until the read-out exists.
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelManager;
class LevelTimeComponent;
class TimeCounter;

class HUDUpdates : public eng::Behaviour {
public:
    // Carries the ProgressToNextSection that the section flows take from it.
    eng::Ref<eng::Object> NextSectionButton;

    // Raised each time the HUD is shown again after cinematic mode.
    using OnHUDShowDel = eng::Delegate<void()>;
    eng::Event<> OnHUDShow;

    void updateResultsNode() { ++resultsNodeUpdates_; }
    int ResultsNodeUpdates() const { return resultsNodeUpdates_; }
    // Activates the button; an unhooked button is an authoring fault, so it throws.
    void EnableNextSectionButton();
    // The component's active timer becomes the current one; given none, neither is kept. The
    // component is the level manager's, reached through it each time: a reset replaces the
    // counter, and the manager may go before the HUD.
    void SetTimer(LevelTimeComponent* timeComponent);
    LevelTimeComponent* TimeComponent() const;
    TimeCounter* CurrentTimer() const;
    int SetTimerCalls() const { return setTimerCalls_; }

    static void describe(eng::TypeBuilder<HUDUpdates>& b);

private:
    int resultsNodeUpdates_ = 0;
    eng::Ref<LevelManager> timeHolder_;  // the owner of the time component kept
    int setTimerCalls_ = 0;
};

}  // namespace qs
