// The gear shop's mediator: prices and discounts, purchases and gifts, the shop interface that
// in-game messages use, browsing the strips and what the page shows for the centred item.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/ui/widgets.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_widgets.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "social/network/facebook_proxy.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/shops/gear_shop_fixture.hpp"
#include "tests/social/open_graph_fixture.hpp"

namespace {

using gear_shop_test::GearShop;
using qs::FrontendGearMediator;
using qs::GearType;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The amount taken off is rounded up, not the price, and a result below 1 is lifted to 1. Prices
// of -1 and star prices bypass the discount altogether.
TEST_F(GearShop, PricesTakeTheFirstDiscountOfTheItemRoundedUpAndNeverBelowOne) {
    struct Fraction {
        float gold, coin;
    };
    // In the row with two records, 0.1 of 999 is 99.9, so 100 comes off and 899 is left. Adding
    // both fractions would take off 400, and using the last would take off 300.
    const struct {
        const char* name;
        int coin, gold, star;
        std::vector<Fraction> discounts;
        bool isCoins, isStars;
        int price;
    } rows[] = {
        {"a quarter of 999 is 249.75, so 250 off", 999, 1, 0, {{0, 0.25f}}, true, false, 749},
        {"2 gold, half off", 1, 2, 0, {{0.5f, 0}}, false, false, 1},
        {"2 gold, 0.9 off gives 0, shown as 1", 1, 2, 0, {{0.9f, 0}}, false, false, 1},
        {"a free item is lifted to 1", 0, 1, 0, {{0, 0.5f}}, true, false, 1},
        {"not sold stays not sold", -1, 1, 0, {{0, 0.5f}}, true, false, -1},
        {"stars are never discounted", 1, 1, 9, {{0.5f, 0.5f}}, false, true, 9},
        {"the first record counts", 999, 1, 0, {{0, 0.1f}, {0, 0.3f}}, true, false, 899},
        {"NaN counts as nothing off", 100, 1, 0, {{0, kNaN}}, true, false, 100},
        {"above one is all off, so 1", 100, 1, 0, {{0, 1.7f}}, true, false, 1},
        {"infinity counts as nothing off", 100, 1, 0, {{0, std::numeric_limits<float>::infinity()}}, true, false, 100},
    };
    auto kevlar = item(GearType::Clothing, "VEST_KEVLAR");
    ASSERT_NE(kevlar, nullptr);
    // The vest is centred once, before the loop. The rows then edit the catalogue item itself, so
    // the right prices also show that the mediator reads it at each ask and keeps no copy.
    show(GearType::Clothing, "VEST_KEVLAR");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        kevlar->coinPrice = r.coin;
        kevlar->goldPrice = r.gold;
        kevlar->starPrice = r.star;
        mediator->ClearDiscounts();
        for (const Fraction& f : r.discounts) mediator->ApplyDiscount("VEST_KEVLAR", f.gold, f.coin);
        EXPECT_EQ(mediator->GetMoneyPrice(r.isCoins, r.isStars), r.price);
    }
    // The percentages come from the first record too: 10, not 30 or 40. Starting both outputs at
    // -1 shows that the gold one is really written, even though its discount is 0.
    mediator->ClearDiscounts();
    mediator->ApplyDiscount("VEST_KEVLAR", 0, 0.1f);
    mediator->ApplyDiscount("VEST_KEVLAR", 0, 0.3f);
    int coins = -1, gold = -1;
    EXPECT_TRUE(mediator->IsDiscounted("VEST_KEVLAR", coins, gold));
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(gold, 0);
}

// An item that is not in the catalogue must not stop the page: prices read -1, the name is blank,
// the stat ratio is 0 and a purchase is refused.
TEST_F(GearShop, AMissingItemCostsMinusOneWithOneLineEachAsk) {
    show(GearType::Clothing, "VEST_GONE");
    // The log is cleared after the item is shown, so the two lines counted below belong to the two
    // price calls and not to the page's own lookups.
    shop.sim().clear_log();
    EXPECT_EQ(mediator->GetCoinPrice(), -1);
    EXPECT_EQ(mediator->GetStarPrice(), -1);
    int lines = 0;
    for (const eng::LogRecord& r : shop.sim().log()) lines += r.text == "Trying to find item: Clothing gear: VEST_GONE";
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(mediator->GetCurrentDisplayName(), "");
    EXPECT_EQ(mediator->GetCurrentGearStatRatio(FrontendGearMediator::GearStatEnum::Armour), 0);
    EXPECT_FALSE(mediator->RequestPurchase(true, false));
}

