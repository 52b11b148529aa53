/*
 * Moves the endless run from one street section to the next. The step goes through the phases
 * Waiting, Outro, Intro and Done: a button click, or the delay when there is no button, starts the
 * outro, its end swaps the scenery and starts the intro, and the end of that completes the step.
 * Each transition first checks the phase it expects, so late or repeated callbacks do nothing.
 * Callbacks hold the step weakly, and methods that may finish it keep a strong pointer to
 * themselves while they run.
 */
#include "levels/level_flow_endless_next_section.hpp"

#include <exception>
#include <utility>

#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "enemies/pickup_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_updates.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

std::shared_ptr<LevelFlow> FlowEndlessNextSectionParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    ProgressToNextSection* progress = nullptr;
    if (HUDUpdates* hud = eng::Engine::current().world().find_first<HUDUpdates>()) {
        hud->updateResultsNode();
        if (eng::Object* button = hud->NextSectionButton.get()) progress = button->get<ProgressToNextSection>();
    }
    // Without the button the run could never go on.
    if (!progress)
        eng::Log::error(
            "The endless section change finds no HUDUpdates with a next-section button carrying "
            "ProgressToNextSection, and goes on once its delay has passed");
    // A drawn set supplies all three cinematics together; they are never mixed with this asset's
    // own, which serve when no set is drawn.
    const WaveTransitionCinematicSet* set = ChooseRandomCinematic();
    auto step = set ? std::make_shared<LevelFlowEndlessNextSection>(
                          progress, set->OutroCinematicPreviousFlowBack, set->OutroCinematicPreviousFlowForward,
                          set->IntroCinematicNextFlow, playerController.get(), delay)
                    : std::make_shared<LevelFlowEndlessNextSection>(
                          progress, OutroCinematicPreviousFlowBack, OutroCinematicPreviousFlowForward,
                          IntroCinematicNextFlow, playerController.get(), delay);
    step->Completed.add(std::move(CompletedDelegate));
    return step;
}

void FlowEndlessNextSectionParameters::describe(eng::TypeBuilder<FlowEndlessNextSectionParameters>& b) {
    b.base<FlowToNextSectionParameters>()
        .field("playerController", &FlowEndlessNextSectionParameters::playerController)
        .field("delay", &FlowEndlessNextSectionParameters::delay);
}

// hasButton_ is fixed here and decides in Update whether the end of the delay shows the icon or
// moves the run on by itself.
LevelFlowEndlessNextSection::LevelFlowEndlessNextSection(ProgressToNextSection* progress, eng::TemplateRef outroBack,
                                                         eng::TemplateRef outroForward, eng::TemplateRef intro,
                                                         PlayerController* player, float delaySeconds)
    : ProgressComponent(progress),
      OutroCinematicPreviousFlowBack(std::move(outroBack)),
      OutroCinematicPreviousFlowForward(std::move(outroForward)),
      IntroCinematicNextFlow(std::move(intro)),
      playerController(player),
      delay(delaySeconds),
      hasButton_(progress != nullptr) {}

eng::Event<>::Handler LevelFlowEndlessNextSection::ClickHandler() {
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    // The key is the step's address, so a handler built anew for removal matches the one added in
    // Start. It needs a step already owned by a shared pointer, so it cannot be used from the
    // constructor.
    return eng::Event<>::Handler(eng::DelegateKey(this), [weak] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock())
            static_cast<LevelFlowEndlessNextSection&>(*alive).OnNextButtonClicked();
    });
}

// Looked up on first use and again if the reference has gone empty. The result can be null, which
// callers check.
EndlessBootstrapper* LevelFlowEndlessNextSection::Bootstrapper() {
    if (!endlessBootstrapper)
        endlessBootstrapper =
            eng::Ref<EndlessBootstrapper>(eng::Engine::current().world().find_first<EndlessBootstrapper>());
    return endlessBootstrapper.get();
}

void LevelFlowEndlessNextSection::Start() {
    // Clicks count from here on, even before the delay has passed; the delay governs only the
    // icon.
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->Clicked.add(ClickHandler());
}

void LevelFlowEndlessNextSection::Update(float deltaTime) {
    if (phase_ != Phase::Waiting) return;
    timePassed += deltaTime;
    // The delay must be exceeded, not just reached: with a delay of 2 and steps of 0.5, the icon
    // comes at 2.5. iconFired keeps it to a single time.
    if (iconFired || timePassed <= delay) return;
    iconFired = true;
    if (hasButton_)
        TurnOnIcon();
    else
        OnNextButtonClicked();
}

