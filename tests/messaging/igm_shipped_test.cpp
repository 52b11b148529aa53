// The shipped main menu's in-game messages: every authored record builds, and winning the first
// floor brings the mentor's gift through the results screen's request.
#include <gtest/gtest.h>

#include <string>

#include "app/register_types.hpp"
#include "core/localization.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "profile/customisation_player.hpp"

namespace {

using qs::IGMManager;

// Counts the OnClick messages its object receives. Binding the method under the string "OnClick"
// is what lets send_message reach it by name, next to whatever else listens on the same object.
struct JumpPresses : eng::Behaviour {
    int presses = 0;
    void OnClick() { ++presses; }
    static void describe(eng::TypeBuilder<JumpPresses>& b) { b.method("OnClick", &JumpPresses::OnClick); }
};

struct ShippedMenu {
    // The comma expression runs register_game_types() before the SimOptions are built, so the
    // game's types are registered by the time the simulation is constructed.
    ShippedMenu() : sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})) {
        sim.start();
        // A constructor cannot use ASSERT_*, which returns from the function, so a failed load is
        // recorded and construction goes on. That is why the tests check manager for null
        // themselves.
        if (!sim.load_scene_now("MainMenu")) ADD_FAILURE() << "no MainMenu";
        sim.steps(3);
        manager = IGMManager::GetFromInGameMessaging();
    }
    std::string Text(const std::string& path) {
        eng::Object* o = sim.world().find(path, true);
        auto* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    eng::Sim sim;
    IGMManager* manager = nullptr;
};

TEST(ShippedMessages, EveryRecordBuildsIntoAnEvent) {
    ShippedMenu menu;
    ASSERT_NE(menu.manager, nullptr);
    const IGMManager& m = *menu.manager;
    // With no records the size comparison below would hold as 0 + 0 == 0 and the loop would check
    // nothing, so an empty list has to stop the test here.
    ASSERT_FALSE(m.eventSources.empty());
    // Built events are split between plain and chain events, so only the sum of the two lists can
    // match the number of records.
    EXPECT_EQ(m.allEvents.size() + m.allChainEvents.size(), m.eventSources.size()) << "a record was dropped";
    for (const IGMManager::EventSrc& src : m.eventSources) {
        SCOPED_TRACE(src.swrveID);
        EXPECT_NE(m.FindCharacter(src.characterID), nullptr);
        // A key that comes back unchanged counts as having no text, hence the comparison of the
        // result with its own key.
        EXPECT_NE(qs::Localization::Localize(src.copyText), src.copyText) << "English has the text";
    }
    for (const IGMManager::InGameCharacter& speaker : m.allInGameCharacters)
        EXPECT_NE(qs::Localization::Localize(speaker.displayNameLocKey), speaker.displayNameLocKey);
    for (const char* name : {"Panel_IGMTemplate_OK", "Panel_IGMTemplate_YesNo"}) {
        eng::Object* panel = menu.sim.world().find(std::string("UI Root/") + name, true);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(panel->active_self()) << name << " is hidden at load";
        EXPECT_NE(panel->get<eng::ui::Panel>(), nullptr);
    }
}

TEST(ShippedMessages, WinningTheFirstFloorBringsTheMentorsGift) {
    ShippedMenu menu;
    ASSERT_NE(menu.manager, nullptr);
    eng::World& world = menu.sim.world();
    eng::register_type<JumpPresses>("test.igm.JumpPresses");
    // The counter is attached before anything is pressed, so the exact count at the end covers the
    // whole flow.
    auto* jumps = world.find("Button_JumpToGear", true)->add<JumpPresses>();
    for (auto [kind, name] : {std::pair{qs::IGMPanel::ButtonsType::OnlyOK, "Panel_IGMTemplate_OK"},
                              std::pair{qs::IGMPanel::ButtonsType::YesNoChoice, "Panel_IGMTemplate_YesNo"}})
        menu.manager->InitialiseTemplate(kind, world.find(std::string("UI Root/") + name, true)->get<eng::ui::Panel>());

    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    // District, tower and floor are all 1, which makes this successful report the win of the first
    // floor.
    card.district = card.tower = card.floor = 1;
    qs::FrontendRewardMediator* reward = qs::FrontendRewardMediator::GetFromCustomisationCentral();
    ASSERT_NE(reward, nullptr);
    reward->lastReport = card;
    world.send_message(world.find("Button_JumpToFloorComplete"), "OnClick");
    menu.sim.step();
    eng::Object* request = world.find("IGM_RequestFloorMessage");
    ASSERT_NE(request, nullptr) << "the success panel's request is up";
    world.send_message(request, "OnClick");

    eng::Object* ok = world.find("UI Root/Panel_IGMTemplate_OK", true);
    menu.sim.steps(70);  // the button's 0.2 s and most of the one-second message delay
    EXPECT_FALSE(ok->active_self()) << "not before the message delay";
    // The 200 is an upper bound on further steps: the wait ends as soon as the panel opens, and
    // the test fails if it has not opened by then.
    ASSERT_TRUE(menu.sim.step_until([&] { return ok->active_self(); }, 200));
    EXPECT_EQ(menu.Text("UI Root/Panel_IGMTemplate_OK/Label_TITLE"), "Mentor");
    EXPECT_EQ(menu.Text("UI Root/Panel_IGMTemplate_OK/Label_MESSAGE"),
              qs::Localization::Localize("IGM_FIRST_FLOOR_GIFT"));
    EXPECT_EQ(menu.Text("UI Root/Panel_IGMTemplate_OK/Button_OK/Label_OK"), "Ok");

    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    // Checked before the press, so that ownership afterwards can only come from answering the
    // message.
    EXPECT_FALSE(player->IsGearOwned("CAP_BANDANA", qs::GearType::Accessories));
    menu.sim.step();  // a finger lands a frame after the panel opens, at the earliest
    world.send_message(world.find("UI Root/Panel_IGMTemplate_OK/Button_OK"), "OnClick");
    // No step runs between the press and this check, so the gift must be granted while OnClick is
    // being handled, not on a later frame.
    EXPECT_TRUE(player->IsGearOwned("CAP_BANDANA", qs::GearType::Accessories));
    // Nothing here presses Button_JumpToGear directly, so the single press comes from the
    // message's own action.
    EXPECT_EQ(jumps->presses, 1);
    menu.sim.steps(30);
    EXPECT_FALSE(ok->active_self()) << "its button closed the panel";
    EXPECT_TRUE(menu.sim.unclaimed_errors().empty());
}

}  // namespace

