// The currency screen as shipped (its template over the store fixture's packs): the pack
// buttons' labels, taps and answers with their analytics, the result panels and the page dots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "shops/frontend_buy_gold.hpp"
#include "shops/frontend_currency_page_marker.hpp"
#include "shops/frontend_iap_panels.hpp"
#include "store/iap_purchaser.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/store/store_fixture.hpp"

namespace {

using qs::AnalyticsSubmitter;
using qs::RecordedAnalyticsEvent;
using store_test::StoreSim;

// Reads a shipped file whole, so the small project can hold real content next to its own project
// file. A path that cannot be opened gives an empty string.
std::string ShippedFile(const std::string& path) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds a store simulation, an analytics recording and one copy of the shipped screen. The screen
// starts with its currency page unopened, so a test can change the packs before calling Open.
struct CurrencyScreen {
    explicit CurrencyScreen(std::function<void(eng::FakeBilling&)> setUp = {})
        : s({.files = {
                 {"project.json",
                  R"({"first_scene": "Start", "tags": [], "layers": ["Default", "", "", "", "", "UI"]})"},
                 {"templates/frontend/CurrencyScreen.json", ShippedFile("templates/frontend/CurrencyScreen.json")},
                 {"assets/frontend/sounds/MoneyCountLoop.json",
                  ShippedFile("assets/frontend/sounds/MoneyCountLoop.json")}}}) {
        // The store's price differs from the pack's own £0.69 on purpose, so a label shows which
        // of the two it took.
        s.billing().add_product("qs_gold_100", "£0.79");
        // An empty function counts as false, so a test without extra billing set-up passes
        // nothing.
        if (setUp) setUp(s.billing());
        // The purchase loop plays from a source on this object, which a later test checks.
        s.sim().world().create_object("Listener")->add<eng::AudioListener>();
        root = Instantiate();
    }
    // Each call adds another independent copy to the same world; a test uses this to have two live
    // buttons for one pack.
    eng::Object* Instantiate() {
        return eng::instantiate(s.sim().world(), *s.sim().content()->find_template("frontend/CurrencyScreen"));
    }
    // One frame wakes the page but is too short for billing to answer. Tests that need a working
    // store step three frames more.
    void Open(eng::Object* screen) {
        s.sim().world().send_message(screen->find_child("Button_JumpToCurrency"), "OnClick");
        s.sim().step();
    }
    eng::Object* Pack(eng::Object* screen, const char* name) {
        return screen->find_child(std::string("CurrencyPage/Packs/") + name);
    }
    // The child and its label must exist, since neither is checked here.
    std::string Text(eng::Object* at, const char* child) {
        return at->find_child(child)->get<eng::ui::Label>()->text();
    }
    // Whether the live panel of that class shows its window.
    template <class Panel>
    static bool Shown() {
        Panel* panel = Panel::staticCurrentActive();
        // The panel may be absent and its window reference may be empty, so both are tested before
        // the window is asked.
        return panel && panel->myChild.get() && panel->myChild.get()->active_self();
    }
    // The events named "purchase." + postfix, oldest first.
    std::vector<RecordedAnalyticsEvent> Events(const std::string& postfix) {
        std::vector<RecordedAnalyticsEvent> found;
        for (const RecordedAnalyticsEvent& e : session.Named())
            if (e.name == "purchase." + postfix) found.push_back(e);
        return found;
    }

