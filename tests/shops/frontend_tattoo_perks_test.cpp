// The tattoo strip of the gear page: the panel, its slots and count-downs, the perk offers and
// their purchase into a slot, the shown-only tattoo item and the page's no-purchase report.
#include <gtest/gtest.h>

#include <cmath>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/collectors/tattoo_perk_analytics_container.hpp"
#include "analytics/events/tattoo_perk_events.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_notifications.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_tattoo.hpp"
#include "shops/frontend_tattoo_perk_purchase_button.hpp"
#include "shops/frontend_tattoo_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/shops/gear_shop_fixture.hpp"

namespace tattoo_perks_test {

using qs::GearType;
using qs::Tattoo;
using qs::TattooPerk;
using qs::TattooPerkContainer;
using qs::TattooPerkPurchaseButton;
using qs::TattooSlot;
using qs::TattooTimeRemaining;
using qs::catalogue::ConsumedEffect;

// Expected effect colours of the count-down label: red for the last ten seconds, light blue above
// that.
const eng::Color kRed{1, 0, 0, 1};
const eng::Color kLightBlue{0, 0.745f, 1, 1};

// The fixture's shop plus the tattoo shop's perks, in its order: PERK_ATTACK (60 minutes, 6
// gold only), PERK_DAY (1,440 minutes, 120 coins), PERK_HALF (90 minutes, 40 coins), PERK_QUICK
// (1 minute, 10 coins); the fixture's PERK_CASH is not sold there. TATTOO_KOI (three slots, not
// owned) names PERK_DAY and an unknown tag as its default perks.
class TattooPage : public gear_shop_test::GearShop {
public:
    // The base class comes first because row(), sell() and the panels all work on the shop it sets
    // up.
    void SetUp() override {
        GearShop::SetUp();
        row("TATTOO_KOI", GearType::Tattoos, 500, -1, 0, [](auto& r) {
            r.maxSlots = 3;
            // PERK_NOWHERE has no row in the catalogue, so the second default perk exercises a tag
            // that cannot be resolved.
            r.defaultPerks = {"PERK_DAY", "PERK_NOWHERE"};
        });
        // The tests address the offers by their position in these four calls, from 0 to 3, and use
        // 4 as the first index past the end. Another perk sold here would shift or break those
        // checks.
        sell(ConsumedEffect::Multipler_Attack, "PERK_ATTACK", -1, 6, 60);
        sell(ConsumedEffect::Multipler_XP, "PERK_DAY", 120, -1, 1440);
        sell(ConsumedEffect::Multipler_XP, "PERK_HALF", 40, -1, 90);
        sell(ConsumedEffect::Multipler_Cash, "PERK_QUICK", 10, -1, 1);
        eng::World& w = shop.sim().world();
        notifications = w.create_object("Notifications")->add<qs::FrontendLocalNotificationManager>();
        coinPanel = failurePanel<qs::FrontendCoinFailurePanel>("CoinPanel");
        goldPanel = failurePanel<qs::FrontendGoldFailurePanel>("GoldPanel");
        panel = w.create_object("TattooPanel")->add<Tattoo>();
        shop.sim().step();
    }
    // One id serves as tag, text key and, behind icon_, as the HUD icon, so a test can derive the
    // expected sprite from the tag. The shop tag puts the perk on sale in the tattoo shop, and the
    // mode tag makes its offer report tower and not endless.
    void sell(ConsumedEffect effect, const std::string& id, int coins, int gold, float minutes) {
        qs::catalogue::ConsumableRow r;
        r.effect = effect;
        r.analyticsId = id;
        r.localisationKey = id;
        r.hudIconName = "icon_" + id;
        r.coinPrice = coins;
        r.goldPrice = gold;
        r.multiplierValue = 2;
        r.lifetimeMinutes = minutes;
        r.shopTags = {"Tattoos"};
        r.modeTags = {"Tower"};
        shop.perk(r);
    }
    // P is a failure panel type that names its own DisplayEvent. The machine turns that event into
    // the state Shown, which shown() later reads, so a test can tell whether a purchase opened the
    // panel.
    template <class P>
    eng::fsm::Fsm* failurePanel(const char* name) {
        eng::Object* o = shop.sim().world().create_object(name);
        shop.sim().world().create_object("Window", o)->set_active(false);
        auto* fsm = o->add<eng::fsm::Fsm>();
        fsm->add_state("Idle");
        fsm->add_state("Shown");
        fsm->add_global(P::DisplayEvent, "Shown");
        o->add<P>();
        return fsm;
    }
    // The tattoo has two slots, 0 and 1, both empty at first. The returned pointer is the
    // profile's own record, taken from the end of the list, so what a test changes through it is
    // what the panel and the button see.
    std::shared_ptr<qs::profile::OwnedTattooItem> ownDragon() {
        shop.profile().AcceptBoughtTattoo("Arm", "TATTOO_DRAGON", 2, {});
        return shop.profile().ownedTattoos().back();
    }
    // A slot of the panel with its count-down label.
    TattooSlot* slot(const std::string& name) {
        // Label, timer and slot share one object, which lets a test reach the count-down text
        // through the slot's object.
        eng::Object* o = shop.sim().world().create_object(name);
        o->add<eng::ui::Label>();
        auto* timer = o->add<TattooTimeRemaining>();
        auto* s = o->add<TattooSlot>();
        s->OwningTattoo = eng::Ref<Tattoo>(panel);
        s->timeRemainingLabel = eng::Ref<TattooTimeRemaining>(timer);
        return s;
    }
    // An offer with its buy button, whose machine records the purchase events.
    TattooPerk* offer(eng::Object* parent, int index, const std::string& name) {
        eng::Object* o = shop.sim().world().create_object(name, parent);
        auto* perk = o->add<TattooPerk>();
        auto* button = shop.sim().world().create_object(name + "_Buy", o)->add<TattooPerkPurchaseButton>();
        // The machine is there to count: eventsSent() reads from it how often the button reported
        // success or failure.
        button->fsm = eng::Ref<eng::fsm::Fsm>(machine(
            name + "_Machine", {TattooPerkPurchaseButton::SuccessEvent, TattooPerkPurchaseButton::FailureEvent}));
        perk->purchaseButton = eng::Ref<TattooPerkPurchaseButton>(button);
        // The button must already be assigned, since setting the index also passes the perk and
        // its currency on to it.
        perk->SetPerkIndex(index);
        shop.sim().step();
        return perk;
    }
    // Buys the offer's perk for that tattoo and slot by a press of its button.
    eng::fsm::Fsm* buy(TattooPerk* perk, const std::string& tattoo, int slotIndex) {
        TattooPerkPurchaseButton* button = perk->purchaseButton.get();
        // The choice of tattoo and slot reaches the button through the perk and has to be made
        // before the press, because OnClick takes no arguments.
        perk->SetTattooAndIndex(tattoo, slotIndex);
        button->OnClick();
        shop.sim().step();
        return button->fsm.get();
    }
    static bool shown(const eng::fsm::Fsm* fsm) { return fsm->current_state() == "Shown"; }
    // A timed perk of that catalogue tag, ending `seconds` from now.
    static std::shared_ptr<qs::profile::TimeBasedUpgrade> perkEnding(const std::string& tag, double seconds,
                                                                     bool endlessOnly = false) {
        // The upgrade is a doubling of XP whatever the tag says, as the tag is only used to look
        // up the catalogue type. The end is measured from the game's clock, so 0 ends now.
        auto upgrade = equip_test::mult(qs::profile::MultiplierToWhat::XP, 2);
        upgrade->IsEndlessOnly = endlessOnly;
        upgrade->uniqueID = tag;
        return equip_test::timed(upgrade, qs::UtcNow().add_seconds(seconds));
    }

