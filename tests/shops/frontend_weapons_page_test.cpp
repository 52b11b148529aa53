// The weapons page as the mediator runs it over the small shop catalogue: the widgets that
// register with it, opening and closing, the ribbon and the purchase blocker, arrows and pips,
// the time spent on an item, the star-unlock animation, prompts, delayed sounds, equipping and
// the weapon-purchase tutorial, over the real item grid and its shipped entry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/shops/weapons_shop_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using weapons_shop_test::WeaponsShop;

// Takes the place of a real button. describe registers OnClick by name, so code that knows only
// the object can still press it, and the count tells a test whether and how often that happened.
class WeaponsPageClicks : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<WeaponsPageClicks>& b) { b.method("OnClick", &WeaponsPageClicks::OnClick); }
};

// Builds on the shop fixture by adding the page's widgets to its simulated world, then offers
// helpers that read the grid by entry position and object path. Tests drive the mediator, let
// frames pass with step or wait, and compare what the widgets show.
class WeaponsPage : public WeaponsShop {
public:
    void SetUp() override {
        // SetUp runs for each test, but the type needs registering once in the process, so a
        // function-local static does it on the first call.
        static const bool registered = (eng::register_type<WeaponsPageClicks>("test.WeaponsPageClicks"), true);
        (void)registered;
        // The base fixture has to come first: the world and the mediator used below are taken from
        // it.
        WeaponsShop::SetUp();
        eng::World& w = shop.sim().world();
        eng::Object* itemsPanel = w.create_object("ItemsPanel");
        eng::ui::Panel* clip = itemsPanel->add<eng::ui::Panel>();
        clip->clipping = eng::ui::Clipping::SoftClip;
        clip->clip_range = {0, 0, 420, 560};
        drag = itemsPanel->add<eng::ui::DragPanel>();
        grid = w.create_object("Grid", itemsPanel);
        // The same 420 as in the panel's clip range above, so the two should change together.
        grid->add<eng::ui::Grid>()->cell_width = 420;
        grid->add<eng::ui::CentreOnChild>();
        // Beside the grid, not in it: the grid's children are its entries, rebuilt with each type.
        eng::Object* page = w.create_object("Page");
        ribbon = addRibbon();
        pips = w.create_object("Pips", page)->add<qs::FrontendWeaponsDiscreteScrollPips>();
        upper = w.create_object("Upper", page)->add<qs::FrontendWeaponsItemArrows>();
        // Both arrows are the same type, so this flag is what tells them apart. It is set before
        // the step below because the widgets register as they start.
        upper->isUpper = true;
        lower = w.create_object("Lower", page)->add<qs::FrontendWeaponsItemArrows>();
        patterns = w.create_object("Patterns")->add<qs::FrontendWeaponsPatternsPopulator>();
        attachments = w.create_object("Attachments")->add<qs::FrontendWeaponsAttachmentsPopulator>();
        info = w.create_object("Info")->add<qs::FrontendWeaponsCustomisationInformationPanel>();
        ammoPanel = w.create_object("AmmoPanel")->add<qs::FrontendWeaponsAmmoForUnownedWeaponPanel>();
        stars = w.create_object("Stars")->add<qs::FrontendStarRewardMediator>();
        w.create_object("Listener")->add<eng::AudioListener>();
        items = grid->add<qs::FrontendWeaponsItemPopulator>();
        // The grid's entries are made from this template, so it has to be in place before the
        // first step. The assertion stops a test early if the content lacks it, instead of leaving
        // an empty grid to fail later.
        items->itemRowPrefab = eng::TemplateRef(shop.sim().content()->find_template("frontend/WeaponsEntry"));
        ASSERT_TRUE(items->itemRowPrefab);
        // Lets the new widgets start, which is when they register with the mediator.
        shop.sim().step();
        mediator->Register(items);
        // Cleared so that a test which later finds it set knows that opening the page did it.
        items->isInitialRegenerate = false;
    }