// The price lookup needs both name and gear type to match, while IsDiscounted goes by the name. So
// the vest keeps its full 3000 coins and yet reports 50 percent.
TEST_F(GearShop, ARecordOfAnotherGearTypeLeavesThePriceButShowsAsADiscount) {
    show(GearType::Clothing, "VEST_KEVLAR");
    // The record is pushed straight into the list because ApplyDiscount takes no gear type, so the
    // mismatch cannot be set up through it.
    mediator->discounts.push_back({"VEST_KEVLAR", GearType::Accessories, 0.5f, 0.5f});
    EXPECT_EQ(mediator->GetCoinPrice(), 3000);
    int coins = 0, gold = 0;
    EXPECT_TRUE(mediator->IsDiscounted("VEST_KEVLAR", coins, gold));
    EXPECT_EQ(coins, 50);
    EXPECT_EQ(gold, 50);
}

// Collects the gameplay events of a test so that purchases can be compared as a list, which also
// catches duplicates and wrong order.
struct Received {
    std::vector<qs::GameplayEventPtr> events;
    void Listen() {
        // The delegate holds a pointer to this object, so it must not be moved, copied in place of
        // the original or destroyed while events can still arrive.
        qs::EventDistributor::Instance()->RegisterDelegate(
            qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { events.push_back(e); }));
    }
    std::vector<qs::GameplayEvent::PurchasedThing> Purchases() const {
        std::vector<qs::GameplayEvent::PurchasedThing> things;
        for (const auto& e : events)
            if (e->type == qs::GameplayEvent::Type::Purchase)
                if (const auto* t = std::any_cast<qs::GameplayEvent::PurchasedThing>(&e->additionalInfo))
                    things.push_back(*t);
        return things;
    }
};

