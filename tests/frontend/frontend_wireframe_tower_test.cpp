// The map's tower view: the floor picker's clamping, the held scroll buttons, the floor panel's
// labels, stars and bounty, the camera's height and the wireframe's floor models.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/customisation_map_data.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_floor_bounty_label.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_map_star_ranking.hpp"
#include "frontend/frontend_wireframe_tower.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "levels/level_records.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendWireframeTower;
using qs::LevelProgressionData;
using qs::LevelType;

// Two shaders: the floor materials start on Mobile/Diffuse, which lists no _MainColour, and the
// models are moved to the second one, which does. The colour tests read _MainColour back, so that
// property must stay declared here.
constexpr const char* kWireProject = R"({"first_scene": "Campaign", "tags": [], "layers": ["Default"],
    "shaders": [{"name": "Mobile/Diffuse", "properties": ["_MainTex"]},
                {"name": "Quellstar/UnlitManualColoured", "properties": ["_MainColour"]}]})";
// The same project minus the colourable shader, for the case where the tower looks it up and finds
// nothing.
constexpr const char* kWireProjectWithoutShader = R"({"first_scene": "Campaign", "tags": [], "layers": ["Default"],
    "shaders": [{"name": "Mobile/Diffuse", "properties": ["_MainTex"]}]})";

// A floor model whose lit material sits on the root and whose trim's sits on a child.
constexpr const char* kWireFloorTemplate = R"({"name": "WireFloor",
    "components": [{"type": "eng.MeshRenderer", "fields": {"materials": [
        {"$asset": "wire/floorSelect"}, {"$asset": "wire/frame"}]}}],
    "children": [{"name": "Trim", "components": [{"type": "eng.MeshRenderer", "fields": {"materials": [
        {"$asset": "wire/floorSelectTrim"}]}}]}]})";

// The name field matters as well as the path: the tower picks the materials to recolour by the
// text "floorSelect" in their name, and the name turns up in its log lines. So floorSelect and
// floorSelectTrim are changed and frame is left alone.
std::string WireMaterial(const char* name) {
    return std::string(R"({"type": "eng.Material", "fields": {"name": ")") + name +
           R"(", "shader": "Mobile/Diffuse"}})";
}

// The progress fixture's campaign (Lighthouse: 3 floors, cut-offs 1000/600/300, great time 90 s)
// with the tower view built in code: the tower and its camera, the scroll buttons under one
// visibility controller, the panel's labels, ranking and bounty label, the fight button, the
// friends' markers and an audio listener that hears the scroll sounds.
struct WireframeView {
    // Owns the world and with it the objects behind the raw pointers below, which are good only
    // while the view lives and, for an object a test destroys, only until then.
    std::unique_ptr<eng::Sim> sim;
    FrontendWireframeTower* tower = nullptr;
    qs::FrontendWireframeCameraController* camera = nullptr;
    qs::FrontendWireframeTowerScroll* up = nullptr;
    qs::FrontendWireframeTowerScroll* down = nullptr;
    qs::FrontendLoadLevel* fight = nullptr;
    qs::FriendProgressTowerPopulator* friends = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    eng::ui::Label* nameLabel = nullptr;
    eng::ui::Label* floorLabel = nullptr;
    eng::ui::Label* bountyText = nullptr;
    // The last two stay null when timeAndPerfectStars is off, so loops over the stars stop at
    // three or test the pointer first.
    eng::ui::Sprite* stars[5] = {};
    eng::Object* listener = nullptr;
    // The tests tell the two sounds apart by the address of these clips, not by their content.
    eng::AudioClip unlockedClip, lockedClip;

    struct Options {
        // Whether the campaign's map data is loaded. Bounties and star cut-offs come from it.
        bool map = true;
        bool shader = true;
        bool timeAndPerfectStars = true;
        // Sections stack from the bottom: {2, 1} gives floors 0 and 1 to the first model and floor
        // 2 to the second. Left empty, the tower has no models at all.
        std::vector<int> sections;  // floor counts of the model's sections
    };

