// The gear page's widgets over the gear shop fixture: the strips and their ticks, the buttons and
// their delays, panels and value displays, and the page as it opens, browses and closes.
#include <gtest/gtest.h>

#include "core/ui_infinite_ribbon.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/shops/gear_shop_fixture.hpp"

namespace {

using gear_shop_test::GearShop;
using qs::FrontendGearMediator;
using qs::FrontendGearSelectionPopulator;
using qs::GearType;

// The page: a strip per gear type (the ribbon inside a draggable panel the tests move by hand),
// the sentry on "Panel_Gear", and a listener for the sounds.
class GearPage : public GearShop {
public:
    // Builds the page while it is inactive, so the first set_active(true) in a test is the moment
    // the page opens. Strips, drag panels and sentry are all in place by then. GearShop::SetUp has
    // to run first, because the world, the mediator and the content used here come from that
    // fixture.
    void SetUp() override {
        GearShop::SetUp();
        eng::World& w = shop.sim().world();
        w.create_object("Listener")->add<eng::AudioListener>();
        page = w.create_object("Panel_Gear");
        page->set_active(false);
        sentry = page->add<qs::FrontendGearPanelSentry>();
        // The type's integer value is used as the index into strips and drags, both of size 3, so
        // these three enumerators must stay within 0 to 2. The tests also rely on Clothing being 0
        // when they write strips[0] or drags[0].
        for (GearType type : {GearType::Clothing, GearType::Accessories, GearType::Tattoos}) {
            eng::Object* scroll = w.create_object("Scroll" + std::to_string(int(type)), page);
            scroll->add<eng::ui::Panel>()->clip_range = {0, 0, 300, 300};
            auto* drag = scroll->add<eng::ui::DragPanel>();
            // The tests place this panel by hand, at x = 350 for example, and read back the
            // position the strip derives from it, so nothing may pull the panel back into its clip
            // range.
            drag->restrict_within_panel = false;
            eng::Object* list = w.create_object("Strip" + std::to_string(int(type)), scroll);
            // The cell width is the divisor behind every expected strip position: with 100, a
            // panel at x = 200 stands at position 2. Changing it changes the numbers in the tick
            // test.
            list->add<qs::UIInfiniteRibbon>()->cellWidth = 100;
            auto* strip = list->add<FrontendGearSelectionPopulator>();
            strip->uiPrefab = eng::TemplateRef(shop.sim().content()->find_template("GearCell"));
            strip->populatedGearTypes = type;
            strips[int(type)] = strip;
            drags[int(type)] = drag;
        }
        shop.sim().step();
    }
    // Returns null when the strip has no cell for the tag, which is how a hidden item is
    // recognised. Callers that dereference the result directly must name an item that is shown.
    eng::Object* cell(GearType type, const std::string& tag) { return strips[int(type)]->object().find_child(tag); }
    // Centres the item as a player would: its class button, then its cell.
    void centre(GearType type, const std::string& tag) {
        // The class button comes first so that the strip being clicked is the current one. Both
        // clicks start a movement that takes several frames, hence the 60 steps after each.
        mediator->OnClassButtonClick(type);
        shop.sim().steps(60);
        cell(type, tag)->get<qs::FrontendGearSelectorButton>()->OnClick();
        shop.sim().steps(60);
        // A failed ASSERT leaves this helper but not the calling test, which carries on with the
        // wrong item centred. The first failure reported is then the one to look at.
        ASSERT_EQ(mediator->GetCurrentGearID(), tag);
    }
    void open() {
        page->set_active(true);
        shop.sim().steps(60);  // the springs settle
    }
    // Counts sounds over all sources in the world, both clips started as one-shots and a source's
    // own clip while it plays. The absolute number means little, so tests take it before an action
    // and compare the difference afterwards.
    int oneShots() {
        int n = 0;
        for (const eng::AudioSource* s : shop.sim().world().find_all<eng::AudioSource>(true))
            n += int(s->one_shot_clips().size()) + (s->clip && s->is_playing() ? 1 : 0);
        return n;
    }
    eng::AudioClip* clip(const std::string& name) { return eng::Resources::load<eng::AudioClip>(name); }

