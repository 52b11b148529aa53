// The shop offers over the shared test catalogue: which item each opens, which discount it
// registers first, and what it answers when nothing qualifies or a service is missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "messaging/nodes/igm_shop_prompts.hpp"
#include "tests/messaging/igm_catalogue_fixture.hpp"

namespace igm_shop_prompts_test {

using igm_catalogue_test::CatalogueSim;
using Skill = qs::catalogue::DojoSkillData::SkillType;

// Works for any offer type with public coinsDiscount and goldDiscount fields. The order is coins,
// then gold, and both default to 0, the case in which most offers register no discount.
template <class Member>
std::shared_ptr<Member> Make(float coins = 0, float gold = 0) {
    auto m = std::make_shared<Member>();
    m->coinsDiscount = coins;
    m->goldDiscount = gold;
    return m;
}
// Adds the category tag to Make. The tag is matched exactly, so "Pistol" finds the weapon and
// "pistol" finds nothing.
template <class Member>
std::shared_ptr<Member> InCategory(const char* tag, float coins = 0, float gold = 0) {
    auto m = Make<Member>(coins, gold);
    m->weaponCategory = tag;
    return m;
}

// "Pistol 1" for a weapon prompt, "Pistol 1 GRIP" for the customiser; "" when none.
std::string LastWeaponPrompt(const CatalogueSim& c) {
    // The empty string means that nothing was opened, which lets the tables below use one field
    // for both the expected prompt and the expected result.
    if (c.weapons->prompts.empty()) return "";
    const auto& p = c.weapons->prompts.back();
    // Being inside the helper, this check applies to each prompt the tests read back: none of them
    // may ask for an instant transition.
    EXPECT_FALSE(p.instantTransition);
    return p.tag + " " + std::to_string(p.level) + (p.attachmentID.empty() ? "" : " " + p.attachmentID);
}

// whichPromptItem is read only while isPromptItem is set, so a name without the flag does not
// count as an open prompt.
std::string GearPrompt(const CatalogueSim& c) { return c.gear->isPromptItem ? c.gear->whichPromptItem : ""; }

TEST(IGMShopPromptsFixed, WeaponOffersRegisterByEitherFractionThenOpenTheLevel) {
    const struct {
        float coins, gold;
        bool registered;
    } rows[] = {{0.2f, 0, true}, {0, 0.3f, true}, {0, 0, false}};
    // A weapon offer needs just one nonzero fraction to register a discount. The third row has
    // neither and still opens the weapon, so the prompt does not depend on the discount.
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.coins << "/" << r.gold);
        CatalogueSim c;
        auto m = Make<qs::IGM_PromptWeapon>(r.coins, r.gold);
        m->weaponUniqueID = "Shotgun";
        m->weaponLevel = 1;
        EXPECT_TRUE(m->Execute());
        EXPECT_EQ(LastWeaponPrompt(c), "Shotgun 1");
        ASSERT_EQ(c.weapons->discounts.size(), r.registered ? 1u : 0u);
        if (r.registered) {
            const auto& d = c.weapons->discounts[0];
            EXPECT_EQ(d.weaponName, "Shotgun");
            EXPECT_EQ(d.weaponLevel, 1);
            // Both fractions are stored as given, including the zero one: the first row must leave
            // 0.2 for coins and 0 for gold.
            EXPECT_FLOAT_EQ(d.coinDiscount, r.coins);
            EXPECT_FLOAT_EQ(d.goldDiscount, r.gold);
        }
    }
}

