// Value packs as shop items over a small catalogue: prices and their texts, star locks, buying
// once or again, granting through the parent's buyer, the content cursors and content items.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "analytics/core/analytics_submitter.hpp"
#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"
#include "levels/level_progression_data.hpp"
#include "shops/frontend_discount_container.hpp"
#include "shops/frontend_purchase_button.hpp"
#include "shops/frontend_value_pack.hpp"
#include "shops/value_pack_buyer.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::CurrencyType;
using qs::FrontendValuePack;
using qs::catalogue::ValuePack;

// Price texts are one of these prefixes, the amount and a closing "[-]". A cash price of 750 reads
// "[FFFFFF]{[-][D8D4D5]750[-]".
constexpr const char* kPackCashPrefix = "[FFFFFF]{[-][D8D4D5]";
constexpr const char* kPackGoldPrefix = "[FFFFFF]^[-][FBC321]";

// Tests add packs to the catalogue with addPack(), bind a shop item to one with item() and buy
// through press(). The contents come from a catalogue built in SetUp, whose order the expected
// indices rely on.
class PackShop : public ::testing::Test {
public:
    void SetUp() override {
        // The expectations below show the order of the four numbers: fire power, tag count,
        // cooldown seconds, clip. PISTOL is added first, which makes SMG weapon index 1.
        shop.weapon("PISTOL", {1, 1, 0, 20});
        shop.weapon("SMG", {4, 1, 2, 30});
        shop.upgrade("SMG", 2, {6, 2, 1, 40});
        shop.attachment("SMG", "GRIP", 1, {2, 0, 1, 5});
        shop.attachment("SMG", "SCOPE", 1, {3, 1, 0, 0});
        // The number after the name is the weapon level: 1 files the part with the weapon itself,
        // 2 with its first upgrade. DRUM is therefore `upgrades[0]->attachments[0]`, while GRIP
        // and SCOPE are the weapon's own attachments 0 and 1.
        shop.attachment("SMG", "DRUM", 2, {1, 1, 1, 9});
        shop.pattern("SMG", "SMG_PLAIN", 1);
        shop.pattern("SMG", "SMG_DESERT", 1);
        shop.pattern("SMG", "SMG_TIGER", 2);
        shop.gear("VEST_K", qs::GearType::Clothing, "Torso", 3, 20);
        shop.gear("VEST_L", qs::GearType::Clothing, "Torso", 3, 20);
        qs::CustomisationMgr& c = shop.cat();
        qs::catalogue::WeaponType& smg = *c.allWeaponTypes[1];
        // Packs name their contents by these ids, so they must be set before a pack that lists
        // them is added.
        smg.swrveID = "wpn_smg";
        smg.iconName = "icon_smg";
        smg.localisationKey = "WPN_SMG";
        smg.upgrades[0]->swrveID = "wpn_smg_2";
        smg.upgrades[0]->localisationKey = "WPN_SMG_2";
        smg.attachments[0]->swrveID = "att_grip";
        smg.attachments[1]->swrveID = "att_scope";
        smg.upgrades[0]->attachments[0]->swrveID = "att_drum";
        // Entry 0 is SMG_PLAIN, which gets no id here; SMG_DESERT is entry 1.
        smg.patterns[1]->swrveID = "pat_desert";
        smg.patterns[1]->buttonSprite = "btn_desert";
        smg.patterns[1]->localisationKey = "PAT_DESERT";
        smg.upgrades[0]->patterns[0]->swrveID = "pat_tiger";
        smg.upgrades[0]->patterns[0]->buttonSprite = "btn_tiger";
        // The two vests were added last, so they are the final two clothing entries whatever the
        // list held before them.
        c.allClothingItemTypes[c.allClothingItemTypes.size() - 2]->swrveID = "vest_kevlar";
        c.allClothingItemTypes.back()->swrveID = "vest_light";
        firstVest = int(c.allClothingItemTypes.size()) - 2;

        eng::World& w = shop.sim().world();
        packs = w.create_object("Packs");
        // Items created below this object find their buyer on their parent; without one a pack
        // cannot be purchased.
        buyer = packs->add<qs::ValuePackBuyer>();
    }

