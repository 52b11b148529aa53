// The road of a play request: the loading scene, the tower scene while the character and weapon
// load, then the floor scene with its flows; and the way back to the menus.
#include <fmt/format.h>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/switched_mode_event.hpp"
#include "assets/custom_object_manager.hpp"
#include "combat/combat_health.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/debug_manager.hpp"
#include "core/localization.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "goals/score_manager.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/audio_cue.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/flow_runner.hpp"
#include "levels/game_parameters.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_parameters.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

namespace {
using EnemyHandler = eng::Event<EnemyController*>::Handler;
using DeathHandler = eng::Event<CombatHealth*>::Handler;
}  // namespace

// The order matters here: flowFactory_ has to exist before the HUD binder, the score manager and
// the first FlowRunner are handed it. Debug, tutorial, score and stamina hooks are skipped when
// their instance is absent.
void LevelManager::on_start() {
    if (DebugManager* debug = DebugManager::Instance())
        debug->AddDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &LevelManager::DrawDebug));
    originalTimeScale = world().engine().clock().time_scale();
    levelTime.Init();
    levelTime.RegisterTimeUpDel(TimeCounter::TimeUpDel::bind(this, &LevelManager::TimesUp));
    // The factory's callbacks hold a Ref instead of a bare this and test it at each call, so a
    // wave event that arrives after the manager is gone raises nothing.
    eng::Ref<LevelManager> self(this);
    flowFactory_ = std::make_unique<LevelFlowFactory>(
        [self] {
            if (LevelManager* m = self.get()) m->WaveStarted.raise();
        },
        [self] {
            if (LevelManager* m = self.get()) m->WaveCompleted.raise();
        });
    const GameParameters* params = GameParams();
    hudNumbersBinder_ = std::make_unique<HUDNumbersBinder>(params ? params->HUDNumbers.get() : nullptr);
    hudNumbersBinder_->Bind(*flowFactory_);
    // Making the bridge here would start its stamina clock and saves before the profile asks.
    if (StaminaBridge* stamina = ExistingInstance<StaminaBridge>()) hudNumbersBinder_->Bind(*stamina);
    if (TutorialManager* tutorial = TutorialManager::Instance()) hudNumbersBinder_->Bind(*tutorial);
    if (ScoreManager* score = ScoreManager::Instance()) score->Bind(*flowFactory_);
    // An empty flow list and a null completion callback give on_update a level to tick before
    // StartLevelFlowSystem puts a real one in its place.
    internalLevel_ = std::make_unique<Level>(nullptr, FlowRunner::Create(FlowRunner::FlowList{}, flowFactory_.get()));
}

// The clock is fed every frame, but the level is ticked only while timesUp is false. OnSceneLoaded
// clears that flag again.
void LevelManager::on_update() {
    levelTime.Update(world().engine().clock().delta());
    if (internalLevel_ && !timesUp) internalLevel_->Update();
}

void LevelManager::on_destroy() {
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
    // Asking for the instance here would make a debug manager during teardown.
    if (DebugManager* debug = ExistingInstance<DebugManager>())
        debug->RemoveDebugDisplay(DebugManager::DebugDisplayDelegate::bind(this, &LevelManager::DrawDebug));
    // These events are static and do not belong to this manager, so a handler left behind would
    // point at a destroyed object. Binding the same object and method again gives the handler to
    // remove.
    EnemyController::EnemySpawned().remove(EnemyHandler::bind(this, &LevelManager::RegisterEnemyCallbacks));
    EnemyController::EnemyDestroyed().remove(EnemyHandler::bind(this, &LevelManager::UnregisterEnemyCallbacks));
}

// LevelPaused is raised on pausing only and before the clock is told; resuming just passes false
// on to levelTime.
void LevelManager::SetPauseTimeinLevel(bool paused) {
    if (paused) LevelPaused.raise();
    levelTime.SetPauseTimeinLevel(paused);
}

// The character is unloaded before the mode changes. The profile's own switch is put off:
// shouldTriggerModeSwitch waits until the next call of OnSceneLoaded. A missing profile is
// reported to analytics as no character loaded.
void LevelManager::SetCurrentGameMode(Mode mode) {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile) profile->UnloadCharacter();
    currentGameMode_ = mode;
    shouldTriggerModeSwitch = true;
    namespace Attr = AnalyticsAttributes;
    AnalyticsSubmitter::Submit(SwitchedModeAnalyticsEvent(
        Attr::SessionID::CurrentID(), Attr::PlayerLevel::CurrentLevel(), Attr::CampaignProgress::CurrentProgress(),
        Attr::NoCharacterLoaded(profile == nullptr), Attr::NewStyleGameMode(mode)));
}

