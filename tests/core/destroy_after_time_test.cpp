// The self-destruct timer of short-lived objects: counted from when it starts, in scaled time,
// and not at all while it is disabled or its object inactive.
#include <gtest/gtest.h>

#include "core/destroy_after_time.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "tests/core/core_fixture.hpp"

namespace core_test {
namespace {

// A power of two, so frame times add up without rounding: half a second is exactly 32 frames.
constexpr double kDestroyStep = 1.0 / 64;

TEST(DestroyAfterTime, DestroysItsObjectTimeSecondsAfterItStartsAndNeverWhileDisabledOrInactive) {
    auto sim = make_sim(base_files());
    sim->start();
    eng::World& world = sim->world();
    struct Row {
        const char* name;
        bool enabled, active;
        float scale;
        int goneAfter;  // frames after the start, 0: never within the run
    };
    // The timer is 0.5 s in each row. At full speed that is 0.5 * 64 = 32 frames; at half speed a
    // frame counts for 1/128 s, which makes 64.
    const Row rows[] = {{"plain", true, true, 1, 32},
                        {"half speed", true, true, 0.5f, 64},
                        {"disabled", false, true, 1, 0},
                        {"inactive", true, false, 1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::Engine::current().clock().set_time_scale(r.scale);
        eng::Object* o = world.create_object("Doomed");
        o->set_active(r.active);
        auto* countdown = o->add<qs::DestroyAfterTime>();
        countdown->Time = 0.5f;
        countdown->set_enabled(r.enabled);
        // The reference turns null once the object is destroyed, whereas the raw pointer would
        // dangle.
        const eng::Ref<eng::Object> ref = o->ref();
        sim->steps(1, kDestroyStep);  // starts
        int frames = 0;
        // The cap lies well above the longest expected count of 64, so reaching it means that the
        // object was left alone.
        while (ref.get() && frames < 100) {
            sim->steps(1, kDestroyStep);
            ++frames;
        }
        if (r.goneAfter) {
            EXPECT_FALSE(ref.get());
            EXPECT_NEAR(frames, r.goneAfter, 1);
        } else {
            EXPECT_TRUE(ref.get());
            // Removes the survivor before the next row; the pointer may be used because the
            // reference still resolves.
            if (ref.get()) world.destroy_now(o);
        }
    }
    eng::Engine::current().clock().set_time_scale(1);
}

TEST(DestroyAfterTime, EnabledLaterItCountsFromThen) {
    auto sim = make_sim(base_files());
    sim->start();
    eng::Object* o = sim->world().create_object("Held");
    auto* countdown = o->add<qs::DestroyAfterTime>();
    countdown->set_enabled(false);
    const eng::Ref<eng::Object> ref = o->ref();
    // Two seconds, twice the default time, so a timer that ran while disabled would have fired by
    // now.
    sim->steps(128, kDestroyStep);
    ASSERT_TRUE(ref.get());
    countdown->set_enabled(true);
    // The first of these frames starts the timer, so 64 frames fall just short of a full second of
    // counting, and two more go past it.
    sim->steps(64, kDestroyStep);
    EXPECT_TRUE(ref.get()) << "the default second has not passed since it started";
    sim->steps(2, kDestroyStep);
    EXPECT_FALSE(ref.get());
}

}  // namespace
}  // namespace core_test
