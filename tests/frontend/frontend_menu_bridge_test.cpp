// The scene router's waking rule, the screens it is asked for, the jump buttons it presses and
// the prompts it carries into the main menu.
#include <gtest/gtest.h>

#include <memory>

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::FrontendMenuBridge;
using Screen = FrontendMenuBridge::StartingScreen;

// Starts a sim with two small scenes and runs one frame, so the router of "Title" is awake on
// return. "Menu" brings two more routers, one under the same name and one called "StrayRouter".
std::unique_ptr<eng::Sim> RouterSim() {
    register_game_types();
    eng::SimOptions o;
    const std::string router = R"({"name": "MenuBridge", "components": [{"type": "frontend.FrontendMenuBridge"}]})";
    o.files = {{"project.json", R"({"first_scene": "Title", "tags": [], "layers": ["Default"]})"},
               {"scenes/Title.json", R"({"roots": [)" + router + "]}"},
               {"scenes/Menu.json", R"({"roots": [)" + router +
                                        R"(, {"name": "StrayRouter", "components": [
                                            {"type": "frontend.FrontendMenuBridge"}]}, {"name": "Menu"}]})"}};
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->start();
    sim->step();
    return sim;
}

// Loading "Menu" puts three routers in play. The one from "Title" must stay, with its request
// intact, and both newcomers must go, whether or not they share its name.
TEST(MenuBridge, TheRouterFoundByNameOutlivesSceneLoadsAndOthersGo) {
    auto sim = RouterSim();
    FrontendMenuBridge* first = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(first, nullptr);
    qs::FrontendReportCard card;
    card.score = 700;
    // The request marks this router: a replacement would not hold the Reward screen and a score of
    // 700.
    first->RequestRewardScreen(card);

    ASSERT_TRUE(sim->load_scene_now("Menu"));
    sim->step();
    EXPECT_NE(sim->world().find("Menu"), nullptr);
    EXPECT_EQ(sim->world().find("StrayRouter"), nullptr);
    EXPECT_EQ(FrontendMenuBridge::GetPersistentMenuBridge(), first);
    int routers = 0;
    // A count of one, together with the unchanged pointer above, shows that the same-named
    // duplicate went too, which a search by name could not tell.
    for (FrontendMenuBridge* b : sim->world().find_all<FrontendMenuBridge>()) routers += b != nullptr;
    EXPECT_EQ(routers, 1);
    EXPECT_EQ(first->whichSignal, Screen::Reward);
    EXPECT_EQ(first->floorReport.score, 700);
}

// Follows both cards through three requests. The timeout request stores the floor card and leaves
// the endless one, the failure request also resets the endless one, and the endless request resets
// the floor card.
TEST(MenuBridge, EachRequestKeepsItsCardAndFreshensTheOther) {
    auto sim = RouterSim();
    qs_analytics_test::AnalyticsSession session(*sim);
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    // A default card, kept to compare with the bridge's floor card after its reset.
    const qs::FrontendReportCard fresh;
    qs::FrontendReportCard floor;
    floor.result = qs::FrontendReportCard::Result::Success;
    floor.score = 42;
    qs::FrontendEndlessReportCard run;
    run.WaveReached = 9;
    run.Collected = false;

    bridge->RequestEndlessCompleteScreen(run);
    bridge->RequestFailureTimeoutScreen(floor);  // the endless card stays
    EXPECT_EQ(bridge->whichSignal, Screen::FailureTimeout);
    EXPECT_EQ(bridge->floorReport.score, 42);
    EXPECT_EQ(bridge->endlessReport.WaveReached, 9);
    bridge->RequestFailureScreen(floor);
    EXPECT_EQ(bridge->whichSignal, Screen::Failure);
    // The wave went from 9 back to 0 and Collected from false back to true, so the whole endless
    // card was replaced by a default one.
    EXPECT_EQ(bridge->endlessReport.WaveReached, 0);
    EXPECT_TRUE(bridge->endlessReport.Collected);

    // Earlier requests leave this flag set, so it is cleared by hand to show that the next request
    // sets it itself.
    bridge->signalSent = false;
    // Queued in the container, not submitted. The endless request below must send it on, which
    // leaves one recorded event and an empty container.
    qs::EndlessPurchaseAnalyticsContainer::Instance()->AddEvent(
        std::make_unique<qs_analytics_test::NamedTestEvent>("VendingMachine.Close"));
    // Drops what was recorded so far, so that Named() holds just what the next request submits.
    session.record.clear();
    bridge->RequestEndlessCompleteScreen(run);
    EXPECT_TRUE(bridge->signalSent);
    EXPECT_EQ(bridge->whichSignal, Screen::EndlessComplete);
    // The floor card passed in earlier had a score of 42 and a Success result. The default values
    // here show that neither survived the endless request.
    EXPECT_EQ(bridge->floorReport.score, fresh.score);
    EXPECT_EQ(bridge->floorReport.result, qs::FrontendReportCard::Result::Failure);
    EXPECT_EQ(bridge->floorReport.levelTime, std::chrono::seconds(194));
    EXPECT_EQ(bridge->floorReport.whichTowerUnlocked, -1);
    ASSERT_EQ(session.Named().size(), 1u);
    EXPECT_EQ(session.Named()[0].name, "VendingMachine.Close");
    EXPECT_TRUE(qs::EndlessPurchaseAnalyticsContainer::Instance()->Events().empty());
}

}  // namespace