// The tagged object is destroyed at once, so it is already gone when the callers go on to change
// the level data and start a load.
void LevelManager::CleanupPersistentData() {
    if (eng::Object* parent = world().find_with_tag("PersistentParent")) world().destroy_now(parent);
}

// For an endless run the three indices are ignored and the first tower of the endless district is
// used. The container must be filled before the routine starts, because OnSceneLoaded and
// LoadNextSubLevel later read the tower and floor from it, not from arguments.
void LevelManager::LoadLevel(int districtIdx, int towerIdx, int floorIdx, bool isEndless) {
    CleanupPersistentData();
    qs::CurrentLevelDataContainer& current = *currentLevelDataContainer_;
    if (isEndless) {
        const DistrictParameters* endless = current.GetEndlessDistrict();
        // A missing endless district or one without towers gives a null tower, and the check at
        // the end then starts no scene load.
        const TowerParameters* tower =
            endless && !endless->TowerWithinDistrict.empty() ? endless->TowerWithinDistrict[0].get() : nullptr;
        current.SetLatestLevelData(endless, tower, *historicalLevelDataContainer_);
        AssignLevelPolicy(LevelType::Endless);
    } else {
        current.SetLatestLevelData(FindDistrictParameters(districtIdx), FindTowerParameters(districtIdx, towerIdx),
                                   floorIdx, *historicalLevelDataContainer_);
        AssignLevelPolicy(LevelType::Normal);
    }
    if (current.currentTowerParams) start_routine(LoadLevelRoutine(current.currentTowerParams->TowerName, false));
}

void LevelManager::LoadLatestLevel() {
    std::optional<CurrentLevelData> latest = LatestLevel();
    if (latest) LoadLevel(latest->DistrictIndex, latest->TowerIndex, latest->FloorIndex, latest->IsEndless);
}

// Both events are raised before the played level is looked up, restart first and exit second, and
// they go out even when there is no level to reload.
void LevelManager::LoadLevelJustPlayed() {
    LevelRestarting.raise();
    LevelExit.raise();
    std::optional<CurrentLevelData> played = justPlayedLevel();
    if (played) LoadLevel(played->DistrictIndex, played->TowerIndex, played->FloorIndex, played->IsEndless);
}

// Bad arguments are turned away before anything is destroyed. After that the current policy
// decides whether the tower and floor can be loaded and fills the container; having no policy
// counts as a refusal.
bool LevelManager::LoadLevelByIndex(std::string_view towerName, int floorIdx) {
    if (towerName.empty() || floorIdx < 0) return false;
    CleanupPersistentData();
    if (!currentPolicy || !currentPolicy->LoadLevelByIndex(towerName, floorIdx, *currentLevelDataContainer_,
                                                           *historicalLevelDataContainer_))
        return false;
    if (const TowerParameters* tower = currentLevelDataContainer_->currentTowerParams)
        start_routine(LoadLevelRoutine(tower->TowerName, false));
    return true;
}

// The screen request is left on the bridge before the load begins. Without a bridge nothing is
// loaded and the callback is not called.
void LevelManager::LoadMainMenu(std::function<void()> callback) {
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    if (!bridge) return;
    bridge->RequestCharacterScreen();
    start_routine(LoadMenuRoutine(MainMenuSceneName, true, std::move(callback)));
}

void LevelManager::LoadArcadeMenu(std::function<void()> callback) {
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    if (!bridge) return;
    bridge->RequestCharacterScreen();
    start_routine(LoadMenuRoutine(ArcadeModeSceneName, true, std::move(callback)));
}

// Unlike LoadMainMenu, this makes no character screen request, so whatever the bridge already
// holds is left as it is. The bridge must still exist.
void LevelManager::LoadMainMenuForRecommendedGear(std::function<void()> callback) {
    if (!FrontendMenuBridge::GetPersistentMenuBridge()) return;
    start_routine(LoadMenuRoutine(MainMenuSceneName, true, std::move(callback)));
}

void LevelManager::LoadMapScreen(std::function<void()> callback) {
    start_routine(LoadMenuRoutine("MapScreen", true, std::move(callback)));
}