    // Returns the new pack's catalogue index, which item() and SetItemIndex() take. `gold` and
    // `cash` are what the pack pays out, not what it costs. Note that the constructor takes
    // `stars` before `again`, the reverse of this signature.
    int addPack(std::string price, CurrencyType currency, std::vector<std::string> ids, std::string id,
                bool again = false, int stars = 0, int gold = 0, int cash = 0) {
        shop.cat().AddValuePack(std::make_shared<ValuePack>(shop.cat(), "PACK_NAME", "PACK_DESC", "icon", currency,
                                                            std::move(price), stars, again, std::move(ids), gold, cash,
                                                            std::move(id), "bottom", "BOTTOM", "title", "TITLE"));
        return int(shop.cat().allValuePacks.size()) - 1;
    }
    // A pack item with its button, below `parent` (the buyer's object unless given).
    FrontendValuePack* item(int packIndex, eng::Object* parent = nullptr) {
        eng::World& w = shop.sim().world();
        eng::Object* entry = w.create_object("Pack", parent ? parent : packs);
        auto* pack = entry->add<FrontendValuePack>();
        // `button` is overwritten by each call, so press() always acts on the item created last. A
        // test that wants to press an earlier item must do so before creating the next.
        button = w.create_object("AButton", entry)->add<qs::FrontendPurchaseButton>();
        pack->purchaseButton = eng::Ref<qs::FrontendPurchaseButton>(button);
        pack->SetItemIndex(packIndex);
        return pack;
    }
    // The steps let the purchase that the click starts run to its end before the test reads the
    // balance.
    void press() {
        button->OnClick();
        shop.sim().steps(10);
    }
    // `d` is the fraction taken off: 0.25 turns 1000 into 750. It is filed under the pack's
    // catalogue id.
    void discount(const std::string& id, float d) { shop.profile().GetDiscountContainer()->AddDiscount(id, d); }
    // Counts matching records over the whole log, so an expected 1 also proves that a repeated
    // call did not warn again.
    size_t warnings(std::string_view text) const {
        const auto& log = shop.sim_->log();
        return size_t(std::count_if(log.begin(), log.end(),
                                    [&](const eng::LogRecord& r) { return r.text.find(text) != std::string::npos; }));
    }

    equip_test::EquipSim shop;
    // Needs the simulation inside `shop`, so it must be declared after it.
    qs_analytics_test::AnalyticsSession session{shop.sim()};
    eng::Object* packs = nullptr;
    qs::ValuePackBuyer* buyer = nullptr;
    qs::FrontendPurchaseButton* button = nullptr;
    int firstVest = 0;
};

TEST_F(PackShop, TheChargeAndTheDiscountedTextShareOneDiscountAndOneRounding) {
    struct Case {
        const char* price;
        CurrencyType currency;
        float fraction;
        float charged;
        std::string text;
    };
    // 1000 less a quarter is 750. 3 less 90 percent is 0.3 and 99 less everything is 0, yet both
    // cost 1, so a discount never makes a priced pack free. A price of 0 stays 0. Text that is no
    // number costs 999999, and the text groups its digits with a comma.
    const Case cases[] = {
        {"1000", CurrencyType::Cash, 0.25f, 750, std::string(kPackCashPrefix) + "750[-]"},
        {"3", CurrencyType::Cash, 0.9f, 1, std::string(kPackCashPrefix) + "1[-]"},
        {"99", CurrencyType::Gold, 1, 1, std::string(kPackGoldPrefix) + "1[-]"},
        {"0", CurrencyType::Cash, 0.5f, 0, std::string(kPackCashPrefix) + "0[-]"},
        {"abc", CurrencyType::Cash, 0, 999999, std::string(kPackCashPrefix) + "999,999[-]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const std::string id = std::string("pack_") + c.price;
        FrontendValuePack* pack = item(addPack(c.price, c.currency, {}, id));
        // Nothing is filed for a fraction of 0, which leaves the last case as the one without a
        // discount.
        if (c.fraction != 0) discount(id, c.fraction);
        EXPECT_EQ(pack->Price(), c.charged);
        EXPECT_EQ(pack->DiscountPriceString(), c.text);
        EXPECT_EQ(pack->HasDiscount(), c.fraction > 0);
        EXPECT_TRUE(pack->IsPurchasable());
    }

    // A fraction filed only under the scene's id changes neither.
    FrontendValuePack* scene = item(addPack("1000", CurrencyType::Cash, {}, "pack_catalogue"));
    // The item's own id now differs from the pack's, and the discount is looked up under the
    // pack's.
    scene->swrveID = "pack_scene";
    discount("pack_scene", 0.5f);
    EXPECT_EQ(scene->Price(), 1000);
    EXPECT_EQ(scene->DiscountPriceString(), std::string(kPackCashPrefix) + "1,000[-]");
    EXPECT_FALSE(scene->HasDiscount());
    EXPECT_EQ(scene->OriginalPriceString(), std::string(kPackCashPrefix) + "1,000[-]");
}

TEST_F(PackShop, ANegativePriceIsNotSoldAndNothingIsPaidOut) {
    FrontendValuePack* pack = item(addPack("-5", CurrencyType::Cash, {}, "pack_negative"));
    // Charging -5 would raise the balance to 15, so an unchanged 10 shows that nothing was paid
    // out.
    shop.profile().currentCoins = 10;
    EXPECT_FALSE(pack->IsPurchasable());
    // Asked twice on purpose: the refusal repeats, but the warning is logged only once.
    EXPECT_FALSE(pack->IsPurchasable());
    EXPECT_EQ(warnings("negative price"), 1u);
    press();
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 10);
    EXPECT_FALSE(shop.profile().GetValuePackBought(0));
}