// One purchase has many effects, checked in turn: the charge, ownership, wearing, durability, XP,
// the page's own fields, discounts, the gameplay event, the machine event and analytics.
TEST_F(GearShop, BuyingAVestChargesDeliversWearsAndReportsIt) {
    auto* page = machine("Page", {"TriggerGearPurchase"});
    mediator->fsm = eng::Ref<eng::fsm::Fsm>(page);
    Received received;
    received.Listen();
    wallet(5000, 0);
    show(GearType::Clothing, "VEST_KEVLAR");
    // Two records with nothing off leave the price at 3000 but must both go after the sale. The
    // record for the cap has to survive, which shows that removal goes by item and does not clear
    // the list.
    mediator->ApplyDiscount("VEST_KEVLAR", 0, 0);
    mediator->ApplyDiscount("VEST_KEVLAR", 0, 0);
    mediator->ApplyDiscount("CAP_BANDANA", 0.5f, 0.5f);
    shop.profile().playerXPState->currentXP = 10;
    // Cleared just before the sale, so the analytics counted later come from it and not from
    // setting up the page.
    session.record.clear();

    ASSERT_TRUE(mediator->RequestPurchase(true, false));
    shop.sim().step();  // events reach their listeners at the end of the frame
    qs::CustomisationPlayer& p = shop.profile();
    // 5000 less the vest's 3000 leaves 2000.
    EXPECT_EQ(p.GetCurrentCoins(), 2000);
    EXPECT_TRUE(p.IsGearOwned("VEST_KEVLAR", GearType::Clothing));
    EXPECT_TRUE(p.IsGearEquipped("VEST_KEVLAR", GearType::Clothing));
    EXPECT_EQ(p.GetWornClothes(0), "VEST_KEVLAR");
    EXPECT_EQ(p.GetSpecificVestDurability("VEST_KEVLAR"), 3);
    EXPECT_EQ(p.playerXPState->currentXP, 10 + 10 * 40) << "the bonus multiplies the XP once";
    // These are the mediator's own fields for the centred item. They must be brought up to date by
    // the purchase itself, as the test does not show the item again.
    EXPECT_TRUE(mediator->isGearOwned);
    EXPECT_TRUE(mediator->isGearEquipped);
    EXPECT_EQ(mediator->currentGearDurability, 3);
    EXPECT_EQ(mediator->currentGearShieldProtection, 10);
    ASSERT_EQ(mediator->discounts.size(), 1u) << "both records of the vest are gone";
    EXPECT_EQ(mediator->discounts[0].gearName, "CAP_BANDANA");
    EXPECT_EQ(received.Purchases(), std::vector{qs::GameplayEvent::PurchasedThing::Clothing});
    EXPECT_EQ(eventsSent(page, "TriggerGearPurchase"), 1);
    // One sale sends three analytics events: one for the kind of gear, one for the item under its
    // lower-case tag, and one for items in general. The spent amount is carried by the item's
    // event.
    const auto kind = eventsStartingWith("game_purchase.Vest_Any");
    ASSERT_EQ(kind.size(), 1u);
    const auto item = eventsStartingWith("game_purchase.vest_kevlar");
    ASSERT_EQ(item.size(), 1u);
    EXPECT_EQ(attribute(item[0], "currency_spent"), "3000");
    EXPECT_EQ(attribute(item[0], "currency_type_used"), "Cash");
    EXPECT_EQ(eventsStartingWith("game_purchase.Item_Any").size(), 1u);
    eng::FakeSocialSdk& social = shop.sim().fakes().social;
    // The wait is as long as the one after the logged-in purchase below, so an empty list means
    // that nothing was sent and not that it was read too early.
    shop.sim().steps(12);
    EXPECT_TRUE(open_graph_test::Posts(social).empty()) << "logged out";

    // Logged in, the next vest tells its story.
    open_graph_test::LogInWithPublishPermission(social);
    // With both balances at zero, the second sale can only be paid for by reaching the star price
    // of 9.
    wallet(0, 0);
    setTotalStars(9);
    show(GearType::Clothing, "VEST_PLATE");
    ASSERT_TRUE(mediator->RequestPurchase(false, true));
    shop.sim().steps(12);  // the permission check, then the post
    // The whole list is compared, so this also proves that the first vest's story is not sent
    // late, after logging in.
    EXPECT_EQ(
        open_graph_test::Posts(social),
        std::vector<std::string>{"/me/dadivudedaru:buy vest=https://www.quellstar.invalid/api/og?vest=vest_plate"});
}

