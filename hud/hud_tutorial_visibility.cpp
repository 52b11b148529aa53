/*
 * Switches the tutorial prompts on and off as the tutorial manager's events arrive. on_start hides
 * the prompts and then binds a handler to each event it follows; on_destroy removes the same
 * bindings from the manager remembered in subscribedTo_. The arrow and tap handlers switch objects
 * by index, while the barricade, gun and pickup handlers also go through SpawnHintEffect, which
 * keeps one live effect in tapFx. Showing a prompt does not hide an earlier one, so prompts stay
 * up together until OnTutorialArrowDisable runs.
 */
#include "hud/hud_tutorial_visibility.hpp"

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "goals/tutorial_manager.hpp"

namespace qs {

namespace {

using TutorialIndexHandler = eng::Event<int>::Handler;
using TutorialPlainHandler = eng::Event<>::Handler;

// The UI toolkit's activation: the object and everything below it.
void SetTutorialPromptActive(eng::Object* o, bool on) {
    // Callers pass list entries and label refs unchecked, so an unset one must end here.
    if (!o) return;
    // Each descendant's own flag is written, so a child that was switched off by itself comes on
    // with the rest.
    for (eng::Object* c : o->children()) SetTutorialPromptActive(c, on);
    o->set_active(on);
}

void SetTutorialPromptActive(const eng::Ref<eng::Object>& o, bool on) { SetTutorialPromptActive(o.get(), on); }

// Walks the whole subtree, so parts of an effect nested at any depth land on the same layer.
void SetHintEffectLayer(eng::Object& o, int layer) {
    o.set_layer(layer);
    for (eng::Object* c : o.children()) SetHintEffectLayer(*c, layer);
}

}  // namespace

void HUDTutorialVisibility::OnTutorialArrowEnable(int whichArrow) {
    if (whichArrow < 0 || size_t(whichArrow) >= tutorialLabels.size()) return;
    SetTutorialPromptActive(tutorialLabels[size_t(whichArrow)], true);
    // The text list may be shorter than the label list: with 8 labels and 5 texts, index 6 shows
    // its arrow alone.
    if (size_t(whichArrow) < tutorialText.size()) SetTutorialPromptActive(tutorialText[size_t(whichArrow)], true);
}

void HUDTutorialVisibility::OnTutorialTapEnable(int which) {
    if (which < 0 || size_t(which) >= tapText.size()) return;
    SetTutorialPromptActive(tapText[size_t(which)], true);
}

void HUDTutorialVisibility::OnBarricadeTapEnable() {
    if (tapText.empty()) return;
    eng::Object* hint = tapText[0].get();
    if (!hint) return;
    SetTutorialPromptActive(hint, true);
    // The effect is null when no prefab is set; the hint is still shown and the sound still
    // played. The 0.3 is added to the hint's position, which SpawnHintEffect has just copied.
    if (eng::Object* fx = SpawnHintEffect(tapFxPrefab, *hint)) fx->translate({0, 0.3f, 0});
}

void HUDTutorialVisibility::OnWeaponModeEnable() {
    eng::Object* hint = gunLabel.get();
    if (!hint) return;
    SetTutorialPromptActive(hint, true);
    // Unlike the other two hints, this replaces the position copied from the label with a fixed
    // one in the parent's space.
    if (eng::Object* fx = SpawnHintEffect(slowTapFxPrefab, *hint)) fx->set_local_position({133.7f, 315, 0});
}

void HUDTutorialVisibility::OnWeaponPickupEnable() {
    eng::Object* hint = pickupLabel.get();
    if (!hint) return;
    SetTutorialPromptActive(hint, true);
    if (eng::Object* fx = SpawnHintEffect(slowTapFxPrefab, *hint)) fx->translate({0, -0.1f, 0});
}

// Bound to both the finish and the hide event and also run by on_start, so it has to work when
// nothing is showing.
void HUDTutorialVisibility::OnTutorialArrowDisable() {
    for (const auto& o : tutorialLabels) SetTutorialPromptActive(o, false);
    for (const auto& o : tutorialText) SetTutorialPromptActive(o, false);
    for (const auto& o : tapText) SetTutorialPromptActive(o, false);
    SetTutorialPromptActive(gunLabel, false);
    SetTutorialPromptActive(pickupLabel, false);
    DestroyHintEffect();
}

eng::Object* HUDTutorialVisibility::SpawnHintEffect(const eng::TemplateRef& prefab, eng::Object& anchor) {
    // A prompt sent again while its effect still shows would otherwise leave the old copy behind
    // with nothing holding it.
    DestroyHintEffect();
    eng::Object* fx = nullptr;
    if (prefab) {
        // The effect becomes a sibling of the anchor, not its child. Switching the anchor off
        // therefore does not hide it, which is why OnTutorialArrowDisable destroys it as a
        // separate step.
        fx = eng::instantiate(world(), *prefab, anchor.parent());
        fx->set_position(anchor.position());
        SetHintEffectLayer(*fx, kHintEffectLayer);
        // Kept so that the next spawn, a hide or on_destroy can find this copy.
        tapFx = fx->ref();
    }
    // Outside the prefab test, so a hint without an effect is still heard.
    eng::ui::play_sound(TutorialAudio.get());
    return fx;
}

void HUDTutorialVisibility::DestroyHintEffect() {
    // The pointer is read before the ref is cleared; the other way round there would be nothing
    // left to destroy.
    eng::Object* fx = tapFx.get();
    tapFx = {};
    if (fx && !fx->destroying()) world().destroy(fx);
}

void HUDTutorialVisibility::on_start() {
    // Comes before the early return below, so the prompts start hidden even with no tutorial
    // manager.
    OnTutorialArrowDisable();
    TutorialManager* m = TutorialManager::Instance();
    if (!m) return;
    // on_destroy unsubscribes through this ref and need not ask for the instance again.
    subscribedTo_ = eng::Ref<TutorialManager>(m);
    m->OnTutorialSwipe.add(TutorialIndexHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowEnable));
    m->OnTutorialTap.add(TutorialIndexHandler::bind(this, &HUDTutorialVisibility::OnTutorialTapEnable));
    m->OnTutorialFinish.add(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowDisable));
    m->OnTutorialHide.add(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowDisable));
    m->OnTutorialBarricade.add(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnBarricadeTapEnable));
    m->OnTutorialGun.add(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnWeaponModeEnable));
    m->OnTutorialPickup.add(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnWeaponPickupEnable));
}

