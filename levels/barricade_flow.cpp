/*
 * Drives one barricade step as a chain of phases: intro, fight, fallen, outro, next step's intro,
 * completed. Each step sets the new phase before it starts whatever will end that phase, and each
 * callback first checks that its own phase is current. Cinematics, the barricade and the timer
 * call back through Weakly, and a cinematic that cannot play is replaced by a direct call to the
 * next step. The monitor token and the level-end handlers are taken in Start and released by
 * helpers that may be called repeatedly.
 */
#include <exception>
#include <utility>

#include "combat/character_position_monitor.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "hud/hud_updates.hpp"
#include "levels/barricade.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"

namespace qs {

namespace {

// The level manager holds the between-steps token by its own address, as the waves do.
const void* BarricadeCinematicRequester() { return LevelManager::InstanceIfExists(); }

// On and off use the same requester, the level manager and not the flow, so the request made when
// this barricade falls can be withdrawn by a later flow's StartBarricadeCombat.
void SetBarricadeCinematicMode(bool on) {
    Singleton<CinematicMode>::Instance().SetCinematicMode(on, BarricadeCinematicRequester());
}

}  // namespace

BarricadeFlow::BarricadeFlow(eng::TemplateRef intro, eng::TemplateRef outro, eng::TemplateRef introNextFlow,
                             float timeToComplete, const qs::BarricadeParameters* parameters)
    : IntroCinematicPrefab(intro),
      OutroCinematicPrefab(outro),
      IntroCinematicNextFlowPrefab(introNextFlow),
      TimeToComplete(timeToComplete),
      BarricadeParameters(parameters) {}

BarricadeFlow::~BarricadeFlow() {
    // A flow outliving its engine has nothing left to leave.
    if (!eng::HandleTable::current()) return;
    // Removal goes by the key made from this, the same key Start registered with; the empty body
    // only fills the argument.
    if (Barricade) Barricade->Destroyed.remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
    LeaveLevelEnd();
    // The monitor is persistent: a token left in it would keep every later floor unmonitored.
    ReleasePlayerMonitor();
}

std::function<void()> BarricadeFlow::Weakly(void (BarricadeFlow::*then)()) {
    // The flow must be owned by a shared_ptr: without an owner the weak pointer is empty and the
    // callback does nothing. The lock also keeps the flow alive until the called method returns.
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    return [weak, then] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock()) (static_cast<BarricadeFlow&>(*alive).*then)();
    };
}

void BarricadeFlow::Start() {
    const PlayerController* player = PlayerController::LocalPlayer();
    if (!player) {
        eng::Log::error("No player exists, cannot spawn barricade");
        return;
    }
    SpawnPoint = BarricadeSpawnPointLocator::FindSpawnPoint(player->object().position());
    if (!BarricadeParameters)
        eng::Log::error("A barricade flow without barricade parameters builds no barricade");
    else
        Barricade = BarricadeFactory().ConstructBarricade(BarricadeParameters, SpawnPoint);
    // This comes before the level-end handlers and the monitor token are taken, so Complete has
    // neither to undo here.
    if (!Barricade) {
        // Nothing would ever fall, and the floor's later steps wait on this one.
        Complete();
        return;
    }
    Barricade->Destroyed.add(
        eng::Event<>::Handler(eng::DelegateKey(this), Weakly(&BarricadeFlow::OnBarricadeDestroyed)));
    JoinLevelEnd();
    if (CharacterPositionMonitor* monitor = CharacterPositionMonitor::Instance()) {
        monitor->DisablePlayerMonitor.Activate(this);
        monitor_ = eng::Ref<CharacterPositionMonitor>(monitor);
        monitorHeld_ = true;
    }

    // Set before the cinematic is tried, because StartBarricadeCombat returns at once in any phase
    // but Intro, including when it is called directly below.
    phase_ = Phase::Intro;
    // Without an intro, or with one that cannot play, the fight begins at once: nothing else
    // would ever end the intro.
    if (!IntroCinematicPrefab || !PlayCinematic(IntroCinematicPrefab, SpawnPoint, &BarricadeFlow::StartBarricadeCombat))
        StartBarricadeCombat();
    BarricadeFlowStarted().raise();
}

void BarricadeFlow::Update(float deltaTime) {
    // The timer's expiry may complete the flow, and the runner drops it there.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    // Runs the delay between the barricade's fall and the outro; without updates the flow would
    // stay in Fallen.
    Timer.Update(deltaTime);
}

void BarricadeFlow::Cancel() {
    if (HUDUpdates* link = hud.get()) link->SetTimer(nullptr);
    // With this phase set, callbacks still held by a cinematic or the barricade fail their phase
    // checks.
    phase_ = Phase::Cancelled;
    Timer.Stop();
    if (Barricade) Barricade->Destroyed.remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
    LeaveLevelEnd();
    ReleasePlayerMonitor();
    // Cleared without being invoked, so a cancelled flow does not report completion.
    Completed.clear();
}

void BarricadeFlow::UpdateHUDObject() {
    if (!hud) hud = eng::Ref<HUDUpdates>(eng::Engine::current().world().find_first<HUDUpdates>());
}

