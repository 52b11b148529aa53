#pragma once
// Combo recognition in a simulation: the combat test content with a step-reference factory over
// its tags, a host carrying the recogniser, a catalogue scene whose combo table a test writes,
// and a local player whose facing the test turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combo_test {

struct ComboSetup {
    std::string combos;  // the rows of the combo table, JSON
    bool factory = true;
    bool category = true;
};

// References: "jab" Jab, "cross" Cross, "kick" BackKick, "sweep" SweepKick.
std::unique_ptr<eng::Sim> make_sim(const ComboSetup& setup);

// An attack of the player with one tag and one contact.
qs::CombatAttackPtr attack_with(const std::string& tag, bool impacted = true);
qs::GameplayEventPtr attack_event(const qs::CombatAttackPtr& attack, size_t contact = 0,
                                  qs::GameplayEvent::Type type = qs::GameplayEvent::Type::Attack);

class ComboTest : public ::testing::Test {
protected:
    // Loads the catalogue scene with these combo rows and runs the frame that builds the combos.
    void start(ComboSetup setup);
    // An attack with that tag lands now (or misses).
    qs::CombatAttackPtr land(const std::string& tag, bool impacted = true);
    void wait(double seconds) { sim->steps(int(seconds * 64)); }
    void face(qs::Facing f);
    qs::Combo& combo(int id);
    std::vector<int> scored_ids() const;  // ids carried by the Combo events delivered so far

    std::unique_ptr<eng::Sim> sim;
    qs::InputRecognitionManager* mgr = nullptr;
    eng::Object* player = nullptr;
    combat_test::EventLog log;
};

}  // namespace combo_test
