// The purse-and-shop conditions over the shared test catalogue: what each answers for a purse,
// stars and ownership, and that every one that needs the customisation centre is false without it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/core/log.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_discount_container.hpp"
#include "tests/messaging/igm_catalogue_fixture.hpp"

namespace igm_purse_conditions_test {

using igm_catalogue_test::CatalogueSim;
using Skill = qs::catalogue::DojoSkillData::SkillType;
using qs::catalogue::ConsumedEffect;

// Builds condition nodes with small factories, wraps each one as a callable that returns its
// answer, and lists them in tables of rows. A row pairs a node with a setup step and an expected
// answer; RunRows gives each row a new simulator, applies the setup and then asks. The nodes are
// built before that simulator exists, so they carry just their settings and find purse, catalogue
// and profile when asked. Prices come from the shared catalogue unless a setup changes them. Tests
// that need a captured log, a precondition check or two passes over one simulator build their own
// instead.
template <class Member>
std::function<bool()> Ask(std::shared_ptr<Member> m) {
    // The lambda captures the shared pointer by value, which keeps the node alive for as long as
    // the row holds the callable.
    return [m] { return m->Evaluate(nullptr); };
}
template <class Member>
std::function<bool()> Ask() {
    // A node with its default settings: no discount, and as the vest rows show, a search in coins
    // as well as gold.
    return Ask(std::make_shared<Member>());
}

// Index 0 is the base weapon. The discounts are fractions taken off each price, so 0.5 turns 800
// coins into 400, and 0 leaves the full price.
std::shared_ptr<qs::IGM_CanAffordWeapon> Weapon(const char* tag, int index, float coins = 0, float gold = 0) {
    auto m = std::make_shared<qs::IGM_CanAffordWeapon>();
    m->weaponUniqueTag = tag;
    m->weaponLevel = index;
    m->coinsDiscount = coins;
    m->goldDiscount = gold;
    return m;
}

// Works for any node with the two discount fields. The fractions are separate per currency, so one
// can be cut while the other stays at full price.
template <class Member>
std::shared_ptr<Member> Discounted(float coins, float gold) {
    auto m = std::make_shared<Member>();
    m->coinsDiscount = coins;
    m->goldDiscount = gold;
    return m;
}

// Chooses the currencies a node may look in. With both flags off nothing can be affordable,
// however full the purse.
template <class Member>
std::shared_ptr<Member> Searching(bool byCoins, bool byGold) {
    auto m = std::make_shared<Member>();
    m->searchByCoins = byCoins;
    m->searchByGold = byGold;
    return m;
}

std::shared_ptr<qs::IGM_CanAffordPerk> PermanentPerks() {
    auto m = std::make_shared<qs::IGM_CanAffordPerk>();
    m->permanentPerksOnly = true;
    return m;
}

// The tag must match the catalogue's case: "pistol" finds nothing here, while IGM_CanAffordWeapon
// accepts "shotgun" for the Shotgun.
std::shared_ptr<qs::IGM_CanAffordBetterWeaponInCategory> Category(const char* tag) {
    auto m = std::make_shared<qs::IGM_CanAffordBetterWeaponInCategory>();
    m->weaponCategory = tag;
    return m;
}

std::shared_ptr<qs::IGM_CanBuyFirstUpgrade> FirstUpgrade(Skill skill) {
    auto m = std::make_shared<qs::IGM_CanBuyFirstUpgrade>();
    m->skillType = skill;
    return m;
}

// Takes attack's coins and gold, then defense's. -1 closes a currency, and a skill with both
// closed is maxed and cannot be bought.
void DojoPrices(CatalogueSim& c, int attackCoins, int attackGold, int defenseCoins, int defenseGold) {
    c.dojo->nextAttackIncreaseCoin = attackCoins;
    c.dojo->nextAttackIncreaseGold = attackGold;
    c.dojo->nextDefenseIncreaseCoin = defenseCoins;
    c.dojo->nextDefenseIncreaseGold = defenseGold;
}

// member takes no simulator because the node finds the current one by itself, so it may be called
// only while the one given to setup is alive.
struct Row {
    const char* what;
    std::function<void(CatalogueSim&)> setup;
    std::function<bool()> member;
    bool expected;
};

void RunRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Built inside the loop, so purse, ownership and altered prices end with the row and two
        // simulators never exist together. Static state outside the simulator does carry over and
        // has to be set by the row that needs it.
        CatalogueSim c;
        r.setup(c);
        EXPECT_EQ(r.member(), r.expected);
    }
}