TEST_F(PackShop, RealMoneyTextsAndStarLocks) {
    FrontendValuePack* real = item(addPack("4.99", CurrencyType::Real, {}, "pack_real"));
    EXPECT_EQ(real->OriginalPriceString(), "real money purchase not supported yet");
    EXPECT_EQ(real->DiscountPriceString(), "real money purchase not supported yet");
    FrontendValuePack* locked = item(addPack("250", CurrencyType::Gold, {}, "pack_elite", false, 6));
    // The floor is unlocked first so that GetFloor has one to return. Its stars then go from 5 to
    // 6 against a star price of 6: reaching the price is enough, exceeding it is not required.
    qs::LevelProgressionData::Unlock(0, 0, 0, 0);
    qs::LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 5;
    EXPECT_TRUE(locked->StarLocked());
    EXPECT_EQ(locked->StarPrice(), 6);
    qs::LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 6;
    EXPECT_FALSE(locked->StarLocked());
}

TEST_F(PackShop, APackIsSoldOnceUnlessItMayBeBoughtAgainAndNeverWithoutABuyer) {
    shop.profile().currentCoins = 100;
    FrontendValuePack* once = item(addPack("10", CurrencyType::Cash, {}, "pack_once"));
    press();
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 90);
    EXPECT_FALSE(once->IsPurchasable());
    // The refused second press leaves the 90 untouched.
    press();
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 90);

    FrontendValuePack* again = item(addPack("10", CurrencyType::Cash, {}, "pack_again", true));
    press();
    EXPECT_TRUE(again->IsPurchasable());
    press();
    // Two purchases at 10 each: 90 - 20 = 70.
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 70);

    eng::Object* bare = shop.sim().world().create_object("NoBuyer");
    // This pack may be bought again and 70 coins cover its price, so only the missing buyer on its
    // parent can be the reason for the refusal.
    FrontendValuePack* orphan = item(addPack("10", CurrencyType::Cash, {}, "pack_orphan", true), bare);
    EXPECT_FALSE(orphan->IsPurchasable());
    press();
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 70);
}

