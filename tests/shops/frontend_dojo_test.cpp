// The dojo mediator over a small catalogue: attack levels 1 (parts 1, 2) and 2 (parts 0, 1),
// defence only when a test adds it, and its page widgets built in code.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_session.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/rows.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "core/localization.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_dojo_widgets.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace dojo_test {

using qs::FrontendDojoMediator;
using Skill = qs::FrontendDojoMediator::SkillType;

// Rows go into the catalogue first, then open() finalises them and starts the mediator on top. A
// test that needs more rows has to add them before it calls open().
class Dojo : public ::testing::Test {
public:
    // Each part carries half of its level's bar, so two parts fill it. Level 1 sells for coins
    // alone, with -1 as its gold price, while level 2 has a price in both currencies.
    void SetUp() override {
        row(true, 1, 1, 500, -1, 0.5f);
        row(true, 1, 2, 800, -1, 0.5f);
        row(true, 2, 0, 1500, 10, 0.5f);
        row(true, 2, 1, 2500, 15, 0.5f);
    }
    // Adds one part to the catalogue. The id is built from the skill, level and part, so attack
    // level 1 part 2 becomes atk_1_2 and no two rows of this fixture share one.
    void row(bool attack, int level, int part, int coin, int gold, float share) {
        qs::catalogue::DojoItemRow r;
        r.isAttack = attack;
        r.skillLevel = level;
        r.skillPart = part;
        r.coinPrice = coin;
        r.goldPrice = gold;
        r.progressBarRatio = share;
        r.multiplier = 1;
        r.analyticsId = std::string(attack ? "atk_" : "def_") + std::to_string(level) + "_" + std::to_string(part);
        shop.cat().AddDojoItem(r);
    }
    // Must run before open(), which finalises the rows.
    void withDefence() {
        row(false, 1, 1, 400, -1, 0.5f);
        row(false, 1, 2, 700, -1, 0.5f);
    }
    // The order matters: the rows are finalised before the mediator exists, and one frame is
    // stepped so that it has started by the time the test uses it.
    FrontendDojoMediator& open() {
        shop.cat().FinaliseDojoItems();
        central = shop.sim().world().create_object("CustomisationCentral");
        dojo = central->add<FrontendDojoMediator>();
        shop.sim().step();
        return *dojo;
    }
    // Buys attack parts with coins until the profile reports the wanted level and part. From a
    // fresh profile, level 2 part 1 takes four purchases: 1/1, 1/2, 2/0 and 2/1. It sets the coins
    // to a million first, so a test that checks money must read or set the balance afterwards.
    void buyAttackTo(int level, int part) {
        shop.profile().currentCoins = 1000000;
        // The bound turns a target that is never met into a failure instead of an endless loop.
        for (int guard = 0; guard < 8; ++guard) {
            int l = 0, p = 0;
            shop.profile().GetCurrentSkill(l, p, Skill::Attack);
            if (l == level && p == part) return;
            ASSERT_TRUE(dojo->RequestPurchase(Skill::Attack, true));
        }
        FAIL() << "never reached level " << level << " part " << part;
    }
    // A label with the widget on it, under a group of its own.
    template <class W>
    W* widget(const std::string& name, eng::Object* parent = nullptr) {
        // The label and the sprite are added before the widget, so a widget that looks for either
        // on its own object finds it there.
        eng::Object* o = shop.sim().world().create_object(name, parent);
        o->add<eng::ui::Label>();
        o->add<eng::ui::Sprite>();
        return o->add<W>();
    }

    // The text file gives the labels their words: LevelN with 1 put in for {0} reads "Level 1",
    // and Free is shown for a price of zero.
    equip_test::EquipSim shop{{{"resources/English.txt", "LevelN = Level {0}\nFree = Free\n"}}};
    eng::Object* central = nullptr;
    // Null until open() runs, and owned by the central object, not by the fixture.
    FrontendDojoMediator* dojo = nullptr;
};

