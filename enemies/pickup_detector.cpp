/*
 * Follows a press and its release, by finger or by mouse button 0, and hands the pickup under the
 * release point to the PickupComponent. The press only arms the detector; Release runs the same
 * ray test again, since the pool may have changed in between. Smart bomb events flip a flag that
 * the search reads to hold weapons back. The event handlers are added in on_create and the input
 * registration is made in on_start; on_destroy undoes both.
 */
#include "enemies/pickup_detector.hpp"

#include <string>

#include "combat/rv_input.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

// Below this squared size a box is nothing to tap.
constexpr float kPickupMinBoundsSqr = 1e-10f;

}  // namespace

void PickupDetector::on_create() {
    pickupComp = eng::Ref<PickupComponent>(get<PickupComponent>());
    SmartBombController::SmartBombRequested().add(
        eng::Event<eng::Ref<eng::Object>>::Handler::bind(this, &PickupDetector::SmartBombRequested));
    SmartBombController::SmartBombEnded().add(eng::Event<>::Handler::bind(this, &PickupDetector::SmartBombEnded));
}

void PickupDetector::on_start() {
    RVInput::Instance();
    RVInput::Register(this);
    registered_ = true;
}

void PickupDetector::on_destroy() {
    // The list is the engine's, so leaving it is safe whether or not the dispatcher is still there.
    if (registered_) RVInput::Unregister(this);
    registered_ = false;
    SmartBombController::SmartBombRequested().remove(
        eng::Event<eng::Ref<eng::Object>>::Handler::bind(this, &PickupDetector::SmartBombRequested));
    SmartBombController::SmartBombEnded().remove(eng::Event<>::Handler::bind(this, &PickupDetector::SmartBombEnded));
}

PickupSetPtr PickupDetector::FindPickup(eng::Vec2 screenPosition) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || world().engine().clock().time_scale() == 0) return nullptr;
    PickupPool* pool = ExistingInstance<PickupPool>();
    if (!pool) return nullptr;
    const eng::Ray ray = camera->screen_point_to_ray(screenPosition);
    pool->GetAllPickup(scratch_);
    PickupSetPtr found;
    // Pool order decides, not distance along the ray: of two boxes under the point the one added
    // earlier wins, even if it lies behind.
    for (const PickupSetPtr& set : scratch_) {
        const IPickup* pickup = set ? set->Pickup() : nullptr;
        if (!pickup) continue;
        const eng::Bounds bounds = pickup->GetBounds();
        // The limit is on the squared size, so a box with a diagonal under 0.00001 counts as
        // empty; this passes over a pickup with nothing in the world.
        if (bounds.size().sqr_length() < kPickupMinBoundsSqr) continue;
        float distance = 0;
        if (!bounds.intersect_ray(ray, distance)) continue;
        // The search ends at this hit either way, so a held-back weapon also hides any pickup
        // later in the pool.
        if (!(smartbombActive && pickup->IsWeapon())) found = set;
        break;
    }
    // Emptied so that the scratch list does not keep taken or expired sets alive between taps.
    scratch_.clear();
    return found;
}

void PickupDetector::Release(eng::Vec2 screenPosition) {
    down = false;
    downID = -1;
    PickupSetPtr set = FindPickup(screenPosition);
    if (!set) return;
    if (!pickupComp.get()) pickupComp = eng::Ref<PickupComponent>(get<PickupComponent>());
    // The one trace of a taken pickup that a run of the game without a window can read.
    eng::Log::info(std::string("[QS-DIAG] PickupDetector took a ") + (set->IsRetainable() ? "weapon" : "bonus"),
                   &object());
    if (PickupComponent* carrier = pickupComp.get()) carrier->Pickup(set);
    NotifyEventDistributor();
}

bool PickupDetector::HandleTouch(const eng::Touch& touch) {
    using Phase = eng::TouchPhase;
    if (touch.phase == Phase::Began) {
        down = IsPickup(touch.position);
        // The finger is remembered so that lifting another one does not take the pickup.
        if (down) downID = touch.finger_id;
    } else if ((touch.phase == Phase::Ended || touch.phase == Phase::Canceled) && touch.finger_id == downID) {
        Release(touch.position);
    }
    return false;
}

bool PickupDetector::HandleMouse(const MouseInput& mouse) {
    if (mouse.GetMouseButtonDown(0)) {
        down = IsPickup(mouse.mousePosition);
    } else if (mouse.GetMouseButtonUp(0) && down) {
        Release(mouse.mousePosition);
    }
    return false;
}

void PickupDetector::NotifyEventDistributor() {
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Pickup, std::any(), 0));
}

}  // namespace qs
