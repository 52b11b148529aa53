/*
 * Shows one mode's stamina as a sprite's fill, spends it on screen when a fight is committed to,
 * and answers whether a fight may start. The shared state is moddedCurrentNumber: change events
 * and scene loads write it from the StaminaBridge, OnCommitToFight lowers it ahead of the real
 * deduction, and on_update turns it into a fill each frame. A click on the commit button goes to
 * the bar it refers to. The checker asks the services afresh on each call and keeps nothing.
 */
#include "frontend/frontend_stamina.hpp"

#include <algorithm>

#include "combat/singleton_lookup.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"

namespace qs {

namespace {
// No level manager or no visited level gives false, so OnCommitToFight then uses the normal cost.
bool StaminaLastVisitedIsEndless() {
    LevelManager* levels = LevelManager::InstanceIfExists();
    if (!levels) return false;
    std::optional<CurrentLevelData> last = levels->LastTowerVisitedLevel();
    return last && last->IsEndless;
}
}  // namespace

void FrontendStaminaLoss::SetModdedNumber(int newValue, Mode mode) {
    if (mode == forGameMode) moddedCurrentNumber = float(newValue);
}

void FrontendStaminaLoss::ReadCurrentStamina() {
    if (StaminaBridge* stamina = stamina_.get()) moddedCurrentNumber = float(stamina->GetCurrentStamina(forGameMode));
}

void FrontendStaminaLoss::on_start() {
    filledSprite_ = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
    StaminaBridge* stamina = ExistingInstance<StaminaBridge>();
    // Without a service nothing is registered: stamina_ stays empty, which makes on_update return
    // early, and sceneLoadedId_ stays -1 for on_destroy.
    if (!stamina) return;
    stamina_ = eng::Ref<StaminaBridge>(stamina);
    stamina->StaminaChanged.add(eng::Event<int, Mode>::Handler::bind(this, &FrontendStaminaLoss::SetModdedNumber));
    ReadCurrentStamina();
    eng::Ref<FrontendStaminaLoss> self(this);
    // Each scene load reads the service again, replacing any amount OnCommitToFight took off the
    // display early.
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode) {
        if (FrontendStaminaLoss* bar = self.get()) bar->ReadCurrentStamina();
    });
}

void FrontendStaminaLoss::on_update() {
    StaminaBridge* stamina = stamina_.get();
    eng::ui::Sprite* sprite = filledSprite_.get();
    if (!stamina || !sprite) return;
    const int maximum = stamina->GetMaxStamina(forGameMode);
    // A mode without stamina to hold shows an empty bar rather than a division by zero.
    const float fill = maximum > 0 ? moddedCurrentNumber / float(maximum) : 0.0f;
    // The clamp covers both ends: 12 of 10 gives 1.2 and shows as full, while a value pushed below
    // zero by a commit shows as empty.
    sprite->set_fill_amount(std::clamp(fill, 0.0f, 1.0f));
}

void FrontendStaminaLoss::on_destroy() {
    if (sceneLoadedId_ >= 0) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
    // The handler is rebuilt from the same object and method as in on_start so that it matches the
    // one added. Left subscribed, the service would call into a destroyed bar.
    if (StaminaBridge* stamina = stamina_.get())
        stamina->StaminaChanged.remove(
            eng::Event<int, Mode>::Handler::bind(this, &FrontendStaminaLoss::SetModdedNumber));
    stamina_ = {};
}

