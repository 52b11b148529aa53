// The shipped navigation prompts against the shipped screens: every button name a prompt presses
// is on its screen, and pressing it through the prompt reaches the screen's own button.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/button_message.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_world_map.hpp"
#include "levels/level_manager.hpp"
#include "messaging/nodes/igm_navigation_prompts.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_discount_container.hpp"
#include "social/network/facebook_proxy.hpp"

namespace igm_navigation_shipped_test {

constexpr const char* kPromptFolder = "messaging/prompts/";

// The shipped prompt assets of type T.
template <class T>
std::vector<const T*> ShippedPrompts(const eng::Content& content) {
    std::vector<const T*> out;
    // Searching backwards from position 0 can match only at the start of an id, so this is a
    // prefix test. A null from the typed lookup skips the id, which is how one folder of mixed
    // prompts is split by T.
    for (const std::string& id : content.asset_ids())
        if (id.rfind(kPromptFolder, 0) == 0)
            if (const T* prompt = content.asset<T>(id)) out.push_back(prompt);
    return out;
}

// The screen prompts' fixed names, and for each what its press must have opened or started.
struct PressedName {
    const char* name;
    // Asked twice for each row: it must be false before the press and true after it, so a screen
    // that was already open cannot pass for a result.
    std::function<bool(eng::Sim&)> reached;
};

bool ActiveAt(eng::Sim& sim, const char* path) {
    // A path that finds nothing counts as not active, so this can be asked before the screen is
    // there.
    eng::Object* o = sim.world().find(path, true);
    return o && o->active_in_hierarchy();
}

TEST(ShippedNavigationPrompts, EveryNameAMenuPromptPressesIsOnTheMainMenuAndReachesItsButton) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    const eng::Content& content = *sim.content();
    ASSERT_NE(content.asset<qs::IGM_PromptLatestLevel>("messaging/prompts/latest_level"), nullptr);

    // Keyed by the button name that the prompt's type carries, so two assets of one type fall into
    // one entry and the one collected last is the one executed below.
    std::map<std::string, const qs::IGMActionEvent*> shipped;
    auto collect = [&](auto prompts) {
        for (const auto* p : prompts) shipped[std::decay_t<decltype(*p)>::ButtonName] = p;
    };
    collect(ShippedPrompts<qs::IGM_PromptIAP>(content));
    collect(ShippedPrompts<qs::IGM_PromptFirstTimeBuyer>(content));
    collect(ShippedPrompts<qs::IGM_PromptInviteFriendsPanel>(content));
    collect(ShippedPrompts<qs::IGM_PromptLoginToFacebook>(content));
    collect(ShippedPrompts<qs::IGM_PromptSlotMachineOpen>(content));

    const char* currency = "UI Root/MenuScreens/CurrencyScreen/CurrencyPage";
    // Two rows watch the same currency page. Left open by the first, it would fail the second
    // row's check that nothing was reached before its press.
    auto closeCurrency = [](eng::Sim& s) {
        s.world().send_message(s.world().find("Button_CloseCurrency"), "OnClick");
        s.step();
    };
    // The fake network's replies must be scripted before the sign-in row runs: one for the login
    // and one for the permission query that names publish_actions.
    sim.fakes().social.script_login({eng::SocialResult{}});
    sim.fakes().social.script_graph(
        "/me/permissions", {eng::SocialResult{eng::SocialStatus::Ok, {}, R"({"data":[{"publish_actions":1}]})", {}}});
    // The order matters to state that carries over: sign-in stands before the invite and nothing
    // logs out in between, so the invite is pressed while logged in.
    const PressedName rows[] = {
        {"To_Funds_Root", [&](eng::Sim& s) { return ActiveAt(s, currency); }},
        {"To_FirstTimeBuyer", [&](eng::Sim& s) { return ActiveAt(s, currency); }},
        {"Button_2_Slot_Machine", [](eng::Sim& s) { return ActiveAt(s, "UI Root/MenuScreens/Panel_SlotMachine"); }},
        {"Button_SignInToFacebook", [](eng::Sim&) { return qs::FacebookProxy::IsLoggedIn(); }},
        {"Button_Invite_Friends",
         [](eng::Sim& s) {
             // The invite is recognised by a recorded call of kind "request". The sign-in row
             // before it must not have made such a call, or the check before the press would fail.
             for (const auto& call : s.fakes().social.calls())
                 if (call.kind == "request") return true;
             return false;
         }},
    };
    std::set<std::string> checked;
    for (const PressedName& row : rows) {
        SCOPED_TRACE(row.name);
        checked.insert(row.name);
        auto it = shipped.find(row.name);
        // Stops the test here because the iterator is dereferenced a few lines down.
        ASSERT_NE(it, shipped.end()) << "a shipped prompt presses it";
        EXPECT_NE(sim.world().find(row.name), nullptr) << "on screen";
        EXPECT_FALSE(row.reached(sim)) << "not before the press";
        EXPECT_TRUE(it->second->Execute());
        sim.steps(16);  // button delays and the social network's queued steps
        EXPECT_TRUE(row.reached(sim));
        if (ActiveAt(sim, currency)) closeCurrency(sim);
    }
    // The check in the other direction: a prompt type collected above without a row of its own
    // fails here, so a new collect call needs a new row.
    for (const auto& [name, prompt] : shipped) EXPECT_TRUE(checked.count(name)) << name << " is not checked here";

