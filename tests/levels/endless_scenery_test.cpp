// The endless street: scenery scenes loaded in turn, the strip of pooled tiles ahead of the
// player, the policies that choose them and the background's leapfrog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/noise.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "hud/hud_number.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/endless_scenery_monitor.hpp"
#include "levels/endless_scenery_policies.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::EndlessWaveType;
using qs::SceneryPolicy;
using CP = qs::CustomisationPlayer;

// A scenery scene: its root, named like it, holds the container; normal tiles have ids from
// firstId, A tiles from firstId + 50, B tiles from firstId + 70.
struct ScenerySpec {
    // Serves as the scene's file name, its root object and the first part of the object paths in
    // the JSON, so two scenes of one street need different names.
    std::string name;
    // Scenes used together take ids 100 apart, so that id / 100 tells which scene a tile came
    // from. The offsets 50 and 70 leave room for 50 normal tiles and 20 A tiles before the ranges
    // meet.
    int firstId = 0;
    // One normal tile per entry. The default eight are two more than the strip of six, so there
    // are idle tiles to draw from when one is recycled.
    std::vector<float> widths = std::vector<float>(8, 5.11f);
    int vendingA = 2;
    int vendingB = 2;
    bool transition = false;
    // With 0 panels the container gets an empty background record and the scene has no Background
    // object.
    int panels = 0;
    float panelWidth = 10;
    bool fittings = false;  // each tile carries a lamp and sparks
};

