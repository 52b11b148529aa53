#pragma once
// The one switch that takes the fight out of the player's hands while any requester holds it.
// Each requester (by address; callers pass `this`) holds its own tokens, and the mode turns off
// only when the last one lets go. One instance per engine: Singleton<CinematicMode>::Instance().
#include "core/singleton.hpp"
#include "core/token_manager.hpp"

namespace qs {

class CinematicMode : public Singleton<CinematicMode> {
public:
    TokenManager tokenManager;

    // On adds a token for the requester; off removes every token it holds.
    void SetCinematicMode(bool newCinematicMode, const void* source) {
        tokenManager.SetActive(source, newCinematicMode);
    }
    bool IsActive() const { return tokenManager.IsActive(); }

    // Fired when the mode turns on and off; others join them.
    eng::Event<>& StartCinematicMode() { return tokenManager.Activated; }
    eng::Event<>& StopCinematicMode() { return tokenManager.Deactivated; }
};

}  // namespace qs
