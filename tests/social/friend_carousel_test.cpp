// The friends' carousels on the shipped entry templates, with the hub's records set directly: the
// tower view's carousel of the selected floor (its refresh, its floor label, its tick and its
// frames at rest) and the map's carousel of every friend with its captions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "core/localization.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/audio_manager.hpp"
#include "social/friends/friend_progress_button.hpp"
#include "social/friends/friend_progress_global_populator.hpp"
#include "social/friends/friend_progress_populator.hpp"
#include "social/friends/friend_progress_tower_populator.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace friend_carousel_test {

using qs::FriendProgressItem;

// The width of one entry. The grid and PanelAt both use it, so a panel position in cells and the
// entries' layout stay in agreement.
constexpr int kCarouselCell = 100;

// Makes a record with a picture of its own, so that a test can tell whose picture an entry shows.
// The three positions count from zero.
std::shared_ptr<FriendProgressItem> CarouselFriend(const std::string& id, int district, int tower, int floor) {
    auto record = std::make_shared<FriendProgressItem>(id, "fb", "Friend " + id);
    record->maxDistrict = district;
    record->maxTower = tower;
    record->maxFloor = floor;
    record->ProfileImage = eng::make_asset<eng::Texture2D>(16, 16);
    return record;
}

// The players the carousel's entries show, in child order.
std::vector<std::string> CarouselShown(const eng::Object& carousel) {
    std::vector<std::string> ids;
    for (const eng::Object* entry : carousel.children()) {
        const qs::FriendProgressButton* button = entry->get<qs::FriendProgressButton>();
        ids.push_back(button && button->item ? button->item->playerID : "<no record>");
    }
    return ids;
}

// Gives null both when the entry has no icon and when the icon is no image, which lets a test
// report it as a failed check.
eng::ui::Image* CarouselPicture(const eng::Object& entry) {
    const eng::Object* icon = entry.find_child("IMG_FRIEND");
    return icon ? icon->get<eng::ui::Image>() : nullptr;
}

// The shipped content (its entry templates, the pictures' material, the campaign and its texts)
// with the tower view's friends built in code: a draggable panel whose carousel lays entries
// 100 apart, the floor label with its alpha tween, the tower's populator and a listener for ticks.
struct CarouselRig {
    std::unique_ptr<eng::Sim> sim;
    qs::FriendTrackerProxy* hub = nullptr;
    eng::ui::DragPanel* drag = nullptr;
    eng::Object* carouselObject = nullptr;
    qs::FriendProgressPopulator* carousel = nullptr;
    eng::ui::Label* floorLabel = nullptr;
    eng::ui::AlphaTween* floorFade = nullptr;
    qs::FriendProgressTowerPopulator* tower = nullptr;
    eng::ui::Sprite* sprite = nullptr;
    eng::Object* ears = nullptr;

    // Builds the scene in code around shipped templates. No frame is stepped here, so the
    // components have not started yet when the constructor returns; tests set the hub's records
    // first and let their first step fill the carousel.
    CarouselRig() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        eng::World& w = sim->world();
        hub = qs::FriendTrackerProxy::Instance();

        eng::Object* spriteObject = w.create_object("PictureSprite");
        sprite = spriteObject->add<eng::ui::Sprite>();
        // The entries' pictures take their shader from this sprite's material but get materials of
        // their own. One test removes it to see what happens without.
        sprite->set_material(sim->content()->asset<eng::Material>("frontend/friends/FriendPicture"));