    // These pointers refer to objects that live in the fixture's world, so they stay usable as
    // long as no test destroys those objects.
    eng::Object* page = nullptr;
    qs::FrontendGearPanelSentry* sentry = nullptr;
    FrontendGearSelectionPopulator* strips[3] = {};
    eng::ui::DragPanel* drags[3] = {};
};

TEST_F(GearPage, StripsShowEveryItemButTheHiddenAndFollowWhatIsWorn) {
    open();
    ASSERT_EQ(mediator->populators.size(), 3u);
    EXPECT_EQ(mediator->CurrentPopulator(), strips[0]);
    const struct {
        const char* tag;
        bool exists, comingSoon;
    } rows[] = {
        {"VEST_CLOTH", true, false}, {"VEST_KEVLAR", true, false},  {"VEST_PLATE", true, false},
        {"VEST_SOON", true, true},   {"VEST_SECRET", false, false},
    };
    // VEST_SECRET is expected to have no cell at all, so its row ends at the null check and its
    // comingSoon value is never read. VEST_SOON does get a cell and differs just by its label.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        eng::Object* c = cell(GearType::Clothing, r.tag);
        ASSERT_EQ(c != nullptr, r.exists);
        if (!c) continue;
        EXPECT_EQ(c->find_child("Label_COMINGSOON")->active_self(), r.comingSoon);
        EXPECT_EQ(c->get<qs::FrontendGearSelectorButton>()->uniqueTag, r.tag);
    }
    // The label is looked up before the vest is acquired and read again after it, so the existing
    // cell has to be updated in place. A strip that rebuilt its cells would leave this pointer
    // dangling.
    eng::Object* equipped = cell(GearType::Clothing, "VEST_KEVLAR")->find_child("Label_EQUIPPED");
    EXPECT_FALSE(equipped->active_self());
    ASSERT_TRUE(shop.profile().AcceptBoughtGear("VEST_KEVLAR", GearType::Clothing, "Torso", 3, 10));
    // The profile is changed directly, without telling the page, so a frame must pass before the
    // strip picks up the new state.
    shop.sim().step();
    EXPECT_TRUE(equipped->active_self());
}

TEST_F(GearPage, CrossingACellTicksOnceWithinTheRepeatTimeAndPositionsRoundHalfToEven) {
    FrontendGearSelectionPopulator* strip = strips[0];
    page->set_active(true);
    shop.sim().step();
    // Sets a known starting point: position 0, a repeat time of one second, and a last tick far
    // enough in the past that the first crossing is free to sound.
    strip->nextTickClip = eng::AssetRef<eng::AudioClip>(clip("tick"));
    strip->minClipRepeatTime = 1;
    strip->lastPanelPosition = 0;
    strip->lastAudioPlayTime = -100;
    const int before = oneShots();
    eng::Object& panel = drags[0]->object();
    // 100 / 100 gives position 1, which differs from the stored 0, so one tick plays.
    panel.set_local_position({100, 0, 0});
    shop.sim().step();
    EXPECT_EQ(oneShots(), before + 1);
    EXPECT_EQ(strip->lastPanelPosition, 1);
    panel.set_local_position({200, 0, 0});
    shop.sim().step();
    // The crossing to position 2 stays silent but is still recorded. If the position were left at
    // 1, the strip would see the same crossing again in later frames and tick late.
    EXPECT_EQ(oneShots(), before + 1) << "within the repeat time";
    EXPECT_EQ(strip->lastPanelPosition, 2);
    // Both values lie exactly between two cells: 3.5 goes to 4 and 2.5 goes to 2, the even
    // neighbour each time. Rounding halves upwards would also give 4 for the first, so it takes
    // the second to tell the two rules apart.
    for (const auto& [x, rounded] : {std::pair{350.f, 4}, std::pair{250.f, 2}}) {
        SCOPED_TRACE(x);
        // Going back to 0 makes each row a real change, so a value left by the row before cannot
        // satisfy the check.
        strip->lastPanelPosition = 0;
        panel.set_local_position({x, 0, 0});
        shop.sim().step();
        EXPECT_EQ(strip->lastPanelPosition, rounded);
    }
}

