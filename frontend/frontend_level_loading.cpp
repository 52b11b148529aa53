/*
 * Turns button presses into scene loads, for the most part as a press, a wait and one load.
 * OnClick arms a countdown or a delay trigger and may start follow-up entries; on_update runs the
 * wait down and then loads through LevelManager or directly through the engine. Where a menu
 * screen is wanted, FrontendMenuBridge is told before the load is issued. The countdown buttons
 * use flags to ignore presses during a wait and to issue their load once.
 */
#include "frontend/frontend_level_loading.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge_mgr.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// Only arms the entries; their owner must call FireDueNeededActions from its update for them to
// fire, each after its own delay.
void StartNeededActions(std::vector<NeededAction>& entries) {
    for (NeededAction& entry : entries) entry.delay.Set();
}

void FireDueNeededActions(std::vector<NeededAction>& entries) {
    for (NeededAction& entry : entries)
        if (entry.delay.IsTriggered()) entry.Trigger();
}

void RequestChallengeModeIfLive() {
    if (ChallengeMgr* challenges = ExistingInstance<ChallengeMgr>()) challenges->RequestChallengeMode();
}

// Calls SetPaused only when the level reports its time as paused, so a level that is already
// running is left alone.
void ResumeIfTimerPaused(LevelManager& levels) {
    if (levels.PauseTimeinLevel()) levels.SetPaused(false);
}

// A menu load with the router told which screen to open on, when there is a router.
void LoadMainMenuOnCharacterScreen(eng::World& world) {
    // The request goes in before the load, so it is already waiting when the menu scene comes up.
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge()) bridge->RequestCharacterScreen();
    world.engine().load_scene("MainMenu");
}
}  // namespace

// ---- FrontendLoadLevel ----

void FrontendLoadLevel::SetLevelToLoadData(std::string_view towerName, int floorIndex, LevelType type) {
    // OnClick checks these values and the load in on_update reads them again, so a call during the
    // countdown changes which floor is loaded.
    TowerName = towerName;
    subLevelIndex = floorIndex;
    levelType = type;
}