    // The main menu prompt's jump button.
    EXPECT_FALSE(ShippedPrompts<qs::IGM_PromptMainMenu>(content).empty());
    // Checked for presence only; this prompt is not executed and its button is not pressed.
    EXPECT_NE(sim.world().find("Button_JumpToCharacter"), nullptr);
}

TEST(ShippedNavigationPrompts, TheMapScreenCarriesTheEndlessPromotionThePerksPromptPresses) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    EXPECT_FALSE(ShippedPrompts<qs::IGM_PromptEndlessPerksScreen>(*sim.content()).empty());
    ASSERT_TRUE(sim.load_scene_now("MapScreen"));
    sim.steps(3);
    eng::Object* promotion = sim.world().find("To_Pick_Perks_Endless_Promotion");
    ASSERT_NE(promotion, nullptr);
    // It passes the press on to the endless tower, which opens the endless run's view.
    auto* relay = promotion->get<eng::ui::ButtonMessage>();
    // The relay is checked by its wiring, target and function name, without sending a press. Both
    // pointers are asserted first because the following lines go through them.
    ASSERT_NE(relay, nullptr);
    ASSERT_NE(relay->target.get(), nullptr);
    EXPECT_NE(relay->target->get<qs::FrontendMapTowerInfo>(), nullptr);
    EXPECT_EQ(relay->function_name, "OnClick");
}

TEST(ShippedNavigationPrompts, TheShippedPerksPromptTakesTheMenuToTheMapWithAQuarterOffEveryPerk) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    const auto* prompt = sim.content()->asset<qs::IGM_PromptEndlessPerksScreen>("messaging/prompts/endless_perks");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->Execute());
    // The scene change takes an unknown number of steps, so this waits for it with a limit of 600.
    // The three steps after it let the new scene's objects run before their state is read.
    ASSERT_TRUE(sim.step_until([&] { return sim.engine().active_scene() == "MapScreen"; }, 600));
    sim.steps(3);
    qs::LevelManager* levels = qs::LevelManager::InstanceIfExists();
    ASSERT_NE(levels, nullptr);
    // The prompt has to leave two things in the level manager, the level to play and the
    // progression status, and both must survive the change of scene.
    EXPECT_EQ(levels->LatestLevel(), qs::CurrentLevelData(0, 0, 0, true));
    EXPECT_EQ(levels->ProgressionStatus(), qs::LevelManager::EProgressionStatus::PromptingEndlessPerks);
    qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(player, nullptr);
    const auto& discounts = player->GetPerkDiscountContainer()->discounts;
    // Exactly one entry is required before index 0 is read; a second would mean the discount had
    // been added twice.
    ASSERT_EQ(discounts.size(), 1u) << "the map's promotion was found";
    EXPECT_EQ(discounts[0].perkID, "");
    // The discount is a fraction of the price, so 0.25 is a quarter off.
    EXPECT_FLOAT_EQ(discounts[0].discount, 0.25f);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace igm_navigation_shipped_test