// Builds the scene as text in two halves that must agree: the records inside the container's
// fields, and the child objects which those records point at by path.
std::string SceneryJson(const ScenerySpec& s) {
    std::string tiles, children, listA, listB;
    // Adds one tile to both halves at once, the record to the given list and the object to the
    // children, so that no record is left pointing at a missing object. Each child starts with a
    // comma and a space, which the final substr(2) cuts off the first one.
    auto record = [&](std::string& list, const std::string& child, int id, float width) {
        if (!list.empty()) list += ",";
        list += R"({"geometry": {"$obj": ")" + s.name + "/" + child + R"("}, "Width": )" + std::to_string(width) +
                R"(, "TileID": )" + std::to_string(id) + "}";
        const std::string fittings = s.fittings
                                         ? R"(, "children": [{"name": "Lamp", "components": [{"type": "eng.Light"}]},
                {"name": "Sparks", "components": [{"type": "eng.ParticleSystem"}]}])"
                                         : "";
        children += R"(, {"name": ")" + child + "\"" + fittings + "}";
    };
    for (size_t i = 0; i < s.widths.size(); ++i)
        record(tiles, "Tile" + std::to_string(i), s.firstId + int(i), s.widths[i]);
    for (int i = 0; i < s.vendingA; ++i) record(listA, "VendA" + std::to_string(i), s.firstId + 50 + i, 5.11f);
    for (int i = 0; i < s.vendingB; ++i) record(listB, "VendB" + std::to_string(i), s.firstId + 70 + i, 5.11f);
    std::string panels, subs;
    // Panels have their own pair of lists because they sit one level deeper, under Background, and
    // their records use the panel's index as the id.
    for (int i = 0; i < s.panels; ++i) {
        panels += std::string(i ? "," : "") + R"({"name": "Panel)" + std::to_string(i) + "\"}";
        subs += std::string(i ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "width": )" +
                std::to_string(s.panelWidth) + R"(, "geometry": {"$obj": ")" + s.name + "/Background/Panel" +
                std::to_string(i) + "\"}}";
    }
    const std::string background = s.panels ? R"({"useBackground": true, "backgroundObject": {"$obj": ")" + s.name +
                                                  R"(/Background"}, "favouredPosition": [0, 2, 30], "subObjects": [)" +
                                                  subs + "]}"
                                            : "{}";
    // Written with the same leading comma as the tiles, so it can also be the first child when the
    // scene has no tiles.
    if (s.panels) children += R"(, {"name": "Background", "children": [)" + panels + "]}";
    return R"({"roots": [{"name": ")" + s.name + R"(", "components": [{"type": "levels.SceneryTileSetContainer",
        "fields": {"sceneryTiles": [)" +
           tiles + R"(], "vendingMachineTilesA": [)" + listA + R"(], "vendingMachineTilesB": [)" + listB +
           R"(], "isTransition": )" + (s.transition ? "true" : "false") + R"(, "background": )" + background +
           R"(}}], "children": [)" + (children.empty() ? "" : children.substr(2)) + "]}]}";
}

// The endless scene over the given scenery scenes, started and its first strip laid.
struct EndlessStreet {
    // Owns the world in which the raw pointers below live; they are good for as long as this
    // simulation and its endless scene are.
    std::unique_ptr<eng::Sim> sim;
    qs::EndlessBootstrapper* boot = nullptr;
    qs::EndlessSceneryMonitor* monitor = nullptr;
    eng::Object* player = nullptr;
    // The left and right sides passed to the tile-removal callback, in order of arrival. Tests
    // clear it before the part they want to look at.
    std::vector<std::pair<float, float>> limits;

    // Writes the scene files, starts the level, puts the head-start perk in place, loads the
    // endless scene and waits for its first strip. The callback registered here captures this, so
    // a street has to stay at the address where it was built.
    explicit EndlessStreet(const std::vector<ScenerySpec>& scenes, int changeAfterWaves = 3, int startPerk = 0) {
        level_test::LevelSetup setup;
        std::string names;
        for (const ScenerySpec& s : scenes) {
            setup.files["scenes/" + s.name + ".json"] = SceneryJson(s);
            names += std::string(names.empty() ? "" : ",") + "\"" + s.name + "\"";
        }
        setup.files["scenes/MainMenu.json"] = R"({"roots": [{"name": "CustomisationPlayerState", "components": [
            {"type": "profile.CustomisationPlayer"}]}]})";
        setup.files["scenes/EndlessScene.json"] = R"({"roots": [{"name": "Player", "tag": "Player"},
            {"name": "Scenery", "components": [
                {"type": "levels.EndlessSceneryMonitor", "fields": {"sceneryScenes": [)" +
                                                  names + R"(], "changeAfterWaves": )" +
                                                  std::to_string(changeAfterWaves) + R"(}},
                {"type": "levels.EndlessBootstrapper", "fields": {"sceneryMonitor": {"$obj": "Scenery"}}}]}]})";
        sim = level_test::start(setup);
        sim->step();
        // The perk goes into the loadout before EndlessScene is loaded, because the first scenery
        // is chosen from it during that load. A startPerk of 0 leaves the loadout untouched.
        if (startPerk) {
            auto start = std::make_shared<CP::ModifierUpgrade>();
            start->toWhat = qs::profile::ModifierToWhat::EndlessStart;
            start->modifier = startPerk;
            auto held = std::make_shared<CP::TemporaryUpgrade>();
            held->upgrade = start;
            held->numOfLimit = held->originalLimit = 1;
            CP::GetPersistentInstance()->temporaryUpgradeLoadout = {held};
        }
        sim->load_scene_now("EndlessScene");
        boot = sim->world().find_first<qs::EndlessBootstrapper>();
        monitor = sim->world().find_first<qs::EndlessSceneryMonitor>();
        player = sim->world().find("Player");
        boot->RegisterTileRemoveDelegate([this](float l, float r) { limits.emplace_back(l, r); });
        // The scenery scene arrives over several steps, so the wait is bounded and a load that
        // does not finish fails the test here.
        EXPECT_TRUE(sim->step_until([&] { return boot->IsInitialLoadDone(); }, 10));
        sim->step();  // the first strip is laid
    }

    // A live reference to the renderer's bucket, front tile first; the next step can change it, so
    // tests that compare before and after copy the ids or keep an object pointer.
    const std::vector<eng::Ref<eng::Object>>& Strip() const { return boot->render->tileBucket; }
    std::vector<int> StripIds() const {
        std::vector<int> ids;
        for (const auto& t : Strip()) ids.push_back(t->get<qs::SceneryTileComponent>()->tileID);
        return ids;
    }
    // The ids of the tile set the renderer lays now, as the scene's first normal id.
    int SceneryInUse() const { return boot->render->tileFactory->tileSet->Tiles.front().TileID; }
    // Puts the player there at once, with y and z at 0. The street reacts on the next simulation
    // step.
    void MovePlayer(float x) { player->set_position({x, 0, 0}); }
    // What the endless section change asks of the scenery between two waves.
    void SectionChange() {
        // The order matters: the request may bring in another scene, whose tile set has to be
        // injected before the regeneration can lay tiles from it. The result of the wait is not
        // checked, so a timeout would show up in the caller's expectations.
        boot->RequestRegenerateScenery();
        sim->step_until([&] { return boot->injectedTileset; }, 10);
        boot->RegenerateScenery();
        sim->step();
    }
};

// Takes the spec by value and names it Scenery_Test if it has no name; tests that look up objects
// by path count on that name.
std::vector<ScenerySpec> OneScenery(ScenerySpec s = {}) {
    if (s.name.empty()) s.name = "Scenery_Test";
    return {s};
}