void FrontendLoadLevel::on_start() {
    daCPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendLoadLevel::OnClick() {
    if (!enabled() || transiting) return;
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    // Runs ahead of the check below, so a refused floor still leaves this policy assigned.
    levels->AssignLevelPolicy(levelType);
    // A refusal returns before anything is armed: the health lock stays, no entry starts and the
    // button can be pressed again.
    if (!levels->IsLoadLevelByIndexPossible(TowerName, subLevelIndex)) return;
    AnalyticsSubmitter::UpdatePerkSwrveIDs();
    if (NeedItemUpdate) {
        AnalyticsSubmitter::UpdateDojoSwrveIDs();
        AnalyticsSubmitter::UpdateItemSwrveIDs();
    }
    // A button started before any profile existed has none to unlock.
    if (CustomisationPlayer* profile = daCPlayer.get()) profile->ClearLevelHealthLock();
    loadLevelTriggered = false;
    transiting = true;
    // Counted down by the frame delta in on_update. A delay of 0.5 with frames of 0.2 goes 0.3,
    // 0.1, -0.1 and loads on the third update.
    timeToTransit = delay;
    StartNeededActions(onSuccess);
}

void FrontendLoadLevel::on_update() {
    if (transiting && !loadLevelTriggered) {
        timeToTransit -= world().engine().clock().delta();
        if (timeToTransit < 0) {
            // After a successful load both flags stay set, which keeps on_update from loading
            // again and OnClick from accepting another press.
            loadLevelTriggered = true;
            LevelManager* levels = LevelManager::Instance();
            if (levels && levels->LoadLevelByIndex(TowerName, subLevelIndex)) {
                // Requested only once the load was accepted, so a refused floor does not ask for
                // challenge mode.
                RequestChallengeModeIfLive();
            } else {
                // Reached without a level manager as well as on a refused load. Both flags must
                // drop, since OnClick tests transiting and the countdown tests both.
                loadLevelTriggered = false;
                transiting = false;
            }
        }
    }
    // Polled outside the countdown branch, so entries with a longer delay than the countdown still
    // fire, even after a refused load.
    FireDueNeededActions(onSuccess);
}

void FrontendLoadLevel::describe(eng::TypeBuilder<FrontendLoadLevel>& b) {
    b.field("loadLevelTriggered", &FrontendLoadLevel::loadLevelTriggered)
        .field("transiting", &FrontendLoadLevel::transiting)
        .field("timeToTransit", &FrontendLoadLevel::timeToTransit)
        .field("delay", &FrontendLoadLevel::delay)
        .field("TowerName", &FrontendLoadLevel::TowerName)
        .field("levelType", &FrontendLoadLevel::levelType)
        .field("subLevelIndex", &FrontendLoadLevel::subLevelIndex)
        .field("onSuccess", &FrontendLoadLevel::onSuccess)
        .field("NeedItemUpdate", &FrontendLoadLevel::NeedItemUpdate)
        .method("OnClick", &FrontendLoadLevel::OnClick);
}

// ---- FrontendLoadLatestLevel, FrontendRestartLevel ----

void FrontendLoadLatestLevel::on_start() {
    daCPlayer = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendLoadLatestLevel::OnClick() {
    // Nothing in this class clears transiting again, so after one accepted press the button
    // ignores the rest.
    if (!enabled() || transiting) return;
    if (CustomisationPlayer* profile = daCPlayer.get()) profile->ClearLevelHealthLock();
    transiting = true;
    triggeredLoad = false;
    timeToTransit = delay;
    // Asked for at the press, before the countdown, whereas FrontendLoadLevel waits until its load
    // has been accepted.
    RequestChallengeModeIfLive();
    StartNeededActions(onSuccess);
}

void FrontendLoadLatestLevel::on_update() {
    if (transiting && !triggeredLoad) {
        timeToTransit -= world().engine().clock().delta();
        // Zero counts as run out, so a delay of 0 loads on the next update even if the frame delta
        // is 0. The strict test in FrontendLoadLevel would keep waiting in that case.
        if (timeToTransit <= 0) {
            triggeredLoad = true;
            // Resuming comes before the load, so the pause is lifted while the level it belongs to
            // is still the current one.
            if (LevelManager* levels = LevelManager::Instance()) ResumeIfTimerPaused(*levels);
            // A virtual call: FrontendRestartLevel reuses the press, countdown and resume steps
            // and replaces only the choice of level.
            LoadLevel();
        }
    }
    FireDueNeededActions(onSuccess);
}

void FrontendLoadLatestLevel::LoadLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLatestLevel();
}

void FrontendLoadLatestLevel::describe(eng::TypeBuilder<FrontendLoadLatestLevel>& b) {
    b.field("transiting", &FrontendLoadLatestLevel::transiting)
        .field("timeToTransit", &FrontendLoadLatestLevel::timeToTransit)
        .field("delay", &FrontendLoadLatestLevel::delay)
        .field("triggeredLoad", &FrontendLoadLatestLevel::triggeredLoad)
        .field("onSuccess", &FrontendLoadLatestLevel::onSuccess)
        .method("OnClick", &FrontendLoadLatestLevel::OnClick);
}

void FrontendRestartLevel::LoadLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevelJustPlayed();
}

void FrontendRestartLevel::describe(eng::TypeBuilder<FrontendRestartLevel>& b) { b.base<FrontendLoadLatestLevel>(); }

// ---- FrontendLoadLevelOnClick ----

void FrontendLoadLevelOnClick::Trigger() {
    if (!levelName.empty()) {
        LevelManager* levels = LevelManager::Instance();
        if (levels) {
            if (UnpauseGame) ResumeIfTimerPaused(*levels);
            // Done for additive loads too, and whether or not the level was resumed, but only when
            // a level manager exists.
            levels->RegenerateGear();
        }
        eng::Engine& engine = world().engine();
        // An additive load keeps the current scenes and skips the two analytics updates; a
        // replacing load makes both before it is issued.
        if (loadAdditively) {
            engine.load_scene_async(levelName, true);
        } else {
            AnalyticsSubmitter::UpdateItemSwrveIDs();
            AnalyticsSubmitter::UpdateDojoSwrveIDs();
            engine.load_scene_async(levelName);
        }
    }
    // Stands outside the name check, so the delay returns to its reset state for the next press
    // even when nothing was loaded.
    delay.Reset();
}

