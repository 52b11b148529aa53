// The weapon type ribbon over the small shop catalogue: its passes of cells, their marks, the
// ticks as cells pass the centre, the springs after drags and taps, and the grid ribbon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localization.hpp"
#include "engine/audio/audio.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/shops/weapons_shop_fixture.hpp"

namespace {

using qs::FrontendWeaponsSelectionPopulator;
using weapons_shop_test::WeaponsShop;

// Width of one cell in the panel's units. Tests multiply by it to drag by cells and divide by it
// to read a position back, so the grid's sixth cell is expected at 5 * 160 = 800.
constexpr float kRibbonCell = 160;

// Adds three types behind the fixture's PISTOL, SHOTGUN and MINIGUN, which makes six in a fixed
// order. The cell positions and nearest-cell distances in the tests below depend on that order.
class WeaponsRibbon : public WeaponsShop {
public:
    void SetUp() override {
        WeaponsShop::SetUp();
        for (const char* tag : {"RIFLE", "SMG", "BOW"}) {
            qs::catalogue::WeaponRow row;
            row.tag = tag;
            row.iconName = std::string("icon_") + tag;
            shop.cat().AddWeapon(row);
        }
        shop.sim().world().create_object("Listener")->add<eng::AudioListener>();
    }
    // Hides all but the first `visible` types of the catalogue.
    void showFirstTypes(int visible) {
        int n = 0;
        // The flag is written for each type, not just set on some, so a later call can show types
        // again, as going from 4 to 6 visible types needs. With 4, positions 0 to 3 are shown and
        // 4 and 5 are hidden.
        for (const auto& type : shop.cat().allWeaponTypes) type->hidden = n++ >= visible;
    }
    static std::vector<std::string> cellNames(const FrontendWeaponsSelectionPopulator* ribbon) {
        std::vector<std::string> names;
        for (const eng::Object* cell : ribbon->object().children()) names.push_back(cell->name());
        return names;
    }
    eng::Object* cell(const std::string& name) { return shop.sim().world().find("RibbonPanel/Ribbon/" + name); }
    eng::ui::DragPanel* panelOf(const FrontendWeaponsSelectionPopulator* ribbon) {
        return ribbon->object().parent()->get<eng::ui::DragPanel>();
    }
    std::string centred(const FrontendWeaponsSelectionPopulator* ribbon) {
        std::string tag;
        ribbon->GetCenteredElementTag(tag);
        return tag;
    }
    // Adds up the one-shot clips of the world's audio sources, whichever source played them.
    // Compare two readings, since a single one may include earlier ticks.
    int ticks() {
        int n = 0;
        for (const eng::AudioSource* s : shop.sim().world().find_all<eng::AudioSource>(true))
            n += int(s->one_shot_clips().size());
        return n;
    }
    // A frame of 1/64 s is exact in binary, so 0.125 s is 8 frames and 0.3125 s is 20. The cast
    // drops any part frame, and a wait of 0 runs none.
    void wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }
};

TEST_F(WeaponsRibbon, PassesRepeatTheVisibleTypesInCatalogueOrderUntilTheRibbonCanLoop) {
    struct Row {
        int visible;
        std::vector<std::string> cells;
    };
    // The rows fit whole passes repeated until there are at least six cells: four types need two
    // passes (8 cells), six need one, a single type needs six, and no visible type gives no cells.
    // The suffix is the pass number.
    const std::vector<Row> rows = {
        {4, {"PISTOL_0", "SHOTGUN_0", "MINIGUN_0", "RIFLE_0", "PISTOL_1", "SHOTGUN_1", "MINIGUN_1", "RIFLE_1"}},
        {6, {"PISTOL_0", "SHOTGUN_0", "MINIGUN_0", "RIFLE_0", "SMG_0", "BOW_0"}},
        {1, {"PISTOL_0", "PISTOL_1", "PISTOL_2", "PISTOL_3", "PISTOL_4", "PISTOL_5"}},
        {0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.visible);
        showFirstTypes(r.visible);
        FrontendWeaponsSelectionPopulator* ribbon = addRibbon();
        shop.sim().step();
        EXPECT_EQ(cellNames(ribbon), r.cells);
        EXPECT_EQ(mediator->populator.get(), ribbon) << "a looping ribbon registers, even empty";
        if (r.cells.empty()) {
            std::string tag = "stale";
            EXPECT_FALSE(ribbon->GetCenteredElementTag(tag));
            EXPECT_EQ(tag, "");
        }
        // Destroying the panel takes its ribbon along, and the step lets that finish before the
        // next row adds its own.
        shop.sim().world().destroy(ribbon->object().parent());
        shop.sim().step();
    }
}