void FrontendStaminaLoss::OnCommitToFight() {
    StaminaBridge* stamina = ExistingInstance<StaminaBridge>();
    if (!stamina || !stamina->ShouldTakeStaminaFromMap()) return;
    const int cost = StaminaLastVisitedIsEndless() ? stamina->EndlessStaminaReduction : stamina->NormalStaminaReduction;
    // Pips are indexed from 0, so the last filled one is shown - 1. With 5 shown and a cost of 2,
    // the loop below plays pips 4 and 3, and the bar drops to 3.
    const int shown = int(moddedCurrentNumber);
    const int pips = int(staminaLossParticles.size());
    if (shown == cost - 1 || !(shown - 1 < pips)) return;
    // Shown stamina below the cost reaches under the first pip: only the pips that exist play.
    for (int i = shown - 1; i >= shown - cost; --i)
        if (i >= 0 && i < pips)
            if (eng::ParticleSystem* particles = staminaLossParticles[size_t(i)].get()) particles->play();
    // Only the display changes; the next reported change or scene load overwrites it with the
    // service's number.
    moddedCurrentNumber -= float(cost);
}

void FrontendStaminaLoss::describe(eng::TypeBuilder<FrontendStaminaLoss>& b) {
    b.field("currentNumber", &FrontendStaminaLoss::currentNumber)
        .field("maxNumber", &FrontendStaminaLoss::maxNumber)
        .field("moddedCurrentNumber", &FrontendStaminaLoss::moddedCurrentNumber)
        .field("staminaLossParticles", &FrontendStaminaLoss::staminaLossParticles)
        .field("forGameMode", &FrontendStaminaLoss::forGameMode)
        .method("OnCommitToFight", &FrontendStaminaLoss::OnCommitToFight);
}

bool FrontendStaminaChecker::HasEnoughStamina() const {
    StaminaBridge* stamina = ExistingInstance<StaminaBridge>();
    if (!stamina) return true;
    LevelManager* levels = LevelManager::InstanceIfExists();
    // Without a level manager the mode counts as not arcade, so the story rules below apply.
    const bool arcade = levels && levels->CurrentGameMode() == Mode::Arcade;
    if (stamina->HasEnoughStamina(arcade)) return true;
    // Reached only when stamina is short. Outside arcade a missing profile counts as still in the
    // opening, so the answer is true; in arcade it is false whatever the profile says.
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    const bool pastOpening = profile && profile->HasCompletedFirstTwentyMinutes();
    return !pastOpening && !arcade;
}

void FrontendStaminaChecker::describe(eng::TypeBuilder<FrontendStaminaChecker>& b) {
    b.property("HasEnoughStamina", &FrontendStaminaChecker::HasEnoughStamina);
}

void FrontendCommitToLevelButton::OnClick() {
    if (FrontendStaminaLoss* bar = staminaEffects.get()) bar->OnCommitToFight();
}

eng::Ref<eng::Object> FrontendCommitToLevelButton::StaminaEffects() const {
    FrontendStaminaLoss* bar = staminaEffects.get();
    return bar ? bar->object().ref() : eng::Ref<eng::Object>();
}

void FrontendCommitToLevelButton::SetStaminaEffects(eng::Ref<eng::Object> target) {
    // An empty target is ignored like an object without a bar, so this setter can replace the bar
    // but not clear it.
    if (eng::Object* o = target.get())
        if (FrontendStaminaLoss* bar = o->get<FrontendStaminaLoss>())
            staminaEffects = eng::Ref<FrontendStaminaLoss>(bar);
}

void FrontendCommitToLevelButton::describe(eng::TypeBuilder<FrontendCommitToLevelButton>& b) {
    // Two names reach one member: the field holds the bar component, the property exchanges the
    // object that carries it.
    b.field("staminaEffects", &FrontendCommitToLevelButton::staminaEffects)
        .property("StaminaEffects", &FrontendCommitToLevelButton::StaminaEffects,
                  &FrontendCommitToLevelButton::SetStaminaEffects)
        .method("OnClick", &FrontendCommitToLevelButton::OnClick);
}

void FrontendStaminaFailContainer::describe(eng::TypeBuilder<FrontendStaminaFailContainer>& b) {
    b.field("staminaFailPanel", &FrontendStaminaFailContainer::staminaFailPanel);
}

}  // namespace qs
