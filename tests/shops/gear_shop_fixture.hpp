/*
 * Builds a small gear shop in a simulated world and gives tests short calls to drive it and read
 * back what it did. SetUp fills the catalogue first, then adds the components and steps the
 * simulation, so they start with the rows in place. A test can then set the wallet or star total,
 * centre an item, and look at the recorded analytics events or a state machine's history. The
 * simulation, profile and catalogue are reached through shop, and session records the events of
 * that same simulation.
 */
#pragma once
// The gear shop over a small catalogue: vests VEST_CLOTH (free, no gold), VEST_KEVLAR
// (3,000 coins or 20 gold, 3 charges, shield 10, XP bonus 40), VEST_PLATE (9 stars only), a
// coming-soon and a hidden vest; accessories CAP_STREET (500) and CAP_BANDANA (800); tattoos
// TATTOO_DRAGON (1,000 coins, two slots, the perk PERK_CASH by default, a 1,500 coin bonus) and
// TATTOO_TIGER (50 gold, a tier without bonus). The mediator and the star memory sit on
// "CustomisationCentral".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/rows.hpp"
#include "engine/fsm/fsm.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace gear_shop_test {

using qs::FrontendGearMediator;
using qs::GearType;

// One clip text serves all three sound resources below, so they differ in name alone.
inline constexpr const char* kGearShopClip = R"({"type": "eng.AudioClip", "fields": {"length": 10}})";

// GoogleTest constructs a new object for each test, so catalogue rows, wallet and recorded events
// start afresh.
class GearShop : public ::testing::Test {
public:
    void SetUp() override {
        // The numbers are coin, gold and star price in that order: 0 coins makes the vest free,
        // and -1 means it is not sold for that currency.
        row("VEST_CLOTH", GearType::Clothing, 0, -1, 0, [](auto& r) { r.durability = 1; });
        row("VEST_KEVLAR", GearType::Clothing, 3000, 20, 0, [](auto& r) {
            r.durability = 3;
            r.shieldProtection = 10;
            r.purchaseXPBonus = 40;
            r.defence = 3;
        });
        row("VEST_PLATE", GearType::Clothing, -1, -1, 9, [](auto& r) { r.defence = 5; });
        row("VEST_SOON", GearType::Clothing, 100, 1, 0, [](auto& r) { r.comingSoon = true; });
        row("VEST_SECRET", GearType::Clothing, 100, 1, 0, [](auto& r) { r.hidden = true; });
        row("CAP_STREET", GearType::Accessories, 500, -1, 0, [](auto&) {});
        row("CAP_BANDANA", GearType::Accessories, 800, -1, 0, [](auto&) {});
        row("TATTOO_DRAGON", GearType::Tattoos, 1000, -1, 0, [](auto& r) {
            r.maxSlots = 2;
            r.defaultPerks = {"PERK_CASH"};
            r.vanityTier = 1;
        });
        row("TATTOO_TIGER", GearType::Tattoos, -1, 50, 0, [](auto& r) { r.vanityTier = 2; });
        // Run once the rows, with defences from 1 to 5, are all in; row() does not make this call
        // itself.
        shop.cat().CalculateMaxGearDefence();
        auto bonus = std::make_shared<qs::catalogue::ItemRewardData>();
        // Tier 1 matches the vanityTier of TATTOO_DRAGON. No entry is added for tier 2, which
        // leaves TATTOO_TIGER without a bonus.
        bonus->tierNumber = 1;
        bonus->bonusCoin = 1500;
        shop.cat().allItemRewardDatas.push_back(bonus);
        qs::catalogue::ConsumableRow perk;
        perk.effect = qs::catalogue::ConsumedEffect::Modifier_Cash;
        // Must equal the name in TATTOO_DRAGON's defaultPerks, which refers to the perk by this
        // text.
        perk.analyticsId = "PERK_CASH";
        perk.modifierValue = 5;
        perk.lifetimeMinutes = 30;
        shop.perk(perk);

        eng::Object* central = shop.sim().world().create_object("CustomisationCentral");
        stars = central->add<qs::FrontendStarRewardMediator>();
        mediator = central->add<FrontendGearMediator>();
        // Lets the new components run a frame before the lookup below is checked. If that check
        // fails, GoogleTest does not run the test body.
        shop.sim().step();
        ASSERT_EQ(FrontendGearMediator::GetFromCustomisationCentral(), mediator);
        // Drops whatever was recorded during set-up, so a test sees just the events it causes.
        session.record.clear();
    }

