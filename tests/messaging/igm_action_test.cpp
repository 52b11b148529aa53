// The message actions: what each answer asks of its shop, the deferral when the shop is missing,
// and the custom UI press with its conditioner.
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_dojo_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/messaging/igm_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace igm_test {

using qs::IGMAction;

// Builds message actions through IGMAction::Factory, answers them and checks what each asks of its
// shop. This helper fills in the arguments most tests leave alone; CAP, 0.5 and 0.25 come back in
// the recorded calls, such as "Discount CAP 0.5 0.25". Shop actions are answered through the
// manager: the action is set as the one awaiting a response, then DealWithResponse either reaches
// a shop, which records the calls, or keeps the action as deferred. The game-start and custom UI
// actions are called directly and judged by a refreshed id or a counted press.
std::unique_ptr<IGMAction> Make(const char* name, const char* menu = "GEARS") {
    return IGMAction::Factory("Id", name, "mentor", "KEY", "CAP", menu, 0.5f, 0.25f, true);
}

TEST(IGMActionAnswers, EachClassAsksItsShopForWhatEachAnswerMeans) {
    MessagingSim m("[]");
    using V = std::vector<std::string>;
    // ok and yes list the calls expected for the two agreeing answers, in order. supplies says
    // which shop's record to read, the supplies one or the gear one.
    struct Row {
        const char* action;
        const char* menu;
        V ok, yes;  // No asks nothing of any class
        bool supplies;
    };
    // The mixed spellings, gift and GIFT, gears and GEARS, show that case does not matter in
    // action or menu names.
    const Row rows[] = {
        {"GIFT", "GEARS", {"Gift CAP", "Prompt CAP"}, {"Gift CAP", "Prompt CAP"}, false},
        {"DISCOUNT", "gears", {"Discount CAP 0.5 0.25", "Prompt CAP"}, {"Discount CAP 0.5 0.25", "Prompt CAP"}, false},
        {"PROMPT", "GEARS", {"Prompt CAP"}, {"Prompt CAP"}, false},
        {"gift", "perks", {"Gift CAP", "Prompt CAP"}, {"Gift CAP", "Prompt CAP"}, true},
        {"INFORM", "GEARS", {}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " " + row.menu);
        auto action = Make(row.action, row.menu);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->IsValidToTrigger());
        EXPECT_FALSE(action->PlayerHasChoice) << "yesNoButtons set gives the OK panel";
        std::vector<std::string>& calls = row.supplies ? m.Supplies()->calls : m.Gear()->calls;
        for (Response answer : {Response::BR_Acknowledge, Response::BR_Affirmative, Response::BR_Negative}) {
            // The record is shared by all rows that use the same shop, so it is emptied before
            // each answer.
            calls.clear();
            // The manager gets a plain pointer; the test keeps ownership, so the action has to
            // outlive the answer.
            m.manager->actionAwaitingResponse = action.get();
            m.manager->DealWithResponse(answer);
            const V expected = answer == Response::BR_Acknowledge   ? row.ok
                               : answer == Response::BR_Affirmative ? row.yes
                                                                    : V{};
            EXPECT_EQ(calls, expected) << "answer " << int(answer);
        }
    }
    EXPECT_EQ(Make("SHOUT"), nullptr);
    // The sources are emptied first so that the record with the unknown action is the only one,
    // and an empty allEvents can only mean that it was dropped.
    m.manager->eventSources = {};
    m.manager->AddIGMEvent("Loud", "ALWAYS_PASS", 1, 0, 0, true, "FLOOR_COMPLETE", "SHOUT", "mentor", "K", "", "", 0, 0,
                           true);
    m.manager->InitialiseEvents();
    EXPECT_TRUE(m.manager->allEvents.empty()) << "an unknown action drops its record";

    // A shop that says the discount no longer holds keeps the message back.
    auto discount = Make("DISCOUNT");
    // Changed after the action was built, so the shop is asked at the time of the check and not
    // once at creation.
    m.Gear()->discountValid = false;
    EXPECT_FALSE(discount->IsValidToTrigger());
}

TEST(IGMActionAnswers, WithoutTheShopAnswersAreDeferredInTheFormTheyReplayAs) {
    MessagingSim m("[]");
    ASSERT_TRUE(m.sim->load_scene_now("Shopless"));
    // The answer kept can differ from the one given: a gift is kept as an acknowledgement, a
    // discount or a prompt as a yes. For these three actions both answers ask the shop for the
    // same calls, as the table in the test above shows, so the replay asks for the same thing.
    struct Row {
        const char* action;
        Response answer, deferredAs;
    };
    const Row rows[] = {
        {"GIFT", Response::BR_Affirmative, Response::BR_Acknowledge},
        {"GIFT", Response::BR_Acknowledge, Response::BR_Acknowledge},
        {"DISCOUNT", Response::BR_Acknowledge, Response::BR_Affirmative},
        {"PROMPT", Response::BR_Acknowledge, Response::BR_Affirmative},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " answered " + std::to_string(int(row.answer)));
        auto action = Make(row.action);
        EXPECT_TRUE(action->IsValidToTrigger()) << "no shop to ask";
        // Cleared so that the pointer found afterwards can only come from this row's answer.
        m.manager->mDeferredAction = nullptr;
        m.manager->actionAwaitingResponse = action.get();
        m.manager->DealWithResponse(row.answer);
        EXPECT_EQ(m.manager->mDeferredAction, action.get());
        EXPECT_EQ(m.manager->mDeferredResponse, row.deferredAs);
        // The action dies at the end of this pass, so the manager must not keep pointing at it
        // when the sim steps later.
        m.manager->mDeferredAction = nullptr;
    }
    // Deferring also asks for the main menu scene, and the change takes effect with the step.
    m.sim->step();
    EXPECT_EQ(m.sim->world().active_scene(), "MainMenu");
}

