// The weapons page as the mediator runs it over the small shop catalogue: the widgets that
// register with it, opening and closing, the ribbon and the purchase blocker, arrows and pips,
// the time spent on an item, the star-unlock animation, prompts, delayed sounds, equipping and
// the weapon-purchase tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/analytics_submitter.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/shops/weapons_shop_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using weapons_shop_test::WeaponsShop;

class WeaponsPageClicks : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<WeaponsPageClicks>& b) { b.method("OnClick", &WeaponsPageClicks::OnClick); }
};

class WeaponsPage : public WeaponsShop {
public:
    void SetUp() override {
        static const bool registered = (eng::register_type<WeaponsPageClicks>("test.WeaponsPageClicks"), true);
        (void)registered;
        WeaponsShop::SetUp();
        eng::World& w = shop.sim().world();
        eng::Object* grid = w.create_object("Grid");
        // Beside the grid, not in it: the grid's children are its entries, rebuilt with each type.
        eng::Object* page = w.create_object("Page");
        ribbon = w.create_object("Ribbon")->add<qs::FrontendWeaponsSelectionPopulator>();
        pips = w.create_object("Pips", page)->add<qs::FrontendWeaponsDiscreteScrollPips>();
        upper = w.create_object("Upper", page)->add<qs::FrontendWeaponsItemArrows>();
        upper->isUpper = true;
        lower = w.create_object("Lower", page)->add<qs::FrontendWeaponsItemArrows>();
        patterns = w.create_object("Patterns")->add<qs::FrontendWeaponsPatternsPopulator>();
        attachments = w.create_object("Attachments")->add<qs::FrontendWeaponsAttachmentsPopulator>();
        info = w.create_object("Info")->add<qs::FrontendWeaponsCustomisationInformationPanel>();
        ammoPanel = w.create_object("AmmoPanel")->add<qs::FrontendWeaponsAmmoForUnownedWeaponPanel>();
        stars = w.create_object("Stars")->add<qs::FrontendStarRewardMediator>();
        w.create_object("Listener")->add<eng::AudioListener>();
        items = grid->add<qs::FrontendWeaponsItemPopulator>();
        shop.sim().step();
        mediator->Register(items);
        items->isInitialRegenerate = false;
    }

    // Seconds of real time on the simulated clock, in binary-exact frames.
    void wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }
    std::vector<qs::AnalyticsEvent> menuEvents() const {
        std::vector<qs::AnalyticsEvent> found;
        for (const qs::AnalyticsEvent& e : qs::AnalyticsSubmitter::Submitted())
            if (e.name.starts_with("Menu.")) found.push_back(e);
        return found;
    }
    WeaponsPageClicks* button(const std::string& name) {
        return shop.sim().world().create_object(name)->add<WeaponsPageClicks>();
    }
    int playedClips() {
        int n = 0;
        for (const eng::AudioSource* s : shop.sim().world().find_all<eng::AudioSource>(true))
            n += int(s->one_shot_clips().size());
        return n;
    }
    void setTotalStars(int total) {
        auto& world = qs::LevelProgressionData::GetWorld();
        world.children.clear();
        world.children.emplace_back().children.emplace_back().children.emplace_back().children.emplace_back();
        world.children[0].children[0].children[0].children[0].FloorData.NumStars = total;
    }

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

    auto* row = shop.sim().world().create_object("Row")->add<qs::FrontendWeaponsRow>();
    EXPECT_EQ(mediator->weaponRowElements.size(), 1u) << "an enabled entry registers itself";
    mediator->Register(row);
    EXPECT_EQ(mediator->weaponRowElements.size(), 2u);
    mediator->Unregister(row);
    EXPECT_TRUE(mediator->weaponRowElements.empty());
}

TEST_F(WeaponsPage, ArrowsAndPipsFollowTheSelectedItemsVisiblePosition) {
    mediator->MoveToCenter("SHOTGUN");
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_EQ(pips->myPipsCount, 5);
    struct Case {
        int index;
        bool upperShown;
        bool lowerShown;
    };
    for (const Case& c : {Case{2, true, true}, Case{4, false, true}, Case{0, true, false}}) {
        SCOPED_TRACE(c.index);
        mediator->UpdateCenterSelectionItem(c.index);
        EXPECT_EQ(upper->object().active_self(), c.upperShown);
        EXPECT_EQ(lower->object().active_self(), c.lowerShown);
        EXPECT_EQ(pips->selectedPosition, c.index);
    }
    // With item 2 hidden, item 3 stands at position 2 and the bundle is the last of four.
    mediator->activeItem.GetWeaponType()->upgrades[1]->hiddenInShop = true;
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
    EXPECT_EQ(ribbon->lastMovedToCenter, "PISTOL");
    EXPECT_TRUE(items->isInitialRegenerate) << "the grid highlights the equipped level";
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    shop.sim().step();
    EXPECT_FALSE(mediator->isUpdatingChildrenAfterActivation) << "the ribbon settled on the shown type";

    mediator->OnWeaponMenuDeactivate();
    EXPECT_FALSE(mediator->isMenuActive);
    EXPECT_EQ(mediator->currentSelectedItemIndex, -1);
    EXPECT_EQ(pips->selectedPosition, -1);
    EXPECT_FALSE(mediator->activeItem.IsSet());
    EXPECT_FALSE(mediator->pedastalObject);

    items->isInitialRegenerate = false;
    mediator->PromptItem("WEAPON_SHOTGUN");
    mediator->OnWeaponMenuActivate();
    EXPECT_FALSE(items->isInitialRegenerate);
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_TRUE(mediator->promptedItem.empty()) << "the prompt is forgotten once the page opens";
}

