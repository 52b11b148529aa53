// The revive offer: its price, gold and countdown, the answers its buttons give (one per
// opening), the gold-failure hold, and the in-game purchase guard beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "combat/player_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_stamina_condition_action.hpp"
#include "hud/hud_prefab_spawner.hpp"
#include "hud/hud_revive_buttons.hpp"
#include "hud/hud_revive_panel.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "store/iap_purchaser.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

// Machines that take every event the offer sends, so their histories list them.
std::string ReviveTestFsm(const std::string& name, const std::string& events) {
    // Turns the comma-separated names into JSON members that lead back to the single state: "A,B"
    // becomes "A": "Idle", "B": "Idle". The names go in unescaped and untrimmed, so a space after
    // a comma would become part of the event's name.
    std::string global;
    std::string sep;
    for (size_t at = 0; at < events.size();) {
        size_t end = events.find(',', at);
        // The last name has no comma after it, so it runs to the end of the string. The position
        // then becomes size + 1, which ends the loop.
        if (end == std::string::npos) end = events.size();
        global += sep + "\"" + events.substr(at, end - at) + "\": \"Idle\"";
        sep = ", ";
        at = end + 1;
    }
    return R"({"type": "fsm.Fsm", "fields": {"name": ")" + name + R"(", "start": "Idle", "global": {)" + global +
           R"(}, "states": [{"name": "Idle"}]}})";
}

// Builds the in-memory project: a bar template holding the purchase button and the gold-failure
// panel, and a HUD template whose spawner names that bar. The recording machines sit on the
// gold-failure object, the revive panel and its two buttons, so a test can tell which of them
// received an event.
std::map<std::string, std::string> ReviveOfferFiles() {
    std::map<std::string, std::string> f;
    f["project.json"] = R"({"first_scene": "Campaign", "tags": ["Player"], "layers": ["Default"]})";
    f["templates/Bar.json"] =
        R"({"name": "Bar", "components": [{"type": "frontend.FrontendBarTweenerContainer", "fields": {
              "igpButton": {"$obj": "Button_IGP"}, "purchasePanel": {"$obj": "Purchase"},
              "goldFailureTweener": {"$obj": "GoldFailure"}}}],
            "children": [{"name": "Button_IGP"}, {"name": "Purchase"},
              {"name": "GoldFailure", "components": [)" +
        ReviveTestFsm("Gold", "TriggerGoldFailurePanel") + R"(, {"type": "frontend.FrontendGoldFailurePanel"}],
               "children": [{"name": "Window"}]}]})";
    // The two buttons differ in name and buttonResponse alone. Each has its own machine, because a
    // successful revive is reported to the button pressed, while a failure is reported to the
    // panel.
    auto button = [](const std::string& name, const std::string& response) {
        return R"({"name": ")" + name + R"(", "components": [)" + ReviveTestFsm(name, "TriggerReviveSuccess") +
               R"(, {"type": "hud.HUDReviveDialogueButton", "fields": {"buttonResponse": ")" + response + R"("}}]})";
    };
    // The panel is authored inactive, so the offer does not run until a test calls Open(). Its
    // timeout of 10 is what the countdown expectations build on: label = 10 - panelCountdown.
    f["templates/Hud.json"] =
        R"({"name": "UI Root", "components": [{"type": "hud.HUDUpdates"},
              {"type": "hud.HUDPrefabSpawner", "fields": {"menuBarRootPrefab": {"$template": "Bar"}}}],
            "children": [{"name": "RevivePanel", "active": false, "components": [)" +
        ReviveTestFsm("Revive", "TriggerReviveEnabled,TriggerReviveFailed") +
        R"(, {"type": "hud.HUDRevivePanel", "fields": {"panelTimeout": 10,
                 "priceLabel": {"$obj": "RevivePanel/Label_Price"}, "currentGoldLabel": {"$obj": "RevivePanel/Label_Gold"},
                 "timeRemainingLabel": {"$obj": "RevivePanel/Label_Time"}}}],
               "children": [{"name": "Label_Price", "components": [{"type": "ui.Label"}]},
                 {"name": "Label_Gold", "components": [{"type": "ui.Label"}]},
                 {"name": "Label_Time", "components": [{"type": "ui.Label"}]}, )" +
        button("Button_ReviveYes", "Yes") + ", " + button("Button_ReviveNo", "No") + "]}]}";
    return f;
}