// Two records show which one counts. With 0.1 then 0.3 on 1000, the price uses the last and is
// 700, while the badge uses the first and reads 10. Adding them up would give 600.
TEST_F(Dojo, PricesTakeTheLastMatchingDiscountRoundedDownWhileTheBadgeReadsTheFirst) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int base;
        bool coins;
        std::vector<float> fractions;  // the offered currency's fraction per record
        int price;
        int badge;
    };
    // On 333 at a half, the reduction of 166.5 is cut to 166, which leaves 167. Fractions are held
    // between 0 and 1, so 2.5 gives a price of 0 and not a negative one, and a NaN counts as no
    // reduction. A price of -1 means not sold in that currency and stays -1 under a discount,
    // though the badge still reads 50.
    const Case cases[] = {
        {"two records", 1000, true, {0.1f, 0.3f}, 700, 10},
        {"gold", 500, false, {0.15f}, 425, 15},
        {"halves round the reduction down", 333, true, {0.5f}, 167, 50},
        {"all of it is free", 250, true, {1.0f}, 0, 100},
        {"beyond 1 clamps", 250, true, {2.5f}, 0, 100},
        {"below 0 clamps", 250, true, {-0.5f}, 250, 0},
        {"not a number", 250, true, {nan}, 250, 0},
        {"not sold so", -1, true, {0.5f}, -1, 50},
        {"no record", 400, true, {}, 400, 0},
    };
    FrontendDojoMediator& m = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The badge reads the first record, so one left from the case before would be shown in
        // place of this one's.
        m.ClearDiscounts();
        (c.coins ? m.nextAttackIncreaseCoin : m.nextAttackIncreaseGold) = c.base;
        // The gold fraction comes before the coin fraction. Just the currency under test gets one,
        // the other stays at 0.
        for (float f : c.fractions) m.ApplyDiscount(Skill::Attack, c.coins ? 0.0f : f, c.coins ? f : 0.0f);
        // Added last on purpose. If the price took the last record without matching the skill, the
        // case with no attack record would come to 40 instead of 400.
        m.ApplyDiscount(Skill::Defense, 0.9f, 0.9f);
        EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, c.coins), c.price);
        // Both start at -1, so the expected 0 in the case without records shows that the call
        // writes them even when it returns false.
        int coin = -1, gold = -1;
        EXPECT_EQ(m.IsDiscounted(Skill::Attack, coin, gold), !c.fractions.empty());
        EXPECT_EQ(c.coins ? coin : gold, c.badge);
    }
}

// Checks the state before each purchase, buys the part on offer and moves to the next row. The
// fourth row is checked but not bought from, so three purchases are made in all.
TEST_F(Dojo, AttackTrainsPartByPartAcrossALevelAndEveryPurchaseEndsBothSkillsDiscounts) {
    withDefence();
    FrontendDojoMediator& m = open();
    shop.profile().currentCoins = 10000;
    struct Step {
        int level, part;
        float bar;
        int nextCoin, nextGold;
    };
    // Part numbers start at 1 in level 1 and at 0 in level 2, so the same part number means
    // different things: 1/0 is an untrained profile with an empty bar, while 2/0 already has the
    // first half of level 2.
    const Step steps[] = {{1, 0, 0.0f, 500, -1}, {1, 1, 0.5f, 800, -1}, {1, 2, 1.0f, 1500, 10}, {2, 0, 0.5f, 2500, 15}};
    int spent = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level) + " part " + std::to_string(s.part));
        int l = 0, p = 0;
        shop.profile().GetCurrentSkill(l, p, Skill::Attack);
        EXPECT_EQ(l, s.level);
        EXPECT_EQ(p, s.part);
        EXPECT_EQ(m.GetSkillLevel(Skill::Attack), s.level);
        EXPECT_FLOAT_EQ(m.GetBarProgress(Skill::Attack), s.bar);
        EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, true), s.nextCoin);
        EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, false), s.nextGold);
        if (s.level == 2) break;
        // The discount goes to defence while attack is bought, so attack is charged in full, and
        // the record can be gone afterwards only because the purchase cleared both skills.
        m.ApplyDiscount(Skill::Defense, 0, 0.5f);
        spent += s.nextCoin;
        ASSERT_TRUE(m.RequestPurchase(Skill::Attack, true));
        EXPECT_EQ(shop.profile().currentCoins, 10000 - spent);
        EXPECT_FALSE(m.HasDiscounts()) << "a dojo purchase ends the other skill's offer too";
    }
    // At level 2 part 0 half of the bar is trained and the part on offer carries the other half.
    // The first figure includes that part and is 1.0; the second stays at the 0.5 already trained.
    EXPECT_EQ(m.GetLevelProgress(Skill::Attack), 1.0f);
    EXPECT_EQ(m.GetLastLevelProgress(Skill::Attack), 0.5f);
    EXPECT_FLOAT_EQ(m.GetBarProgress(Skill::Defense), 0.0f);
    EXPECT_EQ(m.GetMoneyPrice(Skill::Defense, true), 400) << "defence untouched";

    // The mediator is not told to refresh here. Clearing the profile's training has to bring its
    // cached level and price back to the first part by itself.
    shop.profile().ClearDojo();
    EXPECT_EQ(m.GetSkillLevel(Skill::Attack), 1) << "the reset re-reads the page";
    EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, true), 500);
}