    qs::FrontendLocalNotificationManager* notifications = nullptr;
    eng::fsm::Fsm* coinPanel = nullptr;
    eng::fsm::Fsm* goldPanel = nullptr;
    Tattoo* panel = nullptr;
};

// Walks through offers at both ends of the shop's order and just outside it. An index without a
// perk gives a price of -1, coins as the currency and empty texts, and its button has neither an
// item nor a group.
TEST_F(TattooPage, OffersFollowTheTattooShopOrderAndBindTheirButtons) {
    eng::Object* list = shop.sim().world().create_object("Perks");
    auto* container = list->add<TattooPerkContainer>();
    // Four perks are sold here; the fixture's PERK_CASH must not be counted.
    EXPECT_EQ(container->TotalPerks(), 4);
    struct Case {
        int index;
        const char* tag;  // empty: no type
        bool coins;
        int price;
        const char* priceText;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, "PERK_ATTACK", false, 6, "[FFFFFF]^[-][FBC321]6[-]"},
             {1, "PERK_DAY", true, 120, "[FFFFFF]{[-][D8D4D5]120[-]"},
             {3, "PERK_QUICK", true, 10, "[FFFFFF]{[-][D8D4D5]10[-]"},
             {4, "", true, -1, ""},  // TotalPerks: past the order
             {-1, "", true, -1, ""},
         }) {
        SCOPED_TRACE(c.index);
        TattooPerk* perk = offer(list, c.index, "Offer" + std::to_string(c.index));
        TattooPerkPurchaseButton* button = perk->purchaseButton.get();
        // A missing type is turned into an empty tag, so one comparison covers both the bound and
        // the unbound offers.
        EXPECT_EQ(perk->InternalType() ? perk->InternalType()->uniqueTag : "", c.tag);
        EXPECT_EQ(button->parentPerk.get(), perk);
        EXPECT_EQ(button->isCoins, c.coins);
        EXPECT_EQ(perk->get_property("IsCoins").as_bool(), c.coins);
        EXPECT_EQ(perk->get_property("Price").as_int(), c.price);
        EXPECT_EQ(perk->get_property("PriceString").as_string(), c.priceText);
        EXPECT_EQ(button->GetPrice(), c.price);
        EXPECT_EQ(button->GetItem(), perk->InternalType());
        if (*c.tag) {
            EXPECT_EQ(perk->get_property("Sprite").as_string(), std::string("icon_") + c.tag);
            ASSERT_NE(button->GetGroup(), nullptr);
            EXPECT_EQ(button->GetGroup()->consumables.front()->uniqueTag.substr(0, 5), "PERK_");
            EXPECT_TRUE(perk->IsTower());
            EXPECT_FALSE(perk->IsEndless());
        } else {
            EXPECT_EQ(perk->get_property("StarPrice").as_int(), -1);
            EXPECT_FALSE(perk->get_property("IsStarLocked").as_bool());
            EXPECT_EQ(perk->get_property("Name").as_string(), "");
            EXPECT_EQ(perk->get_property("Sprite").as_string(), "");
            EXPECT_EQ(perk->get_property("TotalTime").as_string(), "");
            EXPECT_EQ(button->GetGroup(), nullptr);
        }
    }
    TattooPerk* day = offer(list, 1, "Day");
    EXPECT_EQ(day->Group()->effect, ConsumedEffect::Multipler_XP);
    // PERK_DAY and PERK_HALF share the XP effect, which makes two.
    EXPECT_EQ(day->Group()->consumables.size(), 2u) << "the catalogue's group, not the shop's copy";
}