// ---- The router's jump-button presses and the prompts it carries ----------------------------

namespace {

// A jump button that counts its presses and notes the real time of the first.
struct RouterJumpCounter : eng::Behaviour {
    int presses = 0;
    // Stays at -1 until the first press, so an unpressed button cannot be mistaken for one pressed
    // at time zero.
    float pressedAt = -1;
    void OnClick() {
        // The post-increment yields 0 for the first press alone, so later presses raise the count
        // but keep the first time.
        if (presses++ == 0) pressedAt = world().engine().clock().real_time_since_startup();
    }
    // Exposes OnClick by name, as a message sent to the object needs.
    static void describe(eng::TypeBuilder<RouterJumpCounter>& b) { b.method("OnClick", &RouterJumpCounter::OnClick); }
};

// Used twice: to build the main menu's buttons, and to check that every button other than the
// expected one stays unpressed.
constexpr const char* kJumpButtons[] = {"Button_JumpToFloorComplete",   "Button_JumpToFailure",
                                        "Button_JumpToEndlessComplete", "Button_JumpToCharacter",
                                        "Button_JumpToSupplies",        "Button_JumpToFailureTimeout"};

// A message answer that counts its OK replays.
struct CountedAnswers : qs::IGMAction {
    int ok = 0;
    void CompleteActionOKResponse() override { ++ok; }
    void CompleteActionYesResponse() override {}
    void CompleteActionNoResponse() override {}
    std::string_view GetSaveName() const override { return "CountedAnswers"; }
};

// A title scene with the router and the level manager, the loading scene, a main menu with the six
// jump buttons, the in-game messaging and (unless `central` is false) the screens' mediators, and
// an arcade menu with one jump button and no mediator.
struct RouterRoad {
    // Builds the scenes as text, starts the sim on "Title" and keeps the router found there. The
    // bridge pointer stays good over scene loads because that router outlives them; it can be
    // null, so the tests check it first.
    explicit RouterRoad(bool central = true) {
        register_game_types();
        // The name must match the one in the scene text below, and the type must be registered
        // before the sim starts.
        eng::register_type<RouterJumpCounter>("test.RouterJumpCounter");
        // The list of roots is left open here so that more can be appended, each with its own
        // leading comma. The closing brackets are added where the scene files are listed.
        std::string menu =
            R"({"roots": [{"name": "InGameMessaging", "components": [{"type": "messaging.IGMManager"}]})";
        for (const char* name : kJumpButtons)
            menu += std::string(R"(, {"name": ")") + name + R"(", "components": [{"type": "test.RouterJumpCounter"}]})";
        if (central)
            menu += R"(, {"name": "CustomisationCentral", "components": [{"type": "frontend.FrontendRewardMediator"},
                          {"type": "shops.FrontendWeaponsMediator"}, {"type": "shops.FrontendGearMediator"}]})";
        eng::SimOptions o;
        // "LoadingMap" holds no jump button, which lets a test see the router wait through a scene
        // with nothing to press.
        o.files = {
            {"project.json", R"({"first_scene": "Title", "tags": [], "layers": ["Default"]})"},
            {"resources/SingletonBehaviourManager.json", R"({"name": "SingletonBehaviourManager", "components": [
                {"type": "core.SingletonBehaviourManager"}, {"type": "levels.LevelManager"}]})"},
            {"scenes/Title.json", R"({"roots": [{"name": "MenuBridge", "components": [
                {"type": "frontend.FrontendMenuBridge"}]}]})"},
            {"scenes/LoadingMap.json", R"({"roots": [{"name": "Loading"}]})"},
            {"scenes/MainMenu.json", menu + "]}"},
            {"scenes/ArcadeMode.json", R"({"roots": [{"name": "Button_JumpToSupplies", "components": [
                {"type": "test.RouterJumpCounter"}]}]})"},
        };
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        sim->step();
        bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    }
    // Loads the scene at the end of one frame.
    void Load(const char* scene) {
        sim->engine().load_scene(scene);
        sim->step();
    }
    // Returns -1 when the loaded scenes have no such button, which differs from 0 for a button
    // that is there but unpressed. The count lives on the button, so a freshly loaded menu starts
    // again at 0.
    int Presses(const char* button) {
        eng::Object* o = sim->world().find(button);
        return o ? o->get<RouterJumpCounter>()->presses : -1;
    }
    std::unique_ptr<eng::Sim> sim;
    FrontendMenuBridge* bridge = nullptr;
};