// Tattoos and vests treat the boundary differently. At exactly 100 coins the 100-coin tattoo is
// affordable, but the vest needs a purse strictly above its price and passes at 101 coins or 51
// gold. At half price the tattoo costs 100 * 0.5 = 50, just what that row's purse holds.
TEST(IGMPurseConditions, GearTattooAndWeaponPricesAgainstThePurse) {
    RunRows({
        {"tattoo at exactly the coins", [](CatalogueSim& c) { c.Purse(100, 0); }, Ask<qs::IGM_CanAffordTattoo>(), true},
        {"vest at exactly the coins", [](CatalogueSim& c) { c.Purse(100, 0); }, Ask<qs::IGM_CanAffordVest>(), false},
        {"vest below the coins", [](CatalogueSim& c) { c.Purse(101, 0); }, Ask<qs::IGM_CanAffordVest>(), true},
        {"gold vest below the gold", [](CatalogueSim& c) { c.Purse(0, 51); }, Ask<qs::IGM_CanAffordVest>(), true},
        {"tattoo, coins not searched", [](CatalogueSim& c) { c.Purse(1000, 1000); },
         Ask(Searching<qs::IGM_CanAffordTattoo>(false, true)), false},
        {"vest, gold only searched", [](CatalogueSim& c) { c.Purse(0, 51); },
         Ask(Searching<qs::IGM_CanAffordVest>(false, true)), true},
        {"tattoo at half price", [](CatalogueSim& c) { c.Purse(50, 0); },
         Ask(Discounted<qs::IGM_CanAffordTattoo>(0.5f, 0)), true},
        {"the affordable tattoo owned",
         [](CatalogueSim& c) {
             // 199 coins would cover T3 at 100, but it is owned and no other tattoo costs that
             // little, so nothing is left to buy.
             c.Purse(199, 0);
             c.OwnTattoo("T3");
         },
         Ask<qs::IGM_CanAffordTattoo>(), false},
        {"a free tattoo with an empty purse", [](CatalogueSim& c) { c.Tattoo("T5").coinPrice = 0; },
         Ask<qs::IGM_CanAffordTattoo>(), true},
        {"-1 is never affordable",
         [](CatalogueSim& c) {
             c.Purse(-5, -5);
             // The price goes on every tattoo because a single affordable one would be enough to
             // make the condition true.
             for (auto& t : c.cat().allTattooItemTypes) t->coinPrice = t->goldPrice = -1;
         },
         Ask<qs::IGM_CanAffordTattoo>(), false},
        {"weapon 50/-1 with 50 coins, no gold",
         [](CatalogueSim& c) {
             // The weapon condition checks both currencies. 50 coins meet the coin price, and a
             // gold price of -1 passes with no gold at all.
             c.Weapon("Pistol").coinPrice = 50;
             c.Purse(50, 0);
         },
         Ask(Weapon("Pistol", 0)), true},
        {"weapon 50/10 with 50 coins, no gold",
         [](CatalogueSim& c) {
             c.Weapon("Pistol").coinPrice = 50;
             // A real gold price of 10 is not met by 0 gold, so the coins alone do not help. Both
             // prices must be covered, unlike in the category condition, where one currency is
             // enough.
             c.Weapon("Pistol").goldPrice = 10;
             c.Purse(50, 0);
         },
         Ask(Weapon("Pistol", 0)), false},
        {"weapon -1/-1 passes both sides", [](CatalogueSim& c) { c.Weapon("Pistol").coinPrice = -1; },
         Ask(Weapon("Pistol", 0)), true},
        {"weapon: a locked level, tag in another case", [](CatalogueSim& c) { c.Purse(800, 30); },
         Ask(Weapon("shotgun", 1)), true},
        {"weapon: owned makes no difference",
         [](CatalogueSim& c) {
             // The Shotgun's upgrade 1 costs 800 coins and 30 gold, and this purse holds exactly
             // that. The answer is the same as for the unowned level in the row above, so
             // ownership is not consulted.
             c.Own("Shotgun", 1);
             c.Purse(800, 30);
         },
         Ask(Weapon("Shotgun", 1)), true},
        {"weapon: discounted in both currencies", [](CatalogueSim& c) { c.Purse(400, 15); },
         Ask(Weapon("Shotgun", 1, 0.5f, 0.5f)), true},
        {"weapon: a level the catalogue lacks", [](CatalogueSim& c) { c.Purse(1000, 1000); }, Ask(Weapon("Shotgun", 2)),
         false},
        {"weapon: an unknown tag", [](CatalogueSim& c) { c.Purse(1000, 1000); }, Ask(Weapon("RPG", 0)), false},
        {"category compares the tag exactly", [](CatalogueSim&) {}, Ask(Category("pistol")), false},
        {"category: the free base unowned", [](CatalogueSim&) {}, Ask(Category("Pistol")), true},
        {"category: base owned, upgrade 1 out of reach",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             // One short in gold, since the next row passes with 5, and 99 coins do not reach the
             // coin price either. The owned base must not count as something better to buy.
             c.Purse(99, 4);
         },
         Ask(Category("Pistol")), false},
        {"category: upgrade 1 by gold",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             // No coins at all: gold alone is enough to reach the upgrade.
             c.Purse(0, 5);
         },
         Ask(Category("Pistol")), true},
        {"category: upgrade 2 locked by stars",
         [](CatalogueSim& c) {
             // Owning the base and upgrade 1 leaves upgrade 2 as the one candidate. The row gives
             // 1000 coins but no stars, so the lock decides.
             c.Own("Pistol", 0);
             c.Own("Pistol", 1);
             c.Purse(1000, 0);
         },
         Ask(Category("Pistol")), false},
    });
}