TEST(EndlessScenery, AFreshStripIsSixTilesEachAfterThePreviousOne) {
    ScenerySpec spec;
    // Eight different widths, so that a tile placed by a fixed spacing, or by a neighbour's width,
    // would land at the wrong x.
    spec.widths = {5.11f, 4, 6, 4.5f, 5.11f, 7, 3, 5.5f};
    EndlessStreet street(OneScenery(spec));
    ASSERT_EQ(street.Strip().size(), 6u);
    // The left end of a fresh strip. Each tile's x is the previous x plus the previous width:
    // after a tile of width 4 at -15.5 the next stands at -11.5.
    float x = -15.5f;
    std::set<int> ids;
    for (const auto& tile : street.Strip()) {
        const auto* c = tile->get<qs::SceneryTileComponent>();
        SCOPED_TRACE(c->tileID);
        EXPECT_TRUE(tile->active_in_hierarchy());
        EXPECT_FLOAT_EQ(tile->position().x, x);
        EXPECT_FLOAT_EQ(tile->position().y, -0.1052181f);
        EXPECT_FLOAT_EQ(tile->position().z, -4.124292f);
        // The absolute value accepts a half turn whether it is reported as 180 or as -180 degrees.
        EXPECT_NEAR(std::abs(tile->euler().y), 180.0f, 1e-3f);
        // The id can index the widths because firstId is 0 here, so tile i has id i.
        EXPECT_FLOAT_EQ(c->width, spec.widths[size_t(c->tileID)]);
        x += c->width;
        ids.insert(c->tileID);
    }
    EXPECT_EQ(ids.size(), 6u);
    // The leading position counts the places laid so far; on a first strip it starts from 0.
    EXPECT_EQ(street.boot->render->leadingPosition, 6);
    // The tiles left in the scene wait, switched off, for their turn.
    int idle = 0;
    // A path that finds nothing counts as idle: the six tiles in the strip are found, so 8 - 6 = 2
    // lookups come back null.
    for (int i = 0; i < 8; ++i)
        if (!street.sim->world().find("Scenery_Test/Tile" + std::to_string(i))) ++idle;
    EXPECT_EQ(idle, 2);
}

TEST(EndlessScenery, ATileFarBehindIsRecycledAndTheNextUpdateAddsOneAtTheEnd) {
    EndlessStreet street(OneScenery());
    eng::Object* first = street.Strip().front().get();
    const eng::Object* last = street.Strip().back().get();
    // The place where the next tile must go, worked out before anything moves. With the default
    // widths it is -15.5 + 6 × 5.11 = 15.16.
    const float end = last->position().x + last->get<qs::SceneryTileComponent>()->width;
    street.limits.clear();
    // The first tile stands at -15.5 and 5.5 + 15.5 = 21. The comparison is strict, so a tile goes
    // when it is more than 21 behind.
    street.MovePlayer(5.5f);  // the first tile is exactly 21 behind: it stays
    street.sim->step();
    EXPECT_EQ(street.Strip().front().get(), first);
    EXPECT_TRUE(street.limits.empty());

    // Now the first tile is 21.5 behind. It is switched off in this update, but the gap is not
    // filled until the next one, so the strip holds five tiles for a frame.
    street.MovePlayer(6);
    street.sim->step();
    EXPECT_EQ(street.Strip().size(), 5u);
    EXPECT_FALSE(first->active_self());
    ASSERT_EQ(street.limits.size(), 1u);
    // The sides are measured from the player, 9 to the left and 36 to the right: 6 - 9 = -3 and 6
    // + 36 = 42.
    EXPECT_EQ(street.limits[0], std::make_pair(-3.0f, 42.0f));
    street.sim->step();
    ASSERT_EQ(street.Strip().size(), 6u);
    EXPECT_FLOAT_EQ(street.Strip().back()->position().x, end);
    EXPECT_EQ(street.boot->render->leadingPosition, 7);
}

TEST(EndlessScenery, EightTilesStayInCirculationAndTheStripNeverHoldsOneTwice) {
    // The policies alone: every tile keeps coming round however long the street gets.
    qs::RandomNumberGenerator random(48);
    auto set = std::make_shared<qs::SceneryTileSet>();
    for (int i = 0; i < 8; ++i) set->Tiles.push_back(qs::SceneryTileMeta());
    for (int i = 0; i < 8; ++i) set->Tiles[size_t(i)].TileID = i;
    std::vector<std::pair<const char*, std::shared_ptr<SceneryPolicy>>> policies = {
        {"random queue", std::make_shared<qs::SceneryPolicy_RandomQueue>(random, *set, 6)},
        {"vending, normal wave",
         std::make_shared<qs::SceneryPolicy_VendingMachines>(set, random, 6, EndlessWaveType::Normal)}};
    for (auto& [name, policy] : policies) {
        SCOPED_TRACE(name);
        std::vector<int> draws;
        // Positions are asked for in ascending order from 0, as a street does when it grows.
        for (int i = 0; i < 200; ++i) draws.push_back(policy->GetTileID(i));
        // The 200 draws are cut into four blocks of 50, and all eight ids must turn up in each. A
        // tile that dropped out of the rotation would be missing from a later block, even if it
        // had shown up at the start.
        for (int block = 0; block < 4; ++block) {
            SCOPED_TRACE(block);
            std::set<int> seen(draws.begin() + block * 50, draws.begin() + block * 50 + 50);
            EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        }
    }

    // The street: walking on for 200 tiles, each object is placed where it is not already.
    EndlessStreet street(OneScenery());
    // Starts at six because the constructor has already laid the first strip; the loop adds the
    // growth of the leading position per frame.
    int placed = 6;
    // The player walks one unit a frame, so the 194 further tiles of 5.11 need about 1000 frames.
    // The cap of 4000 ends the loop if the street stops growing, and the check after it then
    // fails.
    for (int frame = 0; placed < 200 && frame < 4000; ++frame) {
        const int before = street.boot->render->leadingPosition;
        street.MovePlayer(street.player->position().x + 1);
        street.sim->step();
        placed += street.boot->render->leadingPosition - before;
        std::vector<int> ids = street.StripIds();
        // Sorting brings equal ids next to each other, which is what adjacent_find needs to spot a
        // tile laid twice.
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "frame " << frame;
    }
    EXPECT_GE(placed, 200);
    // Five is allowed because the last frame may have recycled a tile whose place is not filled
    // yet.
    EXPECT_GE(street.Strip().size(), 5u);
}