void LevelFlowEndlessNextSection::OnNextButtonClicked() {
    // A second click, or one arriving after Cancel, stops here.
    if (phase_ != Phase::Waiting) return;
    // The click may finish the step and the runner drop it.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    phase_ = Phase::Outro;
    if (ProgressToNextSection* progress = ProgressComponent.get()) {
        // The button outlives this step and serves later section changes, so the handler is taken
        // off as soon as it has done its work.
        progress->Clicked.remove(ClickHandler());
        TurnOffIcon();
    }
    const eng::Object* player = eng::Engine::current().world().find_with_tag("Player");
    // The outro plays where the player stands, or at the origin if there is no player.
    const eng::Vec3 position = player ? player->position() : eng::Vec3{};
    if (EndlessBootstrapper* scenery = Bootstrapper()) {
        // Render updates stay blocked through both cinematics until FireCompleted lifts the block.
        // The scenery requested here is laid in StartNextSection, after the outro.
        scenery->BlockRenderUpdate();
        scenery->RequestRegenerateScenery();
    }
    RefreshPlayer();
    if (VendingMachineManager* machines = VendingMachineManager::Instance()) machines->TurnOffNearestMachine();
    // False means no cinematic will call back, so the step moves on at once.
    if (!PlayCinematic(SelectOutroCinematic(), position, &LevelFlowEndlessNextSection::StartNextSection))
        StartNextSection();
}

void LevelFlowEndlessNextSection::RefreshPlayer() {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    const LevelManager* level = LevelManager::InstanceIfExists();
    // The loadout comes first, so that the data filled from the profile below is read after it.
    // Without a level manager the level counts as Endless.
    profile->DoPerksLoadout(level ? level->CurrentLevelType() : LevelType::Endless);
    if (PlayerController* player = playerController.get()) {
        PlayerInitializationData data;
        profile->FillPlayerInitializationData(data);
        player->SetupPlayerDamageTokens(data);
    }
}

void LevelFlowEndlessNextSection::StartNextSection() {
    // Cancel sets Done, so an outro that ends after a cancel does not regenerate the street.
    if (phase_ != Phase::Outro) return;
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    phase_ = Phase::Intro;
    // Pickups left lying in the old section are removed before the new one is laid.
    if (PickupPool* pickups = PickupPool::Instance()) pickups->DestroyAllPickups();
    // Regenerated with or without an intro, so the scenery asked for at the click is laid.
    if (EndlessBootstrapper* scenery = Bootstrapper()) scenery->RegenerateScenery();
    if (!PlayCinematic(IntroCinematicNextFlow, eng::Vec3{}, &LevelFlowEndlessNextSection::FireCompleted))
        FireCompleted();
}

void LevelFlowEndlessNextSection::FireCompleted() {
    if (phase_ != Phase::Intro) return;
    // Set before the receivers run, so a repeated call from one of them is ignored.
    phase_ = Phase::Done;
    // The receivers may drop the last outside reference, yet Completed is still touched after they
    // return.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    // Lifts the block set at the click, before the next step can begin.
    if (EndlessBootstrapper* scenery = Bootstrapper()) scenery->UnblockRenderUpdate();
    InvokeCompleted();
    Completed.clear();
}

void LevelFlowEndlessNextSection::Cancel() {
    // Past the click the button is hidden already, and the scene was told.
    const bool waiting = phase_ == Phase::Waiting;
    // From here on a cinematic still playing finds the wrong phase when it ends, and its callback
    // does nothing.
    phase_ = Phase::Done;
    Completed.clear();
    if (EndlessBootstrapper* scenery = Bootstrapper()) {
        scenery->BlockRenderUpdate();
        // A cancelled section change still lays new scenery, but plays no cinematic and reports no
        // completion.
        scenery->RegenerateScenery();
        scenery->UnblockRenderUpdate();
    }
    if (ProgressToNextSection* progress = ProgressComponent.get(); progress && waiting) {
        TurnOffIcon();
        progress->Clicked.remove(ClickHandler());
    }
}

// Facing left picks the back variant. Facing any other way, or having no player or facing
// component, picks the forward one.
const eng::TemplateRef& LevelFlowEndlessNextSection::SelectOutroCinematic() const {
    const PlayerController* player = PlayerController::LocalPlayer();
    const CharacterFacing* facing = player ? player->m_CharacterFacing.get() : nullptr;
    return facing && facing->CurrentFacing == Facing::Left ? OutroCinematicPreviousFlowBack
                                                           : OutroCinematicPreviousFlowForward;
}

void LevelFlowEndlessNextSection::TurnOnIcon() {
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->ActivateIcon();
}

void LevelFlowEndlessNextSection::TurnOffIcon() {
    if (ProgressToNextSection* progress = ProgressComponent.get()) progress->DeactivateIcon();
}

// True means the cinematic was created and will call the given method when it ends. False leaves
// the next move to the caller; if the method has already run by then, its phase check makes the
// second call harmless.
bool LevelFlowEndlessNextSection::PlayCinematic(const eng::TemplateRef& cinematic, eng::Vec3 position,
                                                void (LevelFlowEndlessNextSection::*then)()) {
    if (!cinematic) return false;
    // The cinematic may outlast a cancelled step, so it must not keep the step alive.
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    try {
        return PlayCinematicShot::InstantiateCinematic(
                   eng::Engine::current().world(), cinematic, position, rotation_, [weak, then] {
                       if (const std::shared_ptr<LevelFlow> alive = weak.lock())
                           (static_cast<LevelFlowEndlessNextSection&>(*alive).*then)();
                   }) != nullptr;
    } catch (const std::exception& e) {
        // A section change must not hang on a cinematic that cannot play.
        eng::Log::error(e.what());
        return false;
    }
}

}  // namespace qs