// The fixture has attack rows alone unless withDefence() is called. A skill without rows reports
// level -1, an empty bar and fully maxed, and its purchase is refused without taking coins: 600
// less the attack part's 500 leaves 100.
TEST_F(Dojo, ASkillWithoutRecordsIsUnpricedWhileTheOtherStaysTrainable) {
    FrontendDojoMediator& m = open();
    EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, true), 500) << "no defence records";
    EXPECT_FALSE(m.IsTotallyMaxed(Skill::Attack));
    EXPECT_TRUE(m.IsTotallyMaxed(Skill::Defense));
    EXPECT_EQ(m.GetSkillLevel(Skill::Defense), -1);
    EXPECT_EQ(m.GetBarProgress(Skill::Defense), 0.0f);
    shop.profile().currentCoins = 600;
    EXPECT_TRUE(m.RequestPurchase(Skill::Attack, true));
    EXPECT_FALSE(m.RequestPurchase(Skill::Defense, true));
    EXPECT_EQ(shop.profile().currentCoins, 100);
}

// Level 2 part 1 is the last attack row, so nothing is left to sell once it is trained.
TEST_F(Dojo, AFullyTrainedSkillStaysUnpricedUnderAnyDiscountAndItsButtonsHide) {
    FrontendDojoMediator& m = open();
    eng::Object* group = shop.sim().world().create_object("Buttons");
    qs::FrontendDojoBuyButton* buy = widget<qs::FrontendDojoBuyButton>("Button_BuyAttack", group);
    buy->skillType = Skill::Attack;
    // The button adds the enabler as it starts, which takes a frame, so the lookup below has to
    // come after this step.
    shop.sim().step();
    auto* enabler = group->get<qs::FrontendDojoBuyButtonEnabler>();
    ASSERT_NE(enabler, nullptr) << "the button adds the enabler to its parent";
    // Registers the button a second time by hand; the list must still hold it once.
    enabler->Register(&buy->object(), Skill::Attack);
    EXPECT_EQ(enabler->buttons.size(), 1u) << "a button is registered once";

    buyAttackTo(2, 1);
    // Read after the training, which has spent part of the million coins, so that it can show the
    // refused purchases took nothing.
    const int coins = shop.profile().currentCoins;
    // A full discount is the hardest case. If it were applied to the -1 of a maxed skill as to a
    // price, the result could read as free and the purchase go through.
    m.ApplyDiscount(Skill::Attack, 1, 1);
    EXPECT_TRUE(m.IsTotallyMaxed(Skill::Attack));
    EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, true), -1);
    EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, false), -1);
    EXPECT_FALSE(m.RequestPurchase(Skill::Attack, true));
    EXPECT_FALSE(m.RequestPurchase(Skill::Attack, false));
    EXPECT_EQ(shop.profile().currentCoins, coins);
    // The button is hidden on a frame after the skill is maxed, not within the purchase.
    shop.sim().step();
    EXPECT_FALSE(buy->object().active_self());
}