TEST(EndlessScenery, OnAVendingWaveTheThirdAndFourthTilesAfterTheResetAreMachines) {
    for (EndlessWaveType type : {EndlessWaveType::VendingMachineTypeA, EndlessWaveType::VendingMachineTypeB}) {
        const bool a = type == EndlessWaveType::VendingMachineTypeA;
        SCOPED_TRACE(a ? "A" : "B");
        EndlessStreet street(OneScenery());
        qs::SceneryRenderer& render = *street.boot->render;
        // Moves the player off the origin so that the return to 0 checked below is the work of the
        // carriage reset.
        street.MovePlayer(30);
        street.sim->step();
        // The policy goes in before the reset and the regeneration, since it is what the
        // regeneration asks for the ids of the new strip. It is set directly here, without the
        // wave manager.
        render.SetPolicy(std::make_shared<qs::SceneryPolicy_VendingMachines>(render.tileFactory->tileSet,
                                                                             street.boot->random, 6, type));
        render.ResetCarriage();
        render.RegenerateScenery();
        EXPECT_EQ(street.player->position().x, 0);
        std::vector<int> ids = street.StripIds();
        ASSERT_EQ(ids.size(), 6u);
        // Compared as a set because the two machine tiles may come out of their bag in either
        // order.
        const std::set<int> machines = a ? std::set<int>{50, 51} : std::set<int>{70, 71};
        EXPECT_EQ((std::set<int>{ids[2], ids[3]}), machines);
        for (size_t i : {0u, 1u, 4u, 5u}) EXPECT_LT(ids[i], 50) << i;
        EXPECT_FLOAT_EQ(street.Strip().front()->position().x, -15.5f);
        // The section goes on with street tiles.
        for (int frame = 0; frame < 200; ++frame) {
            // The player walks on from 0 to 199, far enough to replace the whole strip several
            // times, which the check on the leading position confirms. Machines belong to the
            // start of the section and must not come back later in it.
            street.MovePlayer(float(frame));
            street.sim->step();
        }
        EXPECT_GT(render.leadingPosition, 20);
        for (int id : street.StripIds()) EXPECT_LT(id, 50);
    }
}

TEST(EndlessScenery, ARegenerationLaysTheMachinesOfTheComingWavesTypeAfterTheCarriageReset) {
    // The manager is asked "after a completed wave": the HUD shows the wave just won.
    struct Row {
        // The type is looked up for the wave after this one: 1 on the HUD means wave 2, an A wave
        // below; 4 means wave 5, a B wave; 2 means wave 3, which is neither.
        int hudWave;
        std::set<int> machines;  // what the third and fourth tiles are; none on a normal wave
    } rows[] = {{1, {50, 51}}, {2, {}}, {4, {70, 71}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hudWave);
        EndlessStreet street(OneScenery());
        auto* runner = eng::make_asset<qs::FlowEndlessRunnerParameters>();
        auto* identifiers = eng::make_asset<qs::VendingMachineWaveIdentifierParameters>();
        identifiers->vendingMachineTypeAOnWaves = 2;
        identifiers->vendingMachineTypeBOnWaves = 5;
        runner->waveIdentifiers = identifiers;
        auto* wave = eng::make_asset<qs::HUDNumber>();
        wave->SetIntValue(row.hudWave);
        // The manager has to know the waves and the HUD number before the regeneration, which asks
        // it for the type of the coming wave.
        qs::VendingMachineManager::Instance()->SetDependencies(runner, wave, nullptr);
        street.MovePlayer(30);
        street.sim->step();

        // Called without a request first, so no other scene is loaded and the same tile set is
        // laid again. The ids are read before any further step, because with the player at 30 an
        // update would recycle the tiles far behind.
        street.boot->RegenerateScenery();
        const std::vector<int> ids = street.StripIds();
        ASSERT_EQ(ids.size(), 6u);
        // Holds for all three rows: even when the player is left at 30, the new strip starts at
        // the usual left end.
        EXPECT_FLOAT_EQ(street.Strip().front()->position().x, -15.5f);
        if (row.machines.empty()) {
            EXPECT_EQ(street.player->position().x, 30) << "a normal wave keeps the player where they stand";
            for (int id : ids) EXPECT_LT(id, 50);
            continue;
        }
        EXPECT_EQ(street.player->position().x, 0);
        // Counting from 1, six tiles end at 7. Positions 3 and 4, where the policy puts machines,
        // are therefore the third and fourth tiles, at indices 2 and 3.
        EXPECT_EQ(street.boot->render->leadingPosition, 7) << "the reset counts from position 1";
        EXPECT_EQ((std::set<int>{ids[2], ids[3]}), row.machines);
        for (size_t i : {0u, 1u, 4u, 5u}) EXPECT_LT(ids[i], 50) << i;
    }
}