// The choice travels from the mediator through the container's list to each offer and on to its
// button. The list is filled by FinishRefreshingPerks, so a choice made earlier reaches no offer.
TEST_F(TattooPage, ChosenSlotReachesEveryOfferOnceTheListIsKnown) {
    eng::Object* list = shop.sim().world().create_object("Perks");
    auto* container = list->add<TattooPerkContainer>();
    // The container makes itself known to the mediator during this step, which the next line
    // relies on.
    shop.sim().step();
    ASSERT_EQ(mediator->perkContainer.get(), container);
    TattooPerk* first = offer(list, 0, "First");
    TattooPerk* second = offer(list, 1, "Second");
    TattooPerk* hidden = offer(list, 2, "Hidden");
    // The offer must be inactive before the list is built, since that is when inactive ones are
    // left out.
    hidden->object().set_active(false);
    show(GearType::Tattoos, "TATTOO_DRAGON");

    mediator->SetSelectTattooSlot(1);
    EXPECT_EQ(first->currentTattoo, "") << "before FinishRefreshingPerks the list is not known";
    EXPECT_EQ(first->purchaseButton->tattooID, "");

    container->call("FinishRefreshingPerks");
    // The slot is chosen again after the list is built; the test does not count on the earlier
    // choice being delivered late.
    mediator->SetSelectTattooSlot(1);
    for (TattooPerk* perk : {first, second}) {
        SCOPED_TRACE(perk->object().name());
        EXPECT_EQ(perk->currentTattoo, "TATTOO_DRAGON");
        EXPECT_EQ(perk->selectedSlot, 1);
        EXPECT_EQ(perk->purchaseButton->tattooID, "TATTOO_DRAGON");
        EXPECT_EQ(perk->purchaseButton->slotIndex, 1);
    }
    EXPECT_EQ(hidden->currentTattoo, "") << "an inactive offer is not in the list";
}