// Unlike weapons, tattoos, vests and perks register nothing at 0.2/0 and do register at 0.2/0.1.
// The item is opened in both cases.
TEST(IGMShopPromptsFixed, GearAndSupplyOffersRegisterOnlyWhenBothFractionsAreSet) {
    for (const auto& [coins, gold] : {std::pair{0.2f, 0.f}, std::pair{0.2f, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << coins << "/" << gold);
        // Coins are 0.2 in both rows, so the gold fraction alone decides whether both are set.
        const bool both = gold != 0;
        CatalogueSim c;
        auto tattoo = Make<qs::IGM_PromptTattoo>(coins, gold);
        tattoo->tattooUniqueID = "T4";
        EXPECT_TRUE(tattoo->Execute());
        EXPECT_EQ(GearPrompt(c), "T4");
        EXPECT_EQ(c.Presses("Button_JumpToTattoos"), 1);
        auto vest = Make<qs::IGM_PromptVest>(coins, gold);
        vest->vestUniqueId = "V100";
        EXPECT_TRUE(vest->Execute());
        EXPECT_EQ(GearPrompt(c), "V100");
        // Tattoos and vests share the gear discount list, so two offers leave two entries, in the
        // order they ran.
        ASSERT_EQ(c.gear->discounts.size(), both ? 2u : 0u);
        if (both) {
            EXPECT_EQ(c.gear->discounts[0].gearName, "T4");
            EXPECT_FLOAT_EQ(c.gear->discounts[0].goldDiscount, 0.1f);
            EXPECT_FLOAT_EQ(c.gear->discounts[0].coinDiscount, 0.2f);
            EXPECT_EQ(c.gear->discounts[1].gearName, "V100");
        }
        auto perk = Make<qs::IGM_PromptPerk>(coins, gold);
        perk->perkUniqueTag = "P90";
        EXPECT_TRUE(perk->Execute());
        EXPECT_EQ(c.supplies->promptedItem, "P90");
        // Perk discounts go to the supplies list, so the two gear entries above do not add to this
        // count.
        ASSERT_EQ(c.supplies->discounts.size(), both ? 1u : 0u);
        if (both) {
            EXPECT_FLOAT_EQ(c.supplies->discounts[0].goldDiscount, 0.1f);
        }
    }
}

TEST(IGMShopPromptsFixed, ButtonOffersKeepWhatTheySetWhenTheButtonIsAbsent) {
    CatalogueSim c;
    auto dojo = Make<qs::IGM_PromptNextDojoItemWithDiscount>();
    dojo->skillType = Skill::Defense;
    EXPECT_TRUE(dojo->Execute());
    EXPECT_EQ(c.Presses("Button_JumpToCharacter"), 1);
    ASSERT_EQ(c.dojo->discounts.size(), 1u) << "registered even with both fractions 0";
    EXPECT_EQ(c.dojo->discounts[0].skillType, Skill::Defense);

    auto tutorial = std::make_shared<qs::IGM_PromptWeaponWithTutorial>();
    tutorial->weaponTag = "Shotgun";
    tutorial->weaponLevel = 1;
    EXPECT_TRUE(tutorial->Execute());
    EXPECT_EQ(c.Presses("Button_JumpToWeaponTutorial"), 1);
    EXPECT_EQ(c.weapons->promptedItem, "Shotgun");
    EXPECT_EQ(c.weapons->promptedItemLevel, 1);

    // With the buttons inactive the offers can no longer press them. The objects stay in the
    // scene, so this covers a hidden button as well as an absent one.
    for (const char* name : {"Button_JumpToCharacter", "Button_JumpToWeaponTutorial", "Button_JumpToDojoTutorial"})
        c.sim().world().find(name)->set_active(false);
    // Cleared so that finding "Shotgun" again below proves the failing call set it, not the
    // earlier successful one.
    c.weapons->promptedItem.clear();
    EXPECT_FALSE(dojo->Execute());
    // One entry is left from the successful call and one from the failed call, which shows that
    // the discount is registered before the button is looked for.
    EXPECT_EQ(c.dojo->discounts.size(), 2u) << "the discount stays registered";
    EXPECT_FALSE(tutorial->Execute());
    EXPECT_EQ(c.weapons->promptedItem, "Shotgun") << "the prompted weapon stays set";
    EXPECT_FALSE(qs::IGM_PromptFirstDojoItemWithTutorial{}.Execute());
}

TEST(IGMShopPromptsFixed, EquippedWeaponOpensItsLevelAndOnlyTheDojoTutorialNeedsNoCentre) {
    CatalogueSim c;
    EXPECT_FALSE(qs::IGM_PromptEquippedWeapon{}.Execute()) << "nothing equipped";
    // In this fixture, owning a weapon is enough for it to count as equipped: the same offer
    // failed just above and succeeds after this call.
    c.Own("Pistol", 0);
    EXPECT_TRUE(qs::IGM_PromptEquippedWeapon{}.Execute());
    EXPECT_EQ(LastWeaponPrompt(c), "Pistol 0");
    c.Own("Pistol", 2);
    EXPECT_TRUE(qs::IGM_PromptEquippedWeapon{}.Execute());
    EXPECT_EQ(LastWeaponPrompt(c), "Pistol 2");
    EXPECT_TRUE(c.weapons->discounts.empty());

    const int pressesBefore = c.AllPresses();
    c.RemoveCentre();
    // Nonzero fractions on both sides choose the case that would register a discount for each of
    // these offers if the centre were there.
    auto weapon = Make<qs::IGM_PromptWeapon>(0.5f, 0.5f);
    weapon->weaponUniqueID = "Pistol";
    auto tattoo = Make<qs::IGM_PromptTattoo>(0.5f, 0.5f);
    tattoo->tattooUniqueID = "T3";
    auto vest = Make<qs::IGM_PromptVest>(0.5f, 0.5f);
    vest->vestUniqueId = "V100";
    auto perk = Make<qs::IGM_PromptPerk>(0.5f, 0.5f);
    perk->perkUniqueTag = "P90";
    auto tutorial = std::make_shared<qs::IGM_PromptWeaponWithTutorial>();
    tutorial->weaponTag = "Pistol";
    const std::pair<const char*, std::shared_ptr<qs::IGMActionEvent>> members[] = {
        {"weapon", weapon},
        {"equipped", std::make_shared<qs::IGM_PromptEquippedWeapon>()},
        {"tutorial", tutorial},
        {"tattoo", tattoo},
        {"vest", vest},
        {"perk", perk},
        {"dojo", Make<qs::IGM_PromptNextDojoItemWithDiscount>(0.5f, 0.5f)},
    };
    for (const auto& [name, m] : members) EXPECT_FALSE(m->Execute()) << name;
    EXPECT_EQ(c.AllPresses(), pressesBefore) << "nothing opened";
    // This offer only presses its tutorial button, so it still works with the centre gone.
    EXPECT_TRUE(qs::IGM_PromptFirstDojoItemWithTutorial{}.Execute());
    EXPECT_EQ(c.Presses("Button_JumpToDojoTutorial"), 1);
}

TEST(IGMShopPromptsChosen, MostExpensiveKeepsTheLastCandidateThatBeatTheRunningBest) {
    {
        CatalogueSim c;
        // T3 starts as the best at 100 coins and 5 gold. T4 beats it with 10 gold over 5, which
        // lowers the best coin price to 50. T5 then beats T4 with 80 coins over 50. The last
        // winner is kept although T3 costs more coins, so the order of the catalogue matters.
        const int prices[][2] = {{100, 5}, {50, 10}, {80, -1}};
        const char* tags[] = {"T3", "T4", "T5"};
        for (int i = 0; i < 3; ++i) {
            c.Tattoo(tags[i]).coinPrice = prices[i][0];
            c.Tattoo(tags[i]).goldPrice = prices[i][1];
        }
        // Enough for all three prices, so affordability removes no candidate and only the
        // comparison is tested.
        c.Purse(1000, 1000);
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveTattoo>(0.1f, 0.1f)->Execute());
        EXPECT_EQ(GearPrompt(c), "T5") << "A, then B by gold, then C by coins";
        ASSERT_EQ(c.gear->discounts.size(), 1u);
        EXPECT_EQ(c.gear->discounts[0].gearName, "T5");
    }
    {
        CatalogueSim c;
        // T3 and T4 now cost the same. A tie does not beat the running best, so the earlier one
        // stays.
        c.Tattoo("T4").coinPrice = 100;
        c.Purse(100, 0);
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveTattoo>()->Execute());
        EXPECT_EQ(GearPrompt(c), "T3") << "two at 100, exactly the balance: the first";
        // Tattoos and vests treat the limit differently: a tattoo priced at exactly the balance
        // qualifies, but a vest needs more than its price. With 100 coins V100 is refused, and
        // with 101 it is offered.
        EXPECT_FALSE(Make<qs::IGM_PromptMostExpensiveVest>()->Execute()) << "a vest at exactly the balance";
        c.Purse(101, 0);
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveVest>()->Execute());
        EXPECT_EQ(GearPrompt(c), "V100");
    }
    {
        CatalogueSim c;  // the purse ignored; hidden and owned tattoos are not offered
        // Owning T5 and V100 takes them out of the search, so the next candidates, T4 and V50G,
        // must be opened. No purse is set, as these two offers do not look at it.
        c.OwnTattoo("T5");
        c.OwnVest("V100");
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveTattooDisregardMoney>()->Execute());
        EXPECT_EQ(GearPrompt(c), "T4");
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveVestDisregardMoney>()->Execute());
        EXPECT_EQ(GearPrompt(c), "V50G");
    }
}