TEST(EndlessScenery, AMachineTileAskedForWhileInTheStreetStaysOwedWithOneWarning) {
    ScenerySpec spec;
    // One machine tile for two machine places: the second request can't be met while that tile
    // stands in the street.
    spec.vendingA = 1;
    EndlessStreet street(OneScenery(spec));
    qs::SceneryRenderer& render = *street.boot->render;
    render.SetPolicy(std::make_shared<qs::SceneryPolicy_VendingMachines>(
        render.tileFactory->tileSet, street.boot->random, 6, EndlessWaveType::VendingMachineTypeA));
    render.ResetCarriage();
    render.RegenerateScenery();
    // The bag of one hands its tile out again for the fourth place, while it stands third.
    std::vector<int> ids = street.StripIds();
    // Laying stops at the first place that can't be filled and does not skip it, so two street
    // tiles and the machine stand and the other three places are owed.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[2], 50);
    EXPECT_EQ(render.tilesToAdd, 3);

    street.limits.clear();
    // The first tile is 17.5 behind, less than 21, so nothing is recycled and the machine stays in
    // use through all ten updates.
    street.MovePlayer(2);
    street.sim->steps(10);
    EXPECT_EQ(street.StripIds(), ids);
    int warnings = 0;
    for (const auto& r : street.sim->log())
        if (r.text.find("the tile waits") != std::string::npos) ++warnings;
    // The laying was tried again in those ten updates, yet the log must hold a single line about
    // it.
    EXPECT_EQ(warnings, 1);
    // While tiles are owed, the sides are reported around the player though none went.
    ASSERT_FALSE(street.limits.empty());
    // Measured from the player at 2: 2 - 9 = -7 and 2 + 36 = 38.
    EXPECT_EQ(street.limits.back(), std::make_pair(-7.0f, 38.0f));

    // Once the machine's tile has been recycled, the owed places are laid, it first.
    street.MovePlayer(17);
    street.sim->steps(2);
    ids = street.StripIds();
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], 50);
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i], 50) << i;
}

TEST(EndlessScenery, AVendingBagOfOneTileOrNoneKeepsAnswering) {
    qs::RandomNumberGenerator random(48);
    auto set = std::make_shared<qs::SceneryTileSet>();
    for (int i = 0; i < 3; ++i) {
        set->Tiles.emplace_back();
        set->Tiles.back().TileID = i;
    }
    set->Tiles.emplace_back();
    set->Tiles.back().TileID = 9;
    set->Tiles.back().Width = 12;  // too wide for a vending wave's street
    set->VendingMachineTilesA.emplace_back();
    set->VendingMachineTilesA.back().TileID = 50;
    qs::SceneryPolicy_VendingMachines one(set, random, 6, EndlessWaveType::VendingMachineTypeA);
    // Asks for the same positions three times over, so the bag of one has to refill on every draw
    // and still give its tile.
    for (int lap = 0; lap < 3; ++lap) {
        SCOPED_TRACE(lap);
        EXPECT_EQ(one.GetTileID(3), 50);
        EXPECT_EQ(one.GetTileID(4), 50);
        for (int position : {5, 6, 7}) EXPECT_NE(one.GetTileID(position), 9);
    }
    // Without B tiles the B spots take street tiles; with no tiles at all there is none.
    qs::SceneryPolicy_VendingMachines noB(set, random, 6, EndlessWaveType::VendingMachineTypeB);
    // Below 3 also rules out the wide tile 9, so a street tile that takes a machine's place obeys
    // the same width limit.
    EXPECT_LT(noB.GetTileID(3), 3);
    qs::SceneryPolicy_VendingMachines none(std::make_shared<qs::SceneryTileSet>(), random, 6,
                                           EndlessWaveType::VendingMachineTypeA);
    // Both kinds of place are tried, 3 for a machine and 1 for the street, since they draw from
    // different bags.
    EXPECT_EQ(none.GetTileID(3), SceneryPolicy::NoTile);
    EXPECT_EQ(none.GetTileID(1), SceneryPolicy::NoTile);
}