TEST_F(WeaponsPage, TheOpenPageFollowsTheRibbonAndHoldsPurchasesWhileItMoves) {
    eng::Object* blocker = shop.sim().world().create_object("Blocker");
    blocker->set_active(false);
    mediator->purchaseBlockCollider = eng::Ref<eng::Object>(blocker);
    mediator->OnWeaponMenuActivate();
    shop.sim().step();

    ribbon->isSettled = false;
    ribbon->centeredTag = "SHOTGUN";
    shop.sim().step();
    EXPECT_TRUE(blocker->active_self());
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL") << "nothing changes while the ribbon moves";

    ribbon->isSettled = true;
    shop.sim().step();
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    EXPECT_EQ(mediator->reference_CoinPrice, 2500);
    EXPECT_EQ(mediator->reference_GoldPrice, 25);
    EXPECT_TRUE(blocker->active_self()) << "until the grid shows the type";
}

TEST_F(WeaponsPage, TimeOnAnItemIsReportedOnlyPastTwoSeconds) {
    mediator->OnWeaponMenuActivate();
    shop.sim().step();
    mediator->MoveToCenter("SHOTGUN");
    wait(2.0);
    mediator->UpdateCenterSelectionItem(1);
    EXPECT_TRUE(menuEvents().empty());

    wait(2.5);
    mediator->UpdateCenterSelectionItem(2);
    ASSERT_EQ(menuEvents().size(), 1u);
    const qs::AnalyticsEvent moved = menuEvents()[0];
    EXPECT_EQ(moved.name, "Menu.wpn_SHOTGUN_2");
    ASSERT_EQ(moved.attributes.size(), 4u);
    EXPECT_EQ(moved.attributes[1], (std::pair<std::string, std::string>{"TimeSpentInMenu", "2.5"}));
    EXPECT_EQ(moved.attributes[3], (std::pair<std::string, std::string>{"CampaignProgress", "D1_T1_F1"}));

    mediator->UpdateCenterSelectionItem(0);
    wait(2.5);
    mediator->OnWeaponMenuDeactivate();
    ASSERT_EQ(menuEvents().size(), 2u);
    EXPECT_EQ(menuEvents()[1].name, "Menu.wpn_SHOTGUN");
    EXPECT_EQ(menuEvents()[1].attributes[0].first, "SessionID");
}

TEST_F(WeaponsPage, EachStarThresholdIsCelebratedOnce) {
    auto* fx = shop.sim().world().create_object("StarFX")->add<eng::ParticleSystem>();
    mediator->starUnlockFX = eng::Ref<eng::ParticleSystem>(fx);
    setTotalStars(7);
    mediator->MoveToCenter("SHOTGUN");
    mediator->UpdateCenterSelectionItem(2);  // 6 stars
    EXPECT_TRUE(fx->is_playing());
    EXPECT_EQ(stars->LastStarTotalAnimated, 6);

    fx->stop();
    mediator->UpdateCenterSelectionItem(1);
    mediator->UpdateCenterSelectionItem(2);
    EXPECT_FALSE(fx->is_playing()) << "6 was celebrated already";
    EXPECT_FALSE(mediator->ShouldPlayStarAnimation(6));
    EXPECT_FALSE(mediator->ShouldPlayStarAnimation(9)) << "not yet earned";
    EXPECT_TRUE(mediator->ShouldPlayStarAnimation(7));
}

TEST_F(WeaponsPage, PromptsOpenThePageRecordTheItemAndShowItWhereThePageStands) {
    mediator->PromptItem("WEAPON_SHOTGUN");
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN") << "recorded without a jump button";
    EXPECT_EQ(mediator->activeItem.weaponName, "SHOTGUN") << "the closed page records the type";
    EXPECT_EQ(pips->myPipsCount, 5);
    EXPECT_EQ(ribbon->movesToCenter, 0);

    WeaponsPageClicks* jump = button("Button_JumpToWeapons");
    mediator->OnWeaponMenuActivate();
    mediator->PromptItem("WEAPON_pistol");
    EXPECT_EQ(jump->clicks, 1);
    EXPECT_TRUE(mediator->DoesSuppressIGM());
    EXPECT_EQ(ribbon->lastMovedToCenter, "PISTOL") << "the open page moves the ribbon";
    EXPECT_EQ(mediator->activeItem.weaponName, "PISTOL");

    mediator->PromptItem("WEAPON_LASER");
    EXPECT_EQ(jump->clicks, 2) << "the page opens even for a reference that does not resolve";
}