    template <class Edit>
    void row(const std::string& tag, GearType type, int coin, int gold, int star, Edit edit) {
        // Defaults go in first and edit runs last before the row is added, so a caller can
        // override any of them; VEST_PLATE, for example, replaces defence 1 with 5.
        qs::catalogue::GearItemRow r;
        r.itemTag = tag;
        r.gearType = type;
        r.partTag = type == GearType::Clothing ? "Torso" : type == GearType::Accessories ? "Head" : "Arm";
        r.coinPrice = coin;
        r.goldPrice = gold;
        r.starPrice = star;
        r.defence = 1;
        r.analyticsId = lower(tag);
        edit(r);
        shop.cat().AddGearItem(r);
    }
    static std::string lower(std::string s) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    std::shared_ptr<qs::catalogue::GearItem> item(GearType type, const std::string& tag) {
        // Starts null, so a lookup that sets nothing gives the caller a null pointer.
        std::shared_ptr<qs::catalogue::GearItem> found;
        shop.cat().FindGearItem(type, tag, found);
        return found;
    }
    // Shows the item as centred, as the strip would.
    void show(GearType type, const std::string& tag) {
        // UpdateCenterElement is given the tag alone, so the gear type has to be set beforehand.
        mediator->currentGearType = type;
        mediator->UpdateCenterElement(tag);
    }
    // Replaces the level tree with a single chain four levels deep whose innermost node holds the
    // whole total. A second call overwrites the first: 6 and then 9 leaves 9, not 15.
    void setTotalStars(int total) {
        auto& world = qs::LevelProgressionData::GetWorld();
        world.children.clear();
        world.children.emplace_back().children.emplace_back().children.emplace_back().children.emplace_back();
        world.children[0].children[0].children[0].children[0].FloorData.NumStars = total;
    }
    void wallet(int coins, int gold) {
        shop.profile().currentCoins = coins;
        shop.profile().currentGold = gold;
    }
    // Returns copies in recorded order, so the result stays usable after the record is cleared.
    std::vector<qs::RecordedAnalyticsEvent> eventsStartingWith(std::string_view prefix) const {
        std::vector<qs::RecordedAnalyticsEvent> found;
        for (const qs::RecordedAnalyticsEvent& e : session.Named())
            if (e.name.starts_with(prefix)) found.push_back(e);
        return found;
    }
    // Gives the first value under the key, or "-" when the event has no such attribute.
    static std::string attribute(const qs::RecordedAnalyticsEvent& e, std::string_view key) {
        for (const auto& [k, v] : e.attributes)
            if (k == key) return v;
        return "-";
    }
    // A running machine on a new object, which records the events it takes (those named).
    eng::fsm::Fsm* machine(const std::string& objectName, std::initializer_list<const char*> events) {
        auto* fsm = shop.sim().world().create_object(objectName)->add<eng::fsm::Fsm>();
        fsm->add_state("Idle");
        // Each event leads back to the one state, so the machine can take the same event again and
        // again; what it took is read from its history.
        for (const char* e : events) fsm->add_global(e, "Idle");
        shop.sim().step();
        return fsm;
    }
    // Counts over the whole history, so a test interested in one action should compare the count
    // before and after it. Each match adds 1, as the comparison is evaluated before the addition.
    static int eventsSent(const eng::fsm::Fsm* fsm, const std::string& event) {
        int n = 0;
        for (const std::string& h : fsm->history()) n += h == "event:" + event;
        return n;
    }
    // Seconds of real time on the simulated clock, in binary-exact frames.
    void wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }

    // A strip cell, and sounds.
    equip_test::EquipSim shop{{{"templates/GearCell.json", R"({"name": "GearCell",
         "components": [{"type": "shops.FrontendGearSelectorButton"}],
         "children": [{"name": "IMG_WEAPON", "components": [{"type": "ui.Sprite"}]},
                      {"name": "Label_NAME", "components": [{"type": "ui.Label"}]},
                      {"name": "Label_EQUIPPED"}, {"name": "Label_COMINGSOON"}]})"},
                               {"resources/tick.json", kGearShopClip},
                               {"resources/success.json", kGearShopClip},
                               {"resources/cap.json", kGearShopClip}}};
    // Needs shop to be constructed already, so it must stay declared after it; it is also
    // destroyed first.
    qs_analytics_test::AnalyticsSession session{shop.sim()};
    FrontendGearMediator* mediator = nullptr;
    qs::FrontendStarRewardMediator* stars = nullptr;
};

}  // namespace gear_shop_test
