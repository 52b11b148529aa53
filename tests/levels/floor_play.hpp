#pragma once
// A shipped floor played by the player's own gestures, as the floor tests put them: taps punch
// towards the enemy ahead, and swipes kick either way. The punch goes only the way the player
// faces, so a fighter behind it is answered with a swipe.
#include <string>

#include "engine/core/maths.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace eng {
class Object;
}

namespace floor_play_test {

class FloorPlay {
public:
    eng::Sim& sim() { return run_.sim(); }
    bool BootToTitle() { return run_.BootToTitle(); }

    // The local player's object, or none before it has spawned.
    eng::Object* Player() const;
    // The nearest live fighter of that name, any when the name is empty; none without a player.
    eng::Object* Fighter(const std::string& name = {});
    eng::Vec3 Screen(eng::Vec3 world) const;
    // Which side of the player the object is on: -1 left, 1 right.
    float Side(const eng::Object& o) const;
    bool Behind(const eng::Object& o) const;

    void TapAt(float x, float y);
    // A tap well to that side of the player, at the height of the fight.
    void TapToward(const eng::Object& o);
    void SwipeToward(const eng::Object& o);
    // A swipe when `swipe` or when the object is behind, else a tap.
    void GestureToward(const eng::Object& o, bool swipe = false);

private:
    boss_floor_test::BossFloorRun run_;
};

}  // namespace floor_play_test