// Follows one request through its flags. The request sets signalSent; the next scene load turns
// that into transitionOnUpdate; the router then looks for the button each frame until it finds and
// presses it.
TEST(MenuRouter, TheRewardButtonIsPressedOnceOnTheFirstFrameItExistsAndTheCardHandedThen) {
    RouterRoad road;
    ASSERT_NE(road.bridge, nullptr);
    qs::FrontendReportCard card;
    card.score = 700;
    card.result = qs::FrontendReportCard::Result::Success;
    road.bridge->RequestRewardScreen(card);
    road.sim->steps(2);
    EXPECT_FALSE(road.bridge->transitionOnUpdate) << "no scene has loaded since the request";

    road.Load("LoadingMap");
    EXPECT_TRUE(road.bridge->transitionOnUpdate);
    // The load has used up the request's flag, and from here transitionOnUpdate alone keeps the
    // router looking.
    EXPECT_FALSE(road.bridge->signalSent);
    road.sim->steps(3);  // nothing to press while the loading scene is up
    EXPECT_TRUE(road.bridge->transitionOnUpdate);

    road.Load("MainMenu");
    EXPECT_EQ(road.Presses("Button_JumpToFloorComplete"), 0) << "pressed in the frame the menu loaded";
    road.sim->step();
    // Read just after the pressing frame, before time moves on. The exact comparisons below
    // therefore pin both the press and the mediator's time stamp to this very frame.
    const float frameTime = road.sim->clock().real_time_since_startup();
    // Five more frames give a repeated press the chance to show up in the count.
    road.sim->steps(5);
    EXPECT_EQ(road.Presses("Button_JumpToFloorComplete"), 1);
    EXPECT_FALSE(road.bridge->transitionOnUpdate);
    auto* counter = road.sim->world().find("Button_JumpToFloorComplete")->get<RouterJumpCounter>();
    EXPECT_EQ(counter->pressedAt, frameTime);
    qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->GetReportCard().score, 700);
    EXPECT_EQ(mediator->GetReportCard().result, qs::FrontendReportCard::Result::Success);
    EXPECT_EQ(mediator->RewardDisplayStartedTime, frameTime);
    EXPECT_TRUE(road.sim->unclaimed_errors().empty());
}