TEST(EndlessScenery, TheSpareRulesDealBagsInRoundsAndSpreadSimilarTiles) {
    qs::RandomNumberGenerator random(7);
    qs::SceneryPolicy_ScrabbleBag scrabble(random, {4, 5, 6, 7});
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::set<int> dealt;
        // A round is as long as the bag. Four draws must give four different ids, and the next
        // round starts from a full bag again; the order inside a round is free.
        for (int i = 0; i < 4; ++i) dealt.insert(scrabble.GetTileID(i));
        EXPECT_EQ(dealt, (std::set<int>{4, 5, 6, 7}));
    }

    // Similar tiles go in at 3k - 1, kept inside the bag: the first and the third of a round.
    qs::SceneryTileSet set;
    for (int i = 0; i < 8; ++i) {
        set.Tiles.emplace_back();
        set.Tiles.back().TileID = i;
        // Marks ids 6 and 7 as the similar pair, so an id of 6 or more identifies them in the
        // draws below.
        set.Tiles.back().similarToOtherTile = i >= 6;
    }
    qs::SceneryPolicy_TheWexbarrowShuffle spread(random, set, 6);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> drawn;
        // A round is six draws out of eight tiles. The similar ones go in at 3 × 0 - 1 = -1, moved
        // up to 0, and at 3 × 1 - 1 = 2; four of the six others fill the rest.
        for (int i = 0; i < 6; ++i) drawn.push_back(spread.GetTileID(i));
        EXPECT_GE(drawn[0], 6);
        EXPECT_GE(drawn[2], 6);
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 6u);
    }
    // The fixed rule ignores the position it is asked for.
    EXPECT_EQ(qs::SceneryPolicy_Fixed(3).GetTileID(9), 3);
}

TEST(EndlessScenery, AScenerySetWithoutTilesPlacesNothingAndSaysSoOnce) {
    ScenerySpec empty;
    empty.widths.clear();
    empty.vendingA = empty.vendingB = 0;
    EndlessStreet street(OneScenery(empty));
    street.sim->expect_error("the scenery has no tiles to place");
    street.sim->steps(5);
    EXPECT_TRUE(street.Strip().empty());
    // The six places of the first strip stay owed: failed attempts neither drop them nor pile up
    // more.
    EXPECT_EQ(street.boot->render->tilesToAdd, 6);
    int lines = 0;
    for (const auto& r : street.sim->log())
        if (r.text.find("no tiles to place") != std::string::npos) ++lines;
    // Counts over the whole log, including the lines written while the street was being built, so
    // the repeated attempts add no second line.
    EXPECT_EQ(lines, 1);
}

TEST(EndlessScenery, ScenesFollowTheWavesWithTransitionsAndTheOldRootGoesOnceTheNextIsSetUp) {
    std::vector<ScenerySpec> scenes(4);
    const char* names[] = {"Scenery_A", "Scenery_AToB", "Scenery_B", "Scenery_BToA"};
    for (int i = 0; i < 4; ++i) {
        // Ordinary scenes and transitions alternate: the odd places in the list are transitions.
        scenes[size_t(i)].name = names[i];
        scenes[size_t(i)].firstId = 100 * i;
        scenes[size_t(i)].transition = i % 2 == 1;
    }
    EndlessStreet street(scenes, 3);
    std::vector<int> served;  // the scenery of waves 1 to 5, as its first id / 100
    // An ordinary scene serves three waves and a transition one, so waves 1 to 3 use scene 0, wave
    // 4 scene 1 and wave 5 scene 2.
    for (int wave = 1; wave <= 5; ++wave) {
        served.push_back(street.SceneryInUse() / 100);
        // This change is done by hand instead of through SectionChange, to look at the street
        // between its stages. The continue at the end keeps the change from being made twice.
        if (wave == 3) {
            // The change is asked for: the new scene comes, the old one stays until set up.
            street.boot->RequestRegenerateScenery();
            EXPECT_TRUE(street.boot->HasLoadedNewLevel());
            street.sim->step_until([&] { return street.boot->injectedTileset; }, 10);
            EXPECT_NE(street.sim->world().find("Scenery_A"), nullptr);
            // The new tile set is injected but not yet in use; the switch happens in
            // RegenerateScenery, so until then the old tiles must still exist.
            EXPECT_EQ(street.SceneryInUse(), 0);
            street.boot->RegenerateScenery();
            street.sim->steps(2);
            EXPECT_EQ(street.sim->world().find("Scenery_A"), nullptr);
            EXPECT_FALSE(street.boot->HasLoadedNewLevel());
            continue;
        }
        if (wave == 4) {
            // The transition scene holds its street still.
            EXPECT_TRUE(street.boot->IsTransitionTileset());
            const eng::Object* first = street.Strip().front().get();
            // On an ordinary street the first tile, now 115.5 behind, would be recycled at once.
            street.MovePlayer(100);
            street.sim->step();
            EXPECT_EQ(street.Strip().front().get(), first);
            // Back to the start before the next scene is laid. That one is an ordinary street, and
            // with the player at 100 its first tiles would be recycled as soon as they were
            // placed.
            street.MovePlayer(0);
        }
        street.SectionChange();
    }
    EXPECT_EQ(served, (std::vector<int>{0, 0, 0, 1, 2}));
    // The fifth wave is the first one in Scenery_B, so the change after it keeps that scene, while
    // the transition before it is gone.
    EXPECT_EQ(street.monitor->loadedSceneContainer.get(), street.sim->world().find("Scenery_B"));
    EXPECT_FALSE(street.boot->IsTransitionTileset());
    EXPECT_EQ(street.sim->world().find("Scenery_AToB"), nullptr);
}

