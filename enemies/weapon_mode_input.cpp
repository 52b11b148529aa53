#include "enemies/weapon_mode_input.hpp"

#include "combat/rv_input.hpp"
#include "combat/singleton_lookup.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"

namespace qs {

bool WeaponModeInput::FindEnemy(eng::Vec2 screenPosition) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return false;
    const eng::Ray ray = camera->screen_point_to_ray(eng::Vec3{screenPosition.x, screenPosition.y, 0});
    foundEnemies.clear();
    const AICoordinator* coordinator = ExistingInstance<AICoordinator>();
    if (!coordinator) return false;
    for (const eng::Ref<EnemyController>& ref : coordinator->AllEnemies) {
        const EnemyController* enemy = ref.get();
        if (!enemy) continue;
        const auto* skin = enemy->object().get_in_children<eng::SkinnedMeshRenderer>();
        if (!skin) continue;
        const eng::Bounds bounds = skin->bounds();
        // A box of no size is a mesh not set up yet, never a target.
        if (bounds.size().sqr_length() < 1e-10f) continue;
        float distance = 0;
        if (bounds.intersect_ray(ray, distance)) foundEnemies.push_back(ref);
    }
    return !foundEnemies.empty();
}

void WeaponModeInput::Deliver() {
    down = false;
    downID = -1;
    enemyPicked.raise(foundEnemies);
    foundEnemies.clear();
}

bool WeaponModeInput::HandleTouch(const eng::Touch& touch) {
    if (enemyPicked.empty()) return false;
    if (touch.phase == eng::TouchPhase::Began) {
        // A later finger searches again and takes over the tap, found or not.
        down = FindEnemy(touch.position);
        if (down) downID = touch.finger_id;
    } else if (down && touch.finger_id == downID &&
               (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled)) {
        Deliver();
        return true;
    }
    return down;
}

bool WeaponModeInput::HandleMouse(const MouseInput& mouse) {
    if (enemyPicked.empty()) return false;
    if (mouse.GetMouseButtonDown(0)) {
        down = FindEnemy(mouse.mousePosition);
        return down;
    }
    if (mouse.GetMouseButtonUp(0) && down) {
        Deliver();
        return true;
    }
    return down;
}

void WeaponModeInput::on_start() {
    // The dispatcher's list is per engine and outlives its component, so the listener can join
    // before the dispatcher starts.
    RVInput::Register(this);
}

void WeaponModeInput::on_destroy() { RVInput::Unregister(this); }

}  // namespace qs