// One row per screen, each with a fresh sim: the button expected, whether the floor card reaches
// the mediator, and whether the display time is stamped.
TEST(MenuRouter, EachScreenPressesItsButtonAndHandsTheCardWhereItShould) {
    struct Row {
        Screen screen;
        const char* button;  // null: none pressed
        bool handed;
        bool stamped;
    };
    const Row rows[] = {
        {Screen::Reward, "Button_JumpToFloorComplete", true, true},
        {Screen::Failure, "Button_JumpToFailure", true, false},
        {Screen::FailureTimeout, "Button_JumpToFailureTimeout", true, false},
        {Screen::Perks, "Button_JumpToSupplies", true, false},
        {Screen::EndlessComplete, "Button_JumpToEndlessComplete", false, false},
        {Screen::Character, "Button_JumpToCharacter", false, false},
        {Screen::Standard, nullptr, false, false},
        {Screen::Other, nullptr, false, false},
        {Screen::InGameMessaging, nullptr, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "screen " << int(row.screen));
        RouterRoad road;
        ASSERT_NE(road.bridge, nullptr);
        // Setting the fields directly puts every screen through the same steps, including those
        // with no card or button, and keeps the requests' own side effects out.
        road.bridge->floorReport.score = 4242;
        road.bridge->whichSignal = row.screen;
        road.bridge->signalSent = true;
        road.Load("MainMenu");
        auto* messaging = road.sim->world().find("InGameMessaging")->get<qs::IGMManager>();
        // The manager is handed a pointer to this local, so the action is taken back before the
        // end of the loop body, where the local dies before the sim does.
        CountedAnswers deferred;
        messaging->SetDeferredAction(&deferred, qs::IGMManager::ButtonResponse::BR_Acknowledge);
        road.sim->steps(3);
        // Exactly one button may be pressed, the row's own. The null check comes first because a
        // string_view must not be built from a null pointer.
        for (const char* name : kJumpButtons)
            EXPECT_EQ(road.Presses(name), row.button && std::string_view(name) == row.button ? 1 : 0) << name;
        qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
        ASSERT_NE(mediator, nullptr);
        // When the card is not handed over, the mediator still has a default card's score, not
        // 4242.
        EXPECT_EQ(mediator->GetReportCard().score, row.handed ? 4242 : qs::FrontendReportCard().score);
        EXPECT_EQ(mediator->RewardDisplayStartedTime > 0, row.stamped);
        // The messaging screen has no jump button. Instead the router has the deferred answer
        // replayed, and as the response was an acknowledgement, the OK reply is the one counted.
        EXPECT_EQ(deferred.ok, row.screen == Screen::InGameMessaging ? 1 : 0);
        messaging->SetDeferredAction(nullptr, qs::IGMManager::ButtonResponse::BR_Acknowledge);
        // Only the screens without a button keep looking, harmlessly.
        const bool none = row.screen == Screen::Standard || row.screen == Screen::Other;
        // InGameMessaging is not among those that keep looking: replaying the answer finishes its
        // transition just as a press does.
        EXPECT_EQ(road.bridge->transitionOnUpdate, none);
    }
}

// The perks screen hands over its card when there is a mediator, as the table above shows. The
// arcade scene has none, and the press must neither depend on it nor log an error.
TEST(MenuRouter, WithoutAMediatorTheButtonIsStillPressed) {
    RouterRoad road;
    ASSERT_NE(road.bridge, nullptr);
    road.bridge->RequestPerksScreen();
    road.Load("ArcadeMode");
    road.sim->steps(2);
    EXPECT_EQ(road.Presses("Button_JumpToSupplies"), 1);
    EXPECT_FALSE(road.bridge->transitionOnUpdate);
    EXPECT_TRUE(road.sim->unclaimed_errors().empty());
}

// An additive load of the loading scene is enough to start the search. A second request made
// during the search then decides which button is pressed, and the first one's button is left
// alone.
TEST(MenuRouter, ARequestWhileLookingReplacesTheScreenAndAdditiveLoadsCount) {
    RouterRoad road;
    ASSERT_NE(road.bridge, nullptr);
    road.bridge->RequestRewardScreen(qs::FrontendReportCard());
    road.sim->engine().load_scene_async("LoadingMap", true);
    road.sim->steps(3);
    EXPECT_TRUE(road.bridge->transitionOnUpdate) << "an additive load";
    EXPECT_FALSE(road.bridge->signalSent);
    road.bridge->RequestCharacterScreen();
    road.Load("MainMenu");
    road.sim->step();
    EXPECT_EQ(road.Presses("Button_JumpToCharacter"), 1);
    EXPECT_EQ(road.Presses("Button_JumpToFloorComplete"), 0);
}