TEST(EndlessScenery, AHeadStartBeginsInTheSceneryOfItsFirstWave) {
    struct Case {
        // The wave index is perk - 1. With a change after 3 waves, indices 0 to 2 get scene 0,
        // index 3 (perk 4) the in-between scene 1 and index 4 (perk 5) scene 2. With a count of 0
        // the scene moves on with each wave, in steps of two.
        int perk, changeAfterWaves, scene;
    } cases[] = {{0, 3, 0}, {4, 3, 1}, {5, 3, 2}, {2, -2, 3}};  // a negative count acts as 0: 2 × 1 + 1
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "perk " << c.perk << ", change after " << c.changeAfterWaves);
        std::vector<ScenerySpec> scenes(4);
        for (int i = 0; i < 4; ++i) {
            scenes[size_t(i)].name = "Scenery_" + std::to_string(i);
            scenes[size_t(i)].firstId = 100 * i;
        }
        EndlessStreet street(scenes, c.changeAfterWaves, c.perk);
        EXPECT_EQ(street.SceneryInUse() / 100, c.scene);
        // Without the perk the index is 0, not -1, which is what the max is for.
        EXPECT_EQ(street.monitor->waveNum, std::max(c.perk - 1, 0));
    }
}

TEST(EndlessScenery, TheFactoryHandsOutPooledTilesAndRefusesWhatIsNotOne) {
    auto sim = level_test::start();
    eng::World& w = sim->world();
    auto set = std::make_shared<qs::SceneryTileSet>();
    eng::Object* street = w.create_object("Street");
    eng::Object* machine = w.create_object("Machine");
    // Moved and turned beforehand, so that the checks after CreateTile show that the factory sets
    // the position and rotation itself.
    street->set_position({4, 4, 4});
    street->set_euler({0, 90, 0});
    set->Tiles.emplace_back();
    set->Tiles.back().geometry = street->ref();
    set->Tiles.back().TileID = 3;
    set->Tiles.back().Width = 6.5f;
    set->VendingMachineTilesB.emplace_back();
    set->VendingMachineTilesB.back().geometry = machine->ref();
    set->VendingMachineTilesB.back().TileID = 70;
    qs::SceneryFactory factory(set);

    // The factory hands out the scene's own object, not a copy. On this first use it also gives it
    // the tile component with the id and width from the set.
    ASSERT_EQ(factory.CreateTile(3), street);
    EXPECT_FLOAT_EQ(street->position().y, -0.1052181f);
    EXPECT_FLOAT_EQ(street->position().z, -4.124292f);
    EXPECT_FLOAT_EQ(street->position().x, 0);
    EXPECT_NEAR(street->euler().y, 0, 1e-4f);
    ASSERT_NE(street->get<qs::SceneryTileComponent>(), nullptr);
    EXPECT_EQ(street->get<qs::SceneryTileComponent>()->tileID, 3);
    EXPECT_FLOAT_EQ(street->get<qs::SceneryTileComponent>()->width, 6.5f);
    // Machine tiles are looked up by id through the same call as street tiles.
    EXPECT_EQ(factory.CreateTile(70), machine);
    // The set has one object for id 3 and it is in use, so nothing is idle until it is recycled.
    EXPECT_FALSE(factory.HasIdleTile(3));

    // Recycled and handed out again: the same object, turned back, left where it was.
    street->set_position({9, 0, 0});
    street->set_euler({0, 45, 0});
    factory.RecycleTile(street);
    EXPECT_FALSE(street->active_self());
    EXPECT_TRUE(factory.HasIdleTile(3));
    EXPECT_EQ(factory.CreateTile(3), street);
    EXPECT_NEAR(street->euler().y, 0, 1e-4f);
    // The x stays at 9 because placing a tile along the street is left to the caller.
    EXPECT_FLOAT_EQ(street->position().x, 9);

    eng::Object* plain = w.create_object("Plain");
    eng::Object* stray = w.create_object("Stray");
    // Has the component but an id the set doesn't know, so it gets past the check for a tile and
    // fails on the missing bucket.
    stray->add<qs::SceneryTileComponent>()->tileID = 77;
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"unknown id", [&] { factory.CreateTile(12); }, "Specified geometry Prefab does not exist in Tileset"},
        {"no object", [&] { factory.RecycleTile(nullptr); }, "NULL object passed to RecycleTile()"},
        {"not a tile", [&] { factory.RecycleTile(plain); }, "NON-tile object type passed to RecycleTile()"},
        {"no bucket", [&] { factory.RecycleTile(stray); }, "Tile Object did not originate from a Bucket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached when the call returns normally, which would otherwise let the case pass
            // without a check.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The loop above catches any standard exception and compares the text; this pins down the type
    // for an unknown id.
    EXPECT_THROW(factory.CreateTile(12), std::out_of_range);
}