TEST(IGMActionAnswers, ADojoDiscountIsNeverShownWhileTheDojoIsThere) {
    MessagingSim m("[]");
    auto discount = Make("DISCOUNT", "DOJO");
    EXPECT_TRUE(discount->IsValidToTrigger()) << "no dojo in this scene";
    // The same action object changes its answer as soon as the mediator exists, so the lookup
    // happens at each check.
    m.sim->world().find("CustomisationCentral")->add<qs::FrontendDojoMediator>();
    EXPECT_FALSE(discount->IsValidToTrigger());
}

TEST(IGMActionAnswers, StartGameRefreshesTheDojoIdsForOkAndYesOnly) {
    // The refresh reads the profile in a session; a stale id shows whether it ran.
    equip_test::EquipSim shop;
    // Declared after the shop, so the session ends before the sim it was opened on.
    qs_analytics_test::AnalyticsSession analytics(shop.sim());
    auto start = Make("START_GAME");
    ASSERT_NE(start, nullptr);
    // Pointers to member functions let one loop run the three responses on the same action.
    struct Case {
        const char* answer;
        void (IGMAction::*respond)();
        bool refreshes;
    };
    const Case cases[] = {{"OK", &IGMAction::CompleteActionOKResponse, true},
                          {"Yes", &IGMAction::CompleteActionYesResponse, true},
                          {"No", &IGMAction::CompleteActionNoResponse, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The accessor hands out the stored id itself, so it can be overwritten here. It is reset
        // for each case, or the value refreshed by OK would make No look as if it had refreshed
        // too.
        qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
        ((*start).*c.respond)();
        EXPECT_EQ(qs::AnalyticsSubmitter::AttackPowerSwrveID() != "stale", c.refreshes);
    }
}

// Counts the presses a custom UI action sends.
struct PressCounter : eng::Behaviour {
    int presses = 0;
    void OnClick() { ++presses; }
    // Registers OnClick under its name, so that a press can find the method on whatever component
    // carries it.
    static void describe(eng::TypeBuilder<PressCounter>& b) { b.method("OnClick", &PressCounter::OnClick); }
};

TEST(IGMActionCustomUI, TheConditionerDecidesBetweenThePressAndItsFallback) {
    equip_test::EquipSim shop;
    // The component type is registered before the first add that uses it.
    eng::register_type<PressCounter>("test.igm.PressCounter");
    eng::World& world = shop.sim().world();
    eng::Object* guarded = world.create_object("Button_Tutorial");
    auto* guardedPresses = guarded->add<PressCounter>();
    // The conditioner sits on the same object as the button, and it alone sets this button apart
    // from the plain one.
    guarded->add<qs::FrontendDojoPurchaseTutorialTrigger>();
    auto* plainPresses = world.create_object("Button_Plain")->add<PressCounter>();
    shop.sim().step();

    // For this kind of action the fifth argument names the object to press. The last one is false,
    // which gives the player a choice, the reverse of the OK panel above.
    auto custom = IGMAction::Factory("Id", "CUSTOM_UI", "", "", "Button_Tutorial", "", 0, 0, false);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->PlayerHasChoice);
    // Level 1 with part 0 is the state in which the conditioner lets the press through; part 1,
    // set further down, makes it take the fallback.
    shop.profile().dojoSkills->attackLevel = 1;
    shop.profile().dojoSkills->attackPart = 0;
    custom->CompleteActionOKResponse();
    EXPECT_EQ(guardedPresses->presses, 1);

    shop.profile().dojoSkills->attackPart = 1;
    qs_analytics_test::AnalyticsSession analytics(shop.sim());
    // A marker to be overwritten: the fallback sends no press, so a changed id is the visible sign
    // that it ran.
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
    custom->CompleteActionYesResponse();
    EXPECT_EQ(guardedPresses->presses, 1);
    EXPECT_NE(qs::AnalyticsSubmitter::AttackPowerSwrveID(), "stale") << "the fallback refreshed the dojo ids";
    custom->CompleteActionNoResponse();
    EXPECT_EQ(guardedPresses->presses, 1);

    // With no conditioner on the object the press goes through, even though the profile is still
    // in the state that held the other button back.
    auto plain = IGMAction::Factory("Id", "custom_ui", "", "", "Button_Plain", "", 0, 0, false);
    plain->CompleteActionOKResponse();
    EXPECT_EQ(plainPresses->presses, 1);
    // No object has this name. The press must come to nothing quietly, with no error left in the
    // sim.
    auto missing = IGMAction::Factory("Id", "CUSTOM_UI", "", "", "Button_Gone", "", 0, 0, false);
    missing->CompleteActionOKResponse();
    EXPECT_TRUE(shop.sim().unclaimed_errors().empty());
}

}  // namespace igm_test
