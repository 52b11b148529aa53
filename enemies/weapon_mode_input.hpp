#pragma once
// Turns taps on the screen into the enemies under the finger, for the gun's tagging mode. A touch
// (or the left mouse button) that begins on enemies keeps its finger; when that finger lifts, the
// subscribers receive the enemies found as it began.
#include <vector>

#include "combat/input_listeners.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class EnemyController;

class WeaponModeInput : public eng::Behaviour, public InputListener {
public:
    using EnemyList = std::vector<eng::Ref<EnemyController>>;
    using EnemyPickedHandler = eng::Delegate<void(const EnemyList&)>;

    // Without a subscriber nothing is searched or taken.
    bool HandleMouse(const MouseInput& mouse) override;
    bool HandleTouch(const eng::Touch& touch) override;
    int GetPriority() const override { return 1; }

    void RegisterEnemyPicked(EnemyPickedHandler handler) { enemyPicked.add(std::move(handler)); }
    void UnregisterEnemyPicked(const EnemyPickedHandler& handler) { enemyPicked.remove(handler); }
    bool HasSubscribers() const { return !enemyPicked.empty(); }

    // The registered enemies whose skinned mesh's bounds the main camera's ray through the
    // screen point meets, in the coordinator's order; whether there was any. Enemies without a
    // skinned mesh, or with bounds of no size, cannot be hit.
    bool FindEnemy(eng::Vec2 screenPosition);

    const EnemyList& FoundEnemies() const { return foundEnemies; }
    bool Down() const { return down; }
    int DownID() const { return downID; }

    void on_start() override;
    void on_destroy() override;

private:
    void Deliver();

    eng::Event<const EnemyList&> enemyPicked;
    EnemyList foundEnemies;
    bool down = false;
    int downID = -1;
};

}  // namespace qs