// Counts over the machine's whole history, so the figures add up across openings: a second
// rejected offer reads 2, not 1. The object must carry an Fsm, as the result of get is used
// unchecked.
int ReviveEventCount(const eng::Object* o, const std::string& event) {
    const auto& h = o->get<eng::fsm::Fsm>()->history();
    return int(std::count(h.begin(), h.end(), "event:" + event));
}

// Runs a simulated game with the small HUD above, a known price table and a recorded analytics
// session. A test usually adds gold and a player, calls Open(), presses buttons and steps the
// clock, then reads labels, machine histories and recorded events. One game second is 64 steps,
// and an extra step is usually added so that the labels show what the timer has reached.
class ReviveOffer : public ::testing::Test {
protected:
    // The order matters: the sim must be running before the persistent instances are fetched, and
    // the HUD must be instantiated before its panel and menu bar can be looked up.
    void SetUp() override {
        progress_test::ProgressSetup setup;
        setup.files = ReviveOfferFiles();
        sim = progress_test::start(setup);
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(*sim);
        eng::World& w = sim->world();
        w.create_object("Ears")->add<eng::AudioListener>();
        map = qs::CustomisationMapData::GetPersistentInstance();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        levels = qs::LevelManager::Instance();
        ASSERT_TRUE(map && profile && levels);
        // Whatever prices were loaded are dropped, so the tests depend on the three tiers below
        // and nothing else.
        map->reviveCosts.clear();
        // Rows are revives already bought, then price. There is no row for 2.
        const int tiers[][2] = {{0, 5}, {1, 10}, {3, 20}};
        for (const auto& [purchases, price] : tiers) {
            auto tier = std::make_shared<qs::CustomisationMapData::RevivePrice>();
            // Set takes the price first and the purchase count third, the reverse of the rows. The
            // name comes from the price: 5 gives revive_1, 10 gives revive_2 and 20 gives
            // revive_4. The purchase test looks for revive_1 in the analytics.
            tier->Set(price, false, purchases, "revive_" + std::to_string(price / 5));
            map->reviveCosts.push_back(tier);
        }
        hud = eng::instantiate(w, *sim->content()->find_template("Hud"));
        // The exact root name is asserted because the buttons depend on it: the test that renames
        // the root finds them inert.
        ASSERT_EQ(hud->name(), "UI Root(Clone)");
        panelObject = hud->find_child("RevivePanel");
        panel = panelObject->get<qs::HUDRevivePanel>();
        tick = eng::make_asset<eng::AudioClip>();
        tick->length = 100;  // every tick is still sounding when counted
        // The clip is made here so that Ticks() can recognise it by pointer among other sounds.
        panel->revivePanelCountdownAudio = tick;
        // The spawner has already made the bar by the time instantiate returns, so it can be read
        // before the first step.
        goldFailure = hud->get<qs::HUDPrefabSpawner>()->menuBar()->find_child("GoldFailure");
        igpButton = hud->get<qs::HUDPrefabSpawner>()->menuBar()->find_child("Button_IGP");
        sim->step();
    }