// Hours are the whole total and are not reduced by the days: 1,440 minutes give 1 day, 24 hours
// and 0 minutes and are written 24:00:00. Minutes are what is left after the hours, so 90 gives 0
// days, 1 hour and 30 minutes.
TEST_F(TattooPage, LifetimesShowWholeHours) {
    eng::Object* list = shop.sim().world().create_object("Perks");
    struct Case {
        int index;
        const char* text;
        int days, hours, minutes;
    };
    for (const Case& c : std::initializer_list<Case>{{1, "24:00:00", 1, 24, 0}, {2, "01:30:00", 0, 1, 30}}) {
        SCOPED_TRACE(c.text);
        TattooPerk* perk = offer(list, c.index, std::string("Offer") + c.text);
        EXPECT_EQ(perk->get_property("TotalTime").as_string(), c.text);
        EXPECT_EQ(perk->get_property("TotalTimeDays").as_int(), c.days);
        EXPECT_EQ(perk->get_property("TotalTimeHours").as_int(), c.hours);
        EXPECT_EQ(perk->get_property("TotalTimeMinutes").as_int(), c.minutes);
    }

    // The tattoo is not owned, so its default perks come from the catalogue alone.
    panel->SetTattooItem("TATTOO_KOI");
    struct DefaultCase {
        int index;
        const char* time;
        const char* sprite;
    };
    for (const DefaultCase& c :
         std::initializer_list<DefaultCase>{{0, "24:00:00", "icon_PERK_DAY"}, {1, "", ""}, {2, "", ""}, {-1, "", ""}}) {
        SCOPED_TRACE(c.index);
        // Index 0 is a known perk, 1 names the unknown tag, 2 is past the end and -1 is before the
        // start. The last three must all give empty texts.
        ASSERT_TRUE(panel->set_property("DefaultPerkIndex", eng::Value(c.index)));
        EXPECT_EQ(panel->get_property("DefaultPerkTime").as_string(), c.time);
        EXPECT_EQ(panel->get_property("DefaultPerkSprite").as_string(), c.sprite);
        // The name is empty exactly when the time is, so the expected time doubles as the flag.
        EXPECT_EQ(panel->DefaultPerkName().empty(), !*c.time);
    }
    panel->SetTattooItem("TATTOO_UNKNOWN");
    // The loop above ended on -1. Going back to 0, which worked for the other tattoo, makes the
    // unknown tattoo the only cause of the empty text.
    panel->defaultPerkIndex = 0;
    EXPECT_EQ(panel->DefaultPerkTime(), "");
    EXPECT_EQ(panel->Slots(), 0);
}