// The kinds of gear report differently: an accessory is counted by analytics alone, while a tattoo
// also raises a gameplay event and a story.
TEST_F(GearShop, AnAccessoryTellsNoEventOrStoryAndATattooComesWithItsPerk) {
    eng::FakeSocialSdk& social = shop.sim().fakes().social;
    open_graph_test::LogInWithPublishPermission(social);
    Received received;
    received.Listen();
    wallet(5000, 0);
    show(GearType::Accessories, "CAP_BANDANA");
    // The player is logged in with publish permission here, so the missing post is due to the
    // accessory and not to the login state.
    ASSERT_TRUE(mediator->RequestPurchase(true, false));
    shop.sim().steps(12);
    EXPECT_TRUE(received.Purchases().empty());
    EXPECT_TRUE(open_graph_test::Posts(social).empty());
    EXPECT_EQ(eventsStartingWith("game_purchase.Accessory_Any").size(), 1u);

    auto* panel = shop.sim().world().create_object("Tattoo")->add<eng::ui::Label>();
    mediator->RegisterTatooPanel(panel);
    show(GearType::Tattoos, "TATTOO_DRAGON");
    ASSERT_TRUE(mediator->RequestPurchase(true, false));
    shop.sim().step();
    auto tattoo = shop.profile().GetEquippedTattoo();
    ASSERT_NE(tattoo, nullptr);
    EXPECT_EQ(tattoo->uniqueTag, "TATTOO_DRAGON");
    // Buying the tattoo must also fill its first perk slot. The page's query below has to agree
    // with the profile, and the second perk name shows that it does not simply answer yes.
    ASSERT_NE(tattoo->GetUpgradeAtIndex(0), nullptr);
    EXPECT_TRUE(tattoo->HasUpgradeEquipped("PERK_CASH"));
    EXPECT_TRUE(mediator->IsPerkEquippedOnCurrentTattoo("PERK_CASH"));
    EXPECT_FALSE(mediator->IsPerkEquippedOnCurrentTattoo("PERK_OTHER"));
    // The listener has run since before the cap was bought, so a list holding one tattoo confirms
    // again that the accessory raised nothing.
    EXPECT_EQ(received.Purchases(), std::vector{qs::GameplayEvent::PurchasedThing::Tattoo});
    EXPECT_EQ(eventsStartingWith("game_purchase.Tattoo_Any").size(), 1u);
    shop.sim().steps(12);
    const std::vector<std::string> posts = open_graph_test::Posts(social);
    ASSERT_EQ(posts.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The end of the post, which names the tattoo, is left open.
    EXPECT_EQ(posts[0].rfind("/me/dadivudedaru:buy tattoo=https://www.quellstar.invalid/api/og?tattoo=", 0), 0u)
        << posts[0];
}

// Each row breaks a single condition and leaves the others met, such as 799 coins for an item that
// costs 800. Balances, owned counts and analytics must all be the same after the refusal.
TEST_F(GearShop, RefusedPurchasesChangeNothing) {
    const struct {
        const char* name;
        GearType type;
        const char* tag;
        int coins;
        bool owned;
        bool isCoins, isStars;
    } rows[] = {
        {"owned already", GearType::Clothing, "VEST_KEVLAR", 5000, true, true, false},
        {"not sold for gold", GearType::Accessories, "CAP_BANDANA", 5000, false, false, false},
        {"too few coins", GearType::Accessories, "CAP_BANDANA", 799, false, true, false},
        {"too few stars", GearType::Clothing, "VEST_PLATE", 5000, false, false, true},
    };
    // One star short of the plate's price of 9.
    setTotalStars(8);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The vest stays owned for the rows that follow, which is harmless because they ask for
        // other items.
        if (r.owned) {
            ASSERT_TRUE(shop.profile().AcceptBoughtGear(r.tag, r.type, "Torso", 1, 0));
        }
        wallet(r.coins, 100);
        show(r.type, r.tag);
        // Counted after the row's own gift of the vest, so that setup step is not mistaken for a
        // delivery by the refused purchase.
        const size_t owned = shop.profile().ownedClothing().size() + shop.profile().ownedAccessories().size();
        session.record.clear();
        EXPECT_FALSE(mediator->RequestPurchase(r.isCoins, r.isStars));
        EXPECT_EQ(shop.profile().GetCurrentCoins(), r.coins);
        EXPECT_EQ(shop.profile().GetCurrentGold(), 100);
        EXPECT_EQ(shop.profile().ownedClothing().size() + shop.profile().ownedAccessories().size(), owned);
        EXPECT_TRUE(eventsStartingWith("game_purchase.").empty());
    }
    // The plate is still centred from the last row, so one more star is the only difference
    // between refusal and success. Paying by stars leaves coins and gold as they were.
    setTotalStars(9);
    ASSERT_TRUE(mediator->RequestPurchase(false, true)) << "stars reach the price";
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 5000);
    EXPECT_EQ(shop.profile().GetCurrentGold(), 100);
}

// ---- The shop interface ----------------------------------------------------------------------

struct GearPageClicks : eng::Behaviour {
    // Counts the clicks that reach the object, which tells a test which jump button the mediator
    // pressed and how often.
    int clicks = 0;
    void OnClick() { ++clicks; }
    // Messages find their method through this description; without the entry the click would not
    // reach OnClick and the count would stay at 0.
    static void describe(eng::TypeBuilder<GearPageClicks>& b) { b.method("OnClick", &GearPageClicks::OnClick); }
};