// Only the XP perks in reach of 90 coins: the other groups priced out.
void PerksAt90(CatalogueSim& c) {
    // The other groups go to 1000, so at 90 coins the answer rests on P90. The rows below alter
    // that one perk and can tell at once whether the change mattered.
    for (const char* tag : {"ENDLESS", "CASHBONUS", "STAMINA"}) c.Perk(tag).coinPrice = 1000;
    c.Purse(90, 0);
}

TEST(IGMPurseConditions, PerksAmmoAndAttachments) {
    RunRows({
        {"a perk in reach", PerksAt90, Ask<qs::IGM_CanAffordPerk>(), true},
        {"one coin short",
         [](CatalogueSim& c) {
             PerksAt90(c);
             // Replaces the 90 coins that PerksAt90 has just set, so it has to come second. 89 is
             // one below P90's price.
             c.Purse(89, 0);
         },
         Ask<qs::IGM_CanAffordPerk>(), false},
        {"both search flags off", [](CatalogueSim& c) { c.Purse(100000, 100000); },
         Ask(Searching<qs::IGM_CanAffordPerk>(false, false)), false},
        {"gold only: the perks sell for coins", [](CatalogueSim& c) { c.Purse(100000, 100000); },
         Ask(Searching<qs::IGM_CanAffordPerk>(false, true)), false},
        {"a perk with a lifetime",
         [](CatalogueSim& c) {
             PerksAt90(c);
             // A perk that wears off after some floors still counts when the node is not limited
             // to permanent ones.
             c.Perk("P90").lifetimeFloors = 3;
         },
         Ask<qs::IGM_CanAffordPerk>(), true},
        {"a perk with a lifetime, permanent only",
         [](CatalogueSim& c) {
             PerksAt90(c);
             // A lifetime in waves makes P90 temporary. With permanent perks only, nothing else is
             // within 90 coins, so the answer turns false.
             c.Perk("P90").lifetimeWaves = 3;
         },
         Ask(PermanentPerks()), false},
        {"a perk the profile refuses",
         [](CatalogueSim& c) {
             PerksAt90(c);
             // The price is still met. The condition also asks whether the profile would accept
             // the purchase, and here it would not.
             c.Perk("P90").comingSoon = true;
         },
         Ask<qs::IGM_CanAffordPerk>(), false},
        {"ammo with 11 coins",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             // Pistol ammo costs 12 coins. The 1000 gold are there to show that gold cannot stand
             // in for the missing coin.
             c.Purse(11, 1000);
         },
         Ask<qs::IGM_CanAffordAmmo>(), false},
        {"ammo with nothing equipped", [](CatalogueSim& c) { c.Purse(1000, 0); }, Ask<qs::IGM_CanAffordAmmo>(), false},
        {"ammo for a level without an item",
         [](CatalogueSim& c) {
             // The catalogue has no ammo item for the Pistol at upgrade 1, so even 1000 coins buy
             // nothing.
             c.Own("Pistol", 1);
             c.Purse(1000, 0);
         },
         Ask<qs::IGM_CanAffordAmmo>(), false},
        {"attachment: SIGHT unowned on the base",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             c.Purse(50, 0);
         },
         Ask<qs::IGM_CanAffordWeaponAttachment>(), true},
        {"attachment: SIGHT owned",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             // SIGHT is the base Pistol's one attachment within these 50 coins. Once it is owned
             // the same purse finds nothing, so on the base level owned attachments are left out.
             c.OwnAttachment("Pistol", 0, "SIGHT");
             c.Purse(50, 0);
         },
         Ask<qs::IGM_CanAffordWeaponAttachment>(), false},
        {"attachment: above the base an owned one still counts",
         [](CatalogueSim& c) {
             c.Own("Pistol", 1);
             // GRIP is owned and the row sets no purse, yet the answer is true. Above the base
             // level, ownership does not remove an attachment from the search.
             c.OwnAttachment("Pistol", 1, "GRIP");
         },
         Ask<qs::IGM_CanAffordWeaponAttachment>(), true},
        {"attachment: nothing equipped", [](CatalogueSim& c) { c.Purse(1000, 1000); },
         Ask<qs::IGM_CanAffordWeaponAttachment>(), false},
    });
}