    explicit WireframeView(const Options& opt) {
        unlockedClip.length = lockedClip.length = 1;
        progress_test::ProgressSetup s;
        s.map = opt.map;
        // The paths must agree with the ids used elsewhere: "wire/WireFloor" is looked up under
        // templates and the template's "wire/floorSelect" and its siblings under assets.
        s.files = {{"project.json", opt.shader ? kWireProject : kWireProjectWithoutShader},
                   {"templates/wire/WireFloor.json", kWireFloorTemplate},
                   {"assets/wire/floorSelect.json", WireMaterial("floorSelect")},
                   {"assets/wire/frame.json", WireMaterial("frame")},
                   {"assets/wire/floorSelectTrim.json", WireMaterial("floorSelectTrim")}};
        sim = progress_test::start(s);
        // Opens only the lowest Lighthouse floor. The tests lean on this: floor 0 is the unlocked
        // case and floors 1 and 2 the locked ones until a test unlocks more.
        LevelProgressionData::Unlock(0, 0, 0, 0);
        eng::World& w = sim->world();

        listener = w.create_object("Listener");
        listener->add<eng::AudioListener>();

        eng::Object* fightObject = w.create_object("Button_FightGo");
        fight = fightObject->add<qs::FrontendLoadLevel>();
        nameLabel = w.create_object("Label_TowerName")->add<eng::ui::Label>();
        floorLabel = w.create_object("Label_Floor")->add<eng::ui::Label>();
        eng::Object* bountyObject = w.create_object("Label_Bounty");
        bountyText = bountyObject->add<eng::ui::Label>();
        // The tower is given no reference to this label. Bounty labels keep themselves in a static
        // list, and the tower's floor changes reach them through it.
        bountyObject->add<qs::FrontendFloorBountyLabel>();
        eng::Object* rankingObject = w.create_object("StarRanking");
        auto* ranking = rankingObject->add<qs::FrontendMapStarRanking>();
        // The ranking has five separate fields rather than an array, so their addresses are
        // gathered here to fill them in a loop. With three stars only, the last two references
        // stay empty and the ranking has to cope with that.
        eng::Ref<eng::ui::Sprite>* slots[5] = {&ranking->filledStar1, &ranking->filledStar2, &ranking->filledStar3,
                                               &ranking->filledStar4, &ranking->filledStar5};
        for (int i = 0; i < (opt.timeAndPerfectStars ? 5 : 3); ++i) {
            stars[i] = w.create_object("Star" + std::to_string(i + 1))->add<eng::ui::Sprite>();
            *slots[i] = eng::Ref<eng::ui::Sprite>(stars[i]);
        }

        eng::Object* cameraObject = w.create_object("TowerCamera");
        // An arbitrary starting pose with three different coordinates. The height of 20 is the
        // base the camera test measures from, and x and z must come through floor changes
        // untouched.
        cameraObject->set_position({3, 20, -4});
        camera = cameraObject->add<qs::FrontendWireframeCameraController>();
        friends = cameraObject->add<qs::FriendProgressTowerPopulator>();
        camera->FriendProgressTowerPopulator = eng::Ref<qs::FriendProgressTowerPopulator>(friends);
        up = AddScroll("Button_ScrollUp", 1);
        down = AddScroll("Button_ScrollDown", -1);
        camera->scrollUpButton = eng::Ref<qs::FrontendWireframeTowerScroll>(up);
        camera->scrollDownButton = eng::Ref<qs::FrontendWireframeTowerScroll>(down);
        auto* visibility = w.create_object("ScrollVisibility")->add<qs::FrontendWireframeTowerScrollVisibility>();
        visibility->scrollButtons = {eng::Ref<qs::FrontendWireframeTowerScroll>(up),
                                     eng::Ref<qs::FrontendWireframeTowerScroll>(down)};

        // Inactive until its fields are set: the tower takes the fight button's loader on wake.
        eng::Object* towerObject = w.create_object("WireframeTower_Lighthouse");
        towerObject->set_active(false);
        tower = towerObject->add<FrontendWireframeTower>();
        machine = towerObject->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        // A global transition, so the event is accepted whatever state the machine is in. Its only
        // use here is to leave a line in the history that PopulateEvents can count.
        machine->add_global("TowerPopulateFinished", "Idle");
        tower->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        tower->cameraCtrl_wireframe = eng::Ref<qs::FrontendWireframeCameraController>(camera);
        tower->startButton = fightObject->ref();
        tower->towerDisplayNameLabel = eng::Ref<eng::ui::Label>(nameLabel);
        tower->floorString = eng::Ref<eng::ui::Label>(floorLabel);
        tower->floorRanking = eng::Ref<qs::FrontendMapStarRanking>(ranking);
        const eng::Template* floorTemplate = sim->content()->find_template("wire/WireFloor");
        for (int count : opt.sections) {
            qs::FrontendWireframeFloor section;
            section.floorPrefab = eng::TemplateRef(floorTemplate);
            section.floorCount = count;
            tower->Floors.push_back(section);
        }
        towerObject->set_active(true);
        // The labels join the shared list when they start, so a floor selected before this step
        // would not be written to them.
        sim->step();  // everything started
    }