        eng::Object* panel = w.create_object("Scroll");
        panel->add<eng::ui::Panel>()->clip_range = {0, 0, 300, 100};
        drag = panel->add<eng::ui::DragPanel>();
        drag->restrict_within_panel = false;  // the tick table drags past the entries
        carouselObject = w.create_object("Carousel", panel);
        carouselObject->add<eng::ui::Grid>()->cell_width = kCarouselCell;
        carousel = carouselObject->add<qs::FriendProgressPopulator>();
        carousel->uiPrefab = eng::TemplateRef(sim->content()->find_template("frontend/FriendTowerEntry"));
        carousel->uiSprite = eng::Ref<eng::ui::Sprite>(sprite);
        // The shortest time between two tick sounds, in seconds. The tick test places its values
        // on both sides of it, at 0.25 and 1.
        carousel->minClipRepeatTime = 0.5f;
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 100;  // every tick still sounds when counted
        carousel->nextTickClip = eng::AssetRef<eng::AudioClip>(clip);

        eng::Object* labelObject = w.create_object("Label_FriendFloor");
        floorLabel = labelObject->add<eng::ui::Label>();
        floorFade = labelObject->add<eng::ui::AlphaTween>();
        // Switched off so that the label does not fade by itself; a blend with a time is what
        // starts it.
        floorFade->set_enabled(false);

        tower = w.create_object("TowerCamera")->add<qs::FriendProgressTowerPopulator>();
        tower->MidList.Populator = eng::Ref<qs::FriendProgressPopulator>(carousel);
        tower->MidList.FloorString = eng::Ref<eng::ui::Label>(floorLabel);

        // Tick sounds are played through a source on the listener's object, so the listener is
        // where the tests count them.
        ears = w.create_object("Listener");
        ears->add<eng::AudioListener>();
    }

    // Counts the one-shots on the listener. Before the first sound there may be no source yet,
    // which counts as zero. The total keeps growing because the clip is long, so tests compare a
    // value from before with one from after.
    int Ticks() const {
        const auto* source = ears->get<eng::AudioSource>();
        return source ? int(source->one_shot_clips().size()) : 0;
    }
    // Puts the panel that many cells along, as a drag leaves it.
    void PanelAt(float cells) {
        // The panel can only be moved by a distance, so this passes the target less the current
        // position. From x = 100 to 2.5 cells that is 250 - 100 = 150.
        drag->move_relative({cells * kCarouselCell - drag->object().local_position().x, 0, 0});
    }
};

// A friend is listed when district, tower and floor all equal the active ones, and the carousel
// stops at three entries. Five of the seven records match here, so both the filter and the limit
// are at work.
TEST(FriendCarousel, TheTowerShowsTheFirstThreeFriendsWhoseFurthestFloorIsTheActiveOne) {
    CarouselRig rig;
    rig.hub->friendList = {CarouselFriend("a", 0, 1, 2), CarouselFriend("beyond", 0, 1, 3),
                           CarouselFriend("b", 0, 1, 2), CarouselFriend("other tower", 0, 0, 2),
                           CarouselFriend("c", 0, 1, 2), CarouselFriend("d", 0, 1, 2),
                           CarouselFriend("e", 0, 1, 2)};
    // Called before the first frame, so the first fill already uses tower 1 and floor 2 and not
    // the zeros a new populator starts with.
    rig.tower->SetTower(0, 1, 2, 4);
    rig.sim->step();  // starting fills the carousel for the tower the map gave
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"a", "b", "c"}));
    // The count is what the carousel shows, 3, not the five friends who match.
    EXPECT_EQ(rig.tower->NumFriendsInActiveFloor(), 3);
    EXPECT_TRUE(rig.tower->HasAnyFriendsInActiveFloor());
    EXPECT_FALSE(rig.floorLabel->enabled()) << "the floor label waits for a blend in";

    // Positions in the hub's list of the three shown: a is at 0, b at 2 and c at 4, because the
    // records at 1 and 3 are filtered out.
    const size_t shownRecords[] = {0, 2, 4};
    for (size_t i = 0; i < 3; ++i) {
        const eng::Object& entry = *rig.carouselObject->children()[i];
        SCOPED_TRACE(entry.name());
        // The entries must stand at 0, 100 and 200.
        EXPECT_FLOAT_EQ(entry.local_position().x, float(i) * kCarouselCell) << "laid out in list order";
        const eng::ui::Image* picture = CarouselPicture(entry);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->material(), nullptr);
        EXPECT_NE(picture->material(), rig.sprite->material()) << "a material of its own";
        EXPECT_EQ(picture->material()->shader(), rig.sprite->material()->shader());
        EXPECT_EQ(picture->material()->main_texture(), rig.hub->friendList[shownRecords[i]]->ProfileImage.get());
    }

    // A record already shown, or one more on a full carousel, adds nothing.
    rig.carousel->DisplayFriend(rig.hub->friendList[0]);
    // Record 5 is "d", who does match the floor. It is turned away because the carousel is full,
    // not because of the filter.
    rig.carousel->DisplayFriend(rig.hub->friendList[5]);
    EXPECT_EQ(rig.carousel->ItemCount(), 3);

    // Without the sprite's material the entry comes without a picture.
    rig.carousel->RemoveAll();
    // The entry is still created, so the friend is counted and listed; just the material on its
    // image is left null.
    rig.sprite->set_material(nullptr);
    rig.carousel->DisplayFriend(rig.hub->friendList[0]);
    ASSERT_EQ(rig.carousel->ItemCount(), 1);
    EXPECT_EQ(CarouselPicture(*rig.carouselObject->children()[0])->material(), nullptr);
}