    // The order of these members matters: the session is built from the simulation, so it must
    // come after it, and it is destroyed before it.
    StoreSim s;
    qs_analytics_test::AnalyticsSession session{s.sim()};
    eng::Object* root = nullptr;
};

// The label first shows the pack's own price and is rewritten once the store has answered.
TEST(FrontendBuyGold, LabelsShowTheAmountNameAndPriceThenTheStoreText) {
    CurrencyScreen c;
    eng::Object* pack = c.Pack(c.root, "Pack_Gold100");
    // Extra labels before the page wakes: an inactive amount label and one of another name.
    for (const char* name : {"Label_GOLD_AMOUNT_hidden", "Label_Other"}) {
        eng::Object* extra = c.s.sim().world().create_object(name, pack);
        extra->add<eng::ui::Label>()->set_text("keep");
        // This label has the prefix of the amount label but is inactive, and the other is active
        // under an unrelated name. Both keep their text, so name and active state both count.
        if (std::string_view(name) == "Label_GOLD_AMOUNT_hidden") extra->set_active(false);
    }
    c.Open(c.root);
    EXPECT_EQ(c.Text(pack, "Label_GOLD_AMOUNT"), "[FFFFFF]^[-][FBC321]100");
    EXPECT_EQ(c.Text(pack, "Label_GOLD_TITLE"), "Pile of gold");
    EXPECT_EQ(c.Text(pack, "Label_MONEY_AMOUNT"), "£0.69");
    EXPECT_EQ(c.Text(pack, "Label_GOLD_AMOUNT_hidden"), "keep");
    EXPECT_EQ(c.Text(pack, "Label_Other"), "keep");
    // Cash has its own symbol and colour, and its thousands are separated: 5000 becomes "5,000".
    EXPECT_EQ(c.Text(c.Pack(c.root, "Pack_Cash5000"), "Label_CASH_AMOUNT"), "[FFFFFF]{[-][D8D4D5]5,000");
    // Three frames let billing answer, and £0.69 turns into £0.79.
    c.s.sim().steps(3);
    EXPECT_EQ(c.Text(pack, "Label_MONEY_AMOUNT"), "£0.79");
}

// The start event is sent even though the purchase is refused, and the cancel event follows in the
// same tap.
TEST(FrontendBuyGold, ATapReportsItselfAndARefusalShowsTheNetworkPanel) {
    CurrencyScreen c;
    // The three indexes start at 0 and are reported starting at 1: 0, 1, 2 becomes "D01_T02_F03"
    // below.
    ASSERT_TRUE(qs::LevelManager::Instance()->SetLatestCompletedLevelData(0, 1, 2));
    c.Open(c.root);  // billing has not answered yet: the purchaser refuses
    eng::Object* pack = c.Pack(c.root, "Pack_Gold100");
    c.s.sim().world().send_message(pack, "OnClick");
    c.s.sim().step();
    const auto started = c.Events("IAP_Initialisation");
    const auto cancelled = c.Events("IAP_Cancelled");
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(cancelled.size(), 1u);
    const std::vector<std::string> keys = {
        "session_id",           "local_currency",          "local_cost",
        "player_level",         "campaign_progress",       "time_of_day",
        "cumulative_game_time", "cumulative_mission_time", "cumulative_endlessmode_time"};
    // The sizes are compared first so that the loop cannot run past the end. The loop then fixes
    // the order of the keys as well as their names.
    ASSERT_EQ(started[0].attributes.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(started[0].attributes[i].first, keys[i]);
    // The price "£0.69" is reported in two parts, the symbol and the bare number.
    EXPECT_EQ(started[0].attributes[1].second, "£");
    EXPECT_EQ(started[0].attributes[2].second, "0.69");
    EXPECT_EQ(started[0].attributes[3].second, "1");
    EXPECT_EQ(started[0].attributes[4].second, "D01_T02_F03");
    EXPECT_EQ(started[0].attributes[5].second, "12.00");
    // The cancel event repeats the start event's attributes in full, so the two can be matched.
    EXPECT_EQ(cancelled[0].attributes, started[0].attributes);
    EXPECT_TRUE(c.Shown<qs::FrontendIAPNetworkAuthorisationFailurePanel_Android>());
    // The last call billing received is not a purchase: the refusal came before the request
    // reached it.
    EXPECT_FALSE(c.s.billing().calls().back().starts_with("purchase"));
}

// Both sources of a price, the tier and the list, are emptied after the page has opened, because
// the button has its item by then.
TEST(FrontendBuyGold, APackWithoutAPriceReportsMinusOne) {
    CurrencyScreen c;
    c.Open(c.root);
    auto* button = c.Pack(c.root, "Pack_Gold100")->get<qs::FrontendBuyGold>();
    qs::IAPItem* item = button->itemToPurchase.get();
    ASSERT_NE(item, nullptr);
    item->PriceTier = 0;
    item->Prices.clear();
    button->OnClick();
    const auto started = c.Events("IAP_Initialisation");
    ASSERT_EQ(started.size(), 1u);
    ASSERT_GE(started[0].attributes.size(), 3u);
    EXPECT_EQ(started[0].attributes[2], (std::pair<std::string, std::string>{"local_cost", "-1"}));
}

// Every live button of a pack hears the answer and reacts, but the profile must be credited by the
// store alone. Two buttons therefore give one credit and, on failure, two cancel events.
TEST(FrontendBuyGold, AnswersStopTheLoopAndShowTheirPanelsWhileTheStoreCreditsOnce) {
    CurrencyScreen c;
    eng::Object* second = c.Instantiate();  // two live buttons of each pack
    c.Open(c.root);
    c.Open(second);
    // Billing must have answered first, or the tap would be refused as in the test above.
    c.s.sim().steps(3);
    auto* button = c.Pack(c.root, "Pack_Gold100")->get<qs::FrontendBuyGold>();
    const int gold = c.s.profile().GetCurrentGold();
    button->OnClick();
    // The loop starts within the click itself, before any frame has run.
    ASSERT_NE(button->purchasingSoundSource.get(), nullptr);
    // Another pack's answer leaves this loop playing.
    qs::IAPPurchaser::Instance()->PurchaseRequestComplete.raise("qs_cash_5000", true, "");
    EXPECT_NE(button->purchasingSoundSource.get(), nullptr);
    c.s.sim().steps(3);
    EXPECT_EQ(button->purchasingSoundSource.get(), nullptr);
    // 100 more and not 200, although two buttons heard the answer.
    EXPECT_EQ(c.s.profile().GetCurrentGold(), gold + 100);
    EXPECT_TRUE(c.Shown<qs::FrontendIAPPurchaseSuccessPanel>());
    EXPECT_EQ(qs::FrontendIAPPurchaseSuccessPanel::staticCurrentActive()->myItemLabel.get()->text(),
              "[FFFFFF]^[-][FBC321]100");
    EXPECT_TRUE(c.Events("IAP_Cancelled").empty());

    // Replaces the outcome of the next purchase of this product, so the same button now meets a
    // failure.
    c.s.billing().script_purchase("qs_gold_100", {eng::BillingOutcome::Failed});
    button->OnClick();
    c.s.sim().steps(3);
    EXPECT_EQ(button->purchasingSoundSource.get(), nullptr);
    EXPECT_EQ(c.Events("IAP_Cancelled").size(), 2u) << "one from each live button of the pack";
    EXPECT_TRUE(c.Shown<qs::FrontendIAPPurchaseFailurePanel>());
    // Still only the first purchase's 100: the failure neither adds gold nor takes any back.
    EXPECT_EQ(c.s.profile().GetCurrentGold(), gold + 100);
}

// The button is destroyed between the request and the answer. The credit must not depend on it,
// while the sound and the success panel do.
TEST(FrontendBuyGold, APurchaseWhoseButtonIsGoneIsStillCreditedOnce) {
    CurrencyScreen c;
    c.Open(c.root);
    c.s.sim().steps(3);
    const int gold = c.s.profile().GetCurrentGold();
    eng::Object* pack = c.Pack(c.root, "Pack_Gold100");
    pack->get<qs::FrontendBuyGold>()->OnClick();
    eng::Object* listener = c.s.sim().world().find("Listener");
    ASSERT_NE(listener->get<eng::AudioSource>(), nullptr);
    // Immediate destruction, so the button is gone before the next frame can bring the answer.
    c.s.sim().world().destroy_now(pack);
    c.s.sim().step();
    EXPECT_EQ(listener->get<eng::AudioSource>(), nullptr) << "its loop stops with it";
    c.s.sim().steps(3);
    EXPECT_EQ(c.s.profile().GetCurrentGold(), gold + 100);
    EXPECT_FALSE(c.Shown<qs::FrontendIAPPurchaseSuccessPanel>()) << "no button is left to show it";
    // The purchaser has let go of the item, so the purchase does not stay pending without its
    // button.
    EXPECT_FALSE(qs::IAPPurchaser::Instance()->CurrentItemID.has_value());
}

// Display goes through the live panel and its machine, and does nothing if either is absent.
// Trigger is called on the panel directly and needs no machine.
TEST(FrontendIAPPanels, DisplayNeedsALivePanelWithAMachineAndTriggerShowsTheChild) {
    StoreSim s;
    qs::FrontendIAPPurchaseSuccessPanel::Display("nobody");  // no panel: nothing happens
    eng::Object* panelObject = s.sim().world().create_object("Panel");
    eng::Object* window = s.sim().world().create_object("Window", panelObject);
    window->set_active(false);
    eng::Object* labelObject = s.sim().world().create_object("Label_AMOUNT", window);
    auto* label = labelObject->add<eng::ui::Label>();
    // Added after its window and label exist, so that it can find them, even though the window is
    // inactive.
    auto* panel = panelObject->add<qs::FrontendIAPPurchaseSuccessPanel>();
    qs::FrontendIAPPurchaseSuccessPanel::Display("no machine");
    // The panel is live now, but without a machine the text never reaches the label.
    EXPECT_EQ(label->text(), "");
    panel->Trigger("[FFFFFF]^[-][FBC321]550");
    EXPECT_TRUE(window->active_self());
    EXPECT_EQ(label->text(), "[FFFFFF]^[-][FBC321]550");

    eng::Object* failure = s.sim().world().create_object("Failure");
    eng::Object* failureWindow = s.sim().world().create_object("Window", failure);
    failureWindow->set_active(false);
    failure->add<qs::FrontendIAPPurchaseFailurePanel>()->Trigger();
    EXPECT_TRUE(failureWindow->active_self());
    // Destroying the live panel also clears the static reference, so the Display that follows
    // finds none instead of a dead one.
    s.sim().world().destroy_now(failure);
    qs::FrontendIAPPurchaseFailurePanel::Display();
    EXPECT_EQ(qs::FrontendIAPPurchaseFailurePanel::staticCurrentActive(), nullptr);
}

// The page changes only when the list is strictly past a border. Exactly on one, the marker keeps
// the page it had.
TEST(FrontendCurrencyPageMarker, ThePageFollowsTheListWithStrictBorders) {
    StoreSim s;
    eng::Object* list = s.sim().world().create_object("List");
    auto* drag = list->add<eng::ui::DragPanel>();
    eng::Object* marker = s.sim().world().create_object("Marker");
    auto* m = marker->add<qs::FrontendCurrencyPageMarker>();
    std::vector<eng::ui::Sprite*> dots;
    for (int i = 0; i < 3; ++i) {
        dots.push_back(s.sim().world().create_object("Dot", marker)->add<eng::ui::Sprite>());
        m->pageDots.emplace_back(dots.back());
    }
    // The dots and the panel are assigned before the first frame, as the half width is checked
    // right after it.
    m->parentPanel = eng::Ref<eng::ui::DragPanel>(drag);
    s.sim().step();
    EXPECT_FLOAT_EQ(m->halfPanel, 1.5f);
    struct Case {
        float x;
        int page;
    };
    // The order matters, since -1.5 is the border between pages 0 and 1 and keeps the previous
    // answer: 2 after -8, but 0 after 0. At -2 the border is passed and the page is 1; at -8 the
    // last page holds.
    for (Case c : {Case{-2, 1}, {-5, 2}, {-8, 2}, {-1.5f, 2}, {0, 0}, {-1.5f, 0}}) {
        SCOPED_TRACE(c.x);
        list->set_position({c.x, 0, 0});
        // Called directly, so the page is worked out from the new position without running a
        // frame.
        m->on_late_update();
        EXPECT_EQ(m->dotNumber, c.page);
        // Exactly one dot is lit, the one whose index is the page.
        for (size_t i = 0; i < dots.size(); ++i) EXPECT_EQ(dots[i]->object().active_self(), int(i) == c.page);
    }
}

}  // namespace
