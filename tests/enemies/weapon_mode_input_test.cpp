// Taps on enemies for the gun's tagging mode: which finger or button holds a tap, what its
// release delivers, which bodies a tap can hit, and the way in through the touch dispatcher.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/rv_input.hpp"
#include "tests/enemies/weapon_mode_fixture.hpp"

namespace weapon_mode_test {
namespace {

// Subscribing does two jobs: it records each list handed over, and it makes the input accept taps
// at all, since an input without a subscriber takes nothing.
struct Delivery {
    std::vector<EnemyRefs> lists;
    void Listen(qs::WeaponModeInput& input) {
        input.RegisterEnemyPicked(qs::WeaponModeInput::EnemyPickedHandler(
            eng::DelegateKey(this), [this](const EnemyRefs& enemies) { lists.push_back(enemies); }));
    }
};

// Each row is a short script of touches or clicks. After every action the test compares whether
// the input claimed it and whether it handed over enemies, so a delivery that comes too early
// fails just as a missing one does.
TEST(WeaponModeInput, ATapIsHeldByItsFingerOrButtonAndDeliveredOnRelease) {
    enum class Act { Down, Up, Cancel, Move, MouseDown, MouseHeld, MouseUp };
    struct Action {
        Act act;
        int finger;  // finger id; unused for the mouse
        int at;      // enemy index under the point, -1 for empty ground
        bool taken;
        // No value means the action must deliver nothing, which is different from delivering an
        // empty list.
        std::optional<std::vector<int>> delivered;  // enemies handed over by this action
    };
    struct Row {
        const char* name;
        std::vector<Action> actions;
    };
    using V = std::vector<int>;
    // Taken and delivered are separate questions. In the row where a later touch replaces the
    // list, finger 0 holds enemy 0 until finger 1 lands on enemy 1. Lifting finger 0 is still
    // claimed, because a tap is held, but delivers nothing; lifting finger 1 delivers enemy 1.
    // After a later touch on the ground no tap is held, so the first finger's release is not even
    // claimed.
    const std::vector<Row> rows = {
        {"a touch on an enemy",
         {{Act::Down, 0, 0, true, {}}, {Act::Move, 0, 1, true, {}}, {Act::Up, 0, -1, true, V{0}}}},
        {"a touch on the ground", {{Act::Down, 0, -1, false, {}}, {Act::Up, 0, -1, false, {}}}},
        {"a cancelled touch delivers too", {{Act::Down, 3, 1, true, {}}, {Act::Cancel, 3, -1, true, V{1}}}},
        {"another finger's end is not the tap's",
         {{Act::Down, 0, 0, true, {}}, {Act::Up, 1, -1, true, {}}, {Act::Up, 0, -1, true, V{0}}}},
        {"a later touch replaces the list",
         {{Act::Down, 0, 0, true, {}},
          {Act::Down, 1, 1, true, {}},
          {Act::Up, 0, -1, true, {}},
          {Act::Up, 1, -1, true, V{1}}}},
        {"a later touch on the ground drops the tap",
         {{Act::Down, 0, 0, true, {}}, {Act::Down, 1, -1, false, {}}, {Act::Up, 0, -1, false, {}}}},
        {"bodies one behind the other are candidates in the coordinator's order",
         {{Act::Down, 0, 2, true, {}}, {Act::Up, 0, -1, true, V{0, 2}}}},
        {"a body of no size cannot be hit", {{Act::Down, 0, 3, false, {}}, {Act::Up, 0, -1, false, {}}}},
        {"a mouse click on an enemy",
         {{Act::MouseDown, 0, 1, true, {}}, {Act::MouseHeld, 0, -1, true, {}}, {Act::MouseUp, 0, -1, true, V{1}}}},
        {"a mouse click on the ground", {{Act::MouseDown, 0, -1, false, {}}, {Act::MouseUp, 0, -1, false, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The input remembers the held tap between actions, so every row starts with a new arena.
        ModeArena m;
        // Enemy 2 stands further back, where a tap on it passes through 0's body but a tap on 0 misses
        // it; 3 has bounds of no size, straight ahead of the camera, where a ray would still meet them.
        std::vector<qs::EnemyController*> enemies = {m.Enemy(1), m.Enemy(-2), m.Enemy(2.4f, "Grunt", 10),
                                                     m.Enemy(0, "Grunt", 5, 0)};
        // Why a tap on enemy 2 also meets enemy 0: the ray runs from the camera at z -10 to (2.4,
        // 1, 10) and crosses z 0 at x 1.2, inside 0's body, which spans 0.7 to 1.3. A ray to enemy
        // 0 reaches z 10 at x 2, outside 2's span of 2.1 to 2.7.
        m.Settle();
        Delivery delivery;
        delivery.Listen(*m.input);
        // A point near the screen's corner, clear of all four bodies.
        const eng::Vec2 ground{2, 2};
        for (size_t i = 0; i < row.actions.size(); ++i) {
            const Action& a = row.actions[i];
            SCOPED_TRACE(i);
            const eng::Vec2 at = a.at < 0 ? ground : m.ScreenPoint(enemies[size_t(a.at)]);
            // Counted again before each action, so a delivery is credited to the action that
            // caused it.
            const size_t before = delivery.lists.size();
            bool taken = false;
            // Starts as a press; the other touch actions change only the phase and keep the finger
            // and point.
            eng::Touch touch{a.finger, eng::TouchPhase::Began, at, {}};
            qs::MouseInput mouse;
            mouse.mousePosition = at;
            switch (a.act) {
                case Act::Down: taken = m.input->HandleTouch(touch); break;
                case Act::Move:
                    touch.phase = eng::TouchPhase::Moved;
                    taken = m.input->HandleTouch(touch);
                    break;
                case Act::Up:
                    touch.phase = eng::TouchPhase::Ended;
                    taken = m.input->HandleTouch(touch);
                    break;
                case Act::Cancel:
                    touch.phase = eng::TouchPhase::Canceled;
                    taken = m.input->HandleTouch(touch);
                    break;
                case Act::MouseDown:
                    // The frame of a press has both the held and the just-pressed flag set, later
                    // frames only the held one, and the release only the up flag.
                    mouse.button[0] = mouse.buttonDown[0] = true;
                    taken = m.input->HandleMouse(mouse);
                    break;
                case Act::MouseHeld:
                    mouse.button[0] = true;
                    taken = m.input->HandleMouse(mouse);
                    break;
                case Act::MouseUp:
                    mouse.buttonUp[0] = true;
                    taken = m.input->HandleMouse(mouse);
                    break;
            }
            EXPECT_EQ(taken, a.taken);
            if (!a.delivered) {
                EXPECT_EQ(delivery.lists.size(), before);
                continue;
            }
            EXPECT_EQ(delivery.lists.size(), before + 1);
            // Without a new delivery back() could be called on an empty vector, so the comparison
            // is skipped once the count has failed.
            if (delivery.lists.size() != before + 1) continue;
            std::vector<qs::EnemyController*> got;
            for (const auto& ref : delivery.lists.back()) got.push_back(ref.get());
            std::vector<qs::EnemyController*> want;
            for (int e : *a.delivered) want.push_back(enemies[size_t(e)]);
            // Compares the order as well as the members, because the mode picks from the front of
            // the list.
            EXPECT_EQ(got, want);
            // A delivery must leave the input as it was before the tap: no candidates, not down,
            // and no finger id. Otherwise the next release could hand over the same enemies again.
            EXPECT_TRUE(m.input->FoundEnemies().empty());
            EXPECT_FALSE(m.input->Down());
            EXPECT_EQ(m.input->DownID(), -1);
        }
    }
}

// Outside weapon mode nobody subscribes, and taps must then pass on to other listeners. The last
// check finds the enemy at the same point, which shows that the missing subscriber is the reason
// for the refusal and not a miss.
TEST(WeaponModeInput, WithoutASubscriberNothingIsTaken) {
    ModeArena m;
    qs::EnemyController* enemy = m.Enemy(1);
    m.Settle();
    const eng::Vec2 at = m.ScreenPoint(enemy);
    qs::MouseInput press;
    press.button[0] = press.buttonDown[0] = true;
    press.mousePosition = at;
    EXPECT_FALSE(m.input->HandleTouch({0, eng::TouchPhase::Began, at, {}}));
    EXPECT_FALSE(m.input->HandleMouse(press));
    EXPECT_FALSE(m.input->Down());
    EXPECT_TRUE(m.input->FindEnemy(at)) << "the enemy is under the point all the same";
}

TEST(WeaponModeInput, TouchesComeThroughTheDispatcherAheadOfTheGestures) {
    ModeArena m;
    qs::EnemyController* enemy = m.Enemy(1);
    m.Settle();
    EXPECT_EQ(m.input->GetPriority(), 1);
    // The listener set is held by pointer, so it is checked for null before being asked what it
    // contains.
    ASSERT_NE(qs::RVInput::listeners(), nullptr);
    EXPECT_TRUE(qs::RVInput::listeners()->contains(m.input));

    // Weapon mode on: a tap on the enemy through the dispatcher places a tag.
    m.Trigger(qs::catalogue::WeaponStats(20, 3, 30, 6));
    m.Step(2);
    const eng::Vec2 at = m.ScreenPoint(enemy);
    m.arena.sim->touch_down(0, at.x, at.y);
    // Press and release get a frame each, so the dispatcher sees them as two phases. The tag is
    // placed by the release, not the press.
    m.Step();
    m.arena.sim->touch_up(0);
    m.Step();
    ASSERT_EQ(m.mode->SequenceTaggedEnemies().size(), 1u);
    EXPECT_EQ(m.mode->SequenceTaggedEnemies()[0]->Enemy(), enemy);

    // A destroyed input leaves the dispatcher.
    m.arena.sim->world().destroy(m.input);
    // The frame lets the destruction finish, which is when the input has to be out of the listener
    // set.
    m.Step();
    EXPECT_FALSE(qs::RVInput::listeners()->contains(m.input));
}

}  // namespace
}  // namespace weapon_mode_test