    // Without this call there is no one to revive, and a Yes is rejected like a No. The handler
    // captures the fixture and counts revivals, so call it once per test, or revives would sum
    // over several players.
    eng::Object* AddPlayer() {
        eng::Object* player = sim->world().create_object("Player");
        player->set_tag("Player");
        controller = player->add<qs::PlayerController>();
        controller->PlayerRevived.add([this](qs::PlayerController*) { ++revives; });
        return player;
    }
    // What the hub does to open the offer.
    void Open() {
        // Activation comes first, then the timer reset. Activating without the reset resumes the
        // old countdown, which the gold-failure test relies on.
        panelObject->set_active(true);
        panel->ResetTimer();
    }
    std::string Text(const char* label) const {
        return panelObject->find_child(label)->get<eng::ui::Label>()->visible_text();
    }
    // Counts the tick clips still listed on the audio sources. This equals the ticks played so far
    // as long as none has finished, which holds while a test stays well below the clip's 100
    // seconds.
    int Ticks() const {
        int n = 0;
        for (const eng::AudioSource* s : sim->world().find_all<eng::AudioSource>(true))
            for (const eng::AudioClip* c : s->one_shot_clips()) n += c == tick;
        return n;
    }
    // The message is handled before the call returns, so tests check the outcome straight away,
    // without a step between.
    void Press(const char* button) { sim->world().send_message(panelObject->find_child(button), "OnClick"); }
    // Copies out the recorded events whose name starts with "game_purchase.", in the order
    // recorded. The rfind from position 0 is a prefix test.
    std::vector<qs::RecordedAnalyticsEvent> Purchases() const {
        std::vector<qs::RecordedAnalyticsEvent> found;
        for (const qs::RecordedAnalyticsEvent& e : session->Named())
            if (e.name.rfind("game_purchase.", 0) == 0) found.push_back(e);
        return found;
    }
    // Counts death events by their endless_did_revive value, "True" or "False". Call MakeEndless()
    // first in a test that expects a result here.
    int ReviveResults(const std::string& didRevive) const {
        int n = 0;
        for (const qs::RecordedAnalyticsEvent& e : session->Named())
            if (e.name == "Endless.Death")
                n += std::count(e.attributes.begin(), e.attributes.end(),
                                std::pair<std::string, std::string>{"endless_did_revive", didRevive});
        return n;
    }
    // Sets both halves of an endless run: the level type, and the object whose component submits
    // the death events.
    void MakeEndless() {
        levels->SetCurrentLevelType(qs::LevelType::Endless);
        sim->world().create_object("EndlessAnalytics")->add<qs::EndlessAnalyticsSubmitter>();
    }

    // Declared before the session, so it is destroyed after it. The session is built on a
    // reference to this sim.
    std::unique_ptr<eng::Sim> sim;
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    // The raw pointers from here on are borrowed from the running game and must not be used once
    // the sim is gone. The controller stays null until AddPlayer() is called.
    qs::CustomisationMapData* map = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    qs::LevelManager* levels = nullptr;
    eng::Object* hud = nullptr;
    eng::Object* panelObject = nullptr;
    qs::HUDRevivePanel* panel = nullptr;
    eng::Object* goldFailure = nullptr;
    eng::Object* igpButton = nullptr;
    eng::AudioClip* tick = nullptr;
    qs::PlayerController* controller = nullptr;
    int revives = 0;
};

TEST_F(ReviveOffer, PriceFollowsTheRevivesBoughtAndGoldBoughtMeanwhileShowsAtOnce) {
    Open();
    sim->step();
    // No revive has been applied yet, so the tier for 0 purchases sets the price at 5.
    EXPECT_EQ(Text("Label_Price"), "^5");
    EXPECT_EQ(Text("Label_Gold"), "^0");
    // The offer stays open here: the gold label must pick up the new balance on the next step,
    // without a reopening.
    profile->AddGold(40);
    sim->step();
    EXPECT_EQ(Text("Label_Gold"), "^40");

    AddPlayer();
    Press("Button_ReviveYes");
    EXPECT_EQ(levels->NumRevivesApplied, 1);
    // Closing and opening again starts a new offer. One revive is now applied, so the tier for 1
    // purchase applies and the price is 10.
    panelObject->set_active(false);
    Open();
    sim->step();
    EXPECT_EQ(Text("Label_Price"), "^10");

    // An empty price table must give a price of 0 rather than fail.
    map->reviveCosts.clear();
    panelObject->set_active(false);
    Open();
    sim->step();
    EXPECT_EQ(Text("Label_Price"), "^0");
}