// The change of colour lies between 11 and 10 seconds, with 10 already red. Hours run past 24
// without turning into days, so 26 hours read 26:00:00.
TEST_F(TattooPage, CountDownShowsWholeHoursAndTurnsRedInTheLastTenSeconds) {
    TattooSlot* s = slot("Slot1");
    TattooTimeRemaining* timer = s->timeRemainingLabel.get();
    auto* label = s->object().get<eng::ui::Label>();
    struct Case {
        double seconds;
        const char* text;
        eng::Color colour;
    };
    for (const Case& c : std::initializer_list<Case>{{26 * 3600.0, "26:00:00", kLightBlue},
                                                     {11, "00:00:11", kLightBlue},
                                                     {10, "00:00:10", kRed},
                                                     {0, "00:00:00", kRed}}) {
        SCOPED_TRACE(c.text);
        // The mark is cleared first and no step follows, so a changed label proves that
        // SetOwningUpgrade itself redraws it at once.
        label->clear_changed();
        s->SetOwningUpgrade(perkEnding("PERK_DAY", c.seconds));
        EXPECT_EQ(timer->TimerString(), c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->effect_color(), c.colour);
        EXPECT_TRUE(label->is_changed());
        EXPECT_EQ(timer->TimerSeconds(), int(c.seconds));
    }
    // A damaged save's expiry far in the future saturates instead of overflowing.
    auto far = perkEnding("PERK_DAY", 0);
    far->expireTime.ticks = INT64_MAX;
    s->SetOwningUpgrade(far);
    EXPECT_EQ(timer->TimerSeconds(), INT_MAX);
    const std::string& text = timer->TimerString();
    // INT_MAX seconds would be only about 596,523 hours. A figure above 200 million shows that the
    // text is worked out from the full span and not from the saturated count.
    EXPECT_GT(std::stoll(text.substr(0, text.find(':'))), 200'000'000) << text;
}

// The perk ends at 2 seconds. At 2.5 the text has reached zero but no event has been sent, and
// over the next three seconds one event goes out for each. The machine is attached before the
// upgrade is given, so no event can be missed.
TEST_F(TattooPage, ExpiredCountDownTellsTheMachineEverySecondUntilItIsGivenNone) {
    TattooSlot* s = slot("Slot1");
    TattooTimeRemaining* timer = s->timeRemainingLabel.get();
    timer->fsm = eng::Ref<eng::fsm::Fsm>(machine("SlotMachine", {TattooTimeRemaining::ExpiredEvent}));
    s->SetOwningUpgrade(perkEnding("PERK_DAY", 2));
    wait(2.5);
    EXPECT_EQ(eventsSent(timer->fsm.get(), TattooTimeRemaining::ExpiredEvent), 0);
    const std::string lastText = timer->TimerString();
    EXPECT_EQ(lastText, "00:00:00");
    wait(3);
    EXPECT_EQ(eventsSent(timer->fsm.get(), TattooTimeRemaining::ExpiredEvent), 3);
    EXPECT_EQ(timer->TimerString(), lastText) << "the text stays at its last value";
    EXPECT_EQ(s->object().get<eng::ui::Label>()->text(), lastText);
    // The count keeps falling below zero although the text has stopped, so a reader of
    // TimerSeconds() has to expect negative values.
    EXPECT_LT(timer->TimerSeconds(), 0);

    // Giving the slot no upgrade is what ends the events: the total stays at 3 for three more
    // seconds and the count goes back to 0.
    s->SetOwningUpgrade(nullptr);
    wait(3);
    EXPECT_EQ(eventsSent(timer->fsm.get(), TattooTimeRemaining::ExpiredEvent), 3);
    EXPECT_EQ(timer->TimerSeconds(), 0);
}

