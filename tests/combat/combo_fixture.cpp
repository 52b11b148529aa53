/*
 * Builds a simulation from JSON held in strings and feeds a combo recogniser with attacks made on
 * the spot. ComboTest::start has to run first: it fills sim, mgr and player, which the other
 * members use without checking. After that a test turns the player with face, sends attacks with
 * land, and reads the outcome either from a combo object or from the events gathered in log.
 */
#include "tests/combat/combo_fixture.hpp"

#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "engine/content/make_asset.hpp"

namespace combo_test {

namespace {
// A switch that is off leaves its field out of the JSON altogether; with both off the component
// gets an empty fields object.
std::string host(const ComboSetup& s) {
    std::string fields;
    if (s.factory) fields += R"("inputFactory": {"$asset": "combos/factory"})";
    // The separator depends on whether the factory was written, so a category on its own does not
    // start with a comma.
    if (s.category)
        fields += std::string(fields.empty() ? "" : ", ") + R"("inputCategory": {"$asset": "InputCategory"})";
    return R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"},
      {"type": "combat.InputRecognitionManager", "fields": {)" +
           fields + "}}]}";
}
}  // namespace

// setup.combos is pasted unescaped between the brackets of rows, so it must be empty or
// comma-separated JSON objects. The table is reached by a chain of names: Level places the
// template, its component points to the source, and the source points to the table. A renamed file
// must be renamed at both ends.
std::unique_ptr<eng::Sim> make_sim(const ComboSetup& setup) {
    register_game_types();
    return combat_test::make_sim({
        {"resources/SingletonBehaviourManager.json", host(setup)},
        {"assets/combos/factory.json", R"({"type": "combat.InputAttackFactory", "fields": {"allTags": [
            {"Reference": "jab", "tags": [{"$asset": "tags/Jab"}]},
            {"Reference": "cross", "tags": [{"$asset": "tags/Cross"}]},
            {"Reference": "kick", "tags": [{"$asset": "tags/BackKick"}]},
            {"Reference": "sweep", "tags": [{"$asset": "tags/SweepKick"}]}]}})"},
        {"assets/catalogue/t/combos.json",
         R"({"type": "catalogue.ComboDefinitionTable", "fields": {"rows": [)" + setup.combos + "]}}"},
        {"assets/catalogue/t/source.json",
         R"({"type": "catalogue.CatalogueSource", "fields": {"combos": {"$asset": "catalogue/t/combos"}}})"},
        {"templates/CustomisationCentralStandalone.json", R"({"name": "CustomisationCentralStandalone",
          "components": [{"type": "catalogue.CustomisationMgr", "fields": {"source": {"$asset": "catalogue/t/source"}}}]})"},
        {"scenes/Level.json",
         R"({"roots": [{"$template": "CustomisationCentralStandalone", "name": "CustomisationCentralStandalone"}]})"},
    });
}

qs::CombatAttackPtr attack_with(const std::string& tag, bool impacted) {
    qs::AttackParameters* p = combat_test::make_attack();
    p->TagsNew.push_back(combat_test::tag(tag));
    auto attack = std::make_shared<qs::CombatAttack>(p, eng::Ref<eng::Object>(), eng::Ref<eng::Object>());
    attack->AddContact({}, nullptr).Impacted = impacted;
    return attack;
}

// An index past the last contact throws std::out_of_range from at().
qs::GameplayEventPtr attack_event(const qs::CombatAttackPtr& attack, size_t contact, qs::GameplayEvent::Type type) {
    return std::make_shared<qs::GameplayEvent>(type, std::any(attack->Share(attack->Contacts.at(contact))), 0);
}

// The ASSERT lines leave only this function, so the calling test carries on after a fatal failure
// here unless it checks for one.
void ComboTest::start(ComboSetup setup) {
    sim = make_sim(setup);
    EXPECT_TRUE(sim->load_scene_now("Level"));
    mgr = qs::InputRecognitionManager::Instance();
    ASSERT_NE(mgr, nullptr);
    log.listen();
    // A player without a fighter's body announces itself with a warning; its facing is all the
    // recogniser reads.
    player = sim->world().create_object("Player");
    // face sets CurrentFacing only if this component is present, so it is added before the call
    // below.
    player->add<qs::CharacterFacing>();
    player->add<qs::PlayerController>();
    face(qs::Facing::Right);
    sim->step();
    ASSERT_TRUE(mgr->inited);
    sim->step();  // the frame that built the combos did nothing else
    ASSERT_NE(mgr->playerFacing.get(), nullptr);
}

// Each call makes a new attack, so the same tag twice counts as two attacks. No simulation step is
// run here.
qs::CombatAttackPtr ComboTest::land(const std::string& tag, bool impacted) {
    auto attack = attack_with(tag, impacted);
    mgr->RecieveEvent(attack_event(attack));
    return attack;
}

// Rotation and CurrentFacing are changed together so that they agree; any facing other than Right
// turns to 270 degrees.
void ComboTest::face(qs::Facing f) {
    player->set_euler({0, f == qs::Facing::Right ? 90.f : 270.f, 0});
    if (auto* facing = player->get<qs::CharacterFacing>()) facing->CurrentFacing = f;
}

// Throws on an unknown id, which ends the test with a message instead of a null dereference.
qs::Combo& combo(qs::InputRecognitionManager& m, int id) {
    qs::ComboPtr c = m.GetComboByID(id);
    if (!c) throw std::runtime_error("no combo with that id");
    return *c;
}

// The qualified name is needed because the member hides the free function of the same name.
qs::Combo& ComboTest::combo(int id) { return combo_test::combo(*mgr, id); }

std::vector<int> ComboTest::scored_ids() const {
    std::vector<int> out;
    for (const auto& e : log.events)
        if (e->type == qs::GameplayEvent::Type::Combo) {
            // The pointer form of any_cast gives null for another payload type, where the
            // reference form would throw. Such an event, or one with a null combo, adds -1, so the
            // number of ids still equals the number of Combo events.
            const auto* c = std::any_cast<qs::ComboPtr>(&e->additionalInfo);
            out.push_back(c && *c ? (*c)->Definition->id : -1);
        }
    return out;
}

}  // namespace combo_test