TEST_F(PackShop, BuyingGrantsThroughTheBuyerThenReportsThePurchase) {
    std::vector<qs::GameplayEvent::PurchasedThing> bought;
    // Collects purchase events only, in the order they arrive; the check on the last one below
    // depends on that order.
    qs::EventDistributor::Instance()->RegisterDelegate([&](qs::GameplayEventPtr e) {
        if (e->type == qs::GameplayEvent::Type::Purchase)
            if (auto* thing = std::any_cast<qs::GameplayEvent::PurchasedThing>(&e->additionalInfo))
                bought.push_back(*thing);
    });
    // The pack costs 99 gold and pays out 20 gold and 2000 cash besides its four items. The gold
    // ends at 120 - 99 + 20 = 41.
    const int index = addPack("99", CurrencyType::Gold, {"vest_kevlar", "wpn_smg", "att_grip", "pat_desert"},
                              "pack_starter", false, 0, 20, 2000);
    FrontendValuePack* pack = item(index);
    shop.profile().currentGold = 120;
    shop.profile().currentCoins = 0;
    // Drops what was recorded so far, so the events found below stem from this purchase.
    session.record.clear();
    press();
    EXPECT_EQ(shop.profile().GetCurrentGold(), 120 - 99 + 20);
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 2000);
    EXPECT_TRUE(shop.profile().IsGearOwned("VEST_K", qs::GearType::Clothing));
    EXPECT_TRUE(shop.profile().IsWeaponEquipped("SMG", 0));
    // The pattern is equipped on the pack's weapon in the same slot 0, so the weapon has to be
    // granted as well for this to hold.
    EXPECT_TRUE(shop.profile().IsWeaponPatternEquipped("SMG", 0, "SMG_DESERT"));
    EXPECT_TRUE(shop.profile().GetValuePackBought(index));
    EXPECT_FALSE(pack->IsPurchasable());
    ASSERT_FALSE(bought.empty());
    // The pack's own event comes last, after any that granting its contents raised.
    EXPECT_EQ(bought.back(), qs::GameplayEvent::PurchasedThing::Value_Pack);

    const auto& sent = session.Named();
    auto named = std::find_if(sent.begin(), sent.end(), [](const qs::RecordedAnalyticsEvent& e) {
        return e.name == "game_purchase.Value_Pack_Any";
    });
    // Fatal, because attr() dereferences this iterator.
    ASSERT_NE(named, sent.end());
    auto attr = [&](const char* key) {
        for (const auto& [k, v] : named->attributes)
            if (k == key) return v;
        // A missing attribute yields a visible marker, so the comparison fails with a readable
        // message.
        return std::string("(none)");
    };
    EXPECT_EQ(attr("inventory_item"), "pack_starter");
    EXPECT_EQ(attr("inventory_item_count"), "1");
    EXPECT_EQ(attr("currency_type_used"), "Gold");
    EXPECT_EQ(attr("currency_spent"), "99");
    EXPECT_EQ(attr("purchase_origin_type"), "Shop");
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [](const qs::RecordedAnalyticsEvent& e) { return e.name == "game_purchase.Item_Any"; }));
}

TEST_F(PackShop, CursorsWalkTheirListsUntilReset) {
    // `wpn_smg` and `wpn_smg_2` are both weapon 1. They differ only in the upgrade, -1 for the
    // weapon itself and 0 for its first upgrade.
    FrontendValuePack* pack = item(addPack(
        "10", CurrencyType::Cash, {"vest_kevlar", "vest_light", "wpn_smg", "att_grip", "att_scope", "wpn_smg_2"}, "p"));
    EXPECT_EQ(pack->valuePack->vestIndices, (std::vector<int>{firstVest, firstVest + 1}));
    EXPECT_EQ(pack->NextVestIndex(), firstVest);
    EXPECT_EQ(pack->NextVestIndex(), firstVest + 1);
    EXPECT_EQ(pack->NextVestIndex(), -1);
    // A cursor past its end keeps answering -1; it does not wrap round to the first entry.
    EXPECT_EQ(pack->NextVestIndex(), -1);
    // The weapon and upgrade cursors move separately, so the calls are made in pairs: (1, -1),
    // then (1, 0).
    EXPECT_EQ(pack->NextWeaponIndex(), 1);
    EXPECT_EQ(pack->NextWeaponUpgradeIndex(), -1);
    EXPECT_EQ(pack->NextWeaponIndex(), 1);
    EXPECT_EQ(pack->NextWeaponUpgradeIndex(), 0);
    EXPECT_EQ(pack->NextWeaponIndex(), -1);
    EXPECT_EQ(pack->NextWeaponAttachmentIndex(), 0);
    EXPECT_EQ(pack->NextWeaponAttachmentIndex(), 1);
    EXPECT_EQ(pack->NextWeaponAttachmentIndex(), -1);
    // A kind that the pack does not hold gives -1 at the first call.
    EXPECT_EQ(pack->NextTattooIndex(), -1);
    // Puts the cursors back on their first entries; without it the next two calls would still give
    // -1.
    pack->ResetIndices(0);
    EXPECT_EQ(pack->NextVestIndex(), firstVest);
    EXPECT_EQ(pack->NextWeaponIndex(), 1);
    // Two vests, two weapon entries and two attachments. The base weapon and its upgrade count
    // separately.
    EXPECT_EQ(pack->ItemCount(), 6);
    EXPECT_EQ(pack->AttachmentsCount(), 2);
}