// A tattoo that is not owned still tells its slot count from the catalogue but has no perks, so
// its slot reads empty with a fill of 0. The owned one is then given several kinds of upgrade, to
// see how a slot works out the mode.
TEST_F(TattooPage, PanelAndSlotsReadTheOwnedRecord) {
    panel->SetTattooItem("TATTOO_KOI");
    EXPECT_FALSE(panel->IsOwned());
    EXPECT_EQ(panel->Slots(), 3);
    EXPECT_EQ(panel->PerkCount(), 0);
    EXPECT_FALSE(panel->HasPerkEquipped("PERK_DAY"));
    TattooSlot* s = slot("Slot1");
    s->SetSlotIndex(0);
    EXPECT_TRUE(s->IsEmpty());
    EXPECT_FLOAT_EQ(s->TimeRemainingFill(), 0);

    auto dragon = ownDragon();
    struct Case {
        const char* name;
        std::shared_ptr<qs::profile::TimeBasedUpgrade> upgrade;
        bool endless, tower;
    };
    auto stamina = std::make_shared<qs::profile::StaminaUpgrade>();
    // This upgrade is not a multiplier but carries a known tag. The slot is expected to report it
    // as a tower perk.
    stamina->uniqueID = "PERK_DAY";
    for (const Case& c : std::initializer_list<Case>{
             {"endless-only multiplier", perkEnding("PERK_DAY", 60, true), true, false},
             {"multiplier for both", perkEnding("PERK_DAY", 60), false, true},
             {"another kind", equip_test::timed(stamina, qs::UtcNow().add_seconds(60)), false, true},
             {"no catalogue type", perkEnding("PERK_NOWHERE", 60, true), false, false},
         }) {
        SCOPED_TRACE(c.name);
        // Each case overwrites slot 1, which is why the count of perks stays at 1 throughout.
        ASSERT_TRUE(dragon->ApplyPerk(c.upgrade, 1));
        panel->SetTattooItem("TATTOO_DRAGON");
        EXPECT_TRUE(panel->IsOwned());
        EXPECT_EQ(panel->PerkCount(), 1);
        EXPECT_TRUE(panel->HasPerkEquipped(c.upgrade->upgrade->uniqueID));
        // The index is set again after every change, since a slot keeps the upgrade it was given
        // until then.
        s->set_property("SlotIndex", eng::Value(1));
        EXPECT_FALSE(s->IsEmpty());
        EXPECT_EQ(s->get_property("IsEndless").as_bool(), c.endless);
        EXPECT_EQ(s->get_property("IsTower").as_bool(), c.tower);
    }
    // The dragon has slots 0 and 1, so 2 is the first index past the end. It and -1 must give
    // null.
    EXPECT_EQ(panel->GetUpgradeForSlot(2), nullptr);
    EXPECT_EQ(panel->GetUpgradeForSlot(-1), nullptr);
}

// The cases are a slot past the end, a negative slot, a tattoo that is not owned and no tattoo.
// With 100 gold against a price of 6 the wallet cannot be the reason, so neither failure panel may
// open and the gold stays as it was.
TEST_F(TattooPage, RefusedSlotOrTattooChargesNothing) {
    eng::Object* list = shop.sim().world().create_object("Perks");
    TattooPerk* attack = offer(list, 0, "Attack");
    ownDragon();
    wallet(0, 100);
    struct Case {
        const char* tattoo;
        int slotIndex;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"TATTOO_DRAGON", 2}, {"TATTOO_DRAGON", -1}, {"TATTOO_KOI", 0}, {"", 0}}) {
        SCOPED_TRACE(std::string(c.tattoo) + " slot " + std::to_string(c.slotIndex));
        // All four cases press the same button, whose machine keeps adding up, so each one
        // compares with the count before its own press.
        const int refusedBefore = eventsSent(attack->purchaseButton->fsm.get(), TattooPerkPurchaseButton::FailureEvent);
        eng::fsm::Fsm* fsm = buy(attack, c.tattoo, c.slotIndex);
        EXPECT_EQ(eventsSent(fsm, TattooPerkPurchaseButton::FailureEvent), refusedBefore + 1);
        EXPECT_EQ(shop.profile().currentGold, 100);
        EXPECT_FALSE(shown(goldPanel));
        EXPECT_FALSE(shown(coinPanel));
    }
    // A refused purchase must leave no analytics event and must not touch the reminder either.
    EXPECT_TRUE(session.Named().empty());
    EXPECT_TRUE(notifications->Calls().empty());
}