TEST_F(WeaponsRibbon, CellsShowTheirIconNameAndMarksAndTheEquippedMarkFollowsTheProfile) {
    auto* atlas = eng::make_asset<eng::ui::Atlas>();
    mediator->iconAtlas = eng::AssetRef<eng::ui::Atlas>(atlas);
    showFirstTypes(4);
    shop.cat().allWeaponTypes[1]->buttonLocalisationKey = "Shotgun";
    FrontendWeaponsSelectionPopulator* ribbon = addRibbon();
    shop.sim().steps(2);

    eng::Object* shotgun = cell("SHOTGUN_0");
    ASSERT_NE(shotgun, nullptr);
    const auto* icon = cell("RIFLE_1")->find_child("IMG_WEAPON")->get<eng::ui::Sprite>();
    EXPECT_EQ(icon->atlas(), atlas);
    EXPECT_EQ(icon->sprite_name(), "icon_RIFLE");
    EXPECT_EQ(shotgun->find_child("Label_NAME")->get<eng::ui::Label>()->text(), qs::Localization::Localize("Shotgun"));
    for (const char* name : {"PISTOL_0", "PISTOL_1"})
        EXPECT_TRUE(cell(name)->find_child("Label_EQUIPPED")->active_self());
    EXPECT_FALSE(shotgun->find_child("Label_EQUIPPED")->active_self());
    EXPECT_TRUE(cell("MINIGUN_0")->find_child("Label_COMINGSOON")->active_self());
    EXPECT_FALSE(shotgun->find_child("Label_COMINGSOON")->active_self());

    // This call also equips the shotgun. The mark belongs to the type, so its cells in both passes
    // are checked and not just the first.
    shop.profile().AcceptWeaponLevel("SHOTGUN", 0, "SHOTGUN_PLAIN", 3, true);
    shop.sim().step();
    EXPECT_TRUE(shotgun->find_child("Label_EQUIPPED")->active_self()) << "moved on the next frame";
    EXPECT_TRUE(cell("SHOTGUN_1")->find_child("Label_EQUIPPED")->active_self());
    EXPECT_FALSE(cell("PISTOL_0")->find_child("Label_EQUIPPED")->active_self());
    EXPECT_EQ(ribbon->object().children().size(), 8u);
}

TEST_F(WeaponsRibbon, ACellTicksOnceItHasPassedAndTicksCloserThanTheRepeatTimeAreDropped) {
    struct Row {
        const char* drag;
        std::vector<float> crossings;  // cells moved at each crossing
        double gap;                    // seconds between crossings
        int ticks;
    };
    // The two gaps lie on either side of the 0.2 s repeat time set below: 0.125 s drops the second
    // tick and 0.3125 s lets it play. A drag of 0.8 leaves the panel 0.2 from the next whole cell,
    // more than the nearbyFraction of 0.1, and must stay silent.
    const std::vector<Row> rows = {
        {"0.8 cell", {0.8f}, 0, 0},
        {"1.0 cell", {1.0f}, 0, 1},
        {"two cells 0.1 s apart", {1.0f, 1.0f}, 0.125, 1},
        {"two cells 0.3 s apart", {1.0f, 1.0f}, 0.3125, 2},
    };
    showFirstTypes(4);
    auto* tick = eng::make_asset<eng::AudioClip>();
    tick->length = 10;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.drag);
        FrontendWeaponsSelectionPopulator* ribbon = addRibbon();
        ribbon->minClipRepeatTime = 0.2f;
        ribbon->nearbyFraction = 0.1f;
        ribbon->nextTickClip = eng::AssetRef<eng::AudioClip>(tick);
        shop.sim().step();
        // Half a second is longer than the repeat time, so a tick played while the ribbon starts
        // can neither be counted nor hold back the first crossing.
        wait(0.5);
        const int before = ticks();
        for (float cells : r.crossings) {
            panelOf(ribbon)->move_relative({-cells * kRibbonCell, 0, 0});
            shop.sim().step();
            wait(r.gap);
        }
        EXPECT_EQ(ticks() - before, r.ticks);
        shop.sim().world().destroy(ribbon->object().parent());
        shop.sim().step();
    }
}

