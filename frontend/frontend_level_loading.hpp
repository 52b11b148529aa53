#pragma once
// The buttons that change scenes: the tower view's fight button, the continue and restart
// buttons, the generic scene-loading buttons, the buttons back to the main menu's character
// screen and the map's back button. Each reacts to "OnClick"; the countdowns of the transit
// buttons run on scaled time, the delay triggers on real time.
#include <string>
#include <vector>

#include "core/scene_helpers.hpp"
#include "engine/core/ref.hpp"
#include "engine/sched/routine.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;

// Starts the floor the tower view shows, once the level manager agrees it can be loaded.
class FrontendLoadLevel : public eng::Behaviour {
public:
    bool loadLevelTriggered = false;
    bool transiting = false;
    float timeToTransit = 0;
    float delay = 0;
    std::string TowerName;
    LevelType levelType = LevelType::Normal;
    int subLevelIndex = -1;  // from 0
    eng::Ref<CustomisationPlayer> daCPlayer;
    std::vector<NeededAction> onSuccess;
    bool NeedItemUpdate = false;

    void SetLevelToLoadData(std::string_view towerName, int floorIndex, LevelType type);
    // Ignored while disabled or transiting, since messages reach disabled components.
    void OnClick();

    void on_start() override;
    // The load once the countdown drops below 0; a refused load re-arms the button.
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendLoadLevel>& b);
};

// Continues where the player was: loads the latest level.
class FrontendLoadLatestLevel : public eng::Behaviour {
public:
    bool transiting = false;
    float timeToTransit = 0;
    float delay = 0;
    eng::Ref<CustomisationPlayer> daCPlayer;
    bool triggeredLoad = false;
    std::vector<NeededAction> onSuccess;

    virtual void LoadLevel();
    void OnClick();

    void on_start() override;
    // At a countdown of 0 or less, once: resumes a paused floor timer, then loads.
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendLoadLatestLevel>& b);
};

// The pause menu's restart: the floor just played, loaded again.
class FrontendRestartLevel : public FrontendLoadLatestLevel {
public:
    void LoadLevel() override;
    static void describe(eng::TypeBuilder<FrontendRestartLevel>& b);
};

// Loads a scene after its delay, in place of the current ones or next to them.
class FrontendLoadLevelOnClick : public eng::Behaviour {
public:
    std::string levelName;
    bool loadAdditively = false;
    FrontendDelayTriggerIgnoreTimescale delay;
    bool UnpauseGame = true;

    void OnClick() { delay.Set(); }
    // Nothing for an empty name.
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendLoadLevelOnClick>& b);
};

// Starts its entries on the first frame after the scene holding it loaded.
class FrontendLoadedLevelTrigger : public eng::Behaviour {
public:
    std::vector<NeededAction> actions;
    bool levelLoaded = false;

    void on_start() override { levelLoaded = true; }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendLoadedLevelTrigger>& b);
};

// Loads the main menu after its delay, asking the router for the screen to open on.
class FrontendMainMenuLoadOnClick : public eng::Behaviour {
public:
    std::string levelName;
    FrontendMenuBridge::StartingScreen start = FrontendMenuBridge::StartingScreen::Perks;
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendMainMenuLoadOnClick>& b);
};

// Loads a scene in place of the current ones once its countdown drops below 0.
class FrontendSimpleLevelTransition : public eng::Behaviour {
public:
    bool transiting = false;
    float timeToTransit = 0;
    float delay = 0;
    std::string levelName;

    void OnClick();
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendSimpleLevelTransition>& b);

private:
    bool loadIssued_ = false;  // an unknown scene is not asked for again every frame
};

// Opens the main menu on the reward screen with a fresh floor card, at once.
class FrontendToRewardSceneLevelTransition : public eng::Behaviour {
public:
    void OnClick();
    static void describe(eng::TypeBuilder<FrontendToRewardSceneLevelTransition>& b);
};

// Opens the main menu on the character screen, at once.
class FrontendToCharacterScreneLevelTransition : public eng::Behaviour {
public:
    void OnClick();
    static void describe(eng::TypeBuilder<FrontendToCharacterScreneLevelTransition>& b);
};

// Back to the character screen of the main menu, or of the arcade menu after an endless run.
class FrontendReturnToCharacterScreen : public eng::Behaviour {
public:
    std::vector<NeededAction> onSuccess;
    FrontendDelayTriggerIgnoreTimescale delay;
    bool requestCharacterScreen = true;

    bool RequestCharacterScreen() const { return requestCharacterScreen; }
    void SetRequestCharacterScreen(bool value) { requestCharacterScreen = value; }

    void OnClick();
    // Resumes a paused floor timer, then has the level manager return.
    void Trigger();

    void on_start() override { delay.Reset(); }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendReturnToCharacterScreen>& b);
};

// The map's back button: after its countdown, the loading scene is added, then the main menu
// loads in place of everything.
class FrontendMapSmartBack : public eng::Behaviour {
public:
    eng::Ref<eng::Object> camera3d;
    eng::Ref<eng::Object> cameraWireframe;
    float timeUntilReturnToMainMenu = 0;
    float currentTimeUntilReturnToMainMenu = 0;
    bool bWaitingToTransition = false;
    bool mainMenuRequested = false;

    // Once only: later presses are ignored.
    void OnClick();
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendMapSmartBack>& b);

private:
    eng::Routine LoadingSequence();
};

}  // namespace qs