TEST_F(ReviveOffer, CountsDownOneStepPerGameSecondAndTimesOutOnce) {
    MakeEndless();
    Open();
    // Columns are game seconds since opening, the time label, the ticks heard and the failures
    // sent. The row for second 11 shows what happens past the end: the label goes on to -1, but
    // neither a tick nor a failure is added.
    const struct {
        int second;
        const char* label;
        int ticks;
        int failed;
    } rows[] = {{0, "10", 0, 0}, {1, "9", 1, 0}, {10, "0", 10, 1}, {11, "-1", 10, 1}};
    int at = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second);
        // Steps just the difference from the previous row, for example (10 - 1) * 64 = 576. The
        // single extra steps add up to 4 over the table, far short of the 64 that would tip a row
        // into the next second.
        sim->steps((row.second - at) * 64);
        at = row.second;
        sim->step();  // the frame after the timer reads it
        EXPECT_EQ(Text("Label_Time"), row.label);
        EXPECT_EQ(Ticks(), row.ticks);
        EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveEnabled"), 1);
        EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), row.failed);
    }
    // The time-out counts as a refusal in the analytics, and is reported once although the clock
    // ran on past it.
    EXPECT_EQ(ReviveResults("False"), 1);

    // Nothing counts at time scale 0.
    panel->ResetTimer();
    sim->clock().set_time_scale(0);
    // Five seconds' worth of steps leave the countdown at 0, so it follows scaled game time.
    sim->steps(5 * 64);
    EXPECT_EQ(panel->panelCountdown, 0);
}

TEST_F(ReviveOffer, YesWithEnoughGoldRevivesOnceAndReportsThePurchase) {
    MakeEndless();
    AddPlayer();
    profile->AddGold(12);
    Open();
    sim->step();
    Press("Button_ReviveYes");
    Press("Button_ReviveYes");  // the same frame
    sim->step();
    Press("Button_ReviveYes");  // the next
    Press("Button_ReviveNo");
    // Eleven seconds outlast the 10 second timeout, so an unanswered offer would have failed by
    // now.
    sim->steps(11 * 64);  // nor does the time-out answer it

    // 12 - 5 = 7: charged once, although Yes was pressed three times.
    EXPECT_EQ(profile->GetCurrentGold(), 7);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(levels->NumRevivesApplied, 1);
    EXPECT_EQ(ReviveEventCount(panelObject->find_child("Button_ReviveYes"), "TriggerReviveSuccess"), 1);
    EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), 0);
    EXPECT_EQ(ReviveResults("True"), 1);
    EXPECT_EQ(ReviveResults("False"), 0);
    const std::vector<qs::RecordedAnalyticsEvent> purchases = Purchases();
    // One revive reports two events in a fixed order: first the item with its price, then a
    // general one that carries the balance.
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].name, "game_purchase.Supply_Revive");
    EXPECT_EQ(purchases[1].name, "game_purchase.Item_Any");
    using Attr = std::pair<std::string, std::string>;
    // Each pair is searched for separately, so further attributes and their order are left open.
    // The item name revive_1 belongs to the tier priced 5.
    for (const Attr& a :
         {Attr{"inventory_item", "revive_1"}, Attr{"inventory_item_count", "1"}, Attr{"currency_type_used", "Gold"},
          Attr{"currency_spent", "5"}, Attr{"purchase_origin_type", "IGM"}}) {
        SCOPED_TRACE(a.first);
        EXPECT_NE(std::find(purchases[0].attributes.begin(), purchases[0].attributes.end(), a),
                  purchases[0].attributes.end());
    }
    // The balance reported is the one after the charge, 12 - 5 = 7.
    EXPECT_NE(
        std::find(purchases[1].attributes.begin(), purchases[1].attributes.end(), Attr{"total_current_currency", "7"}),
        purchases[1].attributes.end());
}