void HUDTutorialVisibility::on_destroy() {
    if (TutorialManager* m = subscribedTo_.get()) {
        // Each remove binds the same object and method as its add in on_start. The two lists must
        // be changed together, or a handler stays bound to a destroyed HUD.
        m->OnTutorialSwipe.remove(TutorialIndexHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowEnable));
        m->OnTutorialTap.remove(TutorialIndexHandler::bind(this, &HUDTutorialVisibility::OnTutorialTapEnable));
        m->OnTutorialFinish.remove(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowDisable));
        m->OnTutorialHide.remove(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnTutorialArrowDisable));
        m->OnTutorialBarricade.remove(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnBarricadeTapEnable));
        m->OnTutorialGun.remove(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnWeaponModeEnable));
        m->OnTutorialPickup.remove(TutorialPlainHandler::bind(this, &HUDTutorialVisibility::OnWeaponPickupEnable));
    }
    subscribedTo_ = {};
    DestroyHintEffect();
}

void HUDTutorialVisibility::describe(eng::TypeBuilder<HUDTutorialVisibility>& b) {
    b.field("tutorialLabels", &HUDTutorialVisibility::tutorialLabels)
        .field("tutorialText", &HUDTutorialVisibility::tutorialText)
        .field("gunLabel", &HUDTutorialVisibility::gunLabel)
        .field("pickupLabel", &HUDTutorialVisibility::pickupLabel)
        .field("tapText", &HUDTutorialVisibility::tapText)
        .field("tapFxPrefab", &HUDTutorialVisibility::tapFxPrefab)
        .field("slowTapFxPrefab", &HUDTutorialVisibility::slowTapFxPrefab)
        .field("tapFx", &HUDTutorialVisibility::tapFx)
        .field("TutorialAudio", &HUDTutorialVisibility::TutorialAudio);
}

}  // namespace qs
