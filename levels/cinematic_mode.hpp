#pragma once
// The one switch that takes the fight out of the player's hands while any requester holds it:
// touch input is declined, the floor timer stands still and enemies stop attacking; letting go
// brings back every enemy a cinematic deactivated meanwhile, with AI on again. Each
// requester (by address; callers pass `this`, the level manager its manager) holds its own
// tokens, and the mode turns off only when the last one lets go. One instance per engine:
// Singleton<CinematicMode>::Instance().
#include "core/singleton.hpp"
#include "core/token_manager.hpp"

namespace qs {

class CinematicMode : public Singleton<CinematicMode> {
public:
    // Joins the mode's own handlers first, so a handler joined later already sees input, timer
    // and attacks stopped.
    CinematicMode();

    TokenManager tokenManager;

    // On adds a token for the requester; off removes every token it holds.
    void SetCinematicMode(bool newCinematicMode, const void* source) {
        tokenManager.SetActive(source, newCinematicMode);
    }
    bool IsActive() const { return tokenManager.IsActive(); }

    // Fired when the mode turns on and off; others join them.
    eng::Event<>& StartCinematicMode() { return tokenManager.Activated; }
    eng::Event<>& StopCinematicMode() { return tokenManager.Deactivated; }

private:
    // Each reaches only what exists: switching the mode at a scene's end or in a test without a
    // level must not make a manager.
    static void OnCinematicModeStarted();
    static void OnCinematicModeStopped();
};

}  // namespace qs