    std::string centred() const {
        std::string tag;
        ribbon->GetCenteredElementTag(tag);
        return tag;
    }
    // Seconds of real time on the simulated clock, in binary-exact frames.
    void wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }
    // Keeps recorded order and returns copies, so a test can hold one event while the session goes
    // on recording. Names without the "Menu." prefix are dropped, which keeps purchases and other
    // events out of the counts.
    std::vector<qs::RecordedAnalyticsEvent> menuEvents() const {
        std::vector<qs::RecordedAnalyticsEvent> found;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name.starts_with("Menu.")) found.push_back(e);
        return found;
    }
    // The name matters: tests do not hand the jump buttons to the mediator, which has to find them
    // in the world by what they are called.
    WeaponsPageClicks* button(const std::string& name) {
        return shop.sim().world().create_object(name)->add<WeaponsPageClicks>();
    }
    // Sums over the sources in the world, so a test need not know which one played a clip. The
    // number is a running total within a test: one purchase clip and one equip clip later give 2.
    int playedClips() {
        int n = 0;
        for (const eng::AudioSource* s : shop.sim().world().find_all<eng::AudioSource>(true))
            n += int(s->one_shot_clips().size());
        return n;
    }
    // Replaces the shared progression data instead of adding to it. The tree is cut down to a
    // single path of four levels with the whole total on its one floor, so the sum over the tree
    // is exactly the number passed in.
    void setTotalStars(int total) {
        auto& world = qs::LevelProgressionData::GetWorld();
        world.children.clear();
        world.children.emplace_back().children.emplace_back().children.emplace_back().children.emplace_back();
        world.children[0].children[0].children[0].children[0].FloorData.NumStars = total;
    }

    // Entries are found by their name, Entry_0 being the base item, and the result is null when
    // the grid has not built that position.
    eng::Object* entry(int position) const { return grid->find_child("Entry_" + std::to_string(position)); }
    // Null when either the entry or the path below it is missing. Tests that dereference the
    // result directly first assert how many children the grid has.
    eng::Object* at(int position, std::string_view path) const {
        eng::Object* e = entry(position);
        return e ? e->find_child(path) : nullptr;
    }
    // Reads the object's own flag, not its parents'. A missing object also counts as hidden, so a
    // false result alone does not prove that the path exists.
    bool shown(int position, std::string_view path) const {
        eng::Object* o = at(position, path);
        return o && o->active_self();
    }
    // Without a label it returns a marker holding the path, so a failed comparison says which path
    // was wrong instead of showing an empty string.
    std::string text(int position, std::string_view path) const {
        eng::Object* o = at(position, path);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label " + std::string(path) + ">";
    }

    // These are raw pointers into the simulated world, filled in by SetUp, and are good only while
    // the objects they point to live.
    eng::Object* grid = nullptr;
    eng::ui::DragPanel* drag = nullptr;
    qs::FrontendWeaponsSelectionPopulator* ribbon = nullptr;
    qs::FrontendWeaponsDiscreteScrollPips* pips = nullptr;
    qs::FrontendWeaponsItemArrows* upper = nullptr;
    qs::FrontendWeaponsItemArrows* lower = nullptr;
    qs::FrontendWeaponsPatternsPopulator* patterns = nullptr;
    qs::FrontendWeaponsAttachmentsPopulator* attachments = nullptr;
    qs::FrontendWeaponsCustomisationInformationPanel* info = nullptr;
    qs::FrontendWeaponsAmmoForUnownedWeaponPanel* ammoPanel = nullptr;
    qs::FrontendStarRewardMediator* stars = nullptr;
    qs::FrontendWeaponsItemPopulator* items = nullptr;
};

