#pragma once
// The weapons shop over a small catalogue with the shipped weapon tags: the pistol owned and
// equipped, the shotgun (2500/25/0, upgrades 4000/40/0, 6000/-1/6 and 9000/90/9, a bundle at
// 150 gold, two patterns, an attachment "SCOPE" at 900 coins, refills) and the minigun coming
// soon, with the mediator on "CustomisationCentral".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/rows.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/content/content.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/profile/equip_fixture.hpp"
#include "tests/shops/purchase_event_lines.hpp"

namespace weapons_shop_test {

using qs::FrontendWeaponsMediator;

inline constexpr const char* kWeaponsShopClip = R"({"type": "eng.AudioClip", "fields": {"length": 10}})";

// A shipped template, less its UI layer, which the fixture's project does not declare; the
// templates the fixture uses do not depend on it.
inline std::string ShippedTemplateWithoutUILayer(const std::string& path) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/templates/" + path);
    std::stringstream text;
    text << in.rdbuf();
    std::string found = text.str();
    for (size_t at; (at = found.find("\"layer\": \"UI\", ")) != std::string::npos;) found.erase(at, 15);
    return found;
}

class WeaponsShop : public ::testing::Test {
public:
    void SetUp() override {
        shop.weapon("PISTOL", {1, 1, 0, 20});
        shop.pattern("PISTOL", "PISTOL_PLAIN", 1);
        weaponRow("SHOTGUN", 2500, 25, 0);
        upgradeRow("SHOTGUN", 2, 4000, 40, 0);
        upgradeRow("SHOTGUN", 3, 6000, -1, 6);
        upgradeRow("SHOTGUN", 4, 9000, 90, 9);
        shop.pattern("SHOTGUN", "SHOTGUN_PLAIN", 1);
        shop.pattern("SHOTGUN", "SHOTGUN_TIGER", 1);
        qs::catalogue::WeaponAttachmentRow scope;
        scope.attachmentTag = "SCOPE";
        scope.weaponTag = "SHOTGUN";
        scope.level = 1;
        scope.coinPrice = 900;
        scope.goldPrice = -1;
        shop.cat().AddWeaponAttachment(scope);
        qs::catalogue::WeaponBundleRow bundle;
        bundle.weaponTag = "SHOTGUN";
        bundle.goldPrice = 150;
        bundle.coinPrice = -1;
        shop.cat().AddWeaponBundle(bundle);
        qs::catalogue::WeaponRow minigun;
        minigun.tag = "MINIGUN";
        minigun.comingSoon = true;
        shop.cat().AddWeapon(minigun);
        refillRow("SHOTGUN", 1, 80, 10, "ammo_shotgun");
        refillRow("SHOTGUN", 2, 0, 4, "ammo_shotgun_2");
        ammoRow("PISTOL", 6, "AMMO_PISTOL_6");
        ammoRow("PISTOL", 12, "AMMO_PISTOL_12");

        shop.profile().AcceptWeaponLevel("PISTOL", 0, "PISTOL_PLAIN", 5, true);
        mediator = shop.sim().world().create_object("CustomisationCentral")->add<FrontendWeaponsMediator>();
        ASSERT_NE(mediator, nullptr);
    }