TEST_F(GearPage, OpeningCentresWhatIsWornAndAClassClickTheFirstOfItsType) {
    // The vest must be worn before the page opens, since opening is what chooses the item to
    // centre. Without it the page would start on VEST_CLOTH, as other tests here show.
    ASSERT_TRUE(shop.profile().AcceptBoughtGear("VEST_KEVLAR", GearType::Clothing, "Torso", 3, 10));
    open();
    EXPECT_TRUE(mediator->isMenuActive);
    EXPECT_EQ(mediator->GetCurrentGearID(), "VEST_KEVLAR");
    std::string centred;
    // The strip is asked as well as the mediator, because the two keep their own idea of the
    // centred item and must agree once the springs have settled.
    ASSERT_TRUE(strips[0]->GetCenteredElementTag(centred));
    EXPECT_EQ(centred, "VEST_KEVLAR");

    mediator->OnClassButtonClick(GearType::Accessories);
    shop.sim().steps(60);
    EXPECT_EQ(mediator->GetCurrentGearType(), GearType::Accessories);
    EXPECT_EQ(mediator->GetCurrentGearID(), "CAP_STREET") << "nothing worn: the first of the catalogue";

    // Clicking a cell centres it; a second click on the type shown does nothing.
    cell(GearType::Accessories, "CAP_BANDANA")->get<qs::FrontendGearSelectorButton>()->OnClick();
    shop.sim().steps(60);
    EXPECT_EQ(mediator->GetCurrentGearID(), "CAP_BANDANA");
    // The current item is CAP_BANDANA while the class default is CAP_STREET, so a second click
    // that centred the default again would show up here.
    mediator->OnClassButtonClick(GearType::Accessories);
    shop.sim().steps(60);
    EXPECT_EQ(mediator->GetCurrentGearID(), "CAP_BANDANA");
}

TEST_F(GearPage, AClassWithAnEmptyFirstEquippedTagCentresTheNextOne) {
    open();
    // The entries go straight into the worn list, which allows an empty tag in front of a real
    // one. The page is already open, so it is the class click that has to walk past the empty tag
    // instead of falling back to CAP_STREET.
    auto& worn = shop.profile().equippedAccessories();
    worn.push_back(std::make_shared<qs::CustomisationPlayer::EquippedThing>("", "Head"));
    worn.push_back(std::make_shared<qs::CustomisationPlayer::EquippedThing>("CAP_BANDANA", "Neck"));
    mediator->OnClassButtonClick(GearType::Accessories);
    shop.sim().steps(60);
    EXPECT_EQ(mediator->GetCurrentGearID(), "CAP_BANDANA");
}

TEST_F(GearPage, TimeOnAnItemIsReportedPastTwoSecondsAndEachChangePreviewsAndRefreshes) {
    auto* pageMachine = machine("PageMachine", {"TriggerItemDataRefresh"});
    // The test's own machine replaces the mediator's before opening, so that refresh events can be
    // counted on it.
    mediator->fsm = eng::Ref<eng::fsm::Fsm>(pageMachine);
    open();
    ASSERT_EQ(mediator->GetCurrentGearID(), "VEST_CLOTH");
    session.record.clear();
    // Opening the page has already sent refreshes, so the later check counts from this figure.
    const int refreshes = eventsSent(pageMachine, "TriggerItemDataRefresh");
    // The limit is exclusive: exactly 2.0 seconds reports nothing, while 2.5 seconds gives one
    // event.
    for (const auto& [seconds, reported] : {std::pair{2.0, 0u}, std::pair{2.5, 1u}}) {
        SCOPED_TRACE(seconds);
        mediator->currentGearSelectTime = shop.sim().engine().clock().real_time_since_startup() - float(seconds);
        // The current item is put back by hand in both rows. Otherwise the second call would go
        // from VEST_PLATE to VEST_PLATE and would not be a change.
        mediator->currentGear = "VEST_KEVLAR";
        session.record.clear();
        mediator->UpdateCenterElement("VEST_PLATE");
        const auto events = eventsStartingWith("Menu.");
        ASSERT_EQ(events.size(), reported);
        if (reported) {
            // The event names the item being left, in lower case, and not the one that has just
            // been centred.
            EXPECT_EQ(events[0].name, "Menu.vest_kevlar");
            EXPECT_EQ(events[0].attributes.size(), 4u);
        }
    }
    // Two changes were made and two refreshes are expected, so the refresh does not depend on
    // whether the time was reported.
    EXPECT_EQ(eventsSent(pageMachine, "TriggerItemDataRefresh"), refreshes + 2);
}

TEST_F(GearPage, AStarPriceIsAnnouncedOnceFromTheSecondRefresh) {
    // The star total is raised before the first refresh, yet that refresh does not announce it.
    // The second one compares against a refresh that already saw 9 stars, raises the flag and
    // stores 9 as the last animated total, which keeps the third quiet.
    setTotalStars(9);
    show(GearType::Clothing, "VEST_PLATE");
    EXPECT_FALSE(mediator->reference_ShouldPlayStarAnimation) << "the previous refresh read 0 stars";
    mediator->UpdatePriceValues();
    EXPECT_TRUE(mediator->reference_ShouldPlayStarAnimation);
    EXPECT_EQ(stars->LastStarTotalAnimated, 9);
    mediator->UpdatePriceValues();
    EXPECT_FALSE(mediator->reference_ShouldPlayStarAnimation);
}