TEST_F(WeaponsPage, WidgetsRegisterWhenTheyStart) {
    EXPECT_EQ(mediator->populator.get(), ribbon);
    EXPECT_TRUE(mediator->isInfiniteRibbon);
    EXPECT_EQ(mediator->selectScrollPips.get(), pips);
    EXPECT_EQ(mediator->upperSelectionArrow.get(), upper);
    EXPECT_EQ(mediator->lowerSelectionArrow.get(), lower);
    EXPECT_EQ(mediator->patternPopulator.get(), patterns);
    EXPECT_EQ(mediator->attachmentPopulator.get(), attachments);
    EXPECT_EQ(mediator->customisationInfo.get(), info);
    EXPECT_EQ(mediator->ammoForUnownedWeaponPanel.get(), ammoPanel);
    EXPECT_EQ(mediator->starMediator.get(), stars);

    // No step follows before the count is read, so registration has to happen as the component is
    // added to an active object.
    auto* row = shop.sim().world().create_object("Row")->add<qs::FrontendWeaponsRow>();
    EXPECT_EQ(mediator->weaponRowElements.size(), 1u) << "an enabled entry registers itself";
    // Registering does not look for duplicates: the same row is now listed twice.
    mediator->Register(row);
    EXPECT_EQ(mediator->weaponRowElements.size(), 2u);
    // A single call removes both listings, so a row that was registered twice leaves no stale one
    // behind.
    mediator->Unregister(row);
    EXPECT_TRUE(mediator->weaponRowElements.empty());
}

TEST_F(WeaponsPage, ArrowsAndPipsFollowTheSelectedItemsVisiblePosition) {
    mediator->OnWeaponMenuActivate();
    shop.sim().step();
    mediator->MoveToCenter("SHOTGUN");
    // Two seconds is 128 frames, which gives the ribbon time to travel and settle; the active
    // weapon changes only then.
    wait(2);
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_EQ(pips->myPipsCount, 5);
    struct Case {
        int index;
        bool upperShown;
        bool lowerShown;
    };
    // The upper arrow goes away at the last item and the lower one at the first. Starting in the
    // middle and then visiting both ends also checks that the upper arrow comes back after item 4
    // hid it.
    for (const Case& c : {Case{2, true, true}, Case{4, false, true}, Case{0, true, false}}) {
        SCOPED_TRACE(c.index);
        mediator->UpdateCenterSelectionItem(c.index);
        EXPECT_EQ(upper->object().active_self(), c.upperShown);
        EXPECT_EQ(lower->object().active_self(), c.lowerShown);
        EXPECT_EQ(pips->selectedPosition, c.index);
    }
    // With item 2 hidden, item 3 stands at position 2 and the bundle is the last of four.
    mediator->activeItem.GetWeaponType()->upgrades[1]->hiddenInShop = true;
    // Items keep their catalogue index and only the pip moves: with one hidden item below them, 3
    // becomes 2 and 4 becomes 3. The upper arrow must go by the visible position too.
    mediator->UpdateCenterSelectionItem(3);
    EXPECT_EQ(pips->selectedPosition, 2);
    mediator->UpdateCenterSelectionItem(4);
    EXPECT_EQ(pips->selectedPosition, 3);
    EXPECT_FALSE(upper->object().active_self());
}

TEST_F(WeaponsPage, OpeningWithoutAPromptShowsTheEquippedWeaponAndClosingForgetsIt) {
    mediator->OnWeaponMenuActivate();
    EXPECT_TRUE(mediator->isMenuActive);
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL");
    EXPECT_TRUE(items->isInitialRegenerate) << "the grid highlights the equipped level";
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    shop.sim().step();
    EXPECT_EQ(centred(), "PISTOL");
    EXPECT_FALSE(mediator->isUpdatingChildrenAfterActivation) << "the ribbon settled on the shown type";

    // Closing drops the selection, the pip, the active item and the pedestal object together, so
    // the next opening starts from nothing.
    mediator->OnWeaponMenuDeactivate();
    EXPECT_FALSE(mediator->isMenuActive);
    EXPECT_EQ(mediator->currentSelectedItemIndex, -1);
    EXPECT_EQ(pips->selectedPosition, -1);
    EXPECT_FALSE(mediator->activeItem.IsSet());
    EXPECT_FALSE(mediator->pedastalObject);

    // The first opening set this flag, so it is cleared to show that an opening with a prompt
    // leaves it alone.
    items->isInitialRegenerate = false;
    mediator->PromptItem("WEAPON_SHOTGUN");
    mediator->OnWeaponMenuActivate();
    EXPECT_FALSE(items->isInitialRegenerate);
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_TRUE(mediator->promptedItem.empty()) << "the prompt is forgotten once the page opens";
}