TEST_F(Dojo, TheLabelsShowTheNextPriceFreeOrGoldWithTheBadgeAndTheLevel) {
    // Created before the page's widgets, so that the words for Level and Free can be looked up
    // when they first draw.
    shop.sim().world().create_object("Localization")->add<qs::Localization>();
    FrontendDojoMediator& m = open();
    eng::Object* group = shop.sim().world().create_object("Group_Attack");
    qs::FrontendDojoPrice* price = widget<qs::FrontendDojoPrice>("Label_Price", group);
    // The badge is never handed to the price widget, which has to find it in its own group. It
    // starts hidden, so its showing later is the widget's doing.
    eng::Object* badge = shop.sim().world().create_object("DISCOUNTED_Power", group);
    eng::Object* badgeText = shop.sim().world().create_object("Label", badge);
    auto* badgeLabel = badgeText->add<eng::ui::Label>();
    badge->set_active(false);
    qs::FrontendDojoLevelLabel* level = widget<qs::FrontendDojoLevelLabel>("Label_Level", group);
    shop.sim().step();
    auto* priceLabel = price->object().get<eng::ui::Label>();
    EXPECT_EQ(priceLabel->text(), "[FFFFFF]{[-][D8D4D5]500[-]");
    EXPECT_FALSE(badge->active_self());
    EXPECT_EQ(level->object().get<eng::ui::Label>()->text(), "Level 1");

    // The two records pull apart what each text reads. The price takes the last record's full coin
    // reduction, 500 down to 0, and shows the word for free. The badge takes the first record and
    // reads 30%, where the last would give 100%.
    m.ApplyDiscount(Skill::Attack, 0.3f, 0);
    m.ApplyDiscount(Skill::Attack, 0, 1);
    shop.sim().step();
    EXPECT_EQ(priceLabel->text(), "Free");
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(badgeLabel->text(), "30%\n OFF!") << "the first record's gold share, its coin one being 0";

    m.ClearDiscounts();
    // Overwrites the cached prices to get a part sold for gold alone. The label then changes to
    // the gold sign and colour, with a comma in the thousands.
    m.nextAttackIncreaseCoin = -1;
    m.nextAttackIncreaseGold = 1200;
    shop.sim().step();
    EXPECT_EQ(priceLabel->text(), "[FFFFFF]^[-][FBC321]1,200[-]");

    // Re-reads the real prices. With the coin price left at -1, the coin purchases in buyAttackTo
    // would be refused.
    m.RefreshCachedValues();
    buyAttackTo(2, 0);
    shop.sim().step();
    EXPECT_EQ(level->object().get<eng::ui::Label>()->text(), "Level 2");
}

// The dojo sells the next part of a skill and not named items, so the calls of the shop interface
// that take a reference leave prices and offers alone. A prompt ignores its text and opens the
// page.
TEST_F(Dojo, TheShopInterfaceTakesNoReferencesAndAPromptOpensThePage) {
    FrontendDojoMediator& m = open();
    eng::Object* opener = shop.sim().world().create_object("Button_JumpToDojo");
    // The shop name is matched without regard to case, as the registered shop also answers to
    // "Dojo".
    EXPECT_EQ(qs::IGMAction::GetShopInterface("dojo"), static_cast<qs::IFrontendShopMediator*>(&m));
    // The explicit string_view selects the overload that takes a reference, not the one that takes
    // a skill.
    m.ApplyDiscount(std::string_view("ATTACK"), 0.5f, 0.5f);
    m.GiftItem("ATTACK");
    EXPECT_FALSE(m.HasDiscounts());
    EXPECT_FALSE(m.IsDiscountValid("ATTACK"));
    EXPECT_EQ(m.GetMoneyPrice(Skill::Attack, true), 500);

    auto* enable = opener->add<qs::FrontendDojoEnableButton>();
    eng::Object* panel = shop.sim().world().create_object("Panel_Dojo");
    m.RegisterUIPanels(panel->add<eng::ui::Panel>());
    panel->set_active(false);
    shop.sim().step();
    // Checked beforehand, so that the suppression seen after the prompt is known to come from it.
    ASSERT_FALSE(m.DoesSuppressIGM());
    m.PromptItem("anything at all");
    EXPECT_TRUE(m.DoesSuppressIGM());
    // The press starts a delay and the panel opens when that has run, hence the two frames before
    // the panel is checked. Messages stay suppressed until UnsuppressIGM() is called.
    EXPECT_TRUE(enable->delay.IsSet()) << "the prompt pressed the page's button";
    shop.sim().steps(2);
    EXPECT_TRUE(panel->active_self());
    m.UnsuppressIGM();
    EXPECT_FALSE(m.DoesSuppressIGM());
}

// A message that every attack-training purchase shows: it waits for an answer once shown.
void AddPowerMessage(qs::IGMManager& igm) {
    // The event below names this character, so it is put in the list first.
    igm.allInGameCharacters.push_back({"mentor"});
    igm.AddIGMEvent("Power", "ALWAYS_PASS", 1, 0, 0, true, "PURCHASED_POWER", "INFORM", "mentor", "IGM_POWER", "", "",
                    0, 0, true);
}