TEST(IGMShopPromptsChosen, MostExpensiveWeaponLevelsByStarsPurseAndCategory) {
    struct Row {
        const char* what;
        int coins, gold, stars;
        // A factory instead of a ready object, so each row makes its offer only after its own
        // simulation is up.
        std::function<std::shared_ptr<qs::IGMActionEvent>()> member;
        std::string opened;  // "" : false, nothing opened
    };
    // Stars decide which levels are open and the purse which are affordable. Ten stars and a full
    // purse reach Shotgun 1, while three stars stop at Shotgun 0. Within the Pistol category, no
    // stars stop at Pistol 1, and ten reach Pistol 2 even with an empty purse, because that offer
    // ignores money.
    const Row rows[] = {
        {"everything unlocked and affordable", 1000, 1000, 10, [] { return Make<qs::IGM_PromptMostExpensiveWeapon>(); },
         "Shotgun 1"},
        {"upgrades locked", 600, 25, 3, [] { return Make<qs::IGM_PromptMostExpensiveWeapon>(); }, "Shotgun 0"},
        {"only the Pistol's first upgrade in reach", 100, 0, 10,
         [] { return Make<qs::IGM_PromptMostExpensiveWeapon>(); }, "Pistol 1"},
        {"the purse ignored", 0, 0, 3, [] { return Make<qs::IGM_PromptMostExpensiveWeaponDisregardMoney>(); },
         "Shotgun 0"},
        {"category", 1000, 1000, 0, [] { return InCategory<qs::IGM_PromptMostExpensiveWeaponByCategory>("Pistol"); },
         "Pistol 1"},
        {"category, the purse ignored", 0, 0, 10,
         [] { return InCategory<qs::IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>("Pistol"); }, "Pistol 2"},
        {"category compares exactly", 1000, 1000, 10,
         [] { return InCategory<qs::IGM_PromptMostExpensiveWeaponByCategory>("pistol"); }, ""},
        {"nothing in reach", 0, 0, 0, [] { return Make<qs::IGM_PromptMostExpensiveWeapon>(); }, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CatalogueSim c;
        // Pistol 0 is owned in each row, and no row expects it back: the Pistol offers begin at
        // its first upgrade.
        c.Own("Pistol", 0);
        c.Purse(r.coins, r.gold);
        c.Stars(r.stars);
        // An empty expected prompt stands for a false result, so the return value and the opened
        // item are checked from one field.
        EXPECT_EQ(r.member()->Execute(), !r.opened.empty());
        EXPECT_EQ(LastWeaponPrompt(c), r.opened);
    }
    CatalogueSim c;
    c.Purse(1000, 1000);
    EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveWeapon>(0.1f, 0.2f)->Execute());
    ASSERT_EQ(c.weapons->discounts.size(), 1u);
    // No weapon name was set on this offer, so the discount must take its name and level from the
    // weapon the search chose.
    EXPECT_EQ(c.weapons->discounts[0].weaponName, "Pistol");
    EXPECT_EQ(c.weapons->discounts[0].weaponLevel, 1);
    EXPECT_FLOAT_EQ(c.weapons->discounts[0].coinDiscount, 0.1f);
    EXPECT_FLOAT_EQ(c.weapons->discounts[0].goldDiscount, 0.2f);
}