TEST_F(WeaponsPage, TheOpenPageFollowsTheRibbonAndHoldsPurchasesWhileItMoves) {
    eng::Object* blocker = shop.sim().world().create_object("Blocker");
    // Starts inactive, so finding it active later proves that the page raised it.
    blocker->set_active(false);
    mediator->purchaseBlockCollider = eng::Ref<eng::Object>(blocker);
    mediator->OnWeaponMenuActivate();
    shop.sim().steps(2);
    ASSERT_EQ(grid->children().size(), 1u) << "the pistol's one entry";

    // Moves the ribbon itself, not through the mediator, as a player's swipe would; the page has
    // to notice the change on its own.
    ribbon->MoveElementToCenter("SHOTGUN");
    shop.sim().step();
    EXPECT_TRUE(blocker->active_self());
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL") << "nothing changes while the ribbon moves";
    EXPECT_EQ(items->currentWeapon, "PISTOL");

    wait(2);
    ASSERT_TRUE(ribbon->IsSettled());
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    // These are the base item's prices, as settling on a new type selects index 0.
    EXPECT_EQ(mediator->reference_CoinPrice, 2500);
    EXPECT_EQ(mediator->reference_GoldPrice, 25);
    // Compares the two states instead of fixing either, because the rule is that the blocker stays
    // up exactly while the grid lacks the type's entries.
    EXPECT_EQ(blocker->active_self(), !items->IsGridPopulated()) << "up until the grid shows the type";
    ASSERT_EQ(grid->children().size(), 5u);
    EXPECT_FALSE(blocker->active_self());
    EXPECT_EQ(text(0, "Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{2,500");

    // Hidden, the grid shows nothing: a type the ribbon settles on then waits for it.
    grid->set_active(false);
    ribbon->MoveElementToCenter("PISTOL");
    shop.sim().step();
    ASSERT_TRUE(blocker->active_self());
    wait(2);
    ASSERT_TRUE(ribbon->IsSettled());
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL");
    // The ribbon has settled and the active item has changed, yet the grid has not caught up. A
    // settled ribbon is therefore not enough to lower the blocker.
    EXPECT_FALSE(items->IsGridPopulated());
    EXPECT_TRUE(blocker->active_self()) << "the hidden grid shows no entries";
    grid->set_active(true);
    shop.sim().steps(2);
    EXPECT_TRUE(items->IsGridPopulated());
    EXPECT_FALSE(blocker->active_self());
}

TEST_F(WeaponsPage, TimeOnAnItemIsReportedOnlyPastTwoSeconds) {
    grid->set_active(false);  // the selection moves by hand here, not with the grid's centred entry
    mediator->OnWeaponMenuActivate();
    shop.sim().step();
    mediator->MoveToCenter("SHOTGUN");
    wait(2.0);
    // At most two seconds have gone to the item being left, and the limit itself does not count as
    // past it, so no event is due.
    mediator->UpdateCenterSelectionItem(1);
    EXPECT_TRUE(menuEvents().empty());

    // This is 160 frames of 1/64 second, which add up without rounding, so the reported text can
    // be compared as exactly "2.5".
    wait(2.5);
    mediator->UpdateCenterSelectionItem(2);
    ASSERT_EQ(menuEvents().size(), 1u);
    const qs::RecordedAnalyticsEvent moved = menuEvents()[0];
    // The suffix is the index plus one, so index 1 reports as _2, while the base item at index 0
    // reports with no suffix.
    EXPECT_EQ(moved.name, "Menu.wpn_SHOTGUN_2");
    ASSERT_EQ(moved.attributes.size(), 4u);
    EXPECT_EQ(moved.attributes[1], (std::pair<std::string, std::string>{"time_spent_in_menu", "2.5"}));
    EXPECT_EQ(moved.attributes[3], (std::pair<std::string, std::string>{"campaign_progress", "D00_T00_F00"}));

    // Item 2 is left at once, so this move adds no event. The second event below can then only
    // come from closing the page, which also ends the time on an item.
    mediator->UpdateCenterSelectionItem(0);
    wait(2.5);
    mediator->OnWeaponMenuDeactivate();
    ASSERT_EQ(menuEvents().size(), 2u);
    EXPECT_EQ(menuEvents()[1].name, "Menu.wpn_SHOTGUN");
    EXPECT_EQ(menuEvents()[1].attributes[0].first, "session_id");
}

TEST_F(WeaponsPage, EachStarThresholdIsCelebratedOnce) {
    auto* fx = shop.sim().world().create_object("StarFX")->add<eng::ParticleSystem>();
    mediator->starUnlockFX = eng::Ref<eng::ParticleSystem>(fx);
    // Seven lies between the 6 stars that item 2 asks for and the 9 tried below, so one threshold
    // is reached and one is not.
    setTotalStars(7);
    show("SHOTGUN");
    mediator->UpdateCenterSelectionItem(2);  // 6 stars
    EXPECT_TRUE(fx->is_playing());
    EXPECT_EQ(stars->LastStarTotalAnimated, 6);

    // Stopped by hand so that a second celebration would show up as the effect playing again.
    fx->stop();
    mediator->UpdateCenterSelectionItem(1);
    mediator->UpdateCenterSelectionItem(2);
    EXPECT_FALSE(fx->is_playing()) << "6 was celebrated already";
    EXPECT_FALSE(mediator->ShouldPlayStarAnimation(6));
    EXPECT_FALSE(mediator->ShouldPlayStarAnimation(9)) << "not yet earned";
    // An animation is due when the threshold is above the last one celebrated and no higher than
    // the total. With 6 celebrated and 7 earned, 6 and 9 fail and 7 passes.
    EXPECT_TRUE(mediator->ShouldPlayStarAnimation(7));
}

TEST_F(WeaponsPage, PromptsOpenThePageRecordTheItemAndShowItWhereThePageStands) {
    // The page has not been opened yet, so the prompt sets the type directly. Once it is open, as
    // further down, the type changes by way of the ribbon and needs time to arrive.
    mediator->PromptItem("WEAPON_SHOTGUN");
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN") << "recorded without a jump button";
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN") << "the closed page records the type";
    EXPECT_EQ(pips->myPipsCount, 5);
    shop.sim().step();
    EXPECT_TRUE(ribbon->IsSettled()) << "the closed page leaves the ribbon";

    // Created only now, so the first prompt ran without any button and the clicks counted below
    // belong to the later prompts.
    WeaponsPageClicks* jump = button("Button_JumpToWeapons");
    mediator->OnWeaponMenuActivate();
    // The lower-case name still resolves to PISTOL, so the lookup does not depend on case.
    mediator->PromptItem("WEAPON_pistol");
    EXPECT_EQ(jump->clicks, 1);
    EXPECT_TRUE(mediator->DoesSuppressIGM());
    wait(2);
    EXPECT_EQ(centred(), "PISTOL") << "the open page moves the ribbon";
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL");

    // The catalogue has no such weapon, but the button is pressed before or regardless of the
    // lookup, taking the count from 1 to 2.
    mediator->PromptItem("WEAPON_LASER");
    EXPECT_EQ(jump->clicks, 2) << "the page opens even for a reference that does not resolve";
}

TEST_F(WeaponsPage, RouterPromptsTakeTheInstantTransitionAndAttachmentPromptsOpenTheCustomiser) {
    // Built by hand instead of with button(), because this object needs a state machine as well as
    // the click counter to show which of the two the prompt used.
    eng::Object* jump = shop.sim().world().create_object("Button_JumpToWeapons");
    auto* fsm = jump->add<eng::fsm::Fsm>();
    fsm->add_state("Closed");
    fsm->add_state("Open");
    fsm->add_transition("Closed", "InstantTransition", "Open");
    auto* clicks = jump->add<WeaponsPageClicks>();
    WeaponsPageClicks* customiser = button("Button_JumpToWeaponsCustomiser");
    // Lets the state machine start before an event is sent to it.
    shop.sim().step();

    // With the instant flag set, the prompt sends InstantTransition to the state machine and does
    // not press the button, so the state is Open and the clicks stay at 0.
    mediator->PromptItem("shotgun", 2, true);
    EXPECT_EQ(fsm->current_state(), "Open");
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN") << "in the catalogue's spelling";
    EXPECT_EQ(mediator->promptedItemLevel, 2);
    EXPECT_EQ(mediator->currentSelectedItemIndex, 2);
    EXPECT_TRUE(mediator->DoesSuppressIGM());

    // Goes to the customiser's own button. The level replaces the previous one, taking the
    // selected index from 2 back to 0, and SCOPE is the attachment at index 0.
    mediator->PromptAttachment("SHOTGUN", 0, "SCOPE", false);
    EXPECT_EQ(customiser->clicks, 1);
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    EXPECT_EQ(mediator->promptedAttachment, "SCOPE");
    EXPECT_EQ(mediator->selectedAttachmentIndex, 0);
}

TEST_F(WeaponsPage, SoundsPlayAfterTheirDelayAndASecondPurchaseReplacesThePendingClip) {
    // Enough money that none of the purchases below can fail on price.
    own({}, 99999, 999);
    mediator->currentSelectedItemIndex = 0;
    using R = FrontendWeaponsMediator::PurchaseResult;
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0.5f, false, false), R::Success);
    ASSERT_NE(mediator->purchaseAudioClip, nullptr);
    // Takes the rounds below full, so the refill further down has something to buy.
    shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = 3;
    wait(0.25);
    EXPECT_EQ(playedClips(), 0);
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0.5f, false, true), R::Success) << "a refill replaces it";
    // Now 0.625 seconds after the first purchase but only 0.375 after the refill. Had the first
    // clip kept its 0.5 second delay, it would have played already.
    wait(0.375);
    EXPECT_EQ(playedClips(), 0) << "the replaced clip's delay started again";
    wait(0.25);
    // At 0.625 seconds after the refill its clip has played, and the total of 1 shows that the
    // replaced clip never did.
    EXPECT_EQ(playedClips(), 1);
    EXPECT_EQ(mediator->purchaseAudioClip, nullptr);

    ASSERT_EQ(mediator->RequestPurchase(true, 1, 0, false, false), R::Success);
    EXPECT_EQ(mediator->purchaseAudioClip, nullptr) << "the upgrade has no clip and is still bought";

    mediator->OnEquipCurrent(0, 0.25f);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 0));
    EXPECT_NE(mediator->equipAudioClip, nullptr);
    wait(0.5);
    EXPECT_EQ(mediator->equipAudioClip, nullptr);
    // One refill clip and one equip clip; the upgrade added none.
    EXPECT_EQ(playedClips(), 2);
}

