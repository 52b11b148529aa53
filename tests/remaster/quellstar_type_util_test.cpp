/*
 * Checks that a component can be added to an object when its type is known only as a string. The
 * fixture registers the game's and the tests' types and then creates a fresh Sim. The tests pass
 * bare and prefixed names to AddByName and look at the returned component, the object's component
 * list and the creation hook's counter. A failed lookup must give null and leave both the object
 * and the log untouched.
 */
#include "remaster/quellstar_type_util.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "tests/remaster/remaster_test_types.hpp"

namespace {

using qs::QuellstarTypeUtil;

class AddByNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        remaster_test::RegisterRemasterTestTypes();
        // Held by pointer so that the Sim is built here, after the types are registered; a plain
        // member would be built before SetUp runs.
        sim_ = std::make_unique<eng::Sim>();
    }
    eng::Sim& sim() { return *sim_; }

private:
    std::unique_ptr<eng::Sim> sim_;
};

TEST_F(AddByNameTest, AComponentTypeNamedEitherWayIsAddedAndWoken) {
    struct Case {
        std::string name;
        const eng::TypeInfo* type;
    };
    // The prefix belongs to the registered name and need not be the C++ namespace. Where two types
    // share a bare name, the bare form gives SharedNameFirst, and the other is reached through its
    // prefix.
    const std::vector<Case> cases = {
        {"PlayCinematicShot", eng::type_of<qs::PlayCinematicShot>()},
        {"levels.PlayCinematicShot", eng::type_of<qs::PlayCinematicShot>()},
        {"Camera", eng::type_of<eng::Camera>()},
        {"QsTestProbe", eng::type_of<remaster_test::QsTestProbe>()},
        {"remaster_test.QsTestProbe", eng::type_of<remaster_test::QsTestProbe>()},
        {"SharedName", eng::type_of<remaster_test::SharedNameFirst>()},
        {"remaster_test_b.SharedName", eng::type_of<remaster_test::SharedNameSecond>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object* go = sim().world().create_object("Holder");
        eng::Component* added = QuellstarTypeUtil::AddByName(go, c.name);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(&added->type(), c.type);
        // A component's own creation hook may bring others along; the named one comes first.
        ASSERT_FALSE(go->components().empty());
        EXPECT_EQ(go->components().front(), added);
        if (auto* probe = dynamic_cast<remaster_test::QsTestProbe*>(added)) {
            EXPECT_EQ(probe->created, 1);
        }
    }
    EXPECT_TRUE(sim().unclaimed_errors().empty());
}

TEST_F(AddByNameTest, ANameThatGivesNoComponentAddsNothingAndSaysNothing) {
    const std::string notAscii = "Pl\xC3\xA4yCinematicShot\xFF";
    // The last entry is 17 letters plus a NUL, 18 characters in all. Cut at the NUL it would name
    // a real component, so the whole length has to be compared.
    for (const std::string& name :
         {std::string("ui.Atlas"), std::string("Atlas"), std::string("eng.MaterialFloat"), std::string("ui.SpriteKind"),
          std::string("eng.PostEffect"), std::string("PostEffect"), std::string(), std::string("NoSuchType"),
          std::string("levels."), std::string("."), notAscii, std::string("PlayCinematicShot\0", 18)}) {
        SCOPED_TRACE(name);
        eng::Object* go = sim().world().create_object("Holder");
        // Read after the object is created, so a line logged by its creation would not count.
        const size_t before = sim().log().size();
        EXPECT_EQ(QuellstarTypeUtil::AddByName(go, name), nullptr);
        EXPECT_TRUE(go->components().empty());
        EXPECT_EQ(sim().log().size(), before);
    }
}

TEST_F(AddByNameTest, NoObjectOrADestroyedOneGetsNothing) {
    EXPECT_EQ(QuellstarTypeUtil::AddByName(nullptr, "QsTestProbe"), nullptr);
    eng::Object* go = sim().world().create_object("Going");
    sim().world().destroy(go);
    // destroy() leaves the object readable here, so the refusal has to come from its destroyed
    // state and not from a null pointer.
    EXPECT_EQ(QuellstarTypeUtil::AddByName(go, "QsTestProbe"), nullptr);
    EXPECT_TRUE(go->components().empty());
}

TEST_F(AddByNameTest, OnAnInactiveObjectTheComponentWakesWhenTheObjectIsActivated) {
    eng::Object* go = sim().world().create_object("Sleeping");
    go->set_active(false);
    auto* probe = dynamic_cast<remaster_test::QsTestProbe*>(QuellstarTypeUtil::AddByName(go, "QsTestProbe"));
    ASSERT_NE(probe, nullptr);
    // The component is attached already, but its hook waits for the activation and then runs once.
    EXPECT_EQ(probe->created, 0);
    go->set_active(true);
    EXPECT_EQ(probe->created, 1);
}

}  // namespace