TEST(EndlessScenery, APlacedTileIsPreparedOnTheNextFrame) {
    struct Case {
        int quality;
        bool sparksStay;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        ScenerySpec spec;
        spec.fittings = true;
        EndlessStreet street(OneScenery(spec));
        // Set after the street is built: what counts is the level at the time a tile is prepared.
        eng::platform().quality.set_level(c.quality);
        // Recycle the first tile; the next update places one, the update after prepares it.
        street.MovePlayer(6);
        street.sim->step();
        street.sim->step();
        // A new tile joins at the back of the strip, so this is the one placed by the second step.
        eng::Object* tile = street.Strip().back().get();
        auto* component = tile->get<qs::SceneryTileComponent>();
        // The flag marks a tile that is placed but still waiting; its lamp must still be there at
        // this point.
        EXPECT_TRUE(component->staticCombineNow);
        ASSERT_NE(tile->find_child("Lamp"), nullptr);
        street.sim->step();
        EXPECT_FALSE(component->staticCombineNow);
        // The lamp is removed at all three quality levels, while the sparks object is kept and
        // merely switched off below level 2.
        EXPECT_EQ(tile->find_child("Lamp"), nullptr);
        ASSERT_NE(tile->find_child("Sparks"), nullptr);
        EXPECT_EQ(tile->find_child("Sparks")->active_self(), c.sparksStay);
        EXPECT_TRUE(tile->active_in_hierarchy());
    }
}

TEST(EndlessScenery, BackgroundPanelsLeapfrogBehindThePlayer) {
    ScenerySpec spec;
    spec.panels = 3;
    spec.panelWidth = 10;
    EndlessStreet street(OneScenery(spec));
    eng::World& w = street.sim->world();
    eng::Object* background = w.find("Scenery_Test/Background");
    ASSERT_NE(background, nullptr);
    // The position comes from favouredPosition in the scene's background record.
    EXPECT_EQ(background->position(), (eng::Vec3{0, 2, 30}));
    auto panelX = [&](int i) {
        return w.find("Scenery_Test/Background/Panel" + std::to_string(i))->local_position().x;
    };
    EXPECT_EQ((std::vector<float>{panelX(0), panelX(1), panelX(2)}), (std::vector<float>{0, 10, 20}));
    // A panel moves when the player is more than 1.5 widths past it, here 1.5 × 10 = 15, again as
    // a strict comparison.
    street.MovePlayer(15);  // exactly 1.5 widths past the first: it stays
    street.sim->step();
    EXPECT_EQ(panelX(0), 0);
    // The first panel jumps by the width of the whole row, 3 × 10, from 0 to 30, and so lands
    // right behind the panel at 20.
    street.MovePlayer(15.5f);
    street.sim->step();
    EXPECT_EQ((std::vector<float>{panelX(0), panelX(1), panelX(2)}), (std::vector<float>{30, 10, 20}));
    // The second panel is 16 behind and goes from 10 to 40. The third, 6 behind, stays, so the row
    // again has no gap.
    street.MovePlayer(26);
    street.sim->step();
    EXPECT_EQ((std::vector<float>{panelX(0), panelX(1), panelX(2)}), (std::vector<float>{30, 40, 20}));

    // A background of no panels moves nothing.
    qs::SceneryRenderer bare(std::make_shared<qs::SceneryFactory>(std::make_shared<qs::SceneryTileSet>()));
    qs::BackgroundMeta none;
    none.backgroundObject = background->ref();
    bare.AddBackground(none);
    bare.MoveBackground(1000);
    EXPECT_EQ(bare.backgroundCarriageX, 0);
}

TEST(EndlessScenery, AfterTheFirstLapAnUpdateThatRecyclesAndPlacesAllocatesNothing) {
    ScenerySpec spec;
    spec.fittings = true;  // lights go on the first lap; later laps find none
    EndlessStreet street(OneScenery(spec));
    float x = 0;
    // Walks 400 × 0.5 = 200 units, about 39 tiles, so the pooled tiles have been through their
    // first preparation and the containers have reached their working size.
    for (int frame = 0; frame < 400; ++frame) street.MovePlayer(x += 0.5f), street.sim->step();
    qs::SceneryRenderer& render = *street.boot->render;
    ASSERT_GT(render.leadingPosition, 24) << "three laps of eight tiles";
    int measured = 0;
    // A tile is passed about every ten frames, so five measurements fit well within the 200 frames
    // allowed.
    for (int frame = 0; frame < 200 && measured < 5; ++frame) {
        street.MovePlayer(x += 0.5f);
        const int before = render.leadingPosition;
        const eng::Object* first = render.tileBucket.front().get();
        size_t allocations = 0;
        {
            // Counts while it is in scope. The player is moved before it, and the renderer is
            // updated directly instead of through a simulation step, so the engine's own work
            // stays out of the number.
            eng::AllocationCounter counter;
            render.Update(true);
            render.Update(true);  // the recycled tile's place is filled
            allocations = counter.count();
        }
        // The same front tile means that nothing was recycled in this frame, so there is nothing
        // to measure.
        if (render.tileBucket.front().get() == first) continue;
        ++measured;
        EXPECT_EQ(render.leadingPosition, before + 1);
        EXPECT_EQ(allocations, 0u) << "frame " << frame;
        street.sim->step();  // the placed tile is prepared
    }
    // Makes sure that the zero counts were really taken; a street that stood still would otherwise
    // pass.
    EXPECT_EQ(measured, 5);
}

}  // namespace