    // The amount is the signed number of floors one scroll step asks for: 1 for up, -1 for down.
    // The Button on the same object is what greys out at the ends of the tower.
    qs::FrontendWireframeTowerScroll* AddScroll(const char* name, int amount) {
        eng::Object* o = sim->world().create_object(name);
        o->add<eng::ui::Button>();
        auto* scroll = o->add<qs::FrontendWireframeTowerScroll>();
        scroll->scrollAmount = amount;
        scroll->scrollUnlockedClip = eng::AssetRef<eng::AudioClip>::from(&unlockedClip);
        scroll->scrollLockedClip = eng::AssetRef<eng::AudioClip>::from(&lockedClip);
        return scroll;
    }

    // Counts over the machine's whole history, so a test compares the number before and after an
    // action instead of expecting an absolute one.
    int PopulateEvents() const {
        int n = 0;
        for (const std::string& line : machine->history()) n += line == "event:TowerPopulateFinished";
        return n;
    }
    // The clips the listener hears now.
    std::vector<eng::AudioClip*> Heard() const {
        // The view adds only a listener. The source that plays the scroll sounds is absent until
        // something adds it, so a missing source means that nothing is heard.
        auto* source = listener->get<eng::AudioSource>();
        return source ? source->one_shot_clips() : std::vector<eng::AudioClip*>{};
    }
    bool ButtonEnabled(qs::FrontendWireframeTowerScroll* scroll) const {
        return scroll->object().get<eng::ui::Button>()->is_enabled();
    }
    // These ids count from 1 while progress indices count from 0: MapFloor(1, 1, 1) is the map
    // entry for the floor GetFloor(0, 0, 0, 0) returns. The pointer refers to the live entry, so
    // changing it changes what the next floor selection shows.
    std::shared_ptr<qs::CustomisationMapData::MapFloor> MapFloor(int district, int towerId, int floor) const {
        return qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(district, towerId, floor);
    }
};

// The sections add up to the Lighthouse's three floors, split so that the selection can cross from
// one model to the other.
WireframeView::Options Lighthouse() {
    WireframeView::Options o;
    o.sections = {2, 1};
    return o;
}

// RequestFloorChange adds the change to the selection, clamps it to 0 up to the top floor, and
// returns whether the floor moved. From 2 by 5 the sum 7 clamps back to 2, so it returns false and
// sends no event; from 0 by 2 it moves to 2 and sends one.
TEST(WireframeTower, ChangesClampToTheTowerAndOnlyARealChangeReportsThePopulatedTower) {
    WireframeView v(Lighthouse());
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    v.tower->SetSpecificFloor(0);
    // Set in range the selection is already the floor asked for, so nothing is reported.
    ASSERT_EQ(v.PopulateEvents(), 0);

    struct Case {
        int from, change, floor;
        bool changed;
    };
    const Case cases[] = {{0, -1, 0, false}, {2, 1, 2, false}, {2, 5, 2, false},
                          {0, -4, 0, false}, {0, 2, 2, true},  {2, -1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " by " + std::to_string(c.change));
        // Written straight to the field so that each case starts from its own floor, whatever the
        // case before left, and without sending an event that would upset the count.
        v.tower->selectedFloor = c.from;
        const int before = v.PopulateEvents();
        EXPECT_EQ(v.tower->RequestFloorChange(c.change), c.changed);
        EXPECT_EQ(v.tower->selectedFloor, c.floor);
        EXPECT_EQ(v.PopulateEvents() - before, c.changed ? 1 : 0);
    }

    // A stored visit beyond the tower's top opens on its top floor.
    v.tower->SetSpecificFloor(7);
    EXPECT_EQ(v.tower->selectedFloor, 2);
    // Floors are stored from 0 and shown from 1, so the clamped floor 2 reads as 3. The visible
    // text is compared because the label's raw text may carry colour markup.
    EXPECT_EQ(v.floorLabel->visible_text(), "Floor:3");
}

