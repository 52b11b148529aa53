// The shipped main menu's tattoo offer: every showing of the character screen counts a visit, and
// every third one offers the dearest tattoo at a tenth off when that tenth brings a tattoo within
// the gold purse. Yes opens the tattoo strip on the tiger at the discounted price.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "core/localization.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace igm_offer_shipped_test {

constexpr const char* kOfferPanel = "Panel_IGMNode_Offer";

// Counts the clicks a shipped button receives, beside its own handlers.
struct OfferJumpPresses : eng::Behaviour {
    int presses = 0;
    void OnClick() { ++presses; }
    static void describe(eng::TypeBuilder<OfferJumpPresses>& b) { b.method("OnClick", &OfferJumpPresses::OnClick); }
};

// The shipped game on the main menu, for a player who has met the story greeting already, with
// no coins and the gold given.
struct OfferMenu {
    explicit OfferMenu(int gold) {
        register_game_types();
        eng::register_type<OfferJumpPresses>("test.igm_offer_shipped.OfferJumpPresses");
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        sim->prefs().set_string("IGMState", R"({"Story001":1})");
        sim->prefs().set_string("IGMStateUpgraded", "True");
        sim->start();
        if (!sim->load_scene_now("MainMenu")) ADD_FAILURE() << "no MainMenu";
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        if (!profile) {
            ADD_FAILURE() << "no profile";
            return;
        }
        profile->currentCoins = 0;
        profile->currentGold = gold;
        eng::Object* tattoos = sim->world().find("Button_JumpToTattoos", true);
        if (tattoos) tattoosPressed = tattoos->add<OfferJumpPresses>();
        eng::Object* central = sim->world().find("CustomisationCentral", true);
        gear = central ? central->get<qs::FrontendGearMediator>() : nullptr;
        sim->steps(64);  // the first showing's entry delay runs out
    }
    bool OfferShown() const {
        eng::Object* panel = sim->world().find(kOfferPanel, true);
        return panel && panel->active_in_hierarchy();
    }
    void Click(const std::string& path) {
        eng::Object* o = sim->world().find(path);
        ASSERT_NE(o, nullptr) << path;
        sim->world().send_message(o, "OnClick");
    }
    // Away to the supplies and back: the character screen shows once more.
    void ShowCharacterAgain() {
        Click("Button_JumpToSupplies");
        sim->steps(8);
        Click("Button_JumpToCharacter");
        sim->steps(64);
    }
    void Answer(const char* button) {
        sim->steps(6);  // a finger lands a moment after the panel opens
        Click(std::string(kOfferPanel) + "/" + button);
        sim->steps(2 * 64);
    }
    int Visits(const char* node) const {
        eng::Object* graph = sim->world().find("IGM_OfferGraph");
        const qs::IGMSaveData* saveData = graph ? graph->get<qs::IGMSaveData>() : nullptr;
        return saveData ? saveData->GetNumberOfNodeVisits(node) : -1;
    }
    std::string Text(const std::string& path) const {
        eng::Object* o = sim->world().find(path, true);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label at " + path + ">";
    }

    std::unique_ptr<eng::Sim> sim;
    qs::CustomisationPlayer* profile = nullptr;
    qs::FrontendGearMediator* gear = nullptr;
    OfferJumpPresses* tattoosPressed = nullptr;
};

TEST(ShippedTattooOffer, TheThirdShowingOffersTheTigerAndYesOpensItATenthOff) {
    OfferMenu menu(27);
    ASSERT_TRUE(menu.gear && menu.tattoosPressed);
    EXPECT_FALSE(menu.OfferShown()) << "first showing";
    menu.ShowCharacterAgain();
    EXPECT_FALSE(menu.OfferShown()) << "second showing";
    menu.ShowCharacterAgain();
    ASSERT_TRUE(menu.OfferShown()) << "third showing";
    EXPECT_EQ(menu.Text(std::string(kOfferPanel) + "/Label_MESSAGE"), qs::Localization::Localize("IGM_TATTOO_OFFER"));
    EXPECT_NE(menu.Text(std::string(kOfferPanel) + "/Label_MESSAGE"), "IGM_TATTOO_OFFER") << "English has the text";
    EXPECT_FALSE(menu.gear->HasDiscounts()) << "nothing is registered before the answer";
    EXPECT_EQ(menu.tattoosPressed->presses, 0);

    menu.Answer("Button_YES");
    EXPECT_FALSE(menu.OfferShown()) << "Yes closes the panel";
    int coinsPercent = 0;
    int goldPercent = 0;
    ASSERT_TRUE(menu.gear->IsDiscounted("TATTOO_TIGER", coinsPercent, goldPercent));
    EXPECT_EQ(coinsPercent, 10);
    EXPECT_EQ(goldPercent, 10);
    ASSERT_EQ(menu.gear->discounts.size(), 1u);
    EXPECT_FLOAT_EQ(menu.gear->discounts[0].coinDiscount, 0.1f);
    EXPECT_FLOAT_EQ(menu.gear->discounts[0].goldDiscount, 0.1f);
    EXPECT_EQ(menu.tattoosPressed->presses, 1);
    EXPECT_EQ(menu.gear->GetCurrentGearID(), "TATTOO_TIGER");
    EXPECT_EQ(menu.gear->GetGoldPrice(), 27) << "30 gold less a tenth";
    EXPECT_EQ(menu.Text("Panel_Gear/PriceDialogue/Label_GoldPrice"), "^27");

    EXPECT_EQ(menu.Visits("MainMenuVisit"), 3);
    EXPECT_EQ(menu.Visits("TattooOffer"), 1);
    EXPECT_EQ(menu.sim->prefs().get_string("IGMState"), R"({"MainMenuVisit":3,"Story001":1,"TattooOffer":1})");
    EXPECT_TRUE(menu.sim->unclaimed_errors().empty());
}

TEST(ShippedTattooOffer, ATenthShortOfTheTigerOffersNothingUntilTheNextThirdShowingWithTheGold) {
    OfferMenu menu(26);
    menu.ShowCharacterAgain();
    menu.ShowCharacterAgain();
    EXPECT_EQ(menu.Visits("MainMenuVisit"), 3);
    EXPECT_FALSE(menu.OfferShown()) << "26 gold is short of 27";
    EXPECT_EQ(menu.Visits("TattooOffer"), 0);

    menu.profile->currentGold = 27;
    const bool shownAt[] = {false, false, true};  // the fourth, fifth and sixth showings
    for (bool shown : shownAt) {
        menu.ShowCharacterAgain();
        SCOPED_TRACE(menu.Visits("MainMenuVisit"));
        EXPECT_EQ(menu.OfferShown(), shown);
    }
    EXPECT_EQ(menu.Visits("MainMenuVisit"), 6);
    EXPECT_EQ(menu.Visits("TattooOffer"), 1);

    menu.Answer("Button_NO");
    EXPECT_FALSE(menu.OfferShown());
    EXPECT_FALSE(menu.gear->HasDiscounts()) << "No registers nothing";
    EXPECT_EQ(menu.tattoosPressed->presses, 0);
    EXPECT_EQ(menu.profile->GetCurrentGold(), 27);
    EXPECT_EQ(menu.Visits("TattooOffer"), 1) << "the answer counts nothing more";
    EXPECT_TRUE(menu.sim->unclaimed_errors().empty());
}

}  // namespace igm_offer_shipped_test