void LevelManager::ReturnToCharacterScreen() {
    if (m_CurrentLevelType != LevelType::Endless) {
        LoadMainMenu(nullptr);
        return;
    }
    // A run quit from the pause menu has just handed its card to the router; the results are
    // where the cash it collected is paid, so the arcade menu opens on them.
    const FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    // The scene is loaded directly because LoadArcadeMenu would first call RequestCharacterScreen,
    // which could replace the waiting EndlessComplete signal.
    if (bridge && bridge->signalSent && bridge->whichSignal == FrontendMenuBridge::StartingScreen::EndlessComplete)
        start_routine(LoadMenuRoutine(ArcadeModeSceneName, true, nullptr));
    else
        LoadArcadeMenu(nullptr);
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle while it waits. Level loads pass false for unloadAssets, so the equipped weapon is
// kept, while the menu loads pass true.
eng::Routine LevelManager::LoadLevelRoutine(std::string sceneName, bool unloadAssets) {
    // A level load waits for the end-of-floor panel to close.
    while (HUDServiceLocator::GetStarPanelContainer().IsOutroPanelActive()) co_await eng::end_of_frame();
    co_await LoadMenuRoutine(std::move(sceneName), unloadAssets, nullptr);
}

// Shared by level and menu loads: loading scene, one frame, gear, target scene, then the optional
// unload and the callback. A failure of either scene ends the routine there, so the callback runs
// only after the target scene has loaded.
eng::Routine LevelManager::LoadMenuRoutine(std::string sceneName, bool unloadAssets, std::function<void()> callback) {
    eng::Engine& engine = world().engine();
    auto& loading = engine.load_scene_async(LoadingSceneName);
    co_await loading;
    if (loading.failed()) co_return;  // the engine has said why
    // Content stays resident: releasing unused assets is one frame's wait.
    co_await eng::next_frame();
    // Gear is regenerated while the loading scene is up, before the target scene starts to load.
    RegenerateGear();
    auto& scene = engine.load_scene_async(sceneName);
    co_await scene;
    if (scene.failed()) co_return;
    if (unloadAssets) UnloadAssets();
    if (callback) callback();
}

// Decides the next step from the scene that arrived. The loading scene, or having no tower, ends
// after the mode switch and the timesUp reset; the tower scene starts the asset loads; with a
// tower set, another scene gets the full floor setup.
void LevelManager::OnSceneLoaded(const std::string& scene) {
    if (shouldTriggerModeSwitch) {
        if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) profile->TriggerModeSwitch();
        shouldTriggerModeSwitch = false;
    }
    timesUp = false;
    const TowerParameters* tower = currentLevelDataContainer_->currentTowerParams;
    if (!tower || scene == LoadingSceneName) return;
    SetupLevelSides();
    // TowerName goes through WithoutBlanks first, so the scene name has to match that form and not
    // the raw name. CountLoadedAsset moves on to the floor scene later, which brings control back
    // here for the setup below.
    if (scene == WithoutBlanks(tower->TowerName)) {
        LoadInAssetForLevel();
        return;
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayMusic(m_CurrentLevelType == LevelType::Endless ? AudioManager::MusicClip::GamePlayEndless
                                                                  : AudioManager::MusicClip::GamePlayNormal);
    NumRevivesApplied = 0;
    // Flows start before LevelStarted is raised, so its listeners find internalLevel_ already
    // replaced when the floor has level parameters.
    StartLevelFlowSystem();
    Singleton<CinematicMode>::Instance().SetCinematicMode(false, this);
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) {
        profile->ResetEquippedWeaponCoolDown();
        profile->DoPerksLoadout(m_CurrentLevelType);
    }
    // Each directional light is switched off and on again and therefore ends up enabled, even if
    // the scene had it off. Other kinds of light are not touched.
    for (eng::Light* light : world().find_all<eng::Light>()) {
        if (light->kind != eng::LightType::Directional) continue;
        light->set_enabled(false);
        light->set_enabled(true);
    }
    LevelStarted.raise();
    const EnemyHandler spawned = EnemyHandler::bind(this, &LevelManager::RegisterEnemyCallbacks);
    const EnemyHandler destroyed = EnemyHandler::bind(this, &LevelManager::UnregisterEnemyCallbacks);
    // Removing before adding keeps one subscription per event when the same manager goes through
    // several floors. Otherwise, by the third floor, one spawn could call RegisterEnemyCallbacks
    // three times and one death could be counted three times. The kill count is reset before the
    // handlers go back on.
    EnemyController::EnemySpawned().remove(spawned);
    EnemyController::EnemyDestroyed().remove(destroyed);
    AnalyticsSubmitter::ResetEnemiesKilled();
    EnemyController::EnemySpawned().add(spawned);
    EnemyController::EnemyDestroyed().add(destroyed);
    if (currentPolicy) {
        // OnPlayerHitByEnemy sets this flag for a hit the vest did not negate, so it has to be
        // cleared for each floor before the policy sets the level up.
        wasPlayerHitThisLevel_ = false;
        currentPolicy->InitLevel(*historicalLevelDataContainer_, *currentLevelDataContainer_, levelAnalytics_,
                                 levelTime);
    }
}