// The tutorial trigger and the purchase button sit on the same object and get the same OnClick.
// The trigger adds the coins at once, while the button buys some frames later, so the money is
// there when the price is paid.
TEST_F(Dojo, TheTutorialPressTopsUpTheCoinsOnlyBeforeAnyAttackTraining) {
    FrontendDojoMediator& m = open();
    eng::Object* igmHost = shop.sim().world().create_object("InGameMessaging");
    auto* igm = igmHost->add<qs::IGMManager>();
    AddPowerMessage(*igm);
    eng::Object* buttonObject = shop.sim().world().create_object("Button_BuyAttack");
    auto* button = buttonObject->add<qs::FrontendDojoPurchaseButton>();
    auto* tutorial = buttonObject->add<qs::FrontendDojoPurchaseTutorialTrigger>();
    shop.sim().step();
    // Sets the cached price by hand to keep the sums small. The top-up adds the whole price and
    // not the 60 missing: 40 + 100 = 140, and the purchase brings it back to 40.
    m.nextAttackIncreaseCoin = 100;
    shop.profile().currentCoins = 40;
    ASSERT_TRUE(tutorial->IsActionValid());
    shop.sim().world().send_message(buttonObject, "OnClick");
    EXPECT_EQ(shop.profile().currentCoins, 140);
    shop.sim().steps(2);
    EXPECT_EQ(shop.profile().currentCoins, 40) << "the purchase the press led to";
    EXPECT_FALSE(button->delay.IsSet());
    EXPECT_NE(igm->actionAwaitingResponse, nullptr) << "the attack purchase's message";
    EXPECT_FALSE(tutorial->IsActionValid()) << "attack level 1 part 1 now";

    // The purchase has put the real price of the next part, 800, in place of the 100 set by hand.
    // With one part trained there is no top-up, so the press changes nothing.
    shop.sim().world().send_message(buttonObject, "OnClick");
    shop.sim().steps(2);
    EXPECT_EQ(shop.profile().currentCoins, 40) << "no top-up and 800 not affordable";

    qs_analytics_test::AnalyticsSession analytics(shop.sim());
    // Markers written through the returned references; the fallback has to replace both.
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
    qs::AnalyticsSubmitter::EquippedItemSwrveIDs() = {"stale"};
    tutorial->OnFailureFallback();
    // The ids are rebuilt for the level the fallback loads.
    EXPECT_NE(qs::AnalyticsSubmitter::AttackPowerSwrveID(), "stale");
    EXPECT_NE(qs::AnalyticsSubmitter::EquippedItemSwrveIDs(), std::vector<std::string>{"stale"});
}

}  // namespace dojo_test

namespace dojo_test {

// A machine on its own object that takes the events named, as the page's and the panels' do.
eng::fsm::Fsm* DojoTestMachine(eng::World& world, const std::string& name, std::initializer_list<const char*> events) {
    auto* fsm = world.create_object(name)->add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    // Each event leads back to the single state from wherever the machine is, so the same event
    // can be taken again and again, and each one lands in the history.
    for (const char* e : events) fsm->add_global(e, "Idle");
    return fsm;
}

// Adds up the history entries for the event. The history grows for as long as the machine lives,
// so a test with several cases compares against a count taken earlier.
int DojoTestEventsSent(const eng::fsm::Fsm* fsm, const std::string& event) {
    int n = 0;
    for (const std::string& h : fsm->history()) n += h == "event:" + event;
    return n;
}

TEST_F(Dojo, APurchaseSendsTheSkillsUpgradeEventAndTellsThePage) {
    withDefence();
    FrontendDojoMediator& m = open();
    eng::fsm::Fsm* page = DojoTestMachine(shop.sim().world(), "DojoPage", {"DojoPurchaseMade"});
    // Puts the test's machine in place of the page's, so the events the mediator sends can be
    // counted in its history.
    m.fsm = eng::Ref<eng::fsm::Fsm>(page);
    std::vector<qs::GameplayEvent::PurchasedThing> upgrades;
    qs::EventDistributor::Instance()->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([&upgrades](qs::GameplayEventPtr e) {
            if (e->type != qs::GameplayEvent::Type::Upgrade) return;
            // The pointer form of any_cast gives null when the event carries something else, where
            // the reference form would throw.
            if (const auto* t = std::any_cast<qs::GameplayEvent::PurchasedThing>(&e->additionalInfo))
                upgrades.push_back(*t);
        }));
    shop.sim().step();
    shop.profile().currentCoins = 5000;
    ASSERT_TRUE(m.RequestPurchase(Skill::Attack, true));
    ASSERT_TRUE(m.RequestPurchase(Skill::Defense, true));
    shop.sim().step();  // events reach their receivers at the frame's end
    // The order counts too: the attack purchase came first, so Power comes before Defence.
    EXPECT_EQ(upgrades,
              (std::vector{qs::GameplayEvent::PurchasedThing::Power, qs::GameplayEvent::PurchasedThing::Defence}));
    EXPECT_EQ(DojoTestEventsSent(page, "DojoPurchaseMade"), 2);