namespace {

// Each pass builds a new simulation, so the saved string is the only state carried from the first
// run to the second.
TEST(ShippedMessages, TheGearPageWelcomesOnceAndTheNextRunRemembers) {
    std::string saved;
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the next run" : "a fresh install");
        register_game_types();
        eng::Sim sim(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        // The saved value goes in before start and the scene load, so it is already there when the
        // menu's messages are set up.
        if (again) sim.prefs().set_string(IGMManager::SaveKey, saved);
        sim.start();
        ASSERT_TRUE(sim.load_scene_now("MainMenu"));
        sim.steps(3);
        eng::World& world = sim.world();
        eng::Object* ok = world.find("UI Root/Panel_IGMTemplate_OK", true);
        eng::Object* choice = world.find("UI Root/Panel_IGMTemplate_YesNo", true);
        ASSERT_TRUE(ok && choice);
        // Looks the label up on each call, so the waits below compare the text shown at that step.
        const auto message = [&] {
            return world.find("UI Root/Panel_IGMTemplate_OK/Label_MESSAGE", true)
                ->get<eng::ui::Label>()
                ->visible_text();
        };
        world.send_message(world.find("Button_JumpToGear"), "OnClick");
        ASSERT_TRUE(sim.step_until([&] { return world.find("Panel_Gear") != nullptr; }, 200));
        if (again) {
            // 64 steps is the same span the first run allows for the welcome to open, so silence
            // over it means the message is not coming.
            sim.steps(64);
            EXPECT_FALSE(ok->active_self());
            EXPECT_FALSE(choice->active_self());
            EXPECT_EQ(sim.prefs().get_string(IGMManager::SaveKey), saved);
            continue;
        }
        ASSERT_TRUE(sim.step_until([&] { return ok->active_self(); }, 64));
        EXPECT_EQ(message(), qs::Localization::Localize("IGM_GEARS_WELCOME"));
        sim.step();
        world.send_message(world.find("UI Root/Panel_IGMTemplate_OK/Button_OK"), "OnClick");
        // The second message reuses the OK panel, so the wait watches the text. Waiting on
        // active_self could pass at once, while the first message is still up.
        ASSERT_TRUE(sim.step_until([&] { return message() == qs::Localization::Localize("IGM_GEARS_MORE"); }, 64));
        EXPECT_TRUE(ok->active_self());
        sim.step();
        world.send_message(world.find("UI Root/Panel_IGMTemplate_OK/Button_OK"), "OnClick");
        ASSERT_TRUE(sim.step_until([&] { return !ok->active_self(); }, 64));
        // Read only after the second message has closed, so the string handed to the next run
        // covers the finished chain.
        saved = sim.prefs().get_string(IGMManager::SaveKey);
        EXPECT_NE(saved.find("IGMAlwaysPass|IGMChainAction|ExtraID||Frequency|0|FiresOnce|True|"), std::string::npos)
            << saved;
    }
}

}  // namespace

namespace {

// The second load brings new panels while the first manager stays, so its template references must
// move to the new ones. Comparing pointers, not names, tells the new panels from the old.
TEST(ShippedMessages, AMenuLoadedAgainHandsItsPanelsToTheManagerThatServes) {
    ShippedMenu menu;
    ASSERT_NE(menu.manager, nullptr);
    ASSERT_TRUE(menu.sim.load_scene_now("MainMenu"));
    menu.sim.steps(3);
    ASSERT_EQ(IGMManager::GetFromInGameMessaging(), menu.manager) << "the first manager serves the run";
    eng::World& world = menu.sim.world();
    EXPECT_EQ(menu.manager->okTemplate.get(), world.find("UI Root/Panel_IGMTemplate_OK", true)->get<eng::ui::Panel>());
    EXPECT_EQ(menu.manager->choiceTemplate.get(),
              world.find("UI Root/Panel_IGMTemplate_YesNo", true)->get<eng::ui::Panel>());
}

}  // namespace