// The character and the weapon each add one to assetLoaded, from the load callback or directly
// when there is nothing to load. The counter must go back to zero first: CountLoadedAsset tests
// for equality, and a count left from the previous floor would step past the target.
void LevelManager::LoadInAssetForLevel() {
    assetLoaded = 0;
    eng::Ref<LevelManager> self(this);
    const std::string& character = characterName.GetInGameCharacterName();
    CustomCharacterManager* characters = CustomCharacterManager::Instance();
    // An empty name or a missing manager is counted at once; without that, the total would stay
    // short and the floor scene would never be requested from here.
    if (!character.empty() && characters) {
        characters->LoadElementFor(character, [self](const std::string& name, bool ok) {
            if (LevelManager* m = self.get()) m->AllCustomCharacterLoaded(name, ok);
        });
    } else {
        CountLoadedAsset();
    }
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const std::string weapon = profile ? profile->GetEquippedInGameWeaponName() : std::string();
    CustomWeaponManager* weapons = CustomWeaponManager::Instance();
    if (!weapon.empty() && weapons) {
        weapons->LoadElementFor(weapon, [self](const std::string& name, bool ok) {
            if (LevelManager* m = self.get()) m->AllWeaponLoaded(name, ok);
        });
    } else {
        CountLoadedAsset();
    }
}

// A load that failed still counts: the floor goes on without it.
void LevelManager::AllCustomCharacterLoaded(const std::string&, bool) { CountLoadedAsset(); }
void LevelManager::AllWeaponLoaded(const std::string&, bool) { CountLoadedAsset(); }

// The floor scene is requested at the moment the count equals assetCountNeeded. Because the test
// is not "at least", a further count would not request it a second time.
void LevelManager::CountLoadedAsset() {
    ++assetLoaded;
    if (assetLoaded == assetCountNeeded) LoadNextSubLevel();
}

// Makes the same test without adding to the count, so a call made while a load is still pending
// does nothing.
void LevelManager::AssetsLoaded() {
    if (assetLoaded == assetCountNeeded) LoadNextSubLevel();
}

// currentFloorIdx counts scenes across all the groups of the tower, not within one group. A
// negative index means the first scene of the first group; an index past the last scene loads
// nothing.
void LevelManager::LoadNextSubLevel() {
    const TowerParameters* tower = currentLevelDataContainer_->currentTowerParams;
    if (!tower || tower->FloorData.empty()) return;
    const int floor = currentLevelDataContainer_->currentFloorIdx;
    if (floor < 0) {
        // A first group without scenes has nothing to load.
        const std::vector<std::string>& scenes = tower->FloorData[0].GeneratedFloorScenes;
        if (!scenes.empty()) world().engine().load_scene(scenes[0]);
        return;
    }
    // covered is the number of scenes in the groups already passed. With groups of 3 and 2 scenes
    // and floor 4, the first test 4 < 3 fails and covered becomes 3; then 4 < 5 holds and scene 4
    // - 3 = 1 of the second group is loaded.
    int covered = 0;
    for (const qs::FloorData& group : tower->FloorData) {
        const int count = int(group.GeneratedFloorScenes.size());
        if (floor < covered + count) {
            world().engine().load_scene(group.GeneratedFloorScenes[size_t(floor - covered)]);
            return;
        }
        covered += count;
    }
}

// The parameters have to be registered before OnSceneLoaded reaches StartLevelFlowSystem for the
// floor, since no flows are started without them.
void LevelManager::RegisterCurrentLevelParameters(LevelParameters* parameters) {
    if (currentLevelDataContainer_) currentLevelDataContainer_->currentLevelParameters = parameters;
}

// This sets the type kept in the container. The endless checks in StartLevelFlowSystem and
// ReturnToCharacterScreen read m_CurrentLevelType, which is a separate field.
void LevelManager::RegisterLevelType(LevelType type) {
    if (currentLevelDataContainer_) currentLevelDataContainer_->currentLevelType = type;
}