// Attachment and perk searches that find nothing answer true, while weapon, tattoo and vest
// searches answer false. A caller therefore cannot read true as proof that something was opened.
TEST(IGMShopPromptsChosen, NothingChosenIsSuccessOnlyForAttachmentsAndPerks) {
    struct Row {
        const char* what;
        std::function<void(CatalogueSim&)> setup;
        std::function<std::shared_ptr<qs::IGMActionEvent>()> member;
        bool result;
    };
    // The name refers to the purse: the Pistol is owned, but no money is given.
    const auto empty = [](CatalogueSim& c) { c.Own("Pistol", 0); };
    // With this much money nothing is out of reach, which leaves the shortfall searches without a
    // candidate.
    const auto rich = [](CatalogueSim& c) {
        c.Own("Pistol", 0);
        c.Purse(100000, 100000);
    };
    // The Shotgun category row is the exception among attachments: only the Pistol is owned, so
    // there is no weapon to take attachments from, and the answer is false.
    const Row rows[] = {
        {"attachment out of reach", empty, [] { return Make<qs::IGM_PromptMostExpensiveAttachment>(0.1f, 0.1f); },
         true},
        {"attachment owned",
         [](CatalogueSim& c) {
             c.Own("Pistol", 0);
             c.OwnAttachment("Pistol", 0, "SIGHT");
         },
         [] { return Make<qs::IGM_PromptMostExpensiveAttachmentDisregardMoney>(0.1f, 0.1f); }, true},
        {"perk out of reach", empty, [] { return Make<qs::IGM_PromptMostExpensivePerk>(0.1f, 0.1f); }, true},
        {"perks all refused",
         [](CatalogueSim& c) {
             for (const char* tag : {"P150", "P120", "P90"}) c.Perk(tag).comingSoon = true;
         },
         [] { return Make<qs::IGM_PromptMostExpensivePerkDisregardMoney>(0.1f, 0.1f); }, true},
        {"every perk already affordable", rich, [] { return Make<qs::IGM_PromptPerkWithLowestDifference>(0.1f, 0.1f); },
         true},
        {"weapon out of reach", empty, [] { return Make<qs::IGM_PromptMostExpensiveWeapon>(0.1f, 0.1f); }, false},
        {"lowest weapon of an unknown category", empty,
         [] { return InCategory<qs::IGM_PromptLowestWeaponInCategory>("pistol", 0.1f, 0.1f); }, false},
        {"attachment for a category of which nothing is owned", rich,
         [] { return InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>("Shotgun"); }, false},
        {"tattoo out of reach", empty, [] { return Make<qs::IGM_PromptMostExpensiveTattoo>(0.1f, 0.1f); }, false},
        {"every tattoo affordable", rich, [] { return Make<qs::IGM_PromptTattooWithSmallestDifference>(0.1f, 0.1f); },
         false},
        {"vest out of reach", empty, [] { return Make<qs::IGM_PromptMostExpensiveVest>(0.1f, 0.1f); }, false},
        {"every vest affordable", rich, [] { return Make<qs::IGM_PromptVestWithSmallestDifference>(0.1f, 0.1f); },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CatalogueSim c;
        r.setup(c);
        EXPECT_EQ(r.member()->Execute(), r.result);
        // Most rows carry nonzero fractions, so a discount registered before the choice was known
        // would show up here.
        EXPECT_TRUE(c.ShopsUntouched());
    }
}

TEST(IGMShopPromptsChosen, ShortfallOffersTheClosestUnaffordableAtDiscountedPrices) {
    struct Row {
        const char* what;
        int coins, gold;
        float coinsDiscount;
        bool byCoins;
        std::string opened;
    };
    // With 100 coins, the gap is 50 for P150 and 20 for P120, and P90 is affordable, so P120 wins.
    // Without the coin search, P150 counts by gold: 30 less 10 leaves 20. At half price the perks
    // cost 75, 60 and 45, so 70 coins fall short of P150 only, by 5.
    const Row rows[] = {
        {"100 coins over 150, 120 and 90", 100, 0, 0, true, "P120"},
        {"coins not searched: only gold gaps count", 100, 10, 0, false, "P150"},
        {"at half price 70 coins fall short of 75 only", 70, 0, 0.5f, true, "P150"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CatalogueSim c;
        // Gives P150 a gold price above the 10 gold in the second row, so there is a gold gap to
        // find.
        c.Perk("P150").goldPrice = 30;
        c.Purse(r.coins, r.gold);
        auto m = Make<qs::IGM_PromptPerkWithLowestDifference>(r.coinsDiscount, 0);
        m->searchByCoins = r.byCoins;
        EXPECT_TRUE(m->Execute());
        EXPECT_EQ(c.supplies->promptedItem, r.opened);
        EXPECT_TRUE(c.supplies->discounts.empty()) << "one fraction only: no discount";
    }
    CatalogueSim c;
    c.Purse(150, 0);
    EXPECT_TRUE(Make<qs::IGM_PromptTattooWithSmallestDifference>(0.1f, 0.1f)->Execute());
    EXPECT_EQ(GearPrompt(c), "T4") << "owned tattoos count, hidden ones not";
    ASSERT_EQ(c.gear->discounts.size(), 1u);
    // With V50G owned and an empty purse, V100 is the unaffordable vest left to offer.
    c.OwnVest("V50G");
    c.Purse(0, 0);
    EXPECT_TRUE(Make<qs::IGM_PromptVestWithSmallestDifference>()->Execute());
    EXPECT_EQ(GearPrompt(c), "V100");
}

TEST(IGMShopPromptsChosen, LowestLevelAndAttachmentsOpenTheLevelTheyBelongTo) {
    {
        CatalogueSim c;
        c.Own("Pistol", 0);
        // upgrades[0] is level 1 and upgrades[1] is level 2. Star price 5 against 0 puts the
        // lowest offer on level 2, although level 1 comes first in the list.
        c.Weapon("Pistol").upgrades[0]->starPrice = 5;
        c.Weapon("Pistol").upgrades[1]->starPrice = 0;
        EXPECT_TRUE(InCategory<qs::IGM_PromptLowestWeaponInCategory>("Pistol", 0.1f, 0.1f)->Execute());
        EXPECT_EQ(LastWeaponPrompt(c), "Pistol 2");
        ASSERT_EQ(c.weapons->discounts.size(), 1u);
        EXPECT_EQ(c.weapons->discounts[0].weaponLevel, 2);
    }
    {
        CatalogueSim c;
        c.Own("Pistol", 1);
        // Three gold and no coins must be enough for GRIP, so the attachment is reached through
        // its gold price alone.
        c.Purse(0, 3);
        EXPECT_TRUE(Make<qs::IGM_PromptMostExpensiveAttachment>(0.25f, 0.5f)->Execute());
        EXPECT_EQ(LastWeaponPrompt(c), "Pistol 1 GRIP");
        ASSERT_EQ(c.weapons->attachmentDiscounts.size(), 1u);
        EXPECT_EQ(c.weapons->attachmentDiscounts[0].attachmentID, "GRIP");
        // The two fractions differ, so swapping coins and gold on the way to the discount would be
        // caught.
        EXPECT_FLOAT_EQ(c.weapons->attachmentDiscounts[0].goldDiscount, 0.5f);
        EXPECT_FLOAT_EQ(c.weapons->attachmentDiscounts[0].coinDiscount, 0.25f);
    }
    {
        CatalogueSim c;  // highest owned level is upgrade 1: only its attachments not owned at index 1
        qs::catalogue::WeaponAttachmentRow laser;
        laser.attachmentTag = "LASER";
        laser.weaponTag = "Pistol";
        // Catalogue levels count from 1 and owned levels from 0, so level 2 here belongs to the
        // weapon opened below as "Pistol 1".
        laser.level = 2;
        laser.coinPrice = 10;
        laser.goldPrice = -1;
        c.cat().AddWeaponAttachment(laser);
        c.Own("Pistol", 0);
        c.Own("Pistol", 1);
        // With GRIP owned at level 1, LASER is the attachment left to choose.
        c.OwnAttachment("Pistol", 1, "GRIP");
        c.Purse(1000, 1000);
        EXPECT_TRUE(InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>("Pistol")->Execute());
        EXPECT_EQ(LastWeaponPrompt(c), "Pistol 1 LASER");
        // Both fractions are at their default of 0, so the customiser opens without an attachment
        // discount.
        EXPECT_TRUE(c.weapons->attachmentDiscounts.empty());
        c.Purse(0, 0);
        // Here an unaffordable attachment gives false, unlike the plain attachment offer, which
        // answers true. The variant that ignores money still succeeds with the same empty purse.
        EXPECT_FALSE(InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>("Pistol")->Execute());
        EXPECT_TRUE(InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>("Pistol")
                        ->Execute());
    }
}

TEST(IGMShopPromptsChosen, EveryChosenOfferIsFalseWithoutTheCentre) {
    // The offers are built once and run twice, with and without the centre, so the objects
    // themselves are the same in both passes.
    const std::shared_ptr<qs::IGMActionEvent> members[] = {
        Make<qs::IGM_PromptMostExpensiveWeapon>(),
        Make<qs::IGM_PromptMostExpensiveWeaponDisregardMoney>(),
        InCategory<qs::IGM_PromptMostExpensiveWeaponByCategory>("Pistol"),
        InCategory<qs::IGM_PromptMostExpensiveWeaponInCategoryDisregardMoney>("Pistol"),
        InCategory<qs::IGM_PromptLowestWeaponInCategory>("Pistol"),
        Make<qs::IGM_PromptMostExpensiveAttachment>(),
        Make<qs::IGM_PromptMostExpensiveAttachmentDisregardMoney>(),
        InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategory>("Pistol"),
        InCategory<qs::IGM_PromptMostExpensiveAttachmentForHighestWeaponInCategoryDisregardMoney>("Pistol"),
        Make<qs::IGM_PromptMostExpensivePerk>(),
        Make<qs::IGM_PromptMostExpensivePerkDisregardMoney>(),
        Make<qs::IGM_PromptPerkWithLowestDifference>(),
        Make<qs::IGM_PromptMostExpensiveTattoo>(),
        Make<qs::IGM_PromptMostExpensiveTattooDisregardMoney>(),
        Make<qs::IGM_PromptTattooWithSmallestDifference>(),
        Make<qs::IGM_PromptMostExpensiveVest>(),
        Make<qs::IGM_PromptMostExpensiveVestDisregardMoney>(),
        Make<qs::IGM_PromptVestWithSmallestDifference>(),
    };
    CatalogueSim c;
    c.Own("Pistol", 0);
    c.Stars(100);
    // A middling balance suits both kinds of search: some items are affordable for the most
    // expensive offers, and others are out of reach for the shortfall offers.
    c.Purse(150, 0);
    // Each offer has to succeed here first, otherwise a false result later could come from poor
    // setup and not from the missing centre.
    for (const auto& m : members) EXPECT_TRUE(m->Execute()) << "with the centre";
    // With this purse the perk shortfall search would find nothing and still answer true, so its
    // false below has to come from the missing centre.
    c.Purse(100000, 100000);
    // The first pass may already have pressed buttons, so the later count is compared with this
    // one and not with zero.
    const int pressesBefore = c.AllPresses();
    c.RemoveCentre();
    for (size_t i = 0; i < std::size(members); ++i) EXPECT_FALSE(members[i]->Execute()) << "member " << i;
    EXPECT_EQ(c.AllPresses(), pressesBefore) << "nothing opened";
}

}  // namespace igm_shop_prompts_test