TEST_F(GearPage, PanelsShowTheEquipButtonInfoAndDiscountOfTheCentredItem) {
    eng::World& w = shop.sim().world();
    auto* equip = w.create_object("Button_Equip", page)->add<qs::FrontendGearEquipButton>();
    eng::Object* info = w.create_object("Panel_Info", page);
    // The sub-panels start hidden, so a row that expects one to be visible proves that the info
    // panel switched it on.
    for (const char* sub : {"Clothing", "Accessories", "Tattoos"}) w.create_object(sub, info)->set_active(false);
    auto* infoPanel = info->add<qs::FrontendGearInfoPanel>();
    eng::Object* dialogue = w.create_object("Panel_Price", page);
    eng::Object* discounted = w.create_object("DISCOUNTED", dialogue);
    auto* label = w.create_object("Label", discounted)->add<eng::ui::Label>();
    mediator->priceDialogue = eng::Ref<eng::Object>(dialogue);
    open();
    // The test never assigns equipButton. The mediator has to find it by itself, which is why the
    // button is created before the page opens.
    ASSERT_EQ(mediator->equipButton.get(), equip);

    const struct {
        const char* name;
        GearType type;
        const char* tag;
        bool owned, worn;
        bool equipShown, infoShown;
        const char* subShown;
    } rows[] = {
        {"not owned", GearType::Clothing, "VEST_KEVLAR", false, false, false, true, "Clothing"},
        {"owned, not worn", GearType::Accessories, "CAP_STREET", true, false, true, true, "Accessories"},
        {"worn (bought in the row before)", GearType::Accessories, "CAP_BANDANA", false, true, false, true,
         "Accessories"},
        {"a tattoo with a bonus", GearType::Tattoos, "TATTOO_DRAGON", false, false, false, true, "Tattoos"},
        {"a tattoo without", GearType::Tattoos, "TATTOO_TIGER", false, false, false, false, ""},
    };
    // The rows run in order and share one profile. The second acquires CAP_STREET and then
    // CAP_BANDANA for the same slot, leaving the first owned but not worn; the third acquires
    // nothing and relies on the bandana still being worn.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.owned) {
            ASSERT_TRUE(shop.profile().AcceptBoughtGear(r.tag, r.type, "Head", 1, 0));
            if (!r.worn) {
                ASSERT_TRUE(shop.profile().AcceptBoughtGear("CAP_BANDANA", r.type, "Head", 1, 0));
            }
        }
        // Starts every row with no current item, so show() begins from the same state whichever
        // row ran before.
        mediator->currentGear.clear();
        show(r.type, r.tag);
        EXPECT_EQ(equip->object().active_self(), r.equipShown);
        EXPECT_EQ(info->active_self(), r.infoShown);
        if (!r.infoShown) continue;
        for (eng::Object* sub :
             {infoPanel->GetClothingSubPanel(), infoPanel->GetAccessorySubPanel(), infoPanel->GetTattooSubPanel()})
            EXPECT_EQ(sub->active_self(), sub->name() == r.subShown) << sub->name();
    }

    const struct {
        float gold, coin;
        const char* text;
    } discountsShown[] = {{0, 0.25f, "25%\n OFF!"}, {0.4f, 0, "40%\n OFF!"}};
    // A discount in either currency is enough to show the label: 0.25 on coins reads 25% and 0.4
    // on gold reads 40%. The discounts are given to TATTOO_TIGER because the last row of the table
    // above left it as the current item.
    for (const auto& d : discountsShown) {
        SCOPED_TRACE(d.text);
        mediator->ClearDiscounts();
        mediator->ApplyDiscount("TATTOO_TIGER", d.gold, d.coin);
        mediator->DisplayPriceDialogueIfRequired();
        EXPECT_TRUE(discounted->active_self());
        EXPECT_EQ(label->text(), d.text);
    }
    mediator->ClearDiscounts();
    mediator->DisplayPriceDialogueIfRequired();
    EXPECT_FALSE(discounted->active_self());
}