TEST_F(WeaponsPage, EachBuildOfTheGridEndsSkipsOrWaitsOnTheTutorialAtItsBaseEntry) {
    // No object: the grid builds and nothing is asked of its entries.
    own({}, 2500, 0);
    shop.sim().steps(2);
    ASSERT_EQ(grid->children().size(), 5u);
    // With no tutorial object set, the tween is off and dragging is on. The cases below measure
    // the highlight against this state.
    EXPECT_FALSE(at(0, "Panel_Weapon")->get<eng::ui::Tween>()->enabled());
    EXPECT_TRUE(drag->enabled());

    WeaponsPageClicks* done = button("TutorialDone");
    // This object marks the tutorial step as wanted. It is clicked when the step ends or is
    // skipped, and otherwise handed to the base entry's purchase buttons.
    mediator->tutorialCompleteObject = eng::Ref<eng::Object>(&done->object());
    struct Case {
        const char* what;
        const char* shownBefore;  // the type whose entries the build replaces
        bool baseOwned;
        int coins;
        int gold;
        bool highlighted;  // else the step ends or is skipped with one click
    };
    // The base costs 2500 coins or 25 gold, and having either is enough. The skipped case is one
    // short in both, at 2499 and 24.
    const Case cases[] = {
        {"affordable: the base entry waits for the purchase", "SHOTGUN", false, 2500, 0, true},
        {"affordable in gold", "SHOTGUN", false, 0, 25, true},
        {"affordable, after the owned pistol's entries", "PISTOL", false, 2500, 0, true},
        {"too dear: skipped", "SHOTGUN", false, 2499, 24, false},
        {"base owned: done", "PISTOL", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the earlier type's entries first, so the build under test has something to
        // replace.
        show(c.shownBefore);
        shop.sim().steps(2);
        // Building the earlier entries may itself have clicked the object, so counting starts
        // here.
        done->clicks = 0;
        // A highlighted case leaves dragging turned off, which would otherwise carry over into the
        // next one.
        drag->set_enabled(true);
        if (c.baseOwned)
            own({0}, c.coins, c.gold);
        else
            own({}, c.coins, c.gold);
        mediator->promptedItemLevel = 0;  // the same type rebuilds on a prompt
        shop.sim().step();
        ASSERT_EQ(items->currentWeapon, "SHOTGUN");
        EXPECT_EQ(done->clicks, c.highlighted ? 0 : 1);
        EXPECT_EQ(at(0, "Panel_Weapon")->get<eng::ui::Tween>()->enabled(), c.highlighted) << "the base entry's tween";
        EXPECT_EQ(drag->enabled(), !c.highlighted) << "the grid stays on the entry";
        for (const char* price : {"Panel_Weapon/Button_Purchase_Coin", "Panel_Weapon/Button_Purchase_Gold"}) {
            SCOPED_TRACE(price);
            const auto* purchase = at(0, price)->get<qs::FrontendWeaponsPurchaseButton>();
            // While the step waits, both price buttons hold the tutorial object, so buying with
            // either currency can complete it. Otherwise they must hold nothing.
            EXPECT_EQ(purchase->onPurchaseCompleteTutorial.get(), c.highlighted ? &done->object() : nullptr);
        }
        EXPECT_FALSE(at(1, "Panel_Weapon")->get<eng::ui::Tween>()->enabled()) << "only the base entry";
    }
}

TEST_F(WeaponsPage, PurchasesDeliveriesAndEquippingRefreshTheGridsEntries) {
    own({}, 3000, 200);
    shop.sim().steps(2);
    ASSERT_EQ(grid->children().size(), 5u);
    // Kept so that the entry's identity can be compared once all the steps have run.
    eng::Object* const base = entry(0);
    using R = FrontendWeaponsMediator::PurchaseResult;
    // Worked out when called, so the expected text follows the weapon's current maximum instead of
    // a number fixed in the test.
    const auto full = [this] {
        const std::string max = std::to_string(mediator->activeItem.GetWeaponMaxAmmo("SHOTGUN", 0));
        return max + "/" + max;
    };
    struct Check {
        int position;
        const char* path;
        bool shownAfter;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Check> checks;  // each shows the other way before the step
    };
    // The steps build on one another and must stay in this order. Buying the base equips it and
    // unlocks item 1; the bundle then delivers the remaining levels and equips item 3, which
    // leaves the base with an equip button; equipping the base swaps those two back.
    const Step steps[] = {
        {"the base bought",
         [&] { ASSERT_EQ(mediator->RequestPurchase(true, 0, 0, false, false), R::Success); },
         {{0, "PriceArea/Sprite_EQUIPPED", true},
          {0, "Panel_Weapon/Button_Purchase_Coin", false},
          {0, "Panel_Weapon/Button_Customise", true},
          {1, "PriceArea/Sprite_LOCKED", false}}},
        {"the bundle bought",
         [&] { ASSERT_EQ(mediator->RequestPurchase(false, 4, 0, false, false), R::Success); },
         {{4, "PriceArea/Sprite_SOLDOUT", true},
          {4, "Panel_Weapon/Button_Purchase_Gold", false},
          {3, "PriceArea/Sprite_EQUIPPED", true},
          {0, "Panel_Weapon/Button_Equip", true},
          {2, "Panel_Weapon/StarUnlock", false},
          {2, "Panel_Weapon/Button_Purchase_Coin", false}}},
        {"the base equipped",
         [&] { mediator->OnEquipCurrent(0, 0); },
         {{0, "PriceArea/Sprite_EQUIPPED", true},
          {0, "Panel_Weapon/Button_Equip", false},
          {3, "PriceArea/Sprite_EQUIPPED", false},
          {3, "Panel_Weapon/Button_Equip", true}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Checking the opposite state first proves that the step caused the change. It also
        // catches a mistyped path, which would read as hidden both before and after.
        for (const Check& c : step.checks) EXPECT_NE(shown(c.position, c.path), c.shownAfter) << c.path << " before";
        // No frame runs between this and the checks, so the entries have to be refreshed within
        // the call itself.
        step.act();
        for (const Check& c : step.checks) EXPECT_EQ(shown(c.position, c.path), c.shownAfter) << c.path;
    }
    EXPECT_EQ(entry(0), base) << "refreshed in place, not rebuilt";

    // A refill shows its rounds at once.
    shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = 3;
    // The rounds were changed directly in the profile, which tells no one, so the entries are
    // refreshed by hand. The purchase below gets no such help.
    items->OnPriceStatusChange();
    ASSERT_TRUE(shown(0, "Panel_Weapon/Stats/4_AmmoClipBar/Button_Purchase_AMMO"));
    ASSERT_NE(text(0, "Panel_Weapon/Stats/4_AmmoClipBar/Label_AMOUNT"), full());
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0, false, true), R::Success);
    EXPECT_EQ(text(0, "Panel_Weapon/Stats/4_AmmoClipBar/Label_AMOUNT"), full());
    EXPECT_FALSE(shown(0, "Panel_Weapon/Stats/4_AmmoClipBar/Button_Purchase_AMMO"));
}

TEST_F(WeaponsPage, AFrameOfTheOpenPageOnASettledRibbonAllocatesNothing) {
    mediator->OnWeaponMenuActivate();
    shop.sim().step();
    ribbon->MoveElementToCenter("SHOTGUN");  // swiped there
    // Lets the move, the type change and the grid's rebuild finish first, since the claim is only
    // about frames in which nothing changes.
    wait(2);
    ASSERT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    ASSERT_FALSE(mediator->isUpdatingChildrenAfterActivation);
    size_t allocations = 0;
    {
        // The counter has its own scope and is read before that ends, so allocations made by the
        // expectations are not counted.
        eng::AllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame) {
            // The two updates are called directly instead of stepping the simulation, so work done
            // by the rest of the engine stays out of the count.
            mediator->on_update();
            ribbon->on_update();  // polls every cell's marks and name
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(mediator->reference_CoinPrice, 2500) << "the frames ran";
}

}  // namespace
