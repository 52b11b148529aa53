/*
 * Drives the gun's widgets in two ways. The button, the ammunition bar, the count-down and the
 * stars read the profile or the weapon mode again as time passes, while the crosshairs, the screen
 * overlay and the screen texture follow the weapon mode's events, with Triggered setting them up
 * and an expiry handler taking them down. The button also follows the barricade events. The events
 * are shared by the whole class and the handlers are bound to one component, so a component that
 * subscribes in on_start has to unsubscribe in on_destroy.
 */
#include "hud/hud_weapon_overlays.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/rv_extensions.hpp"
#include "core/scene_helpers.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/smart_bomb_data.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/button_feedback.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/screen_overlay.hpp"
#include "levels/barricade_flow_events.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

using WeaponHudPlainHandler = eng::Event<>::Handler;
using WeaponHudTriggeredHandler = eng::Event<const SmartBombData*>::Handler;
using WeaponHudTaggedHandler = eng::Event<const WeaponSelectionMode::TaggedEnemy&>::Handler;

// The profile kept, or the persistent one when the kept one is gone (cheap: the profile caches
// itself).
CustomisationPlayer* WeaponHudProfile(eng::Ref<CustomisationPlayer>& kept) {
    if (CustomisationPlayer* p = kept.get()) return p;
    CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
    // A failed search leaves the kept reference as it was, so the next call searches again and a
    // profile that appears late is still picked up.
    if (p) kept = eng::Ref<CustomisationPlayer>(p);
    return p;
}

// The HUD camera sits beside the widget panels under the HUD's root, outside the widgets'
// templates, so a widget that was given none looks there once.
eng::Ref<eng::Camera> WeaponHudCameraFor(const eng::Object& o) {
    const eng::Object* root = o.root();
    const eng::Object* holder = root ? root->find_child("Camera_HUD") : nullptr;
    return eng::Ref<eng::Camera>(holder ? holder->get<eng::Camera>() : nullptr);
}

// Both setters compare first, because the crosshairs call them every frame and the value seldom
// differs from the one already shown.
void SetWeaponHudText(eng::ui::Label& label, const char* text) {
    if (label.text() != text) label.set_text(text);
}

