/*
 * Turns world positions into touch input for the simulated game: it finds the player and a living
 * enemy, works out which side that enemy is on, and plays a tap or swipe there. Gestures advance
 * the simulation themselves and share touch 0, so each lifts it before returning.
 */
#include "tests/levels/floor_play.hpp"

#include <cmath>

#include "combat/character_body.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/world/world.hpp"

namespace floor_play_test {

eng::Object* FloorPlay::Player() const {
    qs::PlayerController* p = qs::PlayerController::LocalPlayer();
    return p ? &p->object() : nullptr;
}

// Distance is horizontal only, and on a tie the first one found stays.
eng::Object* FloorPlay::Fighter(const std::string& name) {
    eng::Object* player = Player();
    if (!player) return nullptr;
    eng::Object* best = nullptr;
    for (eng::Object* o : sim().world().find_all_with_tag("Enemy")) {
        if (!o->active_in_hierarchy() || !o->get<qs::EnemyController>()) continue;
        const auto* health = o->get<qs::CombatHealth>();
        if (!health || health->IsDead() || (!name.empty() && o->name() != name)) continue;
        if (!best ||
            std::fabs(o->position().x - player->position().x) < std::fabs(best->position().x - player->position().x))
            best = o;
    }
    return best;
}

eng::Vec3 FloorPlay::Screen(eng::Vec3 world) const {
    const eng::Camera* camera = eng::Camera::main();
    return camera ? camera->world_to_screen(world) : eng::Vec3{};
}

// Needs a spawned player; an object at exactly the player's x counts as right.
float FloorPlay::Side(const eng::Object& o) const { return o.position().x < Player()->position().x ? -1.0f : 1.0f; }

bool FloorPlay::Behind(const eng::Object& o) const {
    const auto* facing = Player()->get<qs::CharacterFacing>();
    // An enemy at -1 with the player facing right gives true; without a facing component the
    // answer is false, so GestureToward taps.
    return facing && (Side(o) < 0) != (facing->CurrentFacing == qs::Facing::Left);
}

void FloorPlay::TapAt(float x, float y) {
    sim().touch_down(0, x, y);
    // The step between press and release lets a frame run with the finger down.
    sim().step();
    sim().touch_up(0);
    sim().step();
}

void FloorPlay::TapToward(const eng::Object& o) {
    const eng::Vec3 p = Screen(Player()->position());
    TapAt(p.x + Side(o) * 300, 360);
}

void FloorPlay::SwipeToward(const eng::Object& o) {
    const float side = Side(o);
    // With the player at screen x 640 and the enemy on the right, the finger goes 700, 820, 940,
    // one step at each.
    const float from = Screen(Player()->position()).x + side * 60;
    sim().touch_down(0, from, 360);
    sim().step();
    sim().touch_move(0, from + side * 120, 360);
    sim().step();
    sim().touch_move(0, from + side * 240, 360);
    sim().step();
    sim().touch_up(0);
    sim().step();
}

void FloorPlay::GestureToward(const eng::Object& o, bool swipe) {
    if (swipe || Behind(o))
        SwipeToward(o);
    else
        TapToward(o);
}

}  // namespace floor_play_test