TEST_F(GearPage, ClosingUndoesThePreviewAndTheMenuExitEndsTheDiscounts) {
    open();
    mediator->ApplyDiscount("CAP_BANDANA", 0.5f, 0.5f);
    // Closing the page takes effect within this call, without a frame in between. The discount
    // outlives it, so a player can leave and reopen the page, and ends with DoMenuExit.
    page->set_active(false);
    EXPECT_FALSE(mediator->isMenuActive);
    EXPECT_EQ(mediator->GetCurrentGearID(), "");
    EXPECT_TRUE(mediator->HasDiscounts());
    sentry->DoMenuExit();
    EXPECT_FALSE(mediator->HasDiscounts());
}

TEST_F(GearPage, AButtonActsOnceAfterItsDelayOrAtOnceWhenSwitchedOff) {
    eng::World& w = shop.sim().world();
    auto* coinPanelMachine = machine("CoinPanel", {"TriggerCoinFailurePanel"});
    coinPanelMachine->object().add<qs::FrontendCoinFailurePanel>();
    auto* goldPanelMachine = machine("GoldPanel", {"TriggerGoldFailurePanel"});
    goldPanelMachine->object().add<qs::FrontendGoldFailurePanel>();
    open();
    // An empty wallet makes each purchase fail, so the failure panels' events reveal when the
    // button acted. A price in stars that cannot be paid goes to the gold panel.
    wallet(0, 0);

    const struct {
        qs::PaymentMethod method;
        const char* tag;
        int coinPanels, goldPanels;
    } rows[] = {
        {qs::PaymentMethod::Coins, "VEST_KEVLAR", 1, 0},
        {qs::PaymentMethod::Gold, "VEST_KEVLAR", 0, 1},
        {qs::PaymentMethod::Stars, "VEST_PLATE", 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.method));
        centre(GearType::Clothing, r.tag);
        auto* buy = w.create_object("Button_Buy", page)->add<qs::FrontendGearPurchaseButton>();
        buy->paymentMethod = r.method;
        buy->delay.time = 0.5f;
        // The events add up over the rows, so each row takes its own starting counts.
        const int coins = eventsSent(coinPanelMachine, "TriggerCoinFailurePanel");
        const int gold = eventsSent(goldPanelMachine, "TriggerGoldFailurePanel");
        // With a delay of 0.5 seconds, the second click at 0.25 falls while the first is still
        // pending. By 1.25 seconds one event has been sent, so the second click was not queued.
        buy->OnClick();
        wait(0.25);
        buy->OnClick();
        wait(1);
        EXPECT_EQ(eventsSent(coinPanelMachine, "TriggerCoinFailurePanel"), coins + r.coinPanels);
        EXPECT_EQ(eventsSent(goldPanelMachine, "TriggerGoldFailurePanel"), gold + r.goldPanels);
        buy->OnClick();
        // Disabling the button carries out the pending click at once. No time passes before the
        // next checks, which expect the second event already.
        buy->set_enabled(false);
        EXPECT_EQ(eventsSent(coinPanelMachine, "TriggerCoinFailurePanel"), coins + 2 * r.coinPanels);
        EXPECT_EQ(eventsSent(goldPanelMachine, "TriggerGoldFailurePanel"), gold + 2 * r.goldPanels);
        // Removes the button immediately, so the next row does not run with two purchase buttons
        // on the page.
        w.destroy_now(&buy->object());
    }
}

TEST_F(GearPage, TheGearSoundFollowsTheSuccessSoundAfterItsDelayAndNeverWithoutIt) {
    open();
    wallet(5000, 0);
    for (bool withSuccessSound : {true, false}) {
        SCOPED_TRACE(withSuccessSound);
        // The two passes buy different caps, because the first cap is already owned by the time
        // the second pass runs.
        centre(GearType::Accessories, withSuccessSound ? "CAP_BANDANA" : "CAP_STREET");
        auto* buy = shop.sim().world().create_object("Button_Buy", page)->add<qs::FrontendGearPurchaseButton>();
        if (withSuccessSound) buy->purchaseSuccessAudio = eng::AssetRef<eng::AudioClip>(clip("success"));
        buy->purchaseAccessoryAudio = eng::AssetRef<eng::AudioClip>(clip("cap"));
        buy->contextSpecificSoundDelay = 0.5f;
        const int before = oneShots();
        buy->OnClick();
        shop.sim().step();
        EXPECT_EQ(oneShots(), before + (withSuccessSound ? 1 : 0));
        // The success sound plays straight away and the gear sound is due at 0.5 seconds. The
        // checks fall on both sides of that, at about 0.25 and 0.75 seconds.
        wait(0.25);
        EXPECT_EQ(oneShots(), before + (withSuccessSound ? 1 : 0)) << "the gear sound waits";
        wait(0.5);
        EXPECT_EQ(oneShots(), before + (withSuccessSound ? 2 : 0));
        // The purchase goes through in both passes, so the silence of the second comes from the
        // unset success clip and not from a failed purchase.
        EXPECT_TRUE(shop.profile().IsGearOwned(withSuccessSound ? "CAP_BANDANA" : "CAP_STREET", GearType::Accessories));
    }
}