TEST(WireframeTower, HoldingUpStepsAtOnceThenAfterHalfASecondThenEveryTenthAndStopsAtTheTop) {
    WireframeView v(Lighthouse());
    // The tower name picks the campaign data while the floor count is passed separately, so a
    // 26-floor tower can borrow the Lighthouse and leave room for a long hold.
    v.tower->SetupTower("Tall", "Lighthouse", 26, LevelType::Normal);
    v.tower->SetSpecificFloor(0);
    EXPECT_FALSE(v.ButtonEnabled(v.down));
    EXPECT_TRUE(v.ButtonEnabled(v.up));

    // Sent as a message, the way a press arrives by name, so the test also covers the handler's
    // name and argument type. The first step happens inside the press, before any frame runs.
    v.sim->world().send_message(&v.up->object(), "OnPress", eng::Value(true));
    EXPECT_EQ(v.tower->selectedFloor, 1);
    // Floor 1 of the Lighthouse is still locked.
    EXPECT_EQ(v.Heard(), std::vector<eng::AudioClip*>{&v.lockedClip});
    EXPECT_TRUE(v.ButtonEnabled(v.down));
    v.sim->steps(31);  // 1/64 s frames: 0.484 s held
    EXPECT_EQ(v.tower->selectedFloor, 1);
    // The 32nd frame makes 32/64 = 0.5 s, exactly the first delay, so the step must fall on this
    // frame and not on the next.
    v.sim->step();  // 0.5 s
    EXPECT_EQ(v.tower->selectedFloor, 2);
    // A tenth of a second is 6.4 frames. After 6 frames (0.094 s) it is not yet over, and the 7th
    // (0.109 s) brings the step.
    v.sim->steps(6);
    EXPECT_EQ(v.tower->selectedFloor, 2);
    v.sim->step();  // 0.1 s later, to the frame
    EXPECT_EQ(v.tower->selectedFloor, 3);
    v.sim->steps(7);
    EXPECT_EQ(v.tower->selectedFloor, 4);
    v.sim->world().send_message(&v.up->object(), "OnPress", eng::Value(false));
    // Long enough for two or three more steps if the hold were still running.
    v.sim->steps(20);
    EXPECT_EQ(v.tower->selectedFloor, 4);  // released: no more steps

    // On the top floor the up button greys out and a press there is silent.
    v.tower->SetSpecificFloor(25);
    EXPECT_FALSE(v.ButtonEnabled(v.up));
    // 200 frames are 3.125 s, well beyond the length of 1 given to both clips. Without the wait,
    // an earlier sound could be taken for one made by the press below.
    v.sim->steps(200);  // the earlier sounds have played out
    ASSERT_TRUE(v.Heard().empty());
    v.up->OnPress(eng::Value(true));
    v.up->OnPress(eng::Value(false));
    EXPECT_EQ(v.tower->selectedFloor, 25);
    EXPECT_TRUE(v.Heard().empty());
    EXPECT_FALSE(v.ButtonEnabled(v.up));

    // Down from the top of an open floor plays the unlocked sound.
    LevelProgressionData::Unlock(0, 0, 0, 24);
    v.down->OnPress(eng::Value(true));
    EXPECT_EQ(v.tower->selectedFloor, 24);
    EXPECT_EQ(v.Heard(), std::vector<eng::AudioClip*>{&v.unlockedClip});
    EXPECT_TRUE(v.ButtonEnabled(v.up));
}