// Too little gold is not an answer. The Yes opens the gold-failure panel and hides the offer with
// its countdown kept, and a later Yes in the same opening can still buy the revive.
TEST_F(ReviveOffer, YesWithoutEnoughGoldHoldsTheOfferUntilItIsShownAgain) {
    AddPlayer();
    // 3 is below the first price of 5, while the player is present, so gold is the one thing
    // lacking.
    profile->AddGold(3);
    Open();
    sim->steps(3 * 64);
    sim->step();
    ASSERT_EQ(panel->panelCountdown, 3);
    Press("Button_ReviveYes");
    EXPECT_EQ(ReviveEventCount(goldFailure, "TriggerGoldFailurePanel"), 1);
    EXPECT_FALSE(panelObject->active_self());
    EXPECT_EQ(profile->GetCurrentGold(), 3);
    // Taken as a baseline, so the four hidden seconds are judged by what they add.
    const int ticks = Ticks();
    sim->steps(4 * 64);
    EXPECT_EQ(Ticks(), ticks) << "no ticks while hidden";
    EXPECT_EQ(panel->panelCountdown, 3);
    EXPECT_TRUE(Purchases().empty());

    profile->AddGold(20);
    // Activation alone, not Open(): ResetTimer would put the countdown back to 0 and the label
    // would read 10 instead of 10 - 3 = 7.
    panelObject->set_active(true);  // the gold-failure panel's close
    sim->step();
    EXPECT_EQ(Text("Label_Gold"), "^23");
    EXPECT_EQ(Text("Label_Time"), "7");
    sim->steps(64);
    sim->step();
    EXPECT_EQ(panel->panelCountdown, 4);
    Press("Button_ReviveYes");  // still pressable
    EXPECT_EQ(revives, 1);
    // 3 + 20 = 23, less the price of 5, leaves 18. The failed press cost nothing.
    EXPECT_EQ(profile->GetCurrentGold(), 18);
}

TEST_F(ReviveOffer, YesWithoutAPlayerOrNoRejectsWithoutChargingOrReporting) {
    MakeEndless();
    profile->AddGold(12);
    Open();
    sim->step();
    // The gold would cover the price, so the missing player is the reason for the rejection. It
    // counts as a refusal: one failure event, one "False" result and no charge.
    Press("Button_ReviveYes");
    EXPECT_EQ(profile->GetCurrentGold(), 12);
    EXPECT_EQ(levels->NumRevivesApplied, 0);
    EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), 1);
    EXPECT_EQ(ReviveResults("False"), 1);
    Press("Button_ReviveNo");  // already answered
    EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), 1);

    panelObject->set_active(false);
    // A new opening accepts an answer again, so the running totals below rise from 1 to 2.
    Open();
    sim->step();
    Press("Button_ReviveNo");
    EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), 2);
    EXPECT_EQ(ReviveResults("False"), 2);
    EXPECT_EQ(ReviveResults("True"), 0);
    EXPECT_TRUE(Purchases().empty());
}

TEST_F(ReviveOffer, TheMenuBarsPurchaseButtonStaysHiddenBesideTheOffer) {
    Open();
    sim->step();
    // Switched on by hand to show that the open offer hides it again on the next step, rather than
    // once at opening.
    igpButton->set_active(true);
    sim->step();
    EXPECT_FALSE(igpButton->active_self());
}