// Follows one purchase through everything it affects: the gold, the slot's upgrade, the analytics
// event and the local notification. A second, shorter perk then checks the lower limit of the
// reminder's time.
TEST_F(TattooPage, BoughtPerkFillsTheSlotReportsItAndMovesTheReminder) {
    eng::Object* list = shop.sim().world().create_object("Perks");
    list->add<TattooPerkContainer>();
    TattooPerk* attack = offer(list, 0, "Attack");
    auto dragon = ownDragon();
    wallet(0, 100);
    show(GearType::Tattoos, "TATTOO_DRAGON");
    mediator->SetSelectTattooSlot(0);
    // This wait is what the report gives as time_spent_in_menu.
    wait(2.5);
    const eng::DateTime boughtAt = qs::UtcNow();

    eng::fsm::Fsm* fsm = buy(attack, "TATTOO_DRAGON", 0);
    EXPECT_EQ(eventsSent(fsm, TattooPerkPurchaseButton::SuccessEvent), 1);
    EXPECT_EQ(shop.profile().currentGold, 94);
    auto upgrade = dragon->GetUpgradeAtIndex(0);
    ASSERT_NE(upgrade, nullptr);
    // The perk lasts 60 minutes, or 3,600 seconds. The tolerance is there because buy() runs a
    // step after the start time was taken.
    EXPECT_NEAR(upgrade->expireTime.seconds_since(boughtAt), 3600, 1);

    const auto reports = eventsStartingWith("tattoo.");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "tattoo.perk_purchase");
    EXPECT_EQ(attribute(reports[0], "tattoo_perk_purchased"), "PERK_ATTACK");
    // This event writes the tattoo's tag in lower case, while the perk's tag keeps its capitals;
    // the report for leaving without a purchase keeps the tattoo's capitals too.
    EXPECT_EQ(attribute(reports[0], "tattoo_bought_perk_for"), "tattoo_dragon");
    EXPECT_EQ(attribute(reports[0], "tattoo_slot_filled"), "1");
    // Two slots with one now filled leave one.
    EXPECT_EQ(attribute(reports[0], "tattoo_perk_slots_remaining"), "1");
    EXPECT_EQ(attribute(reports[0], "time_spent_in_menu"), "2.5");

    // The list is held by reference, so the calls from the second purchase below show up in it as
    // well.
    const auto& calls = notifications->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, "clear");
    EXPECT_EQ(calls[0].key, "tattoo");
    EXPECT_EQ(calls[1].kind, "create");
    EXPECT_EQ(calls[1].key, "tattoo");
    // The reminder comes two minutes before the end: 3,600 - 120 = 3,480 seconds. The old one is
    // cleared before the new one is created under the same key.
    EXPECT_FLOAT_EQ(calls[1].fireTime, 3480);

    // A perk under the two minutes of warning is announced at once.
    TattooPerk* quick = offer(list, 3, "Quick");
    wallet(100, 0);
    buy(quick, "TATTOO_DRAGON", 1);
    ASSERT_EQ(calls.size(), 4u);
    // One minute less two would be -60, so the time is held at 0.
    EXPECT_FLOAT_EQ(calls[3].fireTime, 0);
    EXPECT_EQ(shop.profile().currentCoins, 90);
}

TEST_F(TattooPage, SlotFillFallsWithTheTimeLeftAndAnExpiredSlotEmptiesOnItsNextIndex) {
    auto dragon = ownDragon();
    std::shared_ptr<qs::catalogue::ConsumableType> half;
    shop.cat().FindConsumableType("PERK_HALF", half);
    // The perk goes straight into the profile, without the button, so no wallet has to be filled.
    ASSERT_TRUE(
        shop.profile().AcceptBoughtTattooConsumable(ConsumedEffect::Multipler_XP, half.get(), 0, "TATTOO_DRAGON"));
    panel->SetTattooItem("TATTOO_DRAGON");
    TattooSlot* s = slot("Slot1");
    s->SetSlotIndex(0);
    // The fill is the time left divided by the perk's whole lifetime. Just bought, that is 90 of
    // 90 minutes, or 1; with 45 left it is 0.5, and at the moment of expiry 0.
    EXPECT_FLOAT_EQ(s->TimeRemainingFill(), 1);
    EXPECT_EQ(s->Sprite(), "icon_PERK_HALF");
    EXPECT_EQ(s->get_property("TotalTimeHours").as_int(), 1);
    EXPECT_EQ(s->get_property("TotalTimeMinutes").as_int(), 30);
    auto upgrade = dragon->GetUpgradeAtIndex(0);
    upgrade->expireTime = qs::UtcNow().add_seconds(45 * 60);
    EXPECT_FLOAT_EQ(s->TimeRemainingFill(), 0.5f);
    EXPECT_EQ(s->get_property("RemainingTimeMinutes").as_int(), 45);
    upgrade->expireTime = qs::UtcNow();
    EXPECT_FLOAT_EQ(s->TimeRemainingFill(), 0);

    upgrade->expireTime = qs::UtcNow().add_seconds(-1);
    // The profile drops the expired perk from its record here, but the slot still holds the
    // upgrade it was given and goes on showing it.
    shop.profile().ResolveTattooUpgrades();
    EXPECT_FALSE(s->IsEmpty()) << "the slot shows what it was given until its index is set again";
    // The index is the same as before, yet it must be read again. Skipping the call for an
    // unchanged index would leave the expired perk on display.
    s->SetSlotIndex(0);
    EXPECT_TRUE(s->IsEmpty());
}