// Selecting a campaign floor updates the panel, the fight button's target, the remembered visit
// and the friends' markers. An endless floor updates only the fight button and the visit, so the
// panel must keep the campaign's texts.
TEST(WireframeTower, ACampaignFloorAimsTheFightAndRecordsTheVisitWhileTheEndlessTowerKeepsThePanel) {
    WireframeView v(Lighthouse());
    v.tower->SetupTower("The Lighthouse", "Lighthouse", 3, LevelType::Normal);
    EXPECT_EQ(v.nameLabel->text(), "The Lighthouse");
    // Setting up a tower selects no floor: -1 stands until SetSpecificFloor runs, so the two calls
    // belong together and in this order.
    EXPECT_EQ(v.tower->selectedFloor, -1);
    v.tower->SetSpecificFloor(1);
    EXPECT_EQ(v.floorLabel->visible_text(), "Floor:2");
    EXPECT_EQ(v.fight->TowerName, "Lighthouse");
    EXPECT_EQ(v.fight->subLevelIndex, 1);
    EXPECT_EQ(v.fight->levelType, LevelType::Normal);
    auto visited = qs::LevelManager::Instance()->LastTowerVisitedLevel();
    ASSERT_TRUE(visited.has_value());
    EXPECT_FALSE(visited->IsEndless);
    EXPECT_EQ(visited->TowerIndex, 0);
    EXPECT_EQ(visited->FloorIndex, 1);
    EXPECT_EQ(v.friends->ActiveFloor, 1);  // the friends' markers follow a campaign floor
    EXPECT_FALSE(v.tower->IsCurrentFloorUnlocked());

    // Copies, taken before the switch, so the comparison below shows that the raw texts, markup
    // included, were left alone.
    const std::string floorText = v.floorLabel->text();
    const std::string bounty = v.bountyText->text();
    v.tower->SetupTower("Endless", "EndlessStreet", 1, LevelType::Endless);
    v.tower->SetSpecificFloor(0);
    EXPECT_EQ(v.floorLabel->text(), floorText);
    EXPECT_EQ(v.bountyText->text(), bounty);
    EXPECT_EQ(v.fight->TowerName, "EndlessStreet");
    EXPECT_EQ(v.fight->subLevelIndex, 0);
    EXPECT_EQ(v.fight->levelType, LevelType::Endless);
    visited = qs::LevelManager::Instance()->LastTowerVisitedLevel();
    ASSERT_TRUE(visited.has_value());
    EXPECT_TRUE(visited->IsEndless);
    EXPECT_EQ(v.friends->ActiveFloor, 1) << "an endless floor never moves the friends' markers";
    // Campaign progress does not apply here. The same query was false for the Lighthouse's floor 1
    // above.
    EXPECT_TRUE(v.tower->IsCurrentFloorUnlocked());
}

// A first win pays the whole bounty, and a claimed one pays bounty times replayModifier cut to a
// whole number: 200 * 0.25 = 50. 0.7f lies just under 0.7, so 100 * 0.7f is 69.9999988 before
// rounding; a float product rounds to 70, while a double keeps the fraction and is cut to 69.
TEST(WireframeTower, TheBountyShowsTheFloorsCoinsOrTheReplayShareInSinglePrecision) {
    WireframeView v(Lighthouse());
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    struct Case {
        int bounty;
        float replayModifier;
        bool claimed;
        const char* shown;
    };
    const Case cases[] = {{200, 0.25f, false, "[FFFFFF]{[-]200"},
                          {200, 0.25f, true, "[FFFFFF]{[-]50"},
                          {100, 0.7f, true, "[FFFFFF]{[-]70"},  // 69 in double precision
                          {1500, 1, false, "[FFFFFF]{[-]1,500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto floor = v.MapFloor(1, 1, 1);
        ASSERT_TRUE(floor);
        floor->floorBounty = c.bounty;
        floor->replayModifier = c.replayModifier;
        LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData.BonusClaimed = c.claimed;
        // Selecting the floor again, although it is already selected, is what makes the labels
        // read the changed entry.
        v.tower->SetSpecificFloor(0);
        EXPECT_EQ(v.bountyText->text(), c.shown);
    }

    // The Warehouse's floor has no map entry.
    v.tower->SetupTower("Warehouse", "Warehouse", 1, LevelType::Normal);
    v.tower->SetSpecificFloor(0);
    // A floor without an entry is written as a text of its own. With no map data loaded at all,
    // the label is left as it was instead.
    EXPECT_EQ(v.bountyText->text(), "Missing");

    // A label that starts later shows the last floor at once.
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    // The map entry still holds the last case's values, 1500 unclaimed, which is the amount the
    // late label has to show.
    v.tower->SetSpecificFloor(0);
    eng::Object* late = v.sim->world().create_object("LateBounty");
    auto* lateText = late->add<eng::ui::Label>();
    late->add<qs::FrontendFloorBountyLabel>();
    // The label's start runs in this step and fills in the text with no new floor selection, so
    // the floor last shown must be kept where a new label can read it.
    v.sim->step();
    EXPECT_EQ(lateText->text(), "[FFFFFF]{[-]1,500");
    // A destroyed label leaves the list and is not written through.
    v.sim->world().destroy(late);
    // The destruction has to be carried through before the next floor is shown, as that selection
    // writes to every label in the list.
    v.sim->step();
    v.tower->SetSpecificFloor(1);
    // The one left is the view's own label. The list is static, so labels from earlier tests must
    // have left it too.
    EXPECT_EQ(qs::FrontendFloorBountyLabel::Statics().these.size(), 1u);
}

TEST(WireframeTower, WithoutMapDataTheBountyStaysAndNoStarsShow) {
    WireframeView::Options o = Lighthouse();
    o.map = false;
    WireframeView v(o);
    v.bountyText->set_text("kept");
    // With the map loaded this record would earn all five stars: 1000 reaches the top cut-off and
    // 80 s beats the great time of 90 s. Only the perfect flag needs no cut-off to compare with,
    // so only its star remains.
    LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData = {80000, 1000, false, true, 0};
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    v.tower->SetSpecificFloor(0);
    EXPECT_EQ(v.bountyText->text(), "kept");
    // An empty floor record has no ratings: neither score nor time stars, the perfect one stays.
    const float expected[5] = {0, 0, 0, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(v.stars[i]->fill_amount(), expected[i]) << "star " << i + 1;
}

// Stars 1 to 3 compare the high score with the cut-offs 300, 600 and 1000, star 4 the fastest time
// with the great time, and star 5 is the perfect flag. A score equal to a cut-off earns its star,
// so 650 fills two and exactly 300 fills one.
TEST(WireframeTower, TheRankingFillsScoreTimeAndPerfectStarsFromTheFloorsRecord) {
    // The largest value marks a floor with no recorded time. GetTimeString shows the same value as
    // dashes.
    constexpr int64_t kUnset = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* name;
        int highScore;
        int64_t fastestMs;
        bool perfect;
        float fills[5];
    };
    const Case cases[] = {
        {"great score", 1000, kUnset, false, {1, 1, 1, 0, 0}},
        {"medium score", 650, kUnset, false, {1, 1, 0, 0, 0}},
        {"below the low cut-off", 299, kUnset, false, {0, 0, 0, 0, 0}},
        {"a time of 0 ms", 0, 0, false, {0, 0, 0, 0, 0}},
        {"89,999 ms within 90 s", 0, 89999, false, {0, 0, 0, 1, 0}},
        {"91 s past the great time", 0, 91000, false, {0, 0, 0, 0, 0}},
        {"a perfect run", 300, kUnset, true, {1, 0, 0, 0, 1}},
    };
    for (bool allStars : {true, false}) {
        // A fresh view for each pass, because the ranking's slots are filled once, in the
        // constructor.
        WireframeView::Options o = Lighthouse();
        o.timeAndPerfectStars = allStars;
        WireframeView v(o);
        v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allStars ? "" : ", three stars only"));
            LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData = {c.fastestMs, c.highScore, false, c.perfect, 0};
            // Set to a contrary value first, so every star is written by the floor shown.
            for (eng::ui::Sprite* s : v.stars)
                if (s) s->set_fill_amount(0.5f);
            v.tower->SetSpecificFloor(0);
            for (int i = 0; i < (allStars ? 5 : 3); ++i) EXPECT_EQ(v.stars[i]->fill_amount(), c.fills[i]) << i + 1;
        }
        // A locked floor reads as never completed.
        v.tower->SetSpecificFloor(2);
        for (int i = 0; i < (allStars ? 5 : 3); ++i) EXPECT_EQ(v.stars[i]->fill_amount(), 0) << "locked " << i + 1;
    }
}