    // With no coins the purchase is refused, and the counts from the two paid ones must stay as
    // they were.
    shop.profile().currentCoins = 0;
    EXPECT_FALSE(m.RequestPurchase(Skill::Attack, true));
    shop.sim().step();
    EXPECT_EQ(upgrades.size(), 2u) << "a refused purchase sends nothing";
    EXPECT_EQ(DojoTestEventsSent(page, "DojoPurchaseMade"), 2);
}

// The button chooses the currency by whether a coin price exists, not by what the player can
// afford, and a purchase that falls short shows the panel of that same currency.
TEST_F(Dojo, TheBuyButtonPaysGoldOnlyWhereNoCoinPriceIsAndShowsThatCurrencysPanel) {
    FrontendDojoMediator& m = open();
    eng::World& world = shop.sim().world();
    // Each machine takes just its own panel's event, so the two counts cannot be mixed up.
    eng::fsm::Fsm* coinPanel = DojoTestMachine(world, "CoinPanel", {"TriggerCoinFailurePanel"});
    coinPanel->object().add<qs::FrontendCoinFailurePanel>();
    eng::fsm::Fsm* goldPanel = DojoTestMachine(world, "GoldPanel", {"TriggerGoldFailurePanel"});
    goldPanel->object().add<qs::FrontendGoldFailurePanel>();
    eng::Object* igmHost = world.create_object("InGameMessaging");
    auto* igm = igmHost->add<qs::IGMManager>();
    // This message appears on an attack purchase, which makes it the sign that one went through.
    AddPowerMessage(*igm);
    auto* button = world.create_object("Button_BuyAttack")->add<qs::FrontendDojoPurchaseButton>();
    shop.sim().step();

    struct Case {
        const char* name;
        int coinPrice, goldPrice, coins, gold;
        int coinsAfter, goldAfter, coinPanels, goldPanels;
    };
    // In the first case 100 gold would cover the price of 10, yet the coin panel comes up and the
    // gold is left alone. In the second 5 gold falls short of 10, and the 1000 coins do not help.
    // In the third 50 - 10 leaves 40 gold and no panel shows.
    const Case cases[] = {
        {"coins short", 500, 10, 100, 100, 100, 100, 1, 0},
        {"no coin price, gold short", -1, 10, 1000, 5, 1000, 5, 0, 1},
        {"no coin price, gold paid", -1, 10, 1000, 50, 1000, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prices and money are all set anew for each case, so no case depends on what the one
        // before it spent.
        m.nextAttackIncreaseCoin = c.coinPrice;
        m.nextAttackIncreaseGold = c.goldPrice;
        shop.profile().currentCoins = c.coins;
        shop.profile().currentGold = c.gold;
        const int coinShown = DojoTestEventsSent(coinPanel, "TriggerCoinFailurePanel");
        const int goldShown = DojoTestEventsSent(goldPanel, "TriggerGoldFailurePanel");
        // Cleared so that a message found afterwards belongs to this press.
        igm->actionAwaitingResponse = nullptr;
        button->OnClick();
        shop.sim().steps(2);
        EXPECT_EQ(shop.profile().currentCoins, c.coinsAfter);
        EXPECT_EQ(shop.profile().currentGold, c.goldAfter);
        EXPECT_EQ(DojoTestEventsSent(coinPanel, "TriggerCoinFailurePanel"), coinShown + c.coinPanels);
        EXPECT_EQ(DojoTestEventsSent(goldPanel, "TriggerGoldFailurePanel"), goldShown + c.goldPanels);
        // A message is expected exactly when the case expects no failure panel, so each press ends
        // in either a purchase or a panel.
        EXPECT_EQ(igm->actionAwaitingResponse != nullptr, c.coinPanels + c.goldPanels == 0);
    }
}

}  // namespace dojo_test