// The item only displays a catalogue tattoo, in the catalogue's order. It reports -1 for both
// prices whatever the row says, and Buy() returns false.
TEST_F(TattooPage, ShownTattooItemIsNeverForSale) {
    auto* item = shop.sim().world().create_object("Item")->add<qs::FrontendTattoo>();
    const auto& tattoos = shop.cat().allTattooItemTypes;
    ASSERT_EQ(tattoos.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        item->SetItemIndex(i);
        EXPECT_EQ(item->tattoo, tattoos[size_t(i)]);
        EXPECT_EQ(item->SlotCount(), tattoos[size_t(i)]->maxSlots);
        EXPECT_EQ(item->Sprite(), tattoos[size_t(i)]->iconName);
        EXPECT_EQ(item->Name(), tattoos[size_t(i)]->name());
        EXPECT_FALSE(item->IsPurchasable());
        EXPECT_EQ(item->Price(), -1);
        EXPECT_EQ(item->StarPrice(), -1);
        EXPECT_EQ(item->DiscountPriceString(), "");
        EXPECT_FALSE(item->Buy());
    }
    // The loop ended on the last tattoo, TATTOO_KOI with its three slots, so the next index has
    // something to clear.
    EXPECT_EQ(item->SlotCount(), 3);
    // An index past the end must drop the tattoo shown before and not keep it, which gives no
    // slots and an empty sprite.
    item->SetItemIndex(3);
    EXPECT_EQ(item->tattoo, nullptr);
    EXPECT_EQ(item->SlotCount(), 0);
    EXPECT_EQ(item->Sprite(), "");
}

// One of the dragon's two slots is filled beforehand, so the report has to give one remaining. The
// tattoo it names is the one shown on the page, although nothing was bought for it.
TEST_F(TattooPage, LeavingWithoutAPurchaseReportsTheShownTattoo) {
    eng::Object* page = shop.sim().world().create_object("Perks");
    page->add<TattooPerkContainer>();
    auto* report = page->add<qs::TattooPerkAnalyticsContainer>();
    auto dragon = ownDragon();
    dragon->ApplyPerk(perkEnding("PERK_DAY", 60), 0);
    show(GearType::Tattoos, "TATTOO_DRAGON");
    mediator->SetSelectTattooSlot(1);
    // This local session takes the place of the fixture's inside the test and starts after the
    // page is set up, so the single event counted below comes from the call that follows.
    qs_analytics_test::AnalyticsSession session(shop.sim());
    wait(4.25);
    report->call("FireNoBuyAnalyticsEvent");
    const auto reports = session.Named();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "tattoo.perk_exit_no_buy");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"session_id", *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue()},
        {"tattoo_bought_perk_for", "TATTOO_DRAGON"},
        {"tattoo_perk_slots_remaining", "1"},
        {"time_spent_in_menu", "4.2"}};  // 42.5 tenths go to the even 42
    // The whole list is compared, so an extra, missing or reordered attribute fails the test.
    EXPECT_EQ(reports[0].attributes, expected);
}

}  // namespace tattoo_perks_test