void FrontendLoadLevelOnClick::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendLoadLevelOnClick::describe(eng::TypeBuilder<FrontendLoadLevelOnClick>& b) {
    b.field("levelName", &FrontendLoadLevelOnClick::levelName)
        .field("loadAdditively", &FrontendLoadLevelOnClick::loadAdditively)
        .field("delay", &FrontendLoadLevelOnClick::delay)
        .field("UnpauseGame", &FrontendLoadLevelOnClick::UnpauseGame)
        .method("OnClick", &FrontendLoadLevelOnClick::OnClick)
        .method("Trigger", &FrontendLoadLevelOnClick::Trigger);
}

// ---- FrontendLoadedLevelTrigger ----

void FrontendLoadedLevelTrigger::on_update() {
    // The update that starts the entries returns without polling them, so even an entry with no
    // delay fires on a later update at the earliest. Clearing the flag keeps the following updates
    // from restarting the delays.
    if (levelLoaded) {
        StartNeededActions(actions);
        levelLoaded = false;
        return;
    }
    FireDueNeededActions(actions);
}

void FrontendLoadedLevelTrigger::describe(eng::TypeBuilder<FrontendLoadedLevelTrigger>& b) {
    b.field("actions", &FrontendLoadedLevelTrigger::actions)
        .field("levelLoaded", &FrontendLoadedLevelTrigger::levelLoaded);
}

// ---- FrontendMainMenuLoadOnClick ----

void FrontendMainMenuLoadOnClick::Trigger() {
    // A starting screen other than these two makes no request, and without a bridge the menu still
    // loads.
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge()) {
        if (start == FrontendMenuBridge::StartingScreen::Character)
            bridge->RequestCharacterScreen();
        else if (start == FrontendMenuBridge::StartingScreen::Perks)
            bridge->RequestPerksScreen();
    }
    world().engine().load_scene_async("MainMenu");
    delay.Reset();
}

void FrontendMainMenuLoadOnClick::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendMainMenuLoadOnClick::describe(eng::TypeBuilder<FrontendMainMenuLoadOnClick>& b) {
    b.field("levelName", &FrontendMainMenuLoadOnClick::levelName)
        .field("start", &FrontendMainMenuLoadOnClick::start)
        .field("delay", &FrontendMainMenuLoadOnClick::delay)
        .method("OnClick", &FrontendMainMenuLoadOnClick::OnClick)
        .method("Trigger", &FrontendMainMenuLoadOnClick::Trigger);
}

// ---- FrontendSimpleLevelTransition ----

void FrontendSimpleLevelTransition::OnClick() {
    // The flag stays set after the load was issued, so later presses cannot restart the countdown.
    if (!enabled() || transiting) return;
    transiting = true;
    timeToTransit = delay;
}

void FrontendSimpleLevelTransition::on_update() {
    if (!transiting || loadIssued_) return;
    timeToTransit -= world().engine().clock().delta();
    // Strictly below 0: with a delay of 0 the load goes out on the first update whose delta is
    // above 0.
    if (timeToTransit < 0) {
        loadIssued_ = true;
        world().engine().load_scene(levelName);
    }
}

void FrontendSimpleLevelTransition::describe(eng::TypeBuilder<FrontendSimpleLevelTransition>& b) {
    b.field("transiting", &FrontendSimpleLevelTransition::transiting)
        .field("timeToTransit", &FrontendSimpleLevelTransition::timeToTransit)
        .field("delay", &FrontendSimpleLevelTransition::delay)
        .field("levelName", &FrontendSimpleLevelTransition::levelName)
        .method("OnClick", &FrontendSimpleLevelTransition::OnClick);
}

// ---- FrontendToRewardSceneLevelTransition, FrontendToCharacterScreneLevelTransition ----

void FrontendToRewardSceneLevelTransition::OnClick() {
    // A default-constructed card goes with the request, which is made before the load so the menu
    // can find it.
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge())
        bridge->RequestRewardScreen(FrontendReportCard());
    world().engine().load_scene("MainMenu");
}