// Separates storing a floor from showing it. SetFloor changes no entries, RefreshGrid does, and a
// PopulateGrid already scheduled makes RefreshGrid stand back so the grid is not filled twice.
TEST(FriendCarousel, AFloorChangeWaitsForTheRefreshAndAPendingPopulateHoldsTheRefreshBack) {
    CarouselRig rig;
    rig.hub->friendList = {CarouselFriend("a", 0, 0, 0), CarouselFriend("b", 0, 0, 1), CarouselFriend("c", 0, 0, 0)};
    rig.sim->step();
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"a", "c"})) << "district, tower, floor 0";

    rig.tower->SetFloor(1);
    // Still the friends of floor 0: the new floor has been stored but not yet shown.
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"a", "c"}));
    rig.tower->RefreshGrid();
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"b"}));

    // Schedules the populate half a second ahead. It reads the floor when it runs, not when it is
    // scheduled, so the change to floor 0 made afterwards is the one that counts.
    ASSERT_TRUE(rig.tower->invoke("PopulateGrid", 0.5f));
    rig.tower->SetFloor(0);
    rig.tower->RefreshGrid();
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"b"})) << "the pending one will do it";
    // Forty frames carry the clock past the half second, and the pending call fills the carousel
    // with a and c.
    rig.sim->steps(40);
    EXPECT_EQ(CarouselShown(*rig.carouselObject), (std::vector<std::string>{"a", "c"}));

    // Hidden, the carousel is emptied and takes no entry until it shows again.
    rig.carouselObject->parent()->set_active(false);
    rig.tower->RefreshGrid();
    EXPECT_EQ(rig.carousel->ItemCount(), 0);
    rig.carouselObject->parent()->set_active(true);
    // Showing the panel again is followed by a refresh, which brings back both friends of floor 0.
    rig.tower->RefreshGrid();
    EXPECT_EQ(rig.carousel->ItemCount(), 2);
    rig.tower->object().set_active(false);
    EXPECT_EQ(rig.carousel->ItemCount(), 0) << "the tower view going empties it";
}