// Sends a weapon, an attachment and a vest prompt in turn over one router. Each must arrive at its
// shop's mediator exactly once, marked for an instant transition, and then be cleared from the
// bridge.
TEST(MenuRouter, PromptsReachTheShopsMediatorsOnceTheMenuIsUp) {
    // Frames allowed for a prompt request to end up in the main menu. The test loads no scene
    // itself: the request starts the trip.
    constexpr int kToMenu = 8;
    RouterRoad road;
    ASSERT_NE(road.bridge, nullptr);
    road.bridge->RequestPromptWeapon("WPN_SMG", 2);
    road.sim->steps(kToMenu);
    ASSERT_EQ(road.sim->engine().active_scene(), "MainMenu");
    auto* weapons = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    auto* gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
    ASSERT_TRUE(weapons && gear);
    ASSERT_EQ(weapons->prompts.size(), 1u);
    EXPECT_EQ(weapons->prompts[0].tag, "WPN_SMG");
    EXPECT_EQ(weapons->prompts[0].level, 2);
    EXPECT_EQ(weapons->prompts[0].attachmentID, "");
    EXPECT_TRUE(weapons->prompts[0].instantTransition);
    // Once handed over, the tag is emptied and the level goes back to 0, so the bridge holds no
    // prompt for a later menu.
    EXPECT_EQ(road.bridge->promptWeaponTag, "");
    EXPECT_EQ(road.bridge->promptWeaponLevel, 0);

    road.bridge->RequestPromptAttachment("WPN_SMG", 3, "GRIP");
    road.sim->steps(kToMenu);
    // The mediator is looked up again because the second request loaded the menu anew, and the
    // earlier pointer belonged to the previous menu's object.
    weapons = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(weapons, nullptr);
    ASSERT_EQ(weapons->prompts.size(), 1u) << "a fresh menu";
    EXPECT_EQ(weapons->prompts[0].tag, "WPN_SMG");
    EXPECT_EQ(weapons->prompts[0].level, 3);
    EXPECT_EQ(weapons->prompts[0].attachmentID, "GRIP");
    EXPECT_TRUE(weapons->prompts[0].instantTransition);
    EXPECT_EQ(road.bridge->promptAttachmentTag, "");

    road.bridge->RequestPromptVest("VEST_B");
    road.sim->steps(kToMenu);
    gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
    ASSERT_NE(gear, nullptr);
    ASSERT_EQ(gear->prompts.size(), 1u);
    EXPECT_EQ(gear->prompts[0].reference, "VEST_B");
    EXPECT_TRUE(gear->prompts[0].instantTransition);
    EXPECT_EQ(road.bridge->promptVestTag, "");
    EXPECT_TRUE(road.sim->unclaimed_errors().empty());
}

// The menu here lacks "CustomisationCentral", so there is nobody to take a prompt. The bridge must
// clear its fields all the same, not hold the prompt for a later menu.
TEST(MenuRouter, WithoutShopMediatorsPromptsAreDropped) {
    RouterRoad road(false);
    ASSERT_NE(road.bridge, nullptr);
    road.bridge->RequestPromptAttachment("WPN_SMG", 2, "GRIP");
    road.sim->steps(8);
    ASSERT_EQ(road.sim->engine().active_scene(), "MainMenu");
    EXPECT_EQ(qs::FrontendWeaponsMediator::GetFromCustomisationCentral(), nullptr);
    EXPECT_EQ(road.bridge->promptWeaponTag, "");
    EXPECT_EQ(road.bridge->promptAttachmentTag, "");
    road.bridge->RequestPromptVest("VEST_B");
    road.sim->steps(8);
    EXPECT_EQ(road.bridge->promptVestTag, "");
}

}  // namespace