void FrontendToRewardSceneLevelTransition::describe(eng::TypeBuilder<FrontendToRewardSceneLevelTransition>& b) {
    b.method("OnClick", &FrontendToRewardSceneLevelTransition::OnClick);
}

void FrontendToCharacterScreneLevelTransition::OnClick() { LoadMainMenuOnCharacterScreen(world()); }

void FrontendToCharacterScreneLevelTransition::describe(eng::TypeBuilder<FrontendToCharacterScreneLevelTransition>& b) {
    b.method("OnClick", &FrontendToCharacterScreneLevelTransition::OnClick);
}

// ---- FrontendReturnToCharacterScreen ----

void FrontendReturnToCharacterScreen::OnClick() {
    // There is no guard against repeated presses here: another one sets the delay and the entries
    // again.
    delay.Set();
    StartNeededActions(onSuccess);
}

void FrontendReturnToCharacterScreen::Trigger() {
    // Without a level manager no return is requested, yet the delay is still reset.
    if (LevelManager* levels = LevelManager::Instance()) {
        ResumeIfTimerPaused(*levels);
        levels->ReturnToCharacterScreen();
    }
    delay.Reset();
}

void FrontendReturnToCharacterScreen::on_update() {
    if (delay.IsTriggered()) Trigger();
    // Comes after Trigger, so entries due in the same frame fire once the return has been
    // requested.
    FireDueNeededActions(onSuccess);
}

void FrontendReturnToCharacterScreen::describe(eng::TypeBuilder<FrontendReturnToCharacterScreen>& b) {
    b.field("onSuccess", &FrontendReturnToCharacterScreen::onSuccess)
        .field("delay", &FrontendReturnToCharacterScreen::delay)
        .field("requestCharacterScreen", &FrontendReturnToCharacterScreen::requestCharacterScreen)
        .property("RequestCharacterScreen", &FrontendReturnToCharacterScreen::RequestCharacterScreen,
                  &FrontendReturnToCharacterScreen::SetRequestCharacterScreen)
        .method("OnClick", &FrontendReturnToCharacterScreen::OnClick)
        .method("Trigger", &FrontendReturnToCharacterScreen::Trigger);
}

// ---- FrontendMapSmartBack ----

void FrontendMapSmartBack::OnClick() {
    // Two flags are needed: the waiting one drops when the countdown ends, while mainMenuRequested
    // stays set and keeps presses out while LoadingSequence runs.
    if (bWaitingToTransition || mainMenuRequested) return;
    mainMenuRequested = true;
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge()) bridge->RequestCharacterScreen();
    bWaitingToTransition = true;
    currentTimeUntilReturnToMainMenu = timeUntilReturnToMainMenu;
}

void FrontendMapSmartBack::on_update() {
    if (!bWaitingToTransition) return;
    currentTimeUntilReturnToMainMenu -= world().engine().clock().delta();
    if (currentTimeUntilReturnToMainMenu <= 0) {
        // Cleared as the routine starts, so the next update returns early and the sequence is not
        // started a second time.
        bWaitingToTransition = false;
        start_routine(LoadingSequence());
    }
}

eng::Routine FrontendMapSmartBack::LoadingSequence() {
    eng::Engine& engine = world().engine();
    auto& loading = engine.load_scene_async("LoadingMap", true);
    // Holds the menu load back until the loading scene is in, so that scene is there to cover the
    // wait for the menu.
    co_await loading;
    engine.load_scene_async("MainMenu");
}

void FrontendMapSmartBack::describe(eng::TypeBuilder<FrontendMapSmartBack>& b) {
    b.field("camera3d", &FrontendMapSmartBack::camera3d)
        .field("cameraWireframe", &FrontendMapSmartBack::cameraWireframe)
        .field("timeUntilReturnToMainMenu", &FrontendMapSmartBack::timeUntilReturnToMainMenu)
        .field("currentTimeUntilReturnToMainMenu", &FrontendMapSmartBack::currentTimeUntilReturnToMainMenu)
        .field("bWaitingToTransition", &FrontendMapSmartBack::bWaitingToTransition)
        .field("mainMenuRequested", &FrontendMapSmartBack::mainMenuRequested)
        .method("OnClick", &FrontendMapSmartBack::OnClick);
}

}  // namespace qs