    void weaponRow(const std::string& tag, int coin, int gold, int star) {
        qs::catalogue::WeaponRow row;
        row.tag = tag;
        row.coinPrice = coin;
        row.goldPrice = gold;
        row.starPrice = star;
        row.stats = {1, 1, 0, 8};
        row.analyticsId = "wpn_" + tag;
        row.purchaseAudio = "buy_" + tag;
        row.equipAudio = "equip_" + tag;
        row.buyAmmoAudio = "ammo_" + tag;
        shop.cat().AddWeapon(row);
    }
    void upgradeRow(const std::string& tag, int level, int coin, int gold, int star) {
        qs::catalogue::WeaponUpgradeRow row;
        row.weaponTag = tag;
        row.level = level;
        row.coinPrice = coin;
        row.goldPrice = gold;
        row.starPrice = star;
        row.stats = {1, 1, 0, 8 + level};
        row.analyticsId = "wpn_" + tag + "_" + std::to_string(level);
        shop.cat().AddWeaponUpgrade(row);
    }
    void ammoRow(const std::string& weapon, int rounds, const std::string& id) {
        qs::catalogue::ConsumableRow row;
        row.effect = qs::catalogue::ConsumedEffect::Ammo;
        row.weaponName = weapon;
        row.extraAmmo = rounds;
        row.lifetimeFloors = rounds;
        row.analyticsId = id;
        shop.perk(row);
    }
    void refillRow(const std::string& weapon, int level, int coin, int rounds, const std::string& id) {
        qs::catalogue::AmmoItemRow row;
        row.weaponName = weapon;
        row.level = level;
        row.coinPrice = coin;
        row.extraAmmo = rounds;
        row.analyticsId = id;
        shop.cat().AddAmmoItem(row);
    }
    // The shotgun on show with those levels owned (the last added equipped), coins and gold.
    void own(std::initializer_list<int> levels, int coins, int gold, int uses = 3) {
        for (int level : levels) shop.profile().AcceptWeaponLevel("SHOTGUN", level, "SHOTGUN_PLAIN", uses, true);
        shop.profile().currentCoins = coins;
        shop.profile().currentGold = gold;
        show("SHOTGUN");
    }
    int ownedRecordsOf(const std::string& tag) {
        int n = 0;
        for (const auto& w : shop.profile().ownedWeapons())
            if (w && qs::catalogue::EqualsIgnoreCaseAscii(w->uniqueTag, tag)) ++n;
        return n;
    }
    void show(const std::string& tag) { mediator->activeItem.SetWeaponIfDifferent(tag); }
    // The purchase events submitted since the last call, each as its name and the item, count
    // and amount it reports (an attribute a kind event lacks reads "-").
    std::vector<std::string> takePurchaseEvents() { return shops_test::TakePurchaseEventLines(session); }

    // A type ribbon of the shipped cells, 160 wide, on a looping ribbon (else a grid) inside a
    // draggable panel whose window is centred on the first cell; it starts on the next frame.
    qs::FrontendWeaponsSelectionPopulator* addRibbon(bool looping = true, bool withPanel = true) {
        eng::World& w = shop.sim().world();
        eng::Object* panel = w.create_object("RibbonPanel");
        if (withPanel) {
            panel->add<eng::ui::Panel>()->clip_range = {0, 0, 800, 120};
            panel->add<eng::ui::DragPanel>()->restrict_within_panel = false;
        }
        eng::Object* strip = w.create_object("Ribbon", panel);
        if (looping) {
            strip->add<qs::UIInfiniteRibbon>()->cellWidth = 160;
        } else {
            auto* grid = strip->add<eng::ui::Grid>();
            grid->cell_width = 160;
            grid->cell_height = 120;
        }
        auto* ribbon = strip->add<qs::FrontendWeaponsSelectionPopulator>();
        ribbon->uiPrefab = eng::TemplateRef(shop.sim().content()->find_template("frontend/WeaponsRibbonCell"));
        return ribbon;
    }

    // The shotgun's sounds are resources; the pistol has none. The grid's entry and the ribbon's
    // cell are the shipped ones.
    equip_test::EquipSim shop{
        {{"templates/frontend/WeaponsRibbonCell.json",
          ShippedTemplateWithoutUILayer("frontend/WeaponsRibbonCell.json")},
         {"resources/buy_SHOTGUN.json", kWeaponsShopClip},
         {"resources/ammo_SHOTGUN.json", kWeaponsShopClip},
         {"resources/equip_SHOTGUN.json", kWeaponsShopClip},
         {"templates/frontend/WeaponsEntry.json", ShippedTemplateWithoutUILayer("frontend/WeaponsEntry.json")}}};
    qs_analytics_test::AnalyticsSession session{shop.sim()};
    FrontendWeaponsMediator* mediator = nullptr;
};

}  // namespace weapons_shop_test