TEST_F(PackShop, ContentItemsAnswerThePackWeaponsAttachmentsAndPatterns) {
    const int plain = addPack("10", CurrencyType::Cash, {"wpn_smg", "att_grip", "att_scope", "pat_desert"}, "p");
    const int upgraded = addPack("10", CurrencyType::Cash, {"wpn_smg_2", "att_drum", "pat_tiger"}, "u");
    eng::World& w = shop.sim().world();

    auto* attachment = w.create_object("Attachment")->add<qs::FrontendAttachment>();
    // ValuePackIndex chooses the pack and must be set before SetItemIndex, which binds the item.
    // The item index is then a position in that pack's attachment list, so 1 is SCOPE.
    attachment->ValuePackIndex = plain;
    attachment->SetItemIndex(1);
    EXPECT_EQ(attachment->FirePower(), 4);
    // The attachment's numbers are kept apart from the weapon's: FirePower() is the 4 of SMG
    // alone, AttachmentsFirePower() the 3 of SCOPE alone.
    EXPECT_EQ(attachment->MaxClip(), 30) << "no ammunition-pool modifier";
    EXPECT_EQ(attachment->AttachmentsFirePower(), 3);
    EXPECT_EQ(attachment->AttachmentsTagCount(), 1);
    EXPECT_EQ(attachment->Sprite(), "icon_smg");
    EXPECT_EQ(attachment->Name(), "WPN_SMG");
    attachment->ValuePackIndex = upgraded;
    // Rebinding the same component to the other pack replaces the weapon with its upgrade and the
    // attachment with DRUM, whose clip is 9.
    attachment->SetItemIndex(0);
    EXPECT_EQ(attachment->FirePower(), 6);
    EXPECT_EQ(attachment->AttachmentsMaxClip(), 9);
    EXPECT_EQ(attachment->Name(), "WPN_SMG_2");
    // Attachments shown as pack contents are not sold by themselves, so asking whether one can be
    // bought throws.
    EXPECT_THROW(attachment->IsPurchasable(), std::logic_error);

    auto* pattern = w.create_object("Pattern")->add<qs::FrontendPattern>();
    // The roles are the reverse of the attachment's: here SetItemIndex takes the pack and
    // PatternIndex the position in its pattern list.
    pattern->PatternIndex = 0;
    pattern->SetItemIndex(plain);
    EXPECT_EQ(pattern->Sprite(), "btn_desert");
    EXPECT_EQ(pattern->Name(), "PAT_DESERT");
    EXPECT_THROW(pattern->Description(), std::logic_error);
    // Has no position to set; it shows the first pattern of the pack.
    auto* first = w.create_object("First")->add<qs::FrontendValuePackPattern>();
    first->SetItemIndex(upgraded);
    EXPECT_EQ(first->Sprite(), "btn_tiger");

    auto* sums = w.create_object("Sums")->add<qs::FrontendValuePackAttachments>();
    // Binding twice shows that the sums start afresh each time. GRIP and SCOPE give 2 + 3 = 5 fire
    // power; sums carried over would give 10 in the second round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sums->SetItemIndex(plain);
        EXPECT_EQ(sums->AttachmentsFirePower(), 5);
        EXPECT_EQ(sums->AttachmentsMaxClip(), 5);
        EXPECT_EQ(sums->AttachmentsCooldownSeconds(), 1);
        EXPECT_EQ(sums->AttachmentsTagCount(), 1);
        EXPECT_EQ(sums->FirePower(), 4);
    }
}