TEST_F(ReviveOffer, AnOpenOfferWithItsLabelsAllocatesNothingPerFrame) {
    profile->AddGold(12);
    Open();
    // The first steps set the labels and may allocate, so they run before the counter exists. 8 +
    // 30 = 38 steps stay below the 64 of one second, so the time label does not change while
    // counting.
    sim->steps(8);
    eng::AllocationCounter counter;
    sim->steps(30);  // within one second: no tick
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(ReviveOffer, WithoutTheHudTheButtonsAreInert) {
    // The buttons work under a root named "UI Root(Clone)". Player and gold are both supplied, so
    // the new name is the one reason left for the presses to do nothing.
    hud->set_name("Elsewhere");
    AddPlayer();
    profile->AddGold(12);
    Open();
    sim->step();
    Press("Button_ReviveYes");
    Press("Button_ReviveNo");
    EXPECT_EQ(profile->GetCurrentGold(), 12);
    EXPECT_EQ(ReviveEventCount(panelObject, "TriggerReviveFailed"), 0);
}

// The guard flag is static. The tracker's OnClick sets it, and it is cleared by a store answer, by
// the cancel delay running out, or by disabling the cancel while it is armed.
TEST_F(ReviveOffer, PurchaseGuardClearsOnAnyStoreAnswerOrTheCancelDelay) {
    eng::Object* guard = sim->world().create_object("Guard");
    auto* tracker = guard->add<qs::HUDIGPTracker>();
    auto* cancel = guard->add<qs::HUDIGPCancel>();
    cancel->delay.time = 0.5f;
    int cancels = 0;
    qs::HUDIGPCancel::OnCancelIGP().add([&] { ++cancels; });
    sim->step();

    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        sim->world().send_message(guard, "OnClick");  // the tracker sets it; the cancel arms
        // Disarms the delay that the same click started, so it must be the store's answer that
        // clears the flag. The cancel count is still 0 afterwards: an answer is not a cancel.
        cancel->delay.Reset();
        EXPECT_TRUE(qs::HUDIGPTracker::isInIGP());
        qs::IAPPurchaser::Instance()->PurchaseRequestComplete.raise("gold_pack\n{}", success, "%s");
        EXPECT_FALSE(qs::HUDIGPTracker::isInIGP());
    }

    tracker->OnClick();
    // The cancel delay has to run in real time, since at scale 0 a game-time delay would never
    // end.
    sim->clock().set_time_scale(0);
    cancel->OnClick();
    sim->steps(16);  // 0.25 real s
    EXPECT_TRUE(qs::HUDIGPTracker::isInIGP());
    EXPECT_EQ(cancels, 0);
    // 16 + 17 = 33 steps make about 0.52 s, just past the 0.5 s delay.
    sim->steps(17);
    EXPECT_FALSE(qs::HUDIGPTracker::isInIGP());
    EXPECT_EQ(cancels, 1);

    tracker->OnClick();
    cancel->OnClick();
    cancel->set_enabled(false);  // disabled while armed: at once
    EXPECT_FALSE(qs::HUDIGPTracker::isInIGP());
    EXPECT_EQ(cancels, 2);

    // Destroying the guard must also remove its subscription. The raise that follows would
    // otherwise reach a dead component, and empty() confirms that no listener is left.
    sim->world().destroy_now(guard);
    qs::IAPPurchaser::Instance()->PurchaseRequestComplete.raise("x", true, "");
    EXPECT_TRUE(qs::IAPPurchaser::Instance()->PurchaseRequestComplete.empty());
}

TEST_F(ReviveOffer, StaminaFailActionReplacesTheFailuresByOneDelayedEnable) {
    eng::Object* button = sim->world().create_object("Button_Stamina");
    eng::Object* failPanel = sim->world().create_object("StaminaFail");
    failPanel->set_active(false);
    auto* condition = button->add<qs::FrontendStaminaConditionAction>();
    // Three default entries stand in for authored failures, so the check for size 1 proves they
    // were replaced, not added to.
    condition->onFailure.resize(3);
    auto* action = button->add<qs::HUDStaminaFailAction>();
    action->staminaFailPanel = failPanel->ref();
    sim->step();
    ASSERT_EQ(condition->onFailure.size(), 1u);
    const qs::NeededAction& open = condition->onFailure[0];
    EXPECT_EQ(open.action, qs::NeededAction::What::Enable);
    EXPECT_EQ(open.target.get(), failPanel);
    EXPECT_FLOAT_EQ(open.delay.time, 0.5f);
    // The delay has its length but is not running yet: the panel must wait for a failed press.
    EXPECT_FALSE(open.delay.IsSet());

    sim->clock().set_time_scale(0);
    condition->onFailure[0].delay.Set();  // what a failed press does
    // 30 steps are about 0.47 s and 34 about 0.53 s, so the two checks enclose the 0.5 s delay.
    // Time scale is 0, so it runs in real time.
    sim->steps(30);
    EXPECT_FALSE(failPanel->active_self());
    sim->steps(4);
    EXPECT_TRUE(failPanel->active_self());
}

}  // namespace
