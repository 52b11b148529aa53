/*
 * Hands pickup rewards and the level type to the HUD's state machine: the values are stored in
 * members, then an event tells the machine about them. on_start finds the world and HUD cameras
 * and the scale factors that PickupCollected uses to place a bag in HUD space. on_enable makes
 * this object the score manager's hudUpdater and announces the level type, and on_destroy
 * withdraws it. Values must be written before their event is sent, or a listener would read the
 * previous ones.
 */
#include "hud/hud_values_updater.hpp"

#include "combat/singleton_lookup.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/camera.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// A missing parent, or one of scale 0 on that axis, leaves the axis unscaled.
float HudCameraAxisScale(float own, float parent) { return parent != 0 ? own / parent : 1.0f; }

}  // namespace

// A null pickup, or one without a state machine, leaves storedBag empty; the flag is set all the
// same, and NotifyPickupRefresh tests both.
void HUDValuesUpdater::storage_LastBag(eng::Object* pickup) {
    storedBag = eng::Ref<eng::fsm::Fsm>(pickup ? pickup->get<eng::fsm::Fsm>() : nullptr);
    needsToNotifyStoredBag = true;
}

void HUDValuesUpdater::PickupCollected(int xpCount, int cashTotal, int lastCashAmount, eng::Object* pickup) {
    storage_LastBag(pickup);
    m_BonusXPCount = xpCount;
    m_BonusCashTotal = cashTotal;
    m_LastCashBagAmount = lastCashAmount;
    // Without either camera the bag's place on the HUD stays where the last one was.
    const eng::Camera* world = mainCamera.get();
    const eng::Camera* hud = hudCamera.get();
    if (pickup && world && hud) {
        // Goes from world position to screen point to HUD world position, then scales x and y but
        // not z. With an x factor of 0.5, an onHud.x of 10 is stored as 5.
        const eng::Vec3 onHud = hud->screen_to_world(world->world_to_screen(pickup->position()));
        m_LastCashBagPosition = {onHud.x * cameraIsScaledByX, onHud.y * cameraIsScaledByY, onHud.z};
    }
    NotifyPickupRefresh();
}

// The HUD's machine gets the event on every call, a stored bag just once after each
// storage_LastBag.
void HUDValuesUpdater::NotifyPickupRefresh() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("NotifyPickupRefresh");
    if (eng::fsm::Fsm* bag = storedBag.get(); bag && needsToNotifyStoredBag) {
        // Cleared before the send, so a bag that reacts by calling this method again does not get
        // a second event.
        needsToNotifyStoredBag = false;
        bag->send_event("NotifyPickupRefresh");
    }
}

void HUDValuesUpdater::NotifyLevelTypeSet() {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("NotifyLevelTypeSet");
}

void HUDValuesUpdater::on_start() {
    eng::World& w = world();
    const eng::Object* tagged = w.find_with_tag("MainCamera");
    mainCamera = eng::Ref<eng::Camera>(tagged ? tagged->get<eng::Camera>() : nullptr);
    eng::Object* hudObject = w.find("Camera_HUD", true);
    hudCamera = eng::Ref<eng::Camera>(hudObject ? hudObject->get<eng::Camera>() : nullptr);
    // Without the HUD camera object the scale factors keep the values they had.
    if (!hudObject) return;
    const eng::Vec3 own = hudObject->local_scale();
    const eng::Object* parent = hudObject->parent();
    // The zeros stand for "no parent" and make HudCameraAxisScale return 1. With a parent, an own
    // scale of 3 under a parent scale of 2 gives 1.5.
    const eng::Vec3 parentScale = parent ? parent->local_scale() : eng::Vec3{0, 0, 0};
    cameraIsScaledByX = HudCameraAxisScale(own.x, parentScale.x);
    cameraIsScaledByY = HudCameraAxisScale(own.y, parentScale.y);
}

void HUDValuesUpdater::on_enable() {
    // Written at each enable, so the updater enabled last is the one the score manager holds.
    if (ScoreManager* scores = ScoreManager::Instance()) scores->hudUpdater = eng::Ref<HUDValuesUpdater>(this);
    const LevelManager* level = LevelManager::InstanceIfExists();
    // 1 for an endless level, 0 for any other type or when there is no level manager.
    m_LevelType = level && level->CurrentLevelType() == LevelType::Endless ? 1 : 0;
    NotifyLevelTypeSet();
}

// The link is cleared only if it still points here, so an updater enabled later keeps its place.
void HUDValuesUpdater::on_destroy() {
    // Tear-down must not bring a score manager back to life.
    if (ScoreManager* scores = ExistingInstance<ScoreManager>())
        if (scores->hudUpdater.get() == this) scores->hudUpdater = {};
}

void HUDValuesUpdater::describe(eng::TypeBuilder<HUDValuesUpdater>& b) {
    using U = HUDValuesUpdater;
    // storage_LastBag goes through a lambda because its argument arrives as an eng::Value and has
    // to be turned into an object pointer.
    b.field("fsm", &U::fsm)
        .property("reference_BonusXPCount", &U::reference_BonusXPCount)
        .property("reference_DisplayBonusXPCount", &U::reference_DisplayBonusXPCount)
        .property("reference_BonusCashTotal", &U::reference_BonusCashTotal)
        .property("reference_LastCashBagAmount", &U::reference_LastCashBagAmount)
        .property("reference_LastCashBagPosition", &U::reference_LastCashBagPosition)
        .property("reference_LevelType", &U::reference_LevelType)
        .method("storage_LastBag", [](U& u, const eng::Value& pickup) { u.storage_LastBag(pickup.as_object()); })
        .method("NotifyPickupRefresh", &U::NotifyPickupRefresh)
        .method("NotifyLevelTypeSet", &U::NotifyLevelTypeSet);
}

}  // namespace qs
