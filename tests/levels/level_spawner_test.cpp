// The floor scene's spawner: player, camera and extra objects.
#include <gtest/gtest.h>

#include <functional>

#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

// The simulation travels with the names because the objects live in its world: pointers a test
// looks up need this result to stay in scope.
struct Spawned {
    std::unique_ptr<eng::Sim> sim;
    std::vector<std::string> created;  // names of the roots in creation order, after the scene's own
};

// A scene holding only a spawner with the given fields, optionally PlayerStart at (3, 0, 1),
// and optionally the profile, whose player template is a fighter. `beforeStart` sees the
// scene loaded but not yet started.
Spawned Spawn(const std::string& fields, bool playerStart, bool profile = false,
              const std::function<void(eng::Sim&)>& beforeStart = {}) {
    level_test::LevelSetup s;
    s.files["templates/Extra1.json"] = R"({"name": "Extra1"})";
    s.files["templates/Extra2.json"] = R"({"name": "Extra2"})";
    // The plain player has a place of its own, (0, 4, 5), which differs from the start at (3, 0,
    // 1), so a test can tell a moved player from one left alone. The fighter carries the combat
    // components that the initialisation from the profile needs.
    s.files["templates/Player.json"] =
        profile ? R"({"name": "Player", "tag": "Player", "components": [{"type": "combat.CombatController"},
                                                                {"type": "combat.PlayerController"}]})"
                : R"({"name": "Player", "tag": "Player", "transform": {"pos": [0, 4, 5]}})";
    std::string roots =
        R"({"name": "Spawner", "components": [{"type": "levels.LevelObjectSpawner", "fields": )" + fields + "}]}";
    // The profile and the start come after the spawner among the roots, so spawning has to work
    // for a spawner that is listed first.
    if (profile)
        roots += R"(, {"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]})";
    if (playerStart)
        roots += R"(, {"name": "PlayerStart", "transform": {"pos": [3, 0, 1]},
                      "components": [{"type": "combat.PlayerStart"}]})";
    s.files["scenes/SpawnScene.json"] = "{\"roots\": [" + roots + "]}";
    Spawned out;
    out.sim = level_test::start(s);
    EXPECT_TRUE(out.sim->load_scene_now("SpawnScene"));
    // Changes made here, such as bought gear, are in place before the single step below, in which
    // the spawner does its work.
    if (beforeStart) beforeStart(*out.sim);
    out.sim->step();
    for (eng::Object* o : out.sim->world().roots()) out.created.push_back(o->name());
    return out;
}

void ExpectFacingRight(const eng::Object& o) {
    // Turning the z axis by the object's rotation gives its forward direction. Right is +x, a
    // quarter turn about y, and the tolerance allows for rounding in the rotation.
    const eng::Vec3 forward = o.rotation() * eng::Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
}

TEST(LevelObjectSpawner, PlacesThePlayerAtItsStartFacingRight) {
    Spawned s =
        Spawn(R"({"playerPrefab": {"$template": "Player"}, "CameraPrefab": {"$template": "LevelCamera"}})", true);
    eng::Object* player = s.sim->world().find("Player(Clone)");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->position(), (eng::Vec3{3, 0, 1}));
    ExpectFacingRight(*player);
    EXPECT_NE(s.sim->world().find("LevelCamera(Clone)"), nullptr);
}

TEST(LevelObjectSpawner, AFighterIsInitialisedFromTheProfileThenUsesAVestCharge) {
    qs::CustomisationPlayer* profile = nullptr;
    Spawned s = Spawn(R"({"playerPrefab": {"$template": "Player"}})", true, true, [&](eng::Sim& sim) {
        // A fighter without the combat resources says so; its body is all this needs.
        sim.expect_error("resource \"InputCategory\" is missing");
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_NE(profile, nullptr);
        ASSERT_TRUE(profile->AcceptBoughtGear("V3", qs::GearType::Clothing, "Chest", 3, 50));
    });
    // An ASSERT inside the lambda leaves just the lambda, so the pointer is checked again before
    // the test body uses it.
    ASSERT_NE(profile, nullptr);
    eng::Object* player = s.sim->world().find("Player(Clone)");
    ASSERT_NE(player, nullptr);
    auto* controller = player->get<qs::PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->hasInitialisedOnce);
    EXPECT_NE(player->get<qs::SmartBombController>(), nullptr);  // made by the initialisation
    // The fighter got the vest as it was; the charge is used after.
    auto* receiver = player->get<qs::PlayerStrikeReceiver>();
    ASSERT_NE(receiver, nullptr);
    // The order shows in the numbers: the fighter holds the 3 charges it was given while the
    // profile is already down to 2. A charge used before the initialisation would have left the
    // fighter with 2.
    EXPECT_EQ(receiver->VestDurability, 3);
    EXPECT_EQ(receiver->VestHealth, 50);
    EXPECT_EQ(profile->GetSpecificVestDurability("V3"), 2);
    // Further frames must not use up another charge or move the fighter from its start.
    s.sim->steps(3);
    EXPECT_EQ(profile->GetSpecificVestDurability("V3"), 2);
    EXPECT_EQ(player->position(), (eng::Vec3{3, 0, 1}));
    ExpectFacingRight(*player);
}

TEST(LevelObjectSpawner, WithoutAStartThePlayerKeepsItsPlaceButStillFacesRight) {
    Spawned s = Spawn(R"({"playerPrefab": {"$template": "Player"}})", false);
    eng::Object* player = s.sim->world().find("Player(Clone)");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->position(), (eng::Vec3{0, 4, 5}));
    ExpectFacingRight(*player);
}

TEST(LevelObjectSpawner, WithoutAPlayerTheCameraAndExtrasAreStillMadeInOrder) {
    // Extra2 stands before Extra1 so that list order and name order differ, and the null between
    // them must be passed over without stopping the rest.
    Spawned s = Spawn(R"({"CameraPrefab": {"$template": "LevelCamera"},
                          "OtherPrefabs": [{"$template": "Extra2"}, null, {"$template": "Extra1"}]})",
                      true);
    EXPECT_EQ(s.sim->world().find("Player(Clone)"), nullptr);
    std::vector<std::string> made;
    // The scene's own roots lack the (Clone) ending, so this leaves just what the spawner made.
    for (const std::string& name : s.created)
        if (name.find("(Clone)") != std::string::npos) made.push_back(name);
    EXPECT_EQ(made, (std::vector<std::string>{"LevelCamera(Clone)", "Extra2(Clone)", "Extra1(Clone)"}));
}

}  // namespace