void BarricadeFlow::StartBarricadeCombat() {
    // If the barricade falls during the intro, the phase is already Fallen when the cinematic
    // ends, and this check keeps the fight from starting.
    if (phase_ != Phase::Intro) return;
    phase_ = Phase::Fight;
    SetBarricadeCinematicMode(false);
    if (Barricade) Barricade->StartCombat();
}

void BarricadeFlow::OnBarricadeDestroyed() {
    // Intro is accepted too, since the barricade exists and may fall before its fight has begun.
    if (phase_ != Phase::Intro && phase_ != Phase::Fight) return;
    phase_ = Phase::Fallen;
    Timer.Stop();
    if (HUDUpdates* link = hud.get()) link->SetTimer(nullptr);
    if (Barricade) Barricade->StopCombat();
    SetBarricadeCinematicMode(true);
    // The outro waits for a timer of 1, counted down by the deltaTime passed to Update.
    Timer.RunTimer(1, Weakly(&BarricadeFlow::StartBarricadeOutro));
}

void BarricadeFlow::StartBarricadeOutro() {
    if (phase_ != Phase::Fallen) return;
    // Must precede the calls below: StartNextSection acts only in Outro, and it may be called
    // directly here.
    phase_ = Phase::Outro;
    if (!OutroCinematicPrefab || !PlayCinematic(OutroCinematicPrefab, SpawnPoint, &BarricadeFlow::StartNextSection))
        StartNextSection();
}

void BarricadeFlow::StartNextSection() {
    if (phase_ != Phase::Outro) return;
    phase_ = Phase::NextIntro;
    // Only the quit and restart handlers go now; the monitor token is held until Complete.
    LeaveLevelEnd();
    BarricadeFlowStopped().raise();
    if (!IntroCinematicNextFlowPrefab) {
        FireCompleted();
        return;
    }
    const LevelManager* level = LevelManager::InstanceIfExists();
    // Without a level manager the next intro is placed at the world origin.
    const eng::Vec3 middle = level ? level->GetSectionMiddle() : eng::Vec3{};
    try {
        PlayCinematicShot::InstantiateCinematic(eng::Engine::current().world(), IntroCinematicNextFlowPrefab, middle,
                                                eng::Quat::look_rotation({1, 0, 0}),
                                                Weakly(&BarricadeFlow::FireCompleted));
    } catch (const std::exception& e) {
        // Nothing else would ever complete the flow.
        eng::Log::error(e.what());
        FireCompleted();
    }
}

void BarricadeFlow::FireCompleted() {
    // Complete changes the phase, so a second end of the same cinematic cannot complete the flow
    // twice.
    if (phase_ != Phase::NextIntro) return;
    Complete();
}

void BarricadeFlow::Complete() {
    phase_ = Phase::Completed;
    // Released before listeners hear of the completion, so a next step started by one of them does
    // not find this flow's token still active.
    ReleasePlayerMonitor();
    // A listener may drop the last outside reference to the flow; this one keeps it alive so that
    // Completed can still be cleared afterwards.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    InvokeCompleted();
    Completed.clear();
}

void BarricadeFlow::OnLevelEnd() { ReleasePlayerMonitor(); }

bool BarricadeFlow::PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 spawnPoint,
                                  void (BarricadeFlow::*then)()) {
    // The template root's own position acts as an offset: a spawn point of (10, 0, 0) and a root
    // at (0, 2, 0) put the copy at (10, 2, 0).
    const eng::ObjectDesc& root = cinematic->root();
    eng::Object* copy = eng::instantiate(eng::Engine::current().world(), *cinematic, spawnPoint + root.position,
                                         eng::Quat::from_euler(root.euler));
    PlayCinematicShot* shot = copy ? copy->get<PlayCinematicShot>() : nullptr;
    // Without this component there is no end to join, so the false result tells the caller to move
    // on by itself.
    if (!shot) {
        eng::Log::error("Barricade intro prefab should have PlayCinematicShot component", copy);
        return false;
    }
    shot->Finished.add(Weakly(then));
    return true;
}

void BarricadeFlow::JoinLevelEnd() {
    LevelManager* level = LevelManager::InstanceIfExists();
    if (!level) return;
    levelManager_ = eng::Ref<LevelManager>(level);
    level->LevelQuit.add(eng::Event<>::Handler(eng::DelegateKey(this), Weakly(&BarricadeFlow::OnLevelEnd)));
    level->LevelRestarting.add(eng::Event<>::Handler(eng::DelegateKey(this), Weakly(&BarricadeFlow::OnLevelEnd)));
}

void BarricadeFlow::LeaveLevelEnd() {
    LevelManager* level = levelManager_.get();
    // Emptied first, which makes repeated calls from StartNextSection, Cancel and the destructor
    // harmless no-ops.
    levelManager_ = {};
    if (!level) return;
    level->LevelQuit.remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
    level->LevelRestarting.remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
}

void BarricadeFlow::ReleasePlayerMonitor() {
    // The flag pairs one Deactivate with the one Activate in Start, however many of level end,
    // completion, cancel and destruction come by.
    if (!monitorHeld_) return;
    monitorHeld_ = false;
    if (CharacterPositionMonitor* monitor = monitor_.get()) monitor->DisablePlayerMonitor.Deactivate(this);
    monitor_ = {};
}

}  // namespace qs