TEST(IGMPurseConditions, StaminaGroupsAreSkippedThoughTheProfileWouldSellThem) {
    CatalogueSim c;
    // With every other perk at 1000 and 10 coins in the purse, the stamina perk is the one
    // candidate left, and a true answer could come from nowhere else.
    for (const char* tag : {"P150", "P120", "P90", "ENDLESS", "CASHBONUS"}) c.Perk(tag).coinPrice = 1000;
    c.Purse(10, 0);
    qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
    ASSERT_NE(stamina, nullptr);
    stamina->GetStaminaSaveData().SetCurrentStaminaLeft(0);
    // Checks that the profile would sell the stamina perk in this state, with stamina emptied just
    // before. Without it, the false below could come from the profile's refusal and would not show
    // that the condition skips the group.
    ASSERT_TRUE(c.profile().CanItemBeBought(ConsumedEffect::Stamina, &c.Perk("STAMINA")));
    EXPECT_FALSE(qs::IGM_CanAffordPerk{}.Evaluate(nullptr));
}

TEST(IGMPurseConditions, AmmoLogsThePriceItCompares) {
    CatalogueSim c;
    c.Own("Pistol", 0);
    // Exactly the price: 12 coins are enough here, while the 11-coin row above fails.
    c.Purse(12, 0);
    // Must exist before Evaluate runs, or the price line would be logged without being captured.
    eng::LogCapture log;
    EXPECT_TRUE(qs::IGM_CanAffordAmmo{}.Evaluate(nullptr));
    EXPECT_TRUE(log.contains("Ammo price: 12"));
}