class GearShopPrompts : public GearShop {
public:
    void SetUp() override {
        // A function-level static is set up once, so the type is registered a single time however
        // many tests use the fixture. It comes before the base setup, ahead of any object that
        // might need the type.
        static const bool registered = (eng::register_type<GearPageClicks>("test.GearPageClicks"), true);
        (void)registered;
        GearShop::SetUp();
    }
    GearPageClicks* button(const std::string& name) {
        return shop.sim().world().create_object(name)->add<GearPageClicks>();
    }
};

// Takes the tattoo page's messages as the tattoo panel and the perk container do.
struct GearTattooProbe : eng::Behaviour {
    // Both fields start at values no message in the test sends, so an unchanged field shows that
    // nothing arrived.
    std::string tattoo = "unset";
    int slot = -1;
    static void describe(eng::TypeBuilder<GearTattooProbe>& b) {
        b.method("SetTattooItem", [](GearTattooProbe& p, const eng::Value& v) {
             p.tattoo = v.as_string();
         }).method("RefreshPerks", [](GearTattooProbe& p, const eng::Value& v) { p.slot = int(v.as_int()); });
    }
};

// The mediator passes the centred tattoo to the registered panel and the chosen slot to the
// registered perk container. One probe plays both parts here, as the two messages write different
// fields.
TEST_F(GearShopPrompts, TheTattooPageHearsOfTheCentredTattooAndTheChosenSlot) {
    static const bool registered = (eng::register_type<GearTattooProbe>("test.GearTattooProbe"), true);
    (void)registered;
    auto* probe = shop.sim().world().create_object("TattooPanel")->add<GearTattooProbe>();
    show(GearType::Clothing, "VEST_KEVLAR");
    mediator->RegisterTatooPanel(probe);
    EXPECT_EQ(probe->tattoo, "VEST_KEVLAR") << "told the current item at once";
    show(GearType::Tattoos, "TATTOO_TIGER");
    EXPECT_EQ(probe->tattoo, "TATTOO_TIGER");
    // Choosing a slot before a container is registered is allowed and sends nothing to the probe.
    // It is also not sent later on its own, so the slot is chosen again after registering.
    mediator->SetSelectTattooSlot(1);
    EXPECT_EQ(probe->slot, -1) << "no perk container yet";
    mediator->RegisterPerksContainer(probe);
    mediator->SetSelectTattooSlot(1);
    EXPECT_EQ(mediator->selectedTattooSlot, 1);
    EXPECT_EQ(probe->slot, 1);
    EXPECT_EQ(mediator->timeEnteredTattoos, qs::UtcNow());
}

// The weapons mediator is added to the same object as the gear one, so the lookup has to tell two
// shops apart by name. The lower-case name is accepted too.
TEST_F(GearShopPrompts, MessagesReachTheGearShopByItsMenuName) {
    auto* weapons = shop.sim().world().find("CustomisationCentral")->add<qs::FrontendWeaponsMediator>();
    EXPECT_EQ(qs::IGMAction::GetShopInterface("gears"), mediator);
    EXPECT_EQ(qs::IGMAction::GetShopInterface("WEAPONS"), weapons);
}