// Blending does two separate things. The label's fade depends on the time given, while emptying
// the carousel on the way out does not.
TEST(FriendCarousel, TheFloorLabelFadesOnlyWithATimeWhileBlendingOutAlwaysEmptiesTheCarousel) {
    CarouselRig rig;
    rig.hub->friendList = {CarouselFriend("a", 0, 0, 0)};
    rig.sim->step();
    ASSERT_EQ(rig.carousel->ItemCount(), 1);

    // A value halfway, so that a jump to either 0 or 1 would be noticed.
    rig.floorLabel->set_alpha(0.5f);
    rig.tower->MidList.BlendOut(0);
    EXPECT_EQ(rig.carousel->ItemCount(), 0);
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 0.5f) << "no time: no fade";

    rig.tower->MidList.BlendIn(0.5f);
    EXPECT_TRUE(rig.floorLabel->enabled());
    // Blending in begins from invisible at once, whatever the alpha was: it goes from 0.5 to 0
    // before the first frame of the fade.
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 0);
    rig.sim->steps(40);
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 1);

    rig.tower->RefreshGrid();
    ASSERT_EQ(rig.carousel->ItemCount(), 1);
    rig.tower->MidList.BlendOut(0.5f);
    // The entries go immediately, while the label still stands at full alpha and has its fade
    // ahead of it.
    EXPECT_EQ(rig.carousel->ItemCount(), 0);
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 1);
    // Sixteen frames fall inside the half second, so the alpha must lie strictly between the ends.
    // The 24 that follow make 40, which is past the end of the fade.
    rig.sim->steps(16);
    EXPECT_GT(rig.floorLabel->alpha(), 0);
    EXPECT_LT(rig.floorLabel->alpha(), 1);
    rig.sim->steps(24);
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 0);

    // Without a tween the label shows at once as it was.
    rig.sim->world().destroy_now(rig.floorFade);
    rig.floorLabel->set_enabled(false);
    // Any value other than 0 or 1 would do; it shows that without a tween the alpha is not
    // touched.
    rig.floorLabel->set_alpha(0.7f);
    rig.tower->MidList.BlendIn(0.5f);
    EXPECT_TRUE(rig.floorLabel->enabled());
    EXPECT_FLOAT_EQ(rig.floorLabel->alpha(), 0.7f);
}

