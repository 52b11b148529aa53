// The hit counter and multiplier read-outs driven by the score manager, and the combo guide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/records.hpp"
#include "combat/combo.hpp"
#include "combat/combo_renderer.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_combo_readouts.hpp"

namespace {

// Calls the score manager and a guide button directly, then checks what the HUD pieces did in
// response. The fixture puts one manager with a single multiplier level into a simulated world,
// and its read-out pairs listen to that manager's events. Changes reach labels and visibility
// inside the call that raises them, so the tests compare text and active state without stepping in
// between. The guide test stands apart and needs no score manager.
struct ScoreReadouts : ::testing::Test {
    void SetUp() override {
        register_game_types();
        score = sim.world().create_object("Scores")->add<qs::ScoreManager>();
        // The tests jump to this level by index, so its 1000 hits are never needed. A 2.7 read as
        // "2" shows that the fraction is dropped; rounding would give "3".
        score->Multipliers = {{.HitCount = 1000, .Multiplier = 2.7f}};
    }

    // A read-out pair as the HUD lays it out: the visibility on the parent, the label below.
    template <class Visibility, class Label>
    eng::Object* readout(const char* name) {
        eng::Object* parent = sim.world().create_object(name);
        eng::Object* label = sim.world().create_object("Label", parent);
        label->add<eng::ui::Label>();
        label->add<Label>();
        // The visibility goes on last because with no hits, or at a multiplier of 1, it turns the
        // parent inactive at once, before any step. The label below must already be in place,
        // since it keeps following events while hidden.
        parent->add<Visibility>();
        return parent;
    }
    static std::string text(const eng::Object* readout) {
        return readout->find_child("Label")->get<eng::ui::Label>()->text();
    }

    eng::Sim sim;
    qs::ScoreManager* score = nullptr;
};

TEST_F(ScoreReadouts, HitsAndMultiplierShowAboveOneAndAHiddenReadOutComesBackOnItsNextEvent) {
    eng::Object* hits = readout<qs::HUDHitCounterVisibility, qs::HUDHitCounterLabel>("Hits");
    eng::Object* multiplier = readout<qs::HUDScoreMultiplierVisibility, qs::HUDScoreMultiplierLabel>("Multiplier");
    EXPECT_FALSE(hits->active_self()) << "enabled with no hits";
    EXPECT_FALSE(multiplier->active_self()) << "enabled at 1.0";
    sim.step();

    struct Row {
        const char* event;
        // A plain function pointer, so the row lambdas can capture nothing and get the manager as
        // their argument.
        void (*raise)(qs::ScoreManager&);
        const char* hits;
        bool hitsShown;
        const char* multiplier;
        bool multiplierShown;
    };
    // The rows build on each other: each starts from the state the one before it left, so their
    // order matters. The multiplier text stays empty until the first multiplier event, and a reset
    // then writes "1" rather than clearing it. A hit count of 1 is written but stays hidden, and
    // the second hit shows it.
    const Row rows[] = {
        {"one hit", [](qs::ScoreManager& s) { s.AddHit(); }, "1", false, "", false},
        {"two hits", [](qs::ScoreManager& s) { s.AddHit(); }, "2", true, "", false},
        {"multiplier 2.7", [](qs::ScoreManager& s) { s.MoveToMultiplierLevel(0); }, "2", true, "2", true},
        {"hits reset", [](qs::ScoreManager& s) { s.ResetTotalHits(); }, "0", false, "2", true},
        {"multiplier reset", [](qs::ScoreManager& s) { s.ResetMultiplier(); }, "0", false, "1", false},
        {"one hit again", [](qs::ScoreManager& s) { s.AddHit(); }, "1", false, "1", false},
        {"two hits again", [](qs::ScoreManager& s) { s.AddHit(); }, "2", true, "1", false},
        {"multiplier again", [](qs::ScoreManager& s) { s.MoveToMultiplierLevel(0); }, "2", true, "2", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        r.raise(*score);
        EXPECT_EQ(text(hits), r.hits);
        EXPECT_EQ(hits->active_self(), r.hitsShown);
        EXPECT_EQ(text(multiplier), r.multiplier);
        EXPECT_EQ(multiplier->active_self(), r.multiplierShown);
    }
}

// The manager already holds five hits and a multiplier of 2.7 when the read-outs appear, so they
// must read its current values instead of waiting for an event.
TEST_F(ScoreReadouts, ReadOutsStartFromTheManagersValuesAndLetGoWhenDestroyed) {
    for (int i = 0; i < 5; ++i) score->AddHit();
    score->MoveToMultiplierLevel(0);
    eng::Object* hits = readout<qs::HUDHitCounterVisibility, qs::HUDHitCounterLabel>("Hits");
    eng::Object* multiplier = readout<qs::HUDScoreMultiplierVisibility, qs::HUDScoreMultiplierLabel>("Multiplier");
    sim.step();
    EXPECT_EQ(text(hits), "5");
    EXPECT_TRUE(hits->active_self());
    EXPECT_EQ(text(multiplier), "2");
    EXPECT_TRUE(multiplier->active_self());

    // Two handlers on each event: one from the label, one from the visibility on its parent.
    EXPECT_EQ(score->HitAdded.count(), 2u);
    EXPECT_EQ(score->MultiplierReset.count(), 2u);
    // Destroyed at once rather than at the end of a step, so the counts below can be read straight
    // away. A handler left behind would be called on a dead component at the next hit.
    sim.world().destroy_now(hits);
    sim.world().destroy_now(multiplier);
    for (const auto* e : {&score->HitAdded, &score->HitsReset}) EXPECT_EQ(e->count(), 0u);
    for (const auto* e : {&score->MultiplierIncreased, &score->MultiplierReset}) EXPECT_EQ(e->count(), 0u);
}

TEST(ComboGuideButton, AClickHandsItsComboToTheRenderer) {
    register_game_types();
    eng::Sim sim;
    auto* renderer = sim.world().create_object("Renderer")->add<qs::ComboRenderer>();
    eng::Object* button = sim.world().create_object("Guide");
    auto* guide = button->add<qs::HUDComboGuide>();
    auto combo = std::make_shared<qs::Combo>(std::make_shared<qs::catalogue::ComboDefinition>(),
                                             std::vector<qs::InputAttack>{}, nullptr);
    // The final check compares shared pointers, so an empty definition without attacks will do as
    // long as it is the same combo.
    guide->SetCombo(combo);
    sim.world().send_message(button, "OnClick");
    EXPECT_EQ(renderer->combo, nullptr) << "no renderer set yet";
    guide->renderer = eng::Ref<qs::ComboRenderer>(renderer);
    sim.world().send_message(button, "OnClick");
    EXPECT_EQ(renderer->combo, combo);
}

}  // namespace