// A gift goes through delivery but not through payment or reporting: coins, XP, gameplay events
// and analytics stay as they were. The page's fields still describe the centred item and not the
// gift.
TEST_F(GearShopPrompts, AGiftIsDeliveredFreeUnderItsOwnTypeAndEndsItsDiscounts) {
    Received received;
    received.Listen();
    wallet(100, 0);
    show(GearType::Clothing, "VEST_KEVLAR");
    const int xp = shop.profile().playerXPState->currentXP;
    EXPECT_TRUE(mediator->IsDiscountValid("CAP_BANDANA"));
    // The cap is given while the clothing page is current, so the mediator has to look up the
    // item's own type. Filing it under the page's type would make the cap count as clothing.
    mediator->GiftItem("CAP_BANDANA");
    shop.sim().step();
    EXPECT_TRUE(shop.profile().IsGearOwned("CAP_BANDANA", GearType::Accessories));
    EXPECT_FALSE(shop.profile().IsGearOwned("CAP_BANDANA", GearType::Clothing));
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 100);
    EXPECT_EQ(shop.profile().playerXPState->currentXP, xp);
    EXPECT_TRUE(received.Purchases().empty());
    EXPECT_TRUE(eventsStartingWith("game_purchase.").empty());
    // A discount on the cap was valid before the gift and is not afterwards, since the profile now
    // owns it.
    EXPECT_FALSE(mediator->IsDiscountValid("CAP_BANDANA"));
    EXPECT_FALSE(mediator->isGearOwned) << "the centred vest is still not owned";

    EXPECT_FALSE(mediator->IsDiscountValid("CAP_UNKNOWN"));
    EXPECT_FALSE(mediator->IsDiscountValid("cap_bandana")) << "tags match exactly";
    // The unknown tag has no item to deliver, yet its discount record is still removed by the
    // gift.
    mediator->ApplyDiscount("CAP_UNKNOWN", 0.5f, 0.5f);
    mediator->GiftItem("CAP_UNKNOWN");
    EXPECT_FALSE(mediator->HasDiscounts());

    // A gift of an owned item is refused: the centred item shows as not owned, with its padlock.
    eng::Object* pedestal = shop.sim().world().create_object("Pedestal");
    eng::Object* padlock = shop.sim().world().create_object("PADLOCK", pedestal);
    padlock->set_active(false);
    mediator->gearPedastal = eng::Ref<eng::Object>(pedestal);
    ASSERT_TRUE(shop.profile().AcceptBoughtGear("VEST_KEVLAR", GearType::Clothing, "Torso", 1, 0));
    // Set to false on purpose so that the check shows the flag being worked out again from the
    // profile. It returns to true, and the padlock stays hidden.
    mediator->isGearOwned = false;
    mediator->GiftItem("VEST_KEVLAR");
    EXPECT_TRUE(mediator->isGearOwned) << "the profile owns the centred vest";
    EXPECT_FALSE(padlock->active_self());
    show(GearType::Clothing, "VEST_PLATE");
    // The centred plate is not owned, whatever happens to the cap, so the flag turns false and the
    // padlock appears on the pedestal.
    mediator->GiftItem("CAP_STREET");
    EXPECT_FALSE(mediator->isGearOwned);
    EXPECT_TRUE(padlock->active_self());
}

// No strip exists in this test, so the prompt stays pending: the jump button is pressed and the
// wanted item is kept in whichPromptItem to be centred later.
TEST_F(GearShopPrompts, APromptOpensTheItemsPageAndCentresItOnceTheStripExists) {
    GearPageClicks* tattoos = button("Button_JumpToTattoos");
    GearPageClicks* gear = button("Button_JumpToGear");
    mediator->PromptItem("TATTOO_TIGER");
    EXPECT_TRUE(mediator->DoesSuppressIGM());
    EXPECT_EQ(tattoos->clicks, 1);
    EXPECT_EQ(mediator->currentGearType, GearType::Tattoos);
    EXPECT_TRUE(mediator->isPromptItem);
    EXPECT_EQ(mediator->whichPromptItem, "TATTOO_TIGER");
    // The hold on messages is lifted by hand, so finding it on again below proves that the second
    // prompt sets it as well.
    mediator->UnsuppressIGM();
    // A tag that matches no item falls back to the general gear button instead of a typed one.
    mediator->PromptItem("NOTHING");
    EXPECT_EQ(gear->clicks, 1);
    EXPECT_TRUE(mediator->DoesSuppressIGM());

    // For an instant prompt the mediator sends an event to the jump button's state machine. The
    // machine is built with that event known so that its arrival can be counted.
    auto* clothing = machine("Button_JumpToClothing", {"InstantTransition"});
    mediator->PromptVest("VEST_KEVLAR", true);
    EXPECT_EQ(eventsSent(clothing, "InstantTransition"), 1);
    EXPECT_EQ(mediator->whichPromptItem, "VEST_KEVLAR");
    EXPECT_EQ(mediator->currentGearType, GearType::Clothing);
}

}  // namespace