TEST_F(WeaponsPage, RouterPromptsTakeTheInstantTransitionAndAttachmentPromptsOpenTheCustomiser) {
    eng::Object* jump = shop.sim().world().create_object("Button_JumpToWeapons");
    auto* fsm = jump->add<eng::fsm::Fsm>();
    fsm->add_state("Closed");
    fsm->add_state("Open");
    fsm->add_transition("Closed", "InstantTransition", "Open");
    auto* clicks = jump->add<WeaponsPageClicks>();
    WeaponsPageClicks* customiser = button("Button_JumpToWeaponsCustomiser");
    shop.sim().step();

    mediator->PromptItem("shotgun", 2, true);
    EXPECT_EQ(fsm->current_state(), "Open");
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN") << "in the catalogue's spelling";
    EXPECT_EQ(mediator->promptedItemLevel, 2);
    EXPECT_EQ(mediator->currentSelectedItemIndex, 2);
    EXPECT_TRUE(mediator->DoesSuppressIGM());

    mediator->PromptAttachment("SHOTGUN", 0, "SCOPE", false);
    EXPECT_EQ(customiser->clicks, 1);
    EXPECT_EQ(mediator->currentSelectedItemIndex, 0);
    EXPECT_EQ(mediator->promptedAttachment, "SCOPE");
    EXPECT_EQ(mediator->selectedAttachmentIndex, 0);
}

TEST_F(WeaponsPage, SoundsPlayAfterTheirDelayAndASecondPurchaseReplacesThePendingClip) {
    own({}, 99999, 999);
    mediator->currentSelectedItemIndex = 0;
    using R = FrontendWeaponsMediator::PurchaseResult;
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0.5f, false, false), R::Success);
    ASSERT_NE(mediator->purchaseAudioClip, nullptr);
    shop.profile().FindWeaponLevel("SHOTGUN", 0)->usesLeft = 3;
    wait(0.25);
    EXPECT_EQ(playedClips(), 0);
    ASSERT_EQ(mediator->RequestPurchase(true, 0, 0.5f, false, true), R::Success) << "a refill replaces it";
    wait(0.375);
    EXPECT_EQ(playedClips(), 0) << "the replaced clip's delay started again";
    wait(0.25);
    EXPECT_EQ(playedClips(), 1);
    EXPECT_EQ(mediator->purchaseAudioClip, nullptr);

    ASSERT_EQ(mediator->RequestPurchase(true, 1, 0, false, false), R::Success);
    EXPECT_EQ(mediator->purchaseAudioClip, nullptr) << "the upgrade has no clip and is still bought";

    mediator->OnEquipCurrent(0, 0.25f);
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SHOTGUN", 0));
    EXPECT_NE(mediator->equipAudioClip, nullptr);
    wait(0.5);
    EXPECT_EQ(mediator->equipAudioClip, nullptr);
    EXPECT_EQ(playedClips(), 2);
}

TEST_F(WeaponsPage, ThePurchaseTutorialEndsSkipsOrWaitsOnTheBaseEntry) {
    mediator->TriggerWeaponPurchaseTutorial(nullptr);  // no object: nothing
    WeaponsPageClicks* done = button("TutorialDone");
    mediator->tutorialCompleteObject = eng::Ref<eng::Object>(&done->object());
    mediator->RefreshTutorialReference();
    EXPECT_EQ(done->clicks, 0) << "no base entry yet";

    auto* base = shop.sim().world().create_object("Base")->add<qs::FrontendWeaponsRow>();
    base->Set("SHOTGUN", qs::FrontendWeaponsRow::ResourceType::Weapon, 0, 0);
    mediator->Register(base);
    struct Case {
        const char* what;
        bool baseOwned;
        int coins;
        int gold;
        int clicks;
    };
    const Case cases[] = {
        {"affordable: the entry waits for the purchase", false, 2500, 0, 0},
        {"affordable in gold", false, 0, 25, 0},
        {"too dear: skipped", false, 2499, 24, 1},
        {"base owned: done", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        done->clicks = 0;
        mediator->activeItem.Clear();
        if (c.baseOwned)
            own({0}, c.coins, c.gold);
        else
            own({}, c.coins, c.gold);
        items->gridPopulated();
        EXPECT_EQ(done->clicks, c.clicks);
    }
}

TEST_F(WeaponsPage, AFrameOfTheOpenPageOnAnUnchangedTypeAllocatesNothing) {
    mediator->OnWeaponMenuActivate();
    shop.sim().step();
    ribbon->centeredTag = "SHOTGUN";  // swiped there
    shop.sim().steps(3);
    ASSERT_EQ(mediator->activeItem.weaponName, "SHOTGUN");
    ASSERT_FALSE(mediator->isUpdatingChildrenAfterActivation);
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame) mediator->on_update();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(mediator->reference_CoinPrice, 2500) << "the frames ran";
}

}  // namespace