// A candidate has to cost more than the equipped weapon in the currency that pays for it. With
// nothing equipped the bar is 0, so the free Pistol does not qualify but the Shotgun at 500 coins
// does.
TEST(IGMPurseConditions, BetterWeaponMustBeatTheEquippedPricesInTheSameCurrency) {
    RunRows({
        {"nothing equipped: the Shotgun at 500 with 3 stars",
         [](CatalogueSim& c) {
             c.Purse(500, 0);
             c.Stars(3);
         },
         Ask<qs::IGM_CanBuyBetterWeapon>(), true},
        {"nothing equipped, only the free Pistol in reach: not above 0", [](CatalogueSim& c) { c.Purse(99, 4); },
         Ask<qs::IGM_CanBuyBetterWeapon>(), false},
        {"Pistol upgrade 1 equipped, 400 coins, 10 gold",
         [](CatalogueSim& c) {
             c.Own("Pistol", 1);
             // The Shotgun's 500 coins and its gold price are both out of reach. The equipped
             // upgrade itself is affordable but cannot beat its own price.
             c.Purse(400, 10);
             c.Stars(3);
         },
         Ask<qs::IGM_CanBuyBetterWeapon>(), false},
        {"the same, the Shotgun at a fifth off",
         [](CatalogueSim& c) {
             c.Own("Pistol", 1);
             // A fifth off brings the Shotgun from 500 to 400 coins, exactly this purse. That is
             // the one difference from the row above.
             c.Purse(400, 10);
             c.Stars(3);
         },
         Ask(Discounted<qs::IGM_CanBuyBetterWeapon>(0.2f, 0)), true},
        {"the same, the Shotgun by gold",
         [](CatalogueSim& c) {
             c.Own("Pistol", 1);
             // No coins, so the comparison runs in gold: the Shotgun's gold price is within 20 and
             // above that of the equipped upgrade.
             c.Purse(0, 20);
             c.Stars(3);
         },
         Ask<qs::IGM_CanBuyBetterWeapon>(), true},
        {"the only better level owned",
         [](CatalogueSim& c) {
             // The order matters. The weapon owned last becomes the equipped one, so the Pistol is
             // the weapon to beat and the Shotgun is merely owned.
             c.Own("Shotgun", 0);
             c.Own("Pistol", 1);
             // Enough for the base Shotgun in either currency, so its being owned is what rules it
             // out.
             c.Purse(500, 20);
             c.Stars(3);
         },
         Ask<qs::IGM_CanBuyBetterWeapon>(), false},
    });
}

TEST(IGMPurseConditions, DojoDiscountsAndConvertedPlayers) {
    // The converted flag is static and outlives each row's simulator. The converted row sets it to
    // true and the row after it sets it back to false, so keep that order, or later tests would
    // start with a converted player. The dojo discount row applies fractions of 0 and still
    // expects true: the presence of a discount counts, not its size.
    RunRows({
        {"attack maxed", [](CatalogueSim& c) { DojoPrices(c, -1, -1, 10, 10); }, Ask<qs::IGM_CanBuyNextAttackUpgrade>(),
         false},
        {"attack by coins",
         [](CatalogueSim& c) {
             c.Purse(100, 0);
             DojoPrices(c, 100, -1, -1, -1);
         },
         Ask<qs::IGM_CanBuyNextAttackUpgrade>(), true},
        {"attack, coins short",
         [](CatalogueSim& c) {
             c.Purse(99, 0);
             DojoPrices(c, 100, -1, -1, -1);
         },
         Ask<qs::IGM_CanBuyNextAttackUpgrade>(), false},
        {"attack at a tenth off",
         [](CatalogueSim& c) {
             c.Purse(90, 0);
             // 100 coins less a tenth is 90, exactly the purse, so a result rounded up would fail
             // this row.
             DojoPrices(c, 100, -1, -1, -1);
         },
         Ask(Discounted<qs::IGM_CanBuyNextAttackUpgrade>(0.1f, 0)), true},
        {"defence by discounted gold",
         [](CatalogueSim& c) {
             c.Purse(0, 5);
             // Defense sells for gold alone here: 10 * 0.5 = 5, which the purse just covers.
             DojoPrices(c, -1, -1, -1, 10);
         },
         Ask(Discounted<qs::IGM_CanBuyNextDefenceUpgrade>(0, 0.5f)), true},
        {"defence maxed",
         [](CatalogueSim& c) {
             c.Purse(1000, 1000);
             // Attack is on sale at 1 and the purse is full, so a true answer would mean the
             // defense node had read attack's prices.
             DojoPrices(c, 1, 1, -1, -1);
         },
         Ask<qs::IGM_CanBuyNextDefenceUpgrade>(), false},
        {"first upgrade at level 1 part 0",
         [](CatalogueSim& c) {
             // Level 1 part 0 is the state before the first upgrade. The next two rows move the
             // part or the level by one, and either move alone makes the answer false.
             c.profile().dojoSkills->attackLevel = 1;
             c.profile().dojoSkills->attackPart = 0;
         },
         Ask(FirstUpgrade(Skill::Attack)), true},
        {"first upgrade at level 1 part 1",
         [](CatalogueSim& c) {
             c.profile().dojoSkills->defenseLevel = 1;
             c.profile().dojoSkills->defensePart = 1;
         },
         Ask(FirstUpgrade(Skill::Defense)), false},
        {"first upgrade at level 2 part 0",
         [](CatalogueSim& c) {
             c.profile().dojoSkills->attackLevel = 2;
             c.profile().dojoSkills->attackPart = 0;
         },
         Ask(FirstUpgrade(Skill::Attack)), false},
        {"a gear discount", [](CatalogueSim& c) { c.gear->ApplyDiscount("T3", 0.1f, 0.1f); },
         Ask<qs::IGM_HasAnyDiscount>(), true},
        {"an attachment discount", [](CatalogueSim& c) { c.weapons->ApplyAttachmentDiscount("SIGHT", 0.1f, 0.1f); },
         Ask<qs::IGM_HasAnyDiscount>(), true},
        {"a dojo discount", [](CatalogueSim& c) { c.dojo->ApplyDiscount(Skill::Attack, 0, 0); },
         Ask<qs::IGM_HasAnyDiscount>(), true},
        {"no discount anywhere", [](CatalogueSim&) {}, Ask<qs::IGM_HasAnyDiscount>(), false},
        {"a perk discount without the centre",
         [](CatalogueSim& c) {
             // Removed before the discount is added: perk discounts are kept on the profile, so
             // they still count when the centre is gone.
             c.RemoveCentre();
             // Creates the container if the profile has none, and keeps an existing one.
             if (!c.profile().perkDiscountContainer)
                 c.profile().perkDiscountContainer = std::make_shared<qs::FrontendPerkDiscountContainer>();
             c.profile().perkDiscountContainer->AddDiscount("", 0.25f);
         },
         Ask<qs::IGM_HasAnyDiscount>(), true},
        {"converted player", [](CatalogueSim&) { qs::AnalyticsSubmitter::ConvertedPlayer() = true; },
         Ask<qs::IGM_HasPurchasedIAP>(), true},
        {"not converted", [](CatalogueSim&) { qs::AnalyticsSubmitter::ConvertedPlayer() = false; },
         Ask<qs::IGM_HasPurchasedIAP>(), false},
    });
}