TEST_F(PackShop, IndicesOutsideTheirListsBindNothingWithOneWarning) {
    const int plain = addPack("10", CurrencyType::Cash, {"wpn_smg", "att_grip", "pat_desert"}, "p");
    eng::World& w = shop.sim().world();
    struct Case {
        const char* what;
        // Binds a bad index and returns whether the getters fall back to empty text or zero.
        std::function<bool()> bindsNothing;
        const char* warning;
    };
    FrontendValuePack* pack = item(plain);
    auto* attachment = w.create_object("Attachment")->add<qs::FrontendAttachment>();
    auto* pattern = w.create_object("Pattern")->add<qs::FrontendPattern>();
    auto* sums = w.create_object("Sums")->add<qs::FrontendValuePackAttachments>();
    // The cases share one catalogue and one log and run in this order. The stale entry comes last
    // because it changes the pack that the earlier cases use.
    const Case cases[] = {
        {"pack index",
         [&] {
             pack->SetItemIndex(9);
             // Three getters run on the unbound item, yet only the binding itself may warn.
             return !pack->IsPurchasable() && pack->Name().empty() && pack->Price() == 0;
         },
         "FrontendValuePack: value pack index 9"},
        {"ValuePackIndex",
         [&] {
             attachment->ValuePackIndex = 9;
             attachment->SetItemIndex(0);
             return attachment->Sprite().empty() && attachment->AttachmentsFirePower() == 0;
         },
         "FrontendAttachment: value pack index 9"},
        {"attachment index",
         [&] {
             // The pack index is made valid again, so only the attachment index is out of range.
             attachment->ValuePackIndex = plain;
             attachment->SetItemIndex(5);
             return attachment->Sprite().empty();
         },
         "FrontendAttachment: attachment index 5"},
        {"PatternIndex",
         [&] {
             pattern->PatternIndex = 3;
             pattern->SetItemIndex(plain);
             return pattern->Sprite().empty();
         },
         "FrontendPattern: pattern entry 3"},
        {"stale list entry",
         [&] {
             // Catalogue packs are held as const, so the cast is needed to plant a bad entry.
             // Position 0 is GRIP and 7 does not exist: the bad entry is skipped and the sum keeps
             // GRIP's 2.
             std::const_pointer_cast<ValuePack>(shop.cat().allValuePacks[size_t(plain)])->attachmentIndices = {0, 7};
             sums->SetItemIndex(plain);
             return sums->AttachmentsFirePower() == 2;
         },
         "FrontendValuePackAttachments: attachment index 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.bindsNothing());
        EXPECT_EQ(warnings(c.warning), 1u);
    }
}

TEST_F(PackShop, TheBoostTestLogsWhatItReadsAndBuysAfterTheButtonsDelay) {
    const int index = addPack("10", CurrencyType::Cash, {"wpn_smg", "att_grip", "att_scope"}, "p", true);
    shop.profile().currentCoins = 50;
    eng::World& w = shop.sim().world();
    eng::Object* host = w.create_object("Boost", packs);
    // Keeps the host inactive while its parts are put together, so the boost test does its work
    // only once the button, the buyer and the pack index are in place.
    host->set_active(false);
    eng::Object* entry = w.create_object("AValluePackEntry", host);
    entry->add<FrontendValuePack>();
    auto* pressed = w.create_object("AButton", entry)->add<qs::FrontendPurchaseButton>();
    // The delay separates the click from the purchase, which lets the test see the balance both
    // before and after.
    pressed->delay.time = 0.1f;
    entry->get<FrontendValuePack>()->purchaseButton = eng::Ref<qs::FrontendPurchaseButton>(pressed);
    // The entry's parent is the host, which carries the buyer as the shipped pack list would.
    host->add<qs::ValuePackBuyer>();
    auto* boost = host->add<qs::FrontendBoostTest>();
    boost->valuePackIndex = index;
    // Clears the lines logged during the set-up, since the log is compared as a whole below.
    shop.sim_->clear_log();
    host->set_active(true);
    std::vector<std::string> lines;
    for (const eng::LogRecord& r : shop.sim_->log()) lines.push_back(r.text);
    // An extra, missing or reordered line fails the comparison. The 4 is SMG's fire power, the 5
    // is GRIP's 2 plus SCOPE's 3, and "1 -1" is the weapon index followed by the index for no
    // upgrade.
    const std::vector<std::string> expected = {"name AValluePackEntry",
                                               "is purchasableTrue",
                                               "type of currency 0",
                                               "gold price 10",
                                               "weapon firepower is 4",
                                               "attachments firepower is 5",
                                               "1 -1",
                                               "price 10"};
    EXPECT_EQ(lines, expected);
    // No step has run since the host became active, so the price of 10 is not charged yet.
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 50) << "the button waits out its delay";
    // Enough steps to outlast the 0.1 second delay, after which 50 - 10 = 40 remain.
    shop.sim().steps(20);
    EXPECT_EQ(shop.profile().GetCurrentCoins(), 40);
}

}  // namespace