TEST_F(GearPage, ValueLabelsWriteTheirMarkupOnlyWhenTheValueChanges) {
    // A negative amount is written like any other number, and thousands are separated by a comma.
    // The currency decides the symbol and the colour of the number: coins use one colour, gold and
    // stars share another.
    EXPECT_EQ(qs::FrontendGearPrice::Format(qs::FrontendGearPrice::MoneyType::Coins, -1), "[FFFFFF]{[-][D8D4D5]-1[-]");
    EXPECT_EQ(qs::FrontendGearPrice::Format(qs::FrontendGearPrice::MoneyType::Gold, 1500),
              "[FFFFFF]^[-][FBC321]1,500[-]");
    EXPECT_EQ(qs::FrontendGearPrice::Format(qs::FrontendGearPrice::MoneyType::Stars, 9), "[FFFFFF]}[-][FBC321]9[-]");
    EXPECT_EQ(qs::FrontendGearTattooBonusValue::Format(1500), "[FFFFFF]{[-]1,500");

    eng::World& w = shop.sim().world();
    auto* price = w.create_object("Price", page)->add<eng::ui::Label>();
    price->object().add<qs::FrontendGearPrice>()->moneyType = qs::FrontendGearPrice::MoneyType::Gold;
    auto* name = w.create_object("Name", page)->add<eng::ui::Label>();
    name->object().add<qs::FrontendGearNameValue>();
    auto* bonus = w.create_object("Bonus", page)->add<eng::ui::Label>();
    bonus->object().add<qs::FrontendGearTattooBonusValue>();
    auto* fill = w.create_object("Armour", page)->add<eng::ui::Sprite>();
    fill->object().add<qs::FrontendGearStatValue>();
    open();
    EXPECT_EQ(price->text(), "[FFFFFF]^[-][FBC321]-1[-]") << "the cloth vest is not sold for gold";

    mediator->OnClassButtonClick(GearType::Tattoos);
    shop.sim().steps(60);
    ASSERT_EQ(mediator->GetCurrentGearID(), "TATTOO_DRAGON");
    EXPECT_EQ(bonus->text(), "[FFFFFF]{[-]1,500");
    EXPECT_EQ(fill->fill_amount(), 0) << "tattoos carry no armour";

    // A settled page writes nothing and allocates nothing, however many widgets poll it.
    price->set_text("untouched");
    name->set_text("untouched");
    bonus->set_text("untouched");
    {
        // The labels are overwritten before the counter is created, so just the ten settled frames
        // fall within its scope. A widget that rewrote an unchanged value would also replace the
        // marker text.
        eng::AllocationCounter allocations;
        shop.sim().steps(10);
        EXPECT_EQ(allocations.count(), 0u);
    }
    EXPECT_EQ(price->text(), "untouched");
    EXPECT_EQ(name->text(), "untouched");
    EXPECT_EQ(bonus->text(), "untouched");

    mediator->OnClassButtonClick(GearType::Clothing);
    shop.sim().steps(60);
    ASSERT_EQ(mediator->GetCurrentGearID(), "VEST_CLOTH");
    // The bonus goes from 1,500 to 0, a real change, so the widget overwrites the marker text even
    // though the new value is zero.
    EXPECT_EQ(bonus->text(), "[FFFFFF]{[-]0");
    centre(GearType::Clothing, "VEST_KEVLAR");
    // The fill is relative to the strongest vest: VEST_PLATE fills the bar and VEST_KEVLAR half of
    // it. New armour values in the fixture would shift both.
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.5f);
    centre(GearType::Clothing, "VEST_PLATE");
    EXPECT_FLOAT_EQ(fill->fill_amount(), 1) << "the strongest vest";
}

}  // namespace