TEST(IGMPurseConditions, EveryCentreMemberIsFalseWithoutTheCentre) {
    CatalogueSim c;
    // Ammo and attachments are judged for the equipped weapon, so one is needed. The base Pistol
    // has an ammo item and its SIGHT is still unowned.
    c.Own("Pistol", 0);
    c.Purse(100000, 100000);
    c.Stars(100);
    // One coin or one gold for each skill keeps both dojo conditions affordable.
    DojoPrices(c, 1, 1, 1, 1);
    const std::pair<const char*, std::function<bool()>> members[] = {
        {"ammo", Ask<qs::IGM_CanAffordAmmo>()},
        {"category", Ask(Category("Shotgun"))},
        {"perk", Ask<qs::IGM_CanAffordPerk>()},
        {"tattoo", Ask<qs::IGM_CanAffordTattoo>()},
        {"vest", Ask<qs::IGM_CanAffordVest>()},
        {"weapon", Ask(Weapon("Shotgun", 0))},
        {"attachment", Ask<qs::IGM_CanAffordWeaponAttachment>()},
        {"better weapon", Ask<qs::IGM_CanBuyBetterWeapon>()},
        {"attack", Ask<qs::IGM_CanBuyNextAttackUpgrade>()},
        {"defence", Ask<qs::IGM_CanBuyNextDefenceUpgrade>()},
        {"discount", Ask<qs::IGM_HasAnyDiscount>()},
    };
    // Gear discounts go with the centre. A perk discount would not do here, because it would keep
    // the discount condition true after the removal.
    c.gear->ApplyDiscount("T3", 0.1f, 0.1f);
    // This pass shows that the setup satisfies each condition, so the false answers below can be
    // put down to the missing centre.
    for (const auto& [name, member] : members) EXPECT_TRUE(member()) << name << " with the centre";
    c.RemoveCentre();
    for (const auto& [name, member] : members) EXPECT_FALSE(member()) << name << " without the centre";
}

}  // namespace igm_purse_conditions_test
