// The gun's radius selector: who stands within the radius of the shot's target, on which side
// of the attacker, and who counts as the nearest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "enemies/target_within_radius.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using qs::Facing;
using qs::TargetWithinRadius;
using Refs = std::vector<eng::Ref<eng::Object>>;

// Each test builds its own world, so objects created or destroyed in one case never reach the
// next.
struct RadiusWorld {
    // The attacker stands at x 0, which makes the sign of x the side of every other object. Its
    // Player tag keeps it out of an Enemy search.
    RadiusWorld() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{
            .files = {{"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player"],"layers":["Default"]})"},
                      {"scenes/Empty.json", R"({"roots":[]})"}}});
        sim->start();
        attacker = At("Player", 0, "Player");
    }
    eng::Object* At(const std::string& name, float x, const std::string& tag = "Enemy") {
        eng::Object* o = sim->world().create_object(name);
        o->set_tag(tag);
        // Off the line in y and z: only x counts.
        o->set_position({x, 0.5f, -2});
        return o;
    }
    // Starts from an empty list, so the result holds just what this one call appended.
    Refs Offered(TargetWithinRadius& selector, Facing direction) {
        Refs out;
        selector.Targets(direction, out);
        return out;
    }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* attacker = nullptr;
};

TEST(TargetWithinRadius, OffersTheTaggedObjectsWithinTheRadiusOnTheSearchedSideInWalkingOrder) {
    RadiusWorld w;
    // Around the centre at 1 with radius 1.5: -0.5 and 2.5 are on the edge, 2.51 past it.
    eng::Object* centre = w.At("Centre", 1);
    // 1.5 from the centre exactly, as is 2.5 on the other side. These values are exact in binary
    // floats, so the edge checks need no tolerance.
    eng::Object* edgeLeft = w.At("EdgeLeft", -0.5f);
    eng::Object* atAttacker = w.At("AtAttacker", 0);
    eng::Object* edgeRight = w.At("EdgeRight", 2.5f);
    w.At("PastEdge", 2.51f);
    // Only 0.2 from the centre, so nothing but its tag can keep it out.
    w.At("Bystander", 1.2f, "Player");
    TargetWithinRadius selector(w.attacker->ref(), centre->ref(), 1.5f, "Enemy");

    struct Case {
        Facing direction;
        std::vector<eng::Object*> offered;
    };
    // The attacker at 0 splits the sides: an object at its own x counts as right, so left gets
    // -0.5 alone. Unknown searches like Right, Undecided takes both sides. The expected order is
    // the order of creation, not of distance.
    const Case cases[] = {
        {Facing::Right, {centre, atAttacker, edgeRight}},
        {Facing::Unknown, {centre, atAttacker, edgeRight}},
        {Facing::Left, {edgeLeft}},
        {Facing::Undecided, {centre, edgeLeft, atAttacker, edgeRight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        Refs expected;
        for (eng::Object* o : c.offered) expected.push_back(o->ref());
        EXPECT_EQ(w.Offered(selector, c.direction), expected);
    }
    // The centre at x 1 is not on the left, so its place in the result can only come from the list
    // passed in.
    Refs out{centre->ref()};
    selector.Targets(Facing::Left, out);
    EXPECT_EQ(out, (Refs{centre->ref(), edgeLeft->ref()})) << "appended after what was there";
}

TEST(TargetWithinRadius, OffersOnlyTheObjectsTaggedWhenBuiltThatStillExist) {
    RadiusWorld w;
    eng::Object* centre = w.At("Centre", 1);
    eng::Object* gone = w.At("Gone", 1.5f);
    eng::Object* kept = w.At("Kept", 2);
    TargetWithinRadius selector(w.attacker->ref(), centre->ref(), 2, "Enemy");
    // At 0.1 from the centre it passes on distance, side and tag, so its absence shows that the
    // candidates were fixed at construction.
    w.At("Late", 1.1f);  // tagged after the snapshot
    w.sim->world().destroy_now(gone);
    EXPECT_EQ(w.Offered(selector, Facing::Right), (Refs{centre->ref(), kept->ref()}));
    EXPECT_EQ(selector.PrimaryTarget(Facing::Right), centre->ref());
}

TEST(TargetWithinRadius, PrimaryIsTheNearestToTheCentreAndTheEarliestOnTies) {
    RadiusWorld w;
    eng::Object* centre = w.At("Centre", 3, "Player");  // untagged for the search: not offered
    // 1.5 from the centre, against 1 for both ties. Being created first puts it first in the list
    // but must not make it primary.
    eng::Object* far = w.At("Far", 4.5f);
    eng::Object* tieFirst = w.At("TieFirst", 2);
    eng::Object* tieSecond = w.At("TieSecond", 4);
    // The centre still anchors the search without carrying the searched tag.
    TargetWithinRadius selector(w.attacker->ref(), centre->ref(), 2, "Enemy");
    EXPECT_EQ(w.Offered(selector, Facing::Right), (Refs{far->ref(), tieFirst->ref(), tieSecond->ref()}));
    EXPECT_EQ(selector.PrimaryTarget(Facing::Right), tieFirst->ref());
    EXPECT_FALSE(selector.PrimaryTarget(Facing::Left).get()) << "nothing on that side";
}

TEST(TargetWithinRadius, WithoutItsCentreOrAttackerItOffersNothing) {
    for (const bool loseCentre : {true, false}) {
        SCOPED_TRACE(loseCentre ? "centre gone" : "attacker gone");
        RadiusWorld w;
        eng::Object* centre = w.At("Centre", 1);
        w.At("Near", 1.2f);
        TargetWithinRadius selector(w.attacker->ref(), centre->ref(), 1, "Enemy");
        // Both objects are gone only after the selector was built, so it must notice through its
        // references. Undecided rules out the side as the reason for an empty result.
        w.sim->world().destroy_now(loseCentre ? centre : w.attacker);
        EXPECT_TRUE(w.Offered(selector, Facing::Undecided).empty());
        EXPECT_FALSE(selector.PrimaryTarget(Facing::Undecided).get());
    }
}

}  // namespace