TEST_F(WeaponsRibbon, TheTickPositionRoundsHalvesToTheEvenCell) {
    // An exact half goes to the even neighbour, so 2.5 gives 2 where rounding away from zero would
    // give 3. Other values go to the nearest whole number on both sides of zero.
    for (auto [value, rounded] : std::vector<std::pair<float, int>>{
             {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.5f, 0}}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FrontendWeaponsSelectionPopulator::RoundHalfToEven(value), rounded);
    }
    FrontendWeaponsSelectionPopulator* ribbon = addRibbon();
    shop.sim().step();
    for (auto [position, last] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}}) {
        eng::Vec3 p = panelOf(ribbon)->object().local_position();
        // move_relative takes a distance, so the current x is subtracted to land on an absolute
        // position.
        panelOf(ribbon)->move_relative({position * kRibbonCell - p.x, 0, 0});
        // on_update is called directly so that lastPanelPosition comes from the position just set,
        // with no frame in between.
        ribbon->on_update();
        EXPECT_EQ(ribbon->lastPanelPosition, last) << position;
    }
}

TEST_F(WeaponsRibbon, ADragSpringsToTheNearestCellAndATapCentresTheNearestCellOfItsTag) {
    showFirstTypes(4);
    FrontendWeaponsSelectionPopulator* ribbon = addRibbon();
    shop.sim().step();
    eng::ui::DragPanel* panel = panelOf(ribbon);
    // Released at -2.5 the panel settles on the even cell -2, the same rule as RoundHalfToEven;
    // -2.6 is simply nearest to -3.
    for (auto [released, settled] : std::vector<std::pair<float, float>>{{-2.5f, -2}, {-2.6f, -3}}) {
        SCOPED_TRACE(released);
        panel->move_relative({released * kRibbonCell - panel->object().local_position().x, 0, 0});
        panel->drag_finished.raise();
        EXPECT_FALSE(ribbon->IsSettled());
        wait(2);
        EXPECT_TRUE(ribbon->IsSettled());
        EXPECT_NEAR(panel->object().local_position().x / kRibbonCell, settled, 1e-3);
    }
    EXPECT_EQ(centred(ribbon), "RIFLE") << "three cells on";

    // From RIFLE_0, PISTOL_1 is one cell away and PISTOL_0 three.
    cell("PISTOL_0")->get<qs::FrontendWeaponsSelectorButton>()->OnClick();
    EXPECT_FALSE(ribbon->IsSettled());
    wait(2);
    EXPECT_EQ(centred(ribbon), "PISTOL");
    EXPECT_NEAR(panel->object().local_position().x / kRibbonCell, -4, 1e-3) << "the nearer PISTOL cell";
    // The panel rests on cell 4, PISTOL_1. SHOTGUN_1 is cell 5, one away, and SHOTGUN_0 is cell 1,
    // three away, so the panel must go on to -5 and not back.
    ribbon->MoveElementToCenter("shotgun");
    wait(2);
    EXPECT_EQ(centred(ribbon), "SHOTGUN") << "any letter case";
    EXPECT_NEAR(panel->object().local_position().x / kRibbonCell, -5, 1e-3);
}

TEST_F(WeaponsRibbon, AGridRibbonDoesNotRegisterAndARibbonWithoutAPanelIsSettled) {
    showFirstTypes(4);
    FrontendWeaponsSelectionPopulator* grid = addRibbon(false);
    shop.sim().step();
    EXPECT_EQ(mediator->populator.get(), nullptr);
    EXPECT_EQ(grid->object().children().size(), 8u);
    ASSERT_NE(cell("SHOTGUN_1"), nullptr);
    EXPECT_EQ(cell("SHOTGUN_1")->local_position().x, 5 * kRibbonCell) << "laid out by the grid";
    cell("SHOTGUN_1")->get<qs::FrontendWeaponsSelectorButton>()->OnClick();
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN") << "a tap still shows its type";

    // The second false leaves out the panel. Without one there is nothing to spring, so IsSettled
    // must answer true, or a caller waiting for it would never go on.
    FrontendWeaponsSelectionPopulator* loose = addRibbon(true, false);
    shop.sim().step();
    EXPECT_TRUE(loose->IsSettled());
}

}  // namespace