// Turns the registered parameters into a running Level. The log line is written first, so it shows
// missing parameters and null flows before they are dropped: three flows with an empty middle one
// are logged as flows=3 with NULL in second place, and the runner then receives two.
void LevelManager::StartLevelFlowSystem() {
    LevelParameters* parameters = currentLevelDataContainer_->currentLevelParameters;
    std::string line = "[QS-DIAG-FLOW] StartLevelFlowSystem params=";
    line += parameters ? std::string(Localization::AssetName(*parameters)) : std::string("NULL");
    if (parameters) {
        line += fmt::format(" flows={}", parameters->Flows.size());
        for (const auto& flow : parameters->Flows) {
            line += " | ";
            line += flow ? flow->type().name : std::string("NULL");
        }
    }
    eng::Log::info(line, &object());
    if (!parameters) return;

    // This edits the list inside the level parameters themselves, not a copy, so the null entries
    // stay gone for later readers and the runner is given none.
    std::erase_if(parameters->Flows, [](const eng::AssetRef<FlowParameters>& flow) { return !flow; });
    std::shared_ptr<FlowRunner> runner = FlowRunner::Create(parameters->Flows, flowFactory_.get());
    // Outside endless mode the intro cinematic goes in front of the floor's own flows. Its
    // parameters are made once and reused for later floors.
    if (m_CurrentLevelType != LevelType::Endless) {
        if (!introParameters_) introParameters_ = eng::make_asset<FlowPlayIntroCinematicParameters>();
        runner->InsertFlowParameters(0, introParameters_);
    }
    eng::Ref<LevelManager> self(this);
    internalLevel_ = std::make_unique<Level>(
        [self] {
            if (LevelManager* m = self.get()) m->AllEnemyWaveCleared();
        },
        runner);
    // Started only after the assignment, so code called back during Start finds the new level in
    // internalLevel_ and not the one it replaced.
    internalLevel_->Start();
}

// Gives 0 until both a tower and level parameters are set. Null flows are skipped because this can
// be called before StartLevelFlowSystem removes them: totals of 5, null and 7 give 12.
int LevelManager::CalculateTotalEnemiesInLevel() const {
    const qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    if (!current || !current->currentTowerParams || !current->currentLevelParameters) return 0;
    int total = 0;
    for (const auto& flow : current->currentLevelParameters->Flows)
        if (flow) total += flow->GetEnemyTotal();
    return total;
}

// Counts only flows that report themselves as waves, so a list of two waves and one other flow
// gives 2. The intro is inserted through the runner and is not looked for here.
int LevelManager::CalculateNumberOfWavesInLevel() const {
    const qs::CurrentLevelDataContainer* current = currentLevelDataContainer_.get();
    // Without level parameters there is no list to count.
    if (!current || !current->currentTowerParams || !current->currentLevelParameters) return 0;
    int waves = 0;
    for (const auto& flow : current->currentLevelParameters->Flows)
        if (flow && flow->IsWave()) ++waves;
    return waves;
}

// Releases only the equipped weapon's elements; the character is unloaded separately in
// SetCurrentGameMode. With no profile or no weapon name there is nothing to release.
void LevelManager::UnloadAssets() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const std::string weapon = profile ? profile->GetEquippedInGameWeaponName() : std::string();
    if (weapon.empty()) return;
    if (CustomWeaponManager* weapons = CustomWeaponManager::Instance()) weapons->UnloadAllElementFor(weapon);
}

void LevelManager::RegenerateGear() {
    if (CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance()) profile->RegenerateGear();
}

// The death handler is a static function and holds no pointer to this manager, so it does not
// depend on the manager's lifetime. An enemy without CombatHealth is passed over.
void LevelManager::RegisterEnemyCallbacks(EnemyController* enemy) {
    CombatHealth* health = enemy ? enemy->object().get<CombatHealth>() : nullptr;
    if (health) health->Died.add(DeathHandler(&AnalyticsSubmitter::OnEnemyDied));
}

// Must name the same function that RegisterEnemyCallbacks added, or the handler would stay on
// Died.
void LevelManager::UnregisterEnemyCallbacks(EnemyController* enemy) {
    CombatHealth* health = enemy ? enemy->object().get<CombatHealth>() : nullptr;
    if (health) health->Died.remove(DeathHandler(&AnalyticsSubmitter::OnEnemyDied));
}

}  // namespace qs