// Minutes are padded to two digits only when they are zero: 65,432 ms gives "1:05.432" but 5,007
// ms gives "00:05.007". Whole hours vanish, so 3,600,000 ms reads as zero.
TEST(WireframeTower, TimeStringsKeepMinutesSecondsAndMillisecondsAndDropHours) {
    const std::pair<int64_t, const char*> cases[] = {{65432, "1:05.432"},
                                                     {5007, "00:05.007"},
                                                     {3600000, "00:00.000"},
                                                     {600050, "10:00.050"},
                                                     {std::numeric_limits<int64_t>::max(), "--:--"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(FrontendWireframeTower::GetTimeString(ms), text) << ms;
}

// The height is the starting 20 plus floorHeight for each floor above 5, up to 15 of them. Floor
// 12 gives 12 - 5 = 7 heights, or 23.5; floor 20 gives 15, or 27.5, and floors 21 to 25 stay
// there.
TEST(WireframeTower, TheCameraStaysLowRisesBetweenItsFloorsAndStopsAtItsTop) {
    WireframeView v(Lighthouse());
    v.tower->floorHeight = 0.5f;
    v.tower->SetupTower("Tall", "Lighthouse", 26, LevelType::Normal);
    const float h = 0.5f;
    // Ending on floor 3 after 25 shows that the height is worked out anew from the floor. Adding
    // up the moves would not bring it back to exactly 20.
    const std::pair<int, float> cases[] = {{0, 20},           {5, 20},           {6, 20 + h},       {12, 20 + 7 * h},
                                           {20, 20 + 15 * h}, {21, 20 + 15 * h}, {25, 20 + 15 * h}, {3, 20}};
    for (const auto& [floor, y] : cases) {
        v.tower->SetSpecificFloor(floor);
        const eng::Vec3 p = v.camera->object().position();
        EXPECT_FLOAT_EQ(p.y, y) << "floor " << floor;
        EXPECT_FLOAT_EQ(p.x, 3) << "floor " << floor;
        EXPECT_FLOAT_EQ(p.z, -4) << "floor " << floor;
    }
}

// The first selection makes one model for each section. After that the tower only switches which
// one is active, moves it to the selected floor and colours it blue if the floor is open or red if
// locked.
TEST(WireframeTower, EachSectionsModelIsMadeOnceLitAtTheSelectedFloorAndColouredByItsLock) {
    WireframeView v(Lighthouse());
    v.tower->floorHeight = 0.25f;
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    EXPECT_TRUE(v.tower->object().children().empty());
    v.tower->SetSpecificFloor(0);

    // One line per renderer material, the child's included; only "floorSelect" materials change.
    int lines = 0;
    // rfind with position 0 can match only at the start of the text, so this counts the lines that
    // begin with the prefix.
    for (const eng::LogRecord& r : v.sim->log()) lines += r.text.rfind("[QS-FLOOR] ", 0) == 0;
    EXPECT_EQ(lines, 6);  // two sections of three materials
    // The log shows the shader as it was before the swap, and the "(Instance)" suffix shows that
    // the renderer's own copy is used, not the shared asset.
    EXPECT_TRUE(v.sim->logged("[QS-FLOOR] Trim mat=floorSelectTrim (Instance) shader=Mobile/Diffuse"));

    const eng::Object& towerObject = v.tower->object();
    ASSERT_EQ(towerObject.children().size(), 2u);
    eng::Object* low = v.tower->Floors[0].floorInstance.get();
    eng::Object* high = v.tower->Floors[1].floorInstance.get();
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->parent(), &towerObject);

    const eng::Color blue{0, 0, 1, 1}, red{1, 0, 0, 1};
    // The front material is the recoloured one on both renderers: floorSelect on the root and
    // floorSelectTrim on the Trim child.
    auto colourOf = [](eng::Object* model, bool child) {
        eng::Renderer* r = child ? model->children().front()->get<eng::Renderer>() : model->get<eng::Renderer>();
        return r->materials().front()->get_color("_MainColour");
    };
    struct Case {
        int floor;
        eng::Object* shown;
        eng::Object* hidden;
        eng::Color colour;
    };
    // Floors 0 and 1 share the low model, so its colour has to change with the floor. Going back
    // to 0 checks that the model is shown again, lowered and turned from red to blue.
    const Case cases[] = {{0, low, high, blue}, {1, low, high, red}, {2, high, low, red}, {0, low, high, blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        v.tower->SetSpecificFloor(c.floor);
        EXPECT_TRUE(c.shown->active_self());
        EXPECT_FALSE(c.hidden->active_self());
        // The model moves with the selection within its section too: the low one sits at 0 for
        // floor 0 and at 0.25 for floor 1.
        EXPECT_FLOAT_EQ(c.shown->local_position().y, 0.25f * float(c.floor));
        EXPECT_EQ(colourOf(c.shown, false), c.colour);
        EXPECT_EQ(colourOf(c.shown, true), c.colour);  // a renderer on a child is coloured too
    }
    // Still two after more selections, so the models were reused and not made again.
    EXPECT_EQ(towerObject.children().size(), 2u);

    eng::Renderer* root = low->get<eng::Renderer>();
    const eng::Shader* coloured = eng::Shader::find("Quellstar/UnlitManualColoured");
    ASSERT_TRUE(coloured);
    EXPECT_EQ(root->materials()[0]->shader(), coloured);
    EXPECT_EQ(root->materials()[1]->shader()->name(), "Mobile/Diffuse");
    EXPECT_EQ(low->children().front()->get<eng::Renderer>()->materials()[0]->shader(), coloured);

    // The endless tower lights every floor in the unlocked colour.
    v.tower->SetupTower("Endless", "EndlessStreet", 3, LevelType::Endless);
    v.tower->SetSpecificFloor(2);
    // The same model was red at floor 2 of the campaign tower. The pointer taken earlier still
    // serves, since the models outlive a change of tower.
    EXPECT_EQ(colourOf(high, false), blue);
}

TEST(WireframeTower, WithoutTheColourableShaderTheModelsKeepTheirMaterials) {
    WireframeView::Options o = Lighthouse();
    o.shader = false;
    WireframeView v(o);
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    v.tower->SetSpecificFloor(0);
    EXPECT_TRUE(v.sim->logged("[QS-FLOOR] shader not found"));
    // The missing shader is met before the materials are listed, so there is no line for any of
    // them. The models are still made and placed.
    EXPECT_FALSE(v.sim->logged("mat=floorSelect"));
    eng::Object* model = v.tower->Floors[0].floorInstance.get();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->get<eng::Renderer>()->materials()[0]->shader()->name(), "Mobile/Diffuse");
}

// The camera takes the map camera's pose when it wakes. ShowPanel drives two things: background
// loading of friends follows its argument, while the panel also stays hidden when the map is at
// the endless level.
TEST(WireframeTower, TheTowerCameraSharesTheMapCamerasPoseAndShowsFriendsButOverTheEndlessTower) {
    WireframeView v(Lighthouse());
    eng::Object* mapObject = v.sim->world().create_object("MapCamera");
    mapObject->set_position({7, 8, 9});
    mapObject->set_euler({10, 20, 0});
    auto* map = mapObject->add<qs::FrontendMapCameraController>();
    eng::Object* friendsPanel = v.sim->world().create_object("FriendsPanel");
    friendsPanel->set_active(false);
    qs::FrontendWireframeCameraController* camera = v.camera;
    camera->cameraCtrl_3D = eng::Ref<qs::FrontendMapCameraController>(map);
    camera->friendProgressTowerInfo = friendsPanel->ref();
    camera->originateAt3DCamera = true;

    // Put to sleep so that SetupTower has to wake it. The view's constructor made it active before
    // the map camera was assigned, so the pose has to be taken on this later wake.
    camera->object().set_active(false);
    v.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);  // wakes the camera
    EXPECT_EQ(camera->object().position(), mapObject->position());
    EXPECT_EQ(camera->object().rotation(), mapObject->rotation());
    EXPECT_TRUE(friendsPanel->active_self());
    qs::FriendTrackerProxy* tracker = qs::FriendTrackerProxy::Instance();
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(tracker->IsBackgroundLoading());

    camera->ShowPanel(false);
    EXPECT_FALSE(friendsPanel->active_self());
    EXPECT_FALSE(tracker->IsBackgroundLoading());
    map->currentLevel = qs::FrontendMapCameraController::Level::Endless;
    camera->ShowPanel(true);
    EXPECT_FALSE(friendsPanel->active_self());
    EXPECT_TRUE(tracker->IsBackgroundLoading());

    // Zooming out hands the tower camera's pose back, only when it came from the map camera.
    camera->object().set_position({1, 2, 3});
    camera->OnZoomOutBegin();
    EXPECT_EQ(mapObject->position(), (eng::Vec3{1, 2, 3}));
    // With the flag off the two cameras are independent, so the map camera must keep {1, 2, 3}
    // from the call before.
    camera->originateAt3DCamera = false;
    camera->object().set_position({4, 5, 6});
    camera->OnZoomOutBegin();
    EXPECT_EQ(mapObject->position(), (eng::Vec3{1, 2, 3}));
}

// With no floors there is nothing to select, so requests fail, no event is sent and both buttons
// are off. With floors but no sections the selection and the label still work and only the models
// are missing.
TEST(WireframeTower, ATowerOfNoFloorsOrNoSectionsPlacesNothing) {
    {
        WireframeView v(Lighthouse());
        v.tower->SetupTower("Empty", "Lighthouse", 0, LevelType::Normal);
        EXPECT_FALSE(v.tower->RequestFloorChange(1));
        v.tower->SetSpecificFloor(0);
        EXPECT_TRUE(v.tower->object().children().empty());
        EXPECT_EQ(v.PopulateEvents(), 0);
        EXPECT_FALSE(v.ButtonEnabled(v.up));
        EXPECT_FALSE(v.ButtonEnabled(v.down));
    }
    WireframeView bare(WireframeView::Options{});
    bare.tower->SetupTower("Lighthouse", "Lighthouse", 3, LevelType::Normal);
    bare.tower->SetSpecificFloor(0);
    EXPECT_EQ(bare.tower->selectedFloor, 0);
    EXPECT_EQ(bare.floorLabel->visible_text(), "Floor:1");
    EXPECT_TRUE(bare.tower->object().children().empty());
}

}  // namespace