// A cell counts as passed once the panel is nearly a whole cell from the stored position: 0.95 is
// enough and 0.85 is not. The stored value is then the position rounded to a whole cell, and the
// sound is subject to the time limit.
TEST(FriendCarousel, ATickSoundsPerCellDraggedPastButNeverTooOftenAndHalvesStoreTheEvenCell) {
    CarouselRig rig;
    rig.sim->step();
    struct Row {
        float drag;           // cells from rest at cell 0
        float sinceLastTick;  // seconds
        int ticks;
        int stored;
    };
    // Halves round to the even neighbour, so 2.5 stores 2, -2.5 stores -2 and 3.5 stores 4. A long
    // drag gives one tick, not one per cell. In the row with 0.25 s the tick is held back, yet the
    // position is stored as 1.
    const Row rows[] = {
        {0.95f, 1, 1, 1}, {0.85f, 1, 0, 0}, {-0.95f, 1, 1, -1}, {0.95f, 0.25f, 0, 1},
        {2.5f, 1, 1, 2},  {3.5f, 1, 1, 4},  {-2.5f, 1, 1, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("drag " + std::to_string(row.drag) + " after " + std::to_string(row.sinceLastTick) + " s");
        rig.PanelAt(0);
        // Panel and stored position are reset together with no frame between them, so the move
        // back to zero is not itself taken for a passed cell.
        rig.carousel->lastPanelPosition = 0;
        // Sets the last tick that many seconds in the past, measured on the unscaled clock the
        // carousel's time limit is compared with.
        rig.carousel->lastAudioPlayTime = rig.sim->clock().unscaled_time() - row.sinceLastTick;
        const int before = rig.Ticks();
        rig.PanelAt(row.drag);
        rig.sim->step();
        EXPECT_EQ(rig.Ticks() - before, row.ticks);
        EXPECT_EQ(rig.carousel->lastPanelPosition, row.stored);
    }

    // Two cells passed within minClipRepeatTime: one tick, both positions kept.
    rig.PanelAt(0);
    rig.carousel->lastPanelPosition = 0;
    // Lets more than the half second go by, so that the last row's tick cannot hold back the next
    // one.
    rig.sim->steps(64);
    const int before = rig.Ticks();
    rig.PanelAt(1);
    rig.sim->step();
    EXPECT_EQ(rig.carousel->lastPanelPosition, 1);
    rig.PanelAt(2);
    // Eight frames are well within the half second after the first tick. The second cell is stored
    // in silence, and its tick is not made up for later.
    rig.sim->steps(8);
    EXPECT_EQ(rig.carousel->lastPanelPosition, 2);
    EXPECT_EQ(rig.Ticks() - before, 1);

    // With sound effects off a cell passed is still counted, silently.
    qs::AudioManager::Instance()->setSFXEnabled(false);
    // Waits out the time limit again, so the missing sound can only be due to the effects being
    // off.
    rig.sim->steps(64);
    const int beforeSilent = rig.Ticks();
    rig.PanelAt(3);
    rig.sim->step();
    EXPECT_EQ(rig.carousel->lastPanelPosition, 3);
    EXPECT_EQ(rig.Ticks(), beforeSilent);
}

// The carousel is checked each frame, so at rest it must neither allocate nor sound. The frames
// before the counter starts absorb the fill, the tick for the move and the settling.
TEST(FriendCarousel, ACarouselAtRestAllocatesNothing) {
    CarouselRig rig;
    rig.hub->friendList = {CarouselFriend("a", 0, 0, 0), CarouselFriend("b", 0, 0, 0), CarouselFriend("c", 0, 0, 0)};
    rig.sim->step();
    ASSERT_EQ(rig.carousel->ItemCount(), 3);
    // Away from cell 0 the test also catches a carousel that keeps comparing with its starting
    // position and would tick again and again.
    rig.PanelAt(-1);  // at rest on a cell other than the first
    rig.sim->steps(64);
    ASSERT_EQ(rig.carousel->lastPanelPosition, -1);
    ASSERT_TRUE(rig.carousel->IsSettled());
    const int ticks = rig.Ticks();
    eng::AllocationCounter counter;
    rig.sim->steps(600);
    EXPECT_EQ(counter.count(), 0u);
    // The clip is long enough for earlier ticks to stay counted, so an equal number means no new
    // tick in 600 frames.
    EXPECT_EQ(rig.Ticks(), ticks);
}

// The map's carousel of every friend, with its captions in a language of the test's own.
struct GlobalCarouselRig : CarouselRig {
    // Kept apart from the base's tower carousel; both read the same hub, which is how the tests
    // can set the records in one place.
    qs::FriendProgressGlobalPopulator* global = nullptr;
    eng::TextAsset texts;

    // The base constructor has already run, so the types, the Sim and the shared sprite exist
    // here.
    GlobalCarouselRig() {
        eng::AssetAccess::stamp(texts, eng::type_of<eng::TextAsset>(), "Deutsch");
        // Words unlike the English ones, so a caption can match only if it was looked up in the
        // loaded texts and not taken from the key or the template.
        texts.text = "Floor = Etage\nHarbourName = Hafen\nLighthouseName = Leuchtturm\nWarehouseName = Lagerhaus\n";
        qs::Localization* localization = qs::Localization::instance();
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so the check is an EXPECT and the call below is guarded separately.
        EXPECT_NE(localization, nullptr);
        if (localization) localization->Load(texts);

        eng::Object* panel = sim->world().create_object("GlobalScroll");
        panel->add<eng::ui::Panel>();
        panel->add<eng::ui::DragPanel>();
        eng::Object* list = sim->world().create_object("GlobalCarousel", panel);
        list->add<eng::ui::Grid>()->cell_width = 180;
        global = list->add<qs::FriendProgressGlobalPopulator>();
        global->uiPrefab = eng::TemplateRef(sim->content()->find_template("frontend/FriendMapEntry"));
        // Uses the base's sprite, so entries in both carousels draw their pictures with the same
        // shader.
        global->uiSprite = eng::Ref<eng::ui::Sprite>(sprite);
    }

    // The placeholder keeps a missing label apart from one that is present but blank, since blank
    // is an expected caption for unknown places.
    static std::string Caption(const eng::Object& entry, const char* label) {
        const eng::Object* child = entry.find_child(label);
        const eng::ui::Label* text = child ? child->get<eng::ui::Label>() : nullptr;
        return text ? text->text() : "<no label>";
    }
};

// Unlike the tower's carousel, this one fills on request, applies no floor filter and does not
// stop at three. The captions turn positions into names, and the floor is shown counting from one.
TEST(FriendCarousel, TheMapListsEveryFriendWithTheirDistrictTowerAndFloorFromOne) {
    GlobalCarouselRig rig;
    rig.hub->friendList = {CarouselFriend("first", 0, 0, 0), CarouselFriend("far", 0, 1, 2),
                           CarouselFriend("unknown district", 7, 0, 4), CarouselFriend("unknown tower", 0, 9, 1)};
    rig.sim->step();
    EXPECT_EQ(rig.global->ItemCount(), 0) << "entries come only when the scene asks";
    rig.global->PopulateList();
    ASSERT_EQ(CarouselShown(rig.global->object()),
              (std::vector<std::string>{"first", "far", "unknown district", "unknown tower"}))
        << "every friend, numVisibleButtons notwithstanding";

    struct Row {
        const char *district, *tower, *floor;
    };
    // A floor stored as 2 reads "Etage:3". District 7 is unknown, so its tower is blank too
    // although the number 0 would be valid elsewhere; an unknown tower 9 still leaves the district
    // named. The floor is shown in each case.
    const Row rows[] = {{"Hafen", "Leuchtturm", "Etage:1"},
                        {"Hafen", "Lagerhaus", "Etage:3"},
                        {"", "", "Etage:5"},
                        {"Hafen", "", "Etage:2"}};
    for (size_t i = 0; i < 4; ++i) {
        const eng::Object& entry = *rig.global->object().children()[i];
        SCOPED_TRACE(rig.hub->friendList[i]->playerID);
        EXPECT_EQ(GlobalCarouselRig::Caption(entry, "Label_DISTRICT"), rows[i].district);
        EXPECT_EQ(GlobalCarouselRig::Caption(entry, "Label_TOWER"), rows[i].tower);
        EXPECT_EQ(GlobalCarouselRig::Caption(entry, "Label_FLOOR"), rows[i].floor);
        const eng::ui::Image* picture = CarouselPicture(entry);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->material(), nullptr);
        EXPECT_EQ(picture->material()->main_texture(), rig.hub->friendList[i]->ProfileImage.get());
    }

    // An unknown district or tower leaves what the label held.
    eng::Object& unknown = *rig.global->object().children()[2];
    unknown.find_child("Label_DISTRICT")->get<eng::ui::Label>()->set_text("kept");
    // No friend record is needed to write the captions. Floor 0 replaces the earlier "Etage:5"
    // with "Etage:1", while the unknown district leaves its label alone.
    rig.global->SetupButtonVisuals(unknown, nullptr, 7, 0, 0);
    EXPECT_EQ(GlobalCarouselRig::Caption(unknown, "Label_DISTRICT"), "kept");
    EXPECT_EQ(GlobalCarouselRig::Caption(unknown, "Label_FLOOR"), "Etage:1");

    // Not meant to be called, it warns and adds the friend again all the same.
    rig.global->DisplayFriend(rig.hub->friendList[0]);
    EXPECT_TRUE(rig.sim->logged("Global Populator being ignored"));
    // The first friend is now listed twice: the check for a record already shown, which the
    // tower's carousel makes, does not apply here.
    EXPECT_EQ(rig.global->ItemCount(), 5);
    // The hub's loads never reach it.
    rig.hub->LoadedFriend(CarouselFriend("late", 0, 0, 0));
    EXPECT_EQ(rig.global->ItemCount(), 5);
}

}  // namespace friend_carousel_test
