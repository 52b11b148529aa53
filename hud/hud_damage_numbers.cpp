/*
 * Shows floating damage numbers on the HUD. Three sources (enemies, the local player and
 * barricades) listen for damage and hand the amount and the victim's position to a
 * HUDDamageNumbersController. The controller projects that position onto the HUD, takes a number
 * from the pool, restarts its tweens and gives it the damage to display. Each source subscribes in
 * on_start and has to undo that in on_destroy, since the events it listens to can outlive it.
 */
#include "hud/hud_damage_numbers.hpp"

#include <string>

#include "catalogue/int_conversions.hpp"
#include "combat/player_controller.hpp"
#include "core/pool_manager.hpp"
#include "core/rv_extensions.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "levels/barricade.hpp"

namespace qs {

namespace {

template <class T>
void DescribeDamageNumbersSource(eng::TypeBuilder<T>& b) {
    // The fields belong to the base HUDDamageNumbersSource, so their member pointers have the
    // base's type. The casts turn them into pointers to members of T, the type this builder
    // describes.
    b.field("WorldSpaceOffset", static_cast<eng::Vec3 T::*>(&HUDDamageNumbersSource::WorldSpaceOffset))
        .field("HUDElementPrefab", static_cast<eng::TemplateRef T::*>(&HUDDamageNumbersSource::HUDElementPrefab))
        .field("m_DamageNumbersController", static_cast<eng::Ref<HUDDamageNumbersController> T::*>(
                                                &HUDDamageNumbersSource::m_DamageNumbersController));
}

// An authored controller stands; otherwise the one on the source's own object.
void TakeDamageNumbersController(HUDDamageNumbersSource& source, const eng::Object& self) {
    if (!source.m_DamageNumbersController)
        source.m_DamageNumbersController = eng::Ref<HUDDamageNumbersController>(self.get<HUDDamageNumbersController>());
}

void SpawnDamageNumberAt(const HUDDamageNumbersSource& source, float damage, eng::Vec3 victim) {
    // Without a controller the damage goes unshown. The offset is added in world space, before the
    // projection, so its size on screen varies with the camera's view.
    if (HUDDamageNumbersController* controller = source.m_DamageNumbersController.get())
        controller->SpawnNumber(source.HUDElementPrefab.get(), damage, victim + source.WorldSpaceOffset);
}

using DamageNumbersBarricadeHandler = eng::Delegate<void(eng::Object*, float)>;
using DamageNumbersHealthHandler = eng::Delegate<void(CombatHealth*, float)>;

}  // namespace

// ---- Controller

void HUDDamageNumbersController::on_start() {
    // An authored camera stands; otherwise one is searched for from the root of this object's
    // hierarchy.
    if (!UICamera) UICamera = eng::Ref<eng::Camera>(object().root()->get_in_children<eng::Camera>());
}

std::optional<eng::Vec3> HUDDamageNumbersController::TransformWorldPointToHUDPoint(eng::Vec3 worldPoint) const {
    const eng::Camera* main = eng::Camera::main();
    const eng::Camera* hud = UICamera.get();
    if (!main || !hud) return std::nullopt;
    // Two steps: the main camera turns the world point into a screen point, and the HUD camera
    // turns that into a point in its own world. The depth is replaced by 0, so the victim's
    // distance does not affect where the number lies.
    const eng::Vec3 screen = main->world_to_screen(worldPoint);
    return hud->screen_to_world({screen.x, screen.y, 0});
}

void HUDDamageNumbersController::SpawnNumber(const eng::Template* prefab, float damage, eng::Vec3 location) {
    if (!prefab) return;
    // Without its cameras a number has no place on the HUD, so none is taken from the pool.
    const std::optional<eng::Vec3> onHud = TransformWorldPointToHUDPoint(location);
    if (!onHud) return;
    PoolManager* pool = PoolManager::Instance();
    eng::Object* number = pool ? pool->GetNext(prefab) : nullptr;
    if (!number) return;
    // The parent is set first, so that the position and the local scale below are applied under
    // the controller.
    number->set_parent(&object());
    number->set_position(*onHud);
    // A pooled number may still carry the scale of its last use, so the template's is restored.
    number->set_local_scale(prefab->root().scale);
    ResetDamageNumber(number);
    // A number without this interface still appears, but its text is not updated.
    if (auto* display = RVExtensions::GetInterfaceComponent<HUDDamageNumberInterface>(*number))
        display->SetDamage(damage);
}

void HUDDamageNumbersController::ResetDamageNumber(eng::Object* number) {
    if (!number) return;
    // A number without an enabler is left as it is, with no tween restarted.
    if (HUDDamageNumberEnabler* enabler = number->get<HUDDamageNumberEnabler>()) enabler->Trigger();
}

void HUDDamageNumbersController::describe(eng::TypeBuilder<HUDDamageNumbersController>& b) {
    b.field("UICamera", &HUDDamageNumbersController::UICamera);
}

// ---- Enemies

void HUDEnemyDamageNumbers::on_start() {
    hooks_.Listen(this);
    TakeDamageNumbersController(*this, object());
}

void HUDEnemyDamageNumbers::on_destroy() { hooks_.Release(this); }

void HUDEnemyDamageNumbers::OnEnemyTakesDamage(CombatHealth* health, float damage) {
    // The position is read at the moment of the damage.
    if (health) SpawnDamageNumberAt(*this, damage, health->object().position());
}

void HUDEnemyDamageNumbers::describe(eng::TypeBuilder<HUDEnemyDamageNumbers>& b) { DescribeDamageNumbersSource(b); }

// ---- The player

void HUDPlayerDamageNumbers::on_start() {
    PlayerController::AddLocalPlayerListener(
        PlayerController::PlayerHandler::bind(this, &HUDPlayerDamageNumbers::OnLocalPlayerSpawned));
    listening_ = true;
    TakeDamageNumbersController(*this, object());
}

void HUDPlayerDamageNumbers::on_destroy() {
    // on_destroy may run without on_start having run; the flag keeps it from removing a listener
    // that was not added.
    if (listening_)
        PlayerController::RemoveLocalPlayerListener(
            PlayerController::PlayerHandler::bind(this, &HUDPlayerDamageNumbers::OnLocalPlayerSpawned));
    listening_ = false;
    Unhook();
}

void HUDPlayerDamageNumbers::OnLocalPlayerSpawned(PlayerController* player) {
    // Comes first so that a new player does not leave the handler on the old one's health, and the
    // same player announced twice is not hooked twice, which would give two numbers per hit. A
    // null player thus just ends the tracking.
    Unhook();
    CombatHealth* health = player ? player->object().get<CombatHealth>() : nullptr;
    if (!health) return;
    health->DamageTaken.add(DamageNumbersHealthHandler::bind(this, &HUDPlayerDamageNumbers::OnPlayerTakesDamage));
    playerHealth_ = eng::Ref<CombatHealth>(health);
}

void HUDPlayerDamageNumbers::Unhook() {
    if (CombatHealth* health = playerHealth_.get())
        health->DamageTaken.remove(
            DamageNumbersHealthHandler::bind(this, &HUDPlayerDamageNumbers::OnPlayerTakesDamage));
    // Cleared even when the health has already gone, so a second call finds nothing to remove.
    playerHealth_ = {};
}

void HUDPlayerDamageNumbers::OnPlayerTakesDamage(CombatHealth* health, float damage) {
    if (health) SpawnDamageNumberAt(*this, damage, health->object().position());
}

void HUDPlayerDamageNumbers::describe(eng::TypeBuilder<HUDPlayerDamageNumbers>& b) { DescribeDamageNumbersSource(b); }

// ---- Barricades

void HUDBarricadeDamageNumbers::on_start() {
    // One shared event serves the barricades, so unlike enemies they need no hook on each object.
    Barricade::TakeDamage().add(DamageNumbersBarricadeHandler::bind(this, &HUDBarricadeDamageNumbers::OnTakesDamage));
    listening_ = true;
    TakeDamageNumbersController(*this, object());
}

void HUDBarricadeDamageNumbers::on_destroy() {
    if (listening_)
        Barricade::TakeDamage().remove(
            DamageNumbersBarricadeHandler::bind(this, &HUDBarricadeDamageNumbers::OnTakesDamage));
    listening_ = false;
}

void HUDBarricadeDamageNumbers::OnTakesDamage(eng::Object* barricade, float damage) {
    if (barricade) SpawnDamageNumberAt(*this, damage, barricade->position());
}

void HUDBarricadeDamageNumbers::describe(eng::TypeBuilder<HUDBarricadeDamageNumbers>& b) {
    DescribeDamageNumbersSource(b);
}

// ---- The number

void HUDDamageNumberLabel::on_create() {
    // An authored label stands; otherwise the one on the number's own object is taken.
    if (!m_Label) m_Label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

void HUDDamageNumberLabel::SetDamage(float damage) {
    eng::ui::Label* label = m_Label.get();
    if (!label) return;
    // Saturated, so a damage past the int range cannot make the conversion undefined.
    label->set_text(std::to_string(catalogue::FloorToInt(damage)));
    label->mark_as_changed();
}

void HUDDamageNumberLabel::describe(eng::TypeBuilder<HUDDamageNumberLabel>& b) {
    b.field("m_Label", &HUDDamageNumberLabel::m_Label);
}

void HUDDamageNumberEnabler::Trigger() {
    for (const eng::Ref<eng::ui::Tween>& ref : TweenerToReset) {
        eng::ui::Tween* tween = ref.get();
        if (!tween) continue;
        // A number reused from the pool may hold tweens that have finished, so each is enabled and
        // rewound to play from its start. Empty entries in the list are skipped.
        tween->set_enabled(true);
        tween->reset_to_beginning();
    }
}

void HUDDamageNumberEnabler::describe(eng::TypeBuilder<HUDDamageNumberEnabler>& b) {
    b.field("TweenerToReset", &HUDDamageNumberEnabler::TweenerToReset);
}

}  // namespace qs