void SetWeaponHudColour(eng::ui::Widget* widget, eng::Color colour) {
    if (widget && widget->color() != colour) widget->set_color(colour);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Gun button

bool HUDWeaponVisibility::Usable(CustomisationPlayer& profile) const {
    // The equipped test stands before the questions about cooldown, ammunition and use, so those
    // are asked only when there is a gun. The tutorial flag starts false and is refreshed in
    // on_late_update, so the answer is no until that has run once with both feedback parts
    // present.
    return m_DesiredActiveFlag && profile.HasEquippedWeapon() && !profile.IsEquippedWeaponOnCooldown() &&
           profile.HasEquippedWeaponAmmo() && profile.CanEquippedWeaponBeUsed() && tutorialDesiredActiveFlag;
}

void HUDWeaponVisibility::on_start() {
    CustomisationPlayer* profile = WeaponHudProfile(m_CustomisationPlayer);
    m_DesiredActiveFlag = profile && profile->HasEquippedWeapon();
    buttonScale = eng::Ref<eng::ui::ButtonScale>(object().get<eng::ui::ButtonScale>());
    buttonSound = eng::Ref<eng::ui::ButtonSound>(object().get<eng::ui::ButtonSound>());
    // The subscription lasts until on_destroy rather than ending when the button hides, because a
    // hidden button must still hear that the barricade is over.
    if (!subscribed_) {
        BarricadeFlow::BarricadeFlowStarted().add(
            WeaponHudPlainHandler::bind(this, &HUDWeaponVisibility::BarricadeActivate));
        BarricadeFlow::BarricadeFlowStopped().add(
            WeaponHudPlainHandler::bind(this, &HUDWeaponVisibility::BarricadeDeactivate));
        subscribed_ = true;
    }
    // Last: hiding the object here ends this start's frame work for it.
    object().set_active(m_DesiredActiveFlag);
}

void HUDWeaponVisibility::on_late_update() {
    // The usable state is worked out only when both feedback parts exist; without them the
    // tutorial flag keeps its last value too.
    eng::ui::ButtonScale* scale = buttonScale.get();
    eng::ui::ButtonSound* sound = buttonSound.get();
    if (scale && sound) {
        // The manager is looked for again only while none is known.
        if (!tutorial_) tutorial_ = eng::Ref<TutorialManager>(TutorialManager::InstanceIfExists());
        const TutorialManager* tutorial = tutorial_.get();
        // The gun is allowed with no tutorial manager, with no tutorial running, or while the
        // running tutorial is the one about the weapon. During any other tutorial the press
        // feedback goes off, but the button stays visible.
        tutorialDesiredActiveFlag =
            !tutorial || !tutorial->IsTutorialActiveNow() || tutorial->IsWeaponTutorialActiveNow();
        CustomisationPlayer* profile = WeaponHudProfile(m_CustomisationPlayer);
        const bool usable = profile && Usable(*profile);
        scale->set_enabled(usable);
        sound->set_enabled(usable);
    }
    if (object().active_self() != m_DesiredActiveFlag) object().set_active(m_DesiredActiveFlag);
}

// Only the wish changes here; on_late_update then hides the object.
void HUDWeaponVisibility::BarricadeActivate() { m_DesiredActiveFlag = false; }

// The gun is asked for again, since it may have changed during the barricade. The object is
// switched on right here instead of being left to on_late_update, which is this button's own frame
// work and cannot be counted on while the object is hidden.
void HUDWeaponVisibility::BarricadeDeactivate() {
    CustomisationPlayer* profile = WeaponHudProfile(m_CustomisationPlayer);
    m_DesiredActiveFlag = profile && profile->HasEquippedWeapon();
    object().set_active(m_DesiredActiveFlag);
}

// Reads the kept profile directly, because a const method cannot store a newly found one. With no
// profile kept the answer is no.
bool HUDWeaponVisibility::reference_CanWeaponBeUsed() const {
    CustomisationPlayer* profile = m_CustomisationPlayer.get();
    return profile && Usable(*profile);
}

void HUDWeaponVisibility::on_destroy() {
    if (!subscribed_) return;
    BarricadeFlow::BarricadeFlowStarted().remove(
        WeaponHudPlainHandler::bind(this, &HUDWeaponVisibility::BarricadeActivate));
    BarricadeFlow::BarricadeFlowStopped().remove(
        WeaponHudPlainHandler::bind(this, &HUDWeaponVisibility::BarricadeDeactivate));
    subscribed_ = false;
}

void HUDWeaponVisibility::describe(eng::TypeBuilder<HUDWeaponVisibility>& b) {
    b.field("m_CustomisationPlayer", &HUDWeaponVisibility::m_CustomisationPlayer)
        .field("m_DesiredActiveFlag", &HUDWeaponVisibility::m_DesiredActiveFlag)
        .field("tutorialDesiredActiveFlag", &HUDWeaponVisibility::tutorialDesiredActiveFlag)
        .field("buttonScale", &HUDWeaponVisibility::buttonScale)
        .field("buttonSound", &HUDWeaponVisibility::buttonSound)
        .property("reference_CanWeaponBeUsed", &HUDWeaponVisibility::reference_CanWeaponBeUsed)
        .method("BarricadeActivate", &HUDWeaponVisibility::BarricadeActivate)
        .method("BarricadeDeactivate", &HUDWeaponVisibility::BarricadeDeactivate);
}

// ---------------------------------------------------------------------------------------------
// Ammunition bar

void HUDWeaponAmmoBar::on_start() {
    m_Bar = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
    WeaponHudProfile(m_CustomisationPlayer);
    // The first reading is taken at once, so the bar does not show its authored fill for a second.
    // The repeats name the method by a string, which has to follow any renaming.
    UpdateAmmo();
    invoke_repeating("UpdateAmmo", 1, 1);
}

void HUDWeaponAmmoBar::UpdateAmmo() {
    eng::ui::Sprite* bar = m_Bar.get();
    if (!bar) return;
    CustomisationPlayer* profile = WeaponHudProfile(m_CustomisationPlayer);
    // Empty is the default, so a missing profile or a missing gun shows an empty bar.
    float fill = 0;
    if (profile && profile->HasEquippedWeapon()) {
        const int ammo = profile->GetEquippedWeaponAmmo();
        // No full clip to measure against: a gun with any shot left shows full, rather than 0/0.
        if (AmmoWhenFull <= 0)
            fill = ammo > 0 ? 1.0f : 0.0f;
        else
            fill = std::clamp(float(ammo) / float(AmmoWhenFull), 0.0f, 1.0f);
    }
    if (bar->fill_amount() != fill) bar->set_fill_amount(fill);
}

void HUDWeaponAmmoBar::describe(eng::TypeBuilder<HUDWeaponAmmoBar>& b) {
    b.field("AmmoWhenFull", &HUDWeaponAmmoBar::AmmoWhenFull)
        .field("m_Bar", &HUDWeaponAmmoBar::m_Bar)
        .field("m_CustomisationPlayer", &HUDWeaponAmmoBar::m_CustomisationPlayer)
        .method("UpdateAmmo", &HUDWeaponAmmoBar::UpdateAmmo);
}

// ---------------------------------------------------------------------------------------------
// Cooldown count-down

void HUDWeaponCooldownLeft::on_start() {
    m_Label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    if (eng::ui::Label* label = m_Label.get()) label->set_enabled(false);
    WeaponHudProfile(m_CustomisationPlayer);
    // Counting starts now, so the first reading comes a second after the start and the label stays
    // off until then.
    lastUpdateCalled = world().engine().clock().real_time_since_startup();
}

void HUDWeaponCooldownLeft::on_update() {
    const float now = world().engine().clock().real_time_since_startup();
    // The next second is counted from the frame that did the reading, not from the ideal moment. A
    // reading at 1.02 is followed by one at 2.02 or later, and a long stall brings one reading
    // rather than a burst to catch up.
    if (now - lastUpdateCalled < 1) return;
    UpdateCooldown();
    lastUpdateCalled = now;
}

void HUDWeaponCooldownLeft::UpdateCooldown() {
    eng::ui::Label* label = m_Label.get();
    CustomisationPlayer* profile = WeaponHudProfile(m_CustomisationPlayer);
    // A missing profile or gun takes the same path as a finished cooldown: the label goes off.
    if (!profile || !profile->HasEquippedWeapon() || !profile->IsEquippedWeaponOnCooldown()) {
        if (label) label->set_enabled(false);
        // The flag is set only by a reading that found a cooldown, so the end sound plays once per
        // cooldown seen and not on every idle second.
        if (cooldownStarted) {
            PlayUISound(weaponCooldownEndedSound.get());
            cooldownStarted = false;
        }
        return;
    }
    // Rounding up keeps the last part of a second visible: 2.3 seconds left shows 3, and 0.4 shows
    // 1.
    const int left = int(std::ceil(profile->EquippedWeaponCooldownLeft()));
    if (label) {
        // Whole seconds fit the string's own room: no allocation.
        label->set_text(std::to_string(left));
        label->set_enabled(true);
    }
    cooldownStarted = true;
    const int clips = int(weaponCountdownSounds.size());
    // The clips are matched from the end of the list, so the last one belongs to the final second.
    // With 3 clips, 3 seconds left plays index 0 and 1 second left plays index 2; 4 seconds left
    // is silent. The lower bound keeps a reading of 0 from indexing past the end.
    if (left >= 1 && clips >= left) PlayUISound(weaponCountdownSounds[size_t(clips - left)].get());
}

void HUDWeaponCooldownLeft::describe(eng::TypeBuilder<HUDWeaponCooldownLeft>& b) {
    b.field("m_Label", &HUDWeaponCooldownLeft::m_Label)
        .field("m_CustomisationPlayer", &HUDWeaponCooldownLeft::m_CustomisationPlayer)
        .field("weaponCountdownSounds", &HUDWeaponCooldownLeft::weaponCountdownSounds)
        .field("weaponCooldownEndedSound", &HUDWeaponCooldownLeft::weaponCooldownEndedSound)
        .field("cooldownStarted", &HUDWeaponCooldownLeft::cooldownStarted)
        .field("lastUpdateCalled", &HUDWeaponCooldownLeft::lastUpdateCalled)
        .method("UpdateCooldown", &HUDWeaponCooldownLeft::UpdateCooldown);
}

// ---------------------------------------------------------------------------------------------
// Tags left

void HUDWeaponTagAvailable::on_start() {
    // A mode that was already assigned is kept. The search happens only here, so without a result
    // the label is never written.
    if (!weaponMode) weaponMode = eng::Ref<WeaponSelectionMode>(world().find_first<WeaponSelectionMode>());
}

void HUDWeaponTagAvailable::on_update() {
    const WeaponSelectionMode* mode = weaponMode.get();
    eng::ui::Label* label = TagLabel.get();
    if (!mode || !label) return;
    // A negative count is held at 0, because turned into a string length it would become enormous.
    const int stars = mode->Active() ? std::max(0, mode->TagCountLeft()) : 0;
    // The label is written only when the number changes. As shown_ starts at -1, the first frame
    // always writes, even for 0 stars, and so clears any authored text.
    if (stars == shown_) return;
    shown_ = stars;
    label->set_text(std::string(size_t(stars), '*'));
}

void HUDWeaponTagAvailable::describe(eng::TypeBuilder<HUDWeaponTagAvailable>& b) {
    b.field("TagLabel", &HUDWeaponTagAvailable::TagLabel).field("weaponMode", &HUDWeaponTagAvailable::weaponMode);
}

// ---------------------------------------------------------------------------------------------
// Crosshairs

void HUDWeaponEnemyTagging::on_start() {
    if (eng::Object* eye = world().find_with_tag("MainCamera"))
        mainCamera = eng::Ref<eng::Camera>(eye->get<eng::Camera>());
    if (!UICamera) UICamera = WeaponHudCameraFor(object());
    WeaponSelectionMode::Triggered().add(WeaponHudTriggeredHandler::bind(this, &HUDWeaponEnemyTagging::Triggered));
    WeaponSelectionMode::NewEnemyTagged().add(
        WeaponHudTaggedHandler::bind(this, &HUDWeaponEnemyTagging::NewEnemyTagged));
    WeaponSelectionMode::Expired().add(WeaponHudPlainHandler::bind(this, &HUDWeaponEnemyTagging::Cleanup));
}

void HUDWeaponEnemyTagging::on_destroy() {
    WeaponSelectionMode::Triggered().remove(WeaponHudTriggeredHandler::bind(this, &HUDWeaponEnemyTagging::Triggered));
    WeaponSelectionMode::NewEnemyTagged().remove(
        WeaponHudTaggedHandler::bind(this, &HUDWeaponEnemyTagging::NewEnemyTagged));
    WeaponSelectionMode::Expired().remove(WeaponHudPlainHandler::bind(this, &HUDWeaponEnemyTagging::Cleanup));
}

// Taking the template is what lets on_update work: while it is empty no crosshair is made or
// moved. Data that is null leaves it empty.
void HUDWeaponEnemyTagging::Triggered(const SmartBombData* data) {
    crosshairPrefab = data ? data->CrosshairTargetPrefab : eng::TemplateRef();
    // The level's camera may have come after this component started.
    if (!mainCamera)
        if (eng::Object* eye = world().find_with_tag("MainCamera"))
            mainCamera = eng::Ref<eng::Camera>(eye->get<eng::Camera>());
}

void HUDWeaponEnemyTagging::NewEnemyTagged(const WeaponSelectionMode::TaggedEnemy& enemy) {
    // The mode goes on counting tags on its own record, so the crosshair shares that record
    // rather than a copy frozen at the first tag.
    WeaponSelectionMode::TaggedEnemyPtr shared;
    if (const WeaponSelectionMode* mode = world().find_first<WeaponSelectionMode>(true))
        for (const auto& record : mode->UniqueTaggedEnemies())
            if (record.get() == &enemy) shared = record;
    // If no record of the mode is the one passed in, a copy still gives the enemy its crosshair,
    // but its tag count stays at the value of this moment.
    if (!shared) shared = std::make_shared<WeaponSelectionMode::TaggedEnemy>(enemy);
    taggedEnemies.push_back(std::move(shared));
}

// The cast is there only because the search takes a mutable object; just a position is read. The
// per-frame path does not come through here but uses the bone kept by MakeCrosshair.
eng::Vec3 HUDWeaponEnemyTagging::GetCrosshairPosition(const eng::Object& enemy) const {
    eng::Object* bone = RVExtensions::FindRecursively(const_cast<eng::Object*>(&enemy), crosshairBoneName);
    return bone ? bone->position() : enemy.position();
}

bool HUDWeaponEnemyTagging::TransformWorldPointToHUDPoint(eng::Vec3 worldPoint, eng::Vec3& hudPoint) const {
    const eng::Camera* eye = mainCamera.get();
    const eng::Camera* hud = UICamera.get();
    if (!eye || !hud) return false;
    const eng::Vec3 screen = eye->world_to_screen(worldPoint);
    // Only the place on the screen is carried over. The distance from the main camera is dropped,
    // as it has no meaning in the HUD's space.
    hudPoint = hud->screen_to_world(eng::Vec3{screen.x, screen.y, 0});
    return true;
}

// Needs a template that is set, which on_update checks before its loop. The crosshair and its
// parts are appended together, so the two lists keep the same length and one index serves both.
void HUDWeaponEnemyTagging::MakeCrosshair(const EnemyController& enemy) {
    eng::Object* crosshair = eng::instantiate(world(), *crosshairPrefab, &object());
    // The template's own root scale is set as the local scale, so the crosshair has its authored
    // size relative to this object whatever instantiation left there.
    crosshair->set_local_scale(crosshairPrefab->root().scale);
    crosshairs.push_back(crosshair->ref());
    // Found once, so that following the enemy searches nothing per frame.
    CrosshairParts found;
    found.bone = eng::Ref<eng::Object>(RVExtensions::FindRecursively(&enemy.object(), crosshairBoneName));
    found.sprite = eng::Ref<eng::ui::Sprite>(crosshair->get_in_children<eng::ui::Sprite>(true));
    found.label = eng::Ref<eng::ui::Label>(crosshair->get_in_children<eng::ui::Label>(true));
    parts_.push_back(std::move(found));
}

// Removes one index from all the parallel lists, so that later enemies stay paired with their own
// crosshairs. An enemy tagged since the last frame may not have a crosshair yet; then only its
// record goes.
void HUDWeaponEnemyTagging::DropEntry(size_t i) {
    taggedEnemies.erase(taggedEnemies.begin() + ptrdiff_t(i));
    if (i >= crosshairs.size()) return;
    if (eng::Object* crosshair = crosshairs[i].get(); crosshair && !crosshair->destroying()) world().destroy(crosshair);
    crosshairs.erase(crosshairs.begin() + ptrdiff_t(i));
    parts_.erase(parts_.begin() + ptrdiff_t(i));
}

void HUDWeaponEnemyTagging::on_update() {
    if (!crosshairPrefab) return;
    // The index moves on only when an entry stays. After DropEntry the next enemy has slid into
    // the same index, and stepping forward would skip it for this frame.
    for (size_t i = 0; i < taggedEnemies.size();) {
        const WeaponSelectionMode::TaggedEnemy& tagged = *taggedEnemies[i];
        const EnemyController* enemy = tagged.Enemy();
        if (!enemy || enemy->destroying() || enemy->object().destroying()) {
            DropEntry(i);
            continue;
        }
        // Entries are visited in order and each earlier one already has its slot, so a missing
        // crosshair is always the next to append. With 2 crosshairs and 3 enemies, index 2 makes
        // the third.
        if (i >= crosshairs.size()) MakeCrosshair(*enemy);
        eng::Object* crosshair = crosshairs[i].get();
        // A crosshair destroyed elsewhere keeps its empty slot, since removing it would shift the
        // pairing of those behind it. It is not made again.
        if (!crosshair) {
            ++i;
            continue;
        }
        const CrosshairParts& part = parts_[i];
        const eng::Object* bone = part.bone.get();
        eng::Vec3 at;
        // Without both cameras the crosshair stays where it is, though its colour and count are
        // still updated.
        if (TransformWorldPointToHUDPoint(bone ? bone->position() : enemy->object().position(), at))
            crosshair->set_position(at);
        const eng::Color colour = tagged.PotentialKill() ? crosshairKillColour : crosshairColour;
        SetWeaponHudColour(part.sprite.get(), colour);
        if (eng::ui::Label* label = part.label.get()) {
            SetWeaponHudColour(label, colour);
            const int count = tagged.TagCount();
            // A single tag shows no number: 1 gives an empty label, 3 gives "3".
            if (count > 1) {
                // A tag count fits the string's own room: no allocation.
                std::string text = std::to_string(count);
                if (label->text() != text) label->set_text(std::move(text));
            } else {
                SetWeaponHudText(*label, "");
            }
        }
        ++i;
    }
}

// Emptying the template stops on_update until the next Triggered, and the lists are cleared
// together so that the next aim starts paired from index 0.
void HUDWeaponEnemyTagging::Cleanup() {
    taggedEnemies.clear();
    crosshairPrefab = {};
    for (const eng::Ref<eng::Object>& c : crosshairs)
        if (eng::Object* crosshair = c.get(); crosshair && !crosshair->destroying()) world().destroy(crosshair);
    crosshairs.clear();
    parts_.clear();
}

void HUDWeaponEnemyTagging::describe(eng::TypeBuilder<HUDWeaponEnemyTagging>& b) {
    b.field("crosshairBoneName", &HUDWeaponEnemyTagging::crosshairBoneName)
        .field("crosshairColour", &HUDWeaponEnemyTagging::crosshairColour)
        .field("crosshairKillColour", &HUDWeaponEnemyTagging::crosshairKillColour)
        .field("UICamera", &HUDWeaponEnemyTagging::UICamera)
        .field("mainCamera", &HUDWeaponEnemyTagging::mainCamera)
        .field("crosshairs", &HUDWeaponEnemyTagging::crosshairs)
        .field("crosshairPrefab", &HUDWeaponEnemyTagging::crosshairPrefab)
        .method("Cleanup", &HUDWeaponEnemyTagging::Cleanup);
}

// ---------------------------------------------------------------------------------------------
// Screen overlay

void HUDWeaponModeOverlay::on_start() {
    if (!UICamera) UICamera = WeaponHudCameraFor(object());
    WeaponSelectionMode::Triggered().add(WeaponHudTriggeredHandler::bind(this, &HUDWeaponModeOverlay::Triggered));
    WeaponSelectionMode::Expired().add(WeaponHudPlainHandler::bind(this, &HUDWeaponModeOverlay::Expired));
}

void HUDWeaponModeOverlay::on_destroy() {
    WeaponSelectionMode::Triggered().remove(WeaponHudTriggeredHandler::bind(this, &HUDWeaponModeOverlay::Triggered));
    WeaponSelectionMode::Expired().remove(WeaponHudPlainHandler::bind(this, &HUDWeaponModeOverlay::Expired));
    // The effect sits on the camera's object, which outlives this component.
    RemoveOverlay();
}

void HUDWeaponModeOverlay::Triggered(const SmartBombData*) {
    eng::Camera* camera = UICamera.get();
    if (!camera) return;
    // A second start without an end in between replaces the effect rather than stacking one more.
    RemoveOverlay();
    ScreenOverlay* effect = camera->object().add<ScreenOverlay>();
    if (!effect) return;
    effect->texture = overlayTexture;
    effect->shader = overlayShader;
    effect->blendMode = OverlayBlendMode::Overlay;
    // The starting strength is set before the routine begins, so the effect does not show its own
    // default in between.
    effect->intensity = fromIntensity;
    overlay = eng::Ref<ScreenOverlay>(effect);
    if (object().active_in_hierarchy())
        blending_ = start_routine(BlendIntensity(fromIntensity, toIntensity));
    else
        effect->intensity = toIntensity;  // no routine runs on a hidden object
}

// The strength follows real time, so pausing or slowing the game does not stretch the fade. With
// the default values, 0.05 seconds in is half way and gives 1.05.
eng::Routine HUDWeaponModeOverlay::BlendIntensity(float from, float to) {
    const eng::Clock& clock = world().engine().clock();
    const double start = clock.real_time_d();
    double elapsed = 0;
    // The test uses the time of the previous pass, so the pass that first goes beyond blendTime
    // still runs and writes the exact end value. At 0.12 seconds of a 0.1 second fade, t is held
    // at 1. A blendTime of 0 reaches the end value in the first pass.
    while (elapsed <= double(blendTime)) {
        elapsed = clock.real_time_d() - start;
        // The effect is looked up again on each pass because it may have been destroyed since the
        // last frame.
        ScreenOverlay* effect = overlay.get();
        if (!effect) co_return;
        const double t = blendTime > 0 ? std::clamp(elapsed / double(blendTime), 0.0, 1.0) : 1.0;
        effect->intensity = t >= 1 ? to : from + float(t) * (to - from);
        co_await eng::next_frame();
    }
}

void HUDWeaponModeOverlay::Expired() { RemoveOverlay(); }

// The fade is stopped and both references are emptied before the effect is destroyed, so nothing
// goes on writing to it. With no overlay present this does nothing, which lets Triggered, Expired
// and on_destroy all call it freely.
void HUDWeaponModeOverlay::RemoveOverlay() {
    if (blending_) stop_routine(blending_);
    blending_ = {};
    ScreenOverlay* effect = overlay.get();
    overlay = {};
    if (effect && !effect->destroying()) world().destroy(effect);
}

void HUDWeaponModeOverlay::describe(eng::TypeBuilder<HUDWeaponModeOverlay>& b) {
    b.field("fromIntensity", &HUDWeaponModeOverlay::fromIntensity)
        .field("toIntensity", &HUDWeaponModeOverlay::toIntensity)
        .field("blendTime", &HUDWeaponModeOverlay::blendTime)
        .field("overlayTexture", &HUDWeaponModeOverlay::overlayTexture)
        .field("overlayShader", &HUDWeaponModeOverlay::overlayShader)
        .field("UICamera", &HUDWeaponModeOverlay::UICamera)
        .field("overlay", &HUDWeaponModeOverlay::overlay)
        .method("Expired", &HUDWeaponModeOverlay::Expired);
}

// ---------------------------------------------------------------------------------------------
// Screen texture

void HUDWeaponModeScreenTexture::on_start() {
    WeaponSelectionMode::Triggered().add(WeaponHudTriggeredHandler::bind(this, &HUDWeaponModeScreenTexture::Triggered));
    WeaponSelectionMode::Expired().add(WeaponHudPlainHandler::bind(this, &HUDWeaponModeScreenTexture::Expired));
}

void HUDWeaponModeScreenTexture::on_destroy() {
    WeaponSelectionMode::Triggered().remove(
        WeaponHudTriggeredHandler::bind(this, &HUDWeaponModeScreenTexture::Triggered));
    WeaponSelectionMode::Expired().remove(WeaponHudPlainHandler::bind(this, &HUDWeaponModeScreenTexture::Expired));
}

// The machine and the renderer are independent, and either may be missing. on_start does not touch
// the renderer, so before the first aim it is on or off as authored.
void HUDWeaponModeScreenTexture::Triggered(const SmartBombData*) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("OnWeaponModeStarted");
    if (eng::MeshRenderer* texture = meshRender.get()) texture->set_enabled(true);
}

void HUDWeaponModeScreenTexture::Expired() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("OnWeaponModeExpired");
    if (eng::MeshRenderer* texture = meshRender.get()) texture->set_enabled(false);
}

void HUDWeaponModeScreenTexture::describe(eng::TypeBuilder<HUDWeaponModeScreenTexture>& b) {
    b.field("meshRender", &HUDWeaponModeScreenTexture::meshRender)
        .field("fsm", &HUDWeaponModeScreenTexture::fsm)
        .method("Expired", &HUDWeaponModeScreenTexture::Expired);
}

}  // namespace qs
