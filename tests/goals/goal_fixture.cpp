/*
 * Builds the small simulated game that the goal tests run in, from project files held in memory as
 * a map of path to text. SetUp starts a simulation on them and creates the victims, and the
 * helpers turn a victim into an attack and the attack into a gameplay event. A test either hands
 * events straight to one challenge and ticks it with run(), or works on the full set of managers
 * and sends events through the distributor. For the second way Boot comes first, since it creates
 * the object carrying the catalogue and waits until both managers are initialised.
 */
#include "tests/goals/goal_fixture.hpp"

#include "app/register_types.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "core/event_distributor.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/projectile_bridge.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "goals/achievement_manager.hpp"
#include "goals/challenge_mgr.hpp"
#include "levels/barricade_bridge.hpp"
#include "levels/level_manager.hpp"

namespace goal_test {

std::map<std::string, std::string> files(std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> f;
    f["project.json"] = R"({"first_scene": "Start", "tags": ["MainCamera", "Player"], "layers": ["Default"]})";
    f["scenes/Start.json"] = R"({"roots": [{"name": "Nothing"}]})";
    f["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}, {"type": "levels.LevelManager"}]})";
    f["resources/English.txt"] =
        "KILL_TIMED = Kill {0} in {1} s\nKILL_STRAY = Kill {0} {2}\nNMoreTimes = {0} more times\n";
    for (const char* t : {"Jab", "Cross", "SpinKick", "BackKick", "WeaponSwing"})
        f[std::string("assets/tags/attack/") + t + ".json"] = R"({"type": "combat.AttackTag"})";
    f["assets/enemies/Ghoul_Brawler.json"] = R"({"type": "enemies.EnemyParameters"})";
    f["assets/enemies/Thug.json"] = R"({"type": "enemies.EnemyParameters"})";
    f["assets/goals/TestFactory.json"] = R"({"type": "goals.ChallengeFactory", "fields": {"allTags": [
        {"Reference": "Punch", "tags": [{"$asset": "tags/attack/Jab"}, {"$asset": "tags/attack/Cross"}]},
        {"Reference": "Kick", "tags": [{"$asset": "tags/attack/SpinKick"}, {"$asset": "tags/attack/BackKick"}]}]}})";
    // Entries in extra replace the defaults on the same path, which is how GoalSetTest swaps in a
    // manager list with more components.
    for (auto& [path, text] : extra) f[path] = std::move(text);
    return f;
}

qs::catalogue::ChallengeItem item(const Definition& d) {
    qs::catalogue::ChallengeItem i;
    i.Name = "Test";
    i.Reference = "CH_TEST";
    i.DescriptionLocalisationKey = "KILL_TIMED";
    i.Category = d.category;
    // The initialiser is positional and five of its seven values are texts, so two of them in the
    // wrong order would still compile. It must follow the field order of the definition.
    i.definition = {d.successesRequired, d.timeLimit,     d.acceptTypes,  d.negateTypes,
                    d.specificTags,      d.acceptAttacks, d.negateAttacks};
    return i;
}

// The handlers keep references to this object's counters, so it must outlive any event sent to the
// challenge. They hold the challenge as a raw pointer, because a shared one stored in its own
// handlers would keep it alive for good.
void Calls::watch(const std::shared_ptr<qs::Challenge>& challenge) {
    const qs::Challenge* self = challenge.get();
    auto counter = [self](int& n) {
        return [self, &n](std::shared_ptr<qs::Challenge> c) {
            EXPECT_EQ(c.get(), self);
            ++n;
        };
    };
    challenge->OnComplete.add(counter(complete));
    challenge->OnPartialComplete.add(counter(partial));
    challenge->OnMiss.add(counter(miss));
}

void GoalTest::SetUp() {
    // Types are registered before the simulation starts, since the files name components and
    // assets by type.
    register_game_types();
    sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = files(extra_files())});
    sim->start();
    eng::World& w = sim->world();
    auto enemy = [&](const char* name, const char* parameters) {
        eng::Object* o = w.create_object(name);
        auto* controller = o->add<qs::EnemyController>();
        controller->EnemyParameters = sim->content()->asset<qs::EnemyParameters>(std::string("enemies/") + parameters);
        EXPECT_TRUE(controller->EnemyParameters) << parameters;
        controller->set_enabled(false);  // only its parameters are read
        return o;
    };
    ghoul = enemy("Ghoul", "Ghoul_Brawler");
    thug = enemy("Thug", "Thug");
    plain = w.create_object("Dummy");
    barricade = w.create_object("Barricade");
    barricade->add<qs::BarricadeBridge>();
    barrel = w.create_object("BarrelThrower(Clone)");
    barrel->add<qs::CharacterSockets>();
    barrel->add<qs::ProjectileBridge>();
    // Same name and sockets as the barrel above but no ProjectileBridge, so a test can tell
    // whether the component is needed as well as the name.
    bridgeless = w.create_object("BarrelThrower(Clone)");
    bridgeless->add<qs::CharacterSockets>();
    // The floor timer runs, as on a floor under way.
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->SetPauseTimeinLevel(false);
    ASSERT_FALSE(level->PauseTimeinLevel());
}

qs::AttackTag* GoalTest::tag(const std::string& name) const {
    auto* t = sim->content()->asset<qs::AttackTag>("tags/attack/" + name);
    // ADD_FAILURE marks the test as failed but carries on, and the null is returned. factory()
    // throws instead because it has to return a reference.
    if (!t) ADD_FAILURE() << "no attack tag " << name;
    return t;
}

qs::ChallengeFactory& GoalTest::factory() const {
    auto* f = sim->content()->asset<qs::ChallengeFactory>("goals/TestFactory");
    if (!f) throw std::runtime_error("no test factory");
    return *f;
}

qs::CombatAttackPtr GoalTest::attack(eng::Object* victim, const std::string& tagName, bool impacted) const {
    auto* p = eng::make_asset<qs::AttackParameters>();
    if (!tagName.empty()) p->TagsNew.push_back(tag(tagName));
    eng::Ref<eng::Object> v = victim ? victim->ref() : eng::Ref<eng::Object>();
    auto a = std::make_shared<qs::CombatAttack>(p, eng::Ref<eng::Object>(), v);
    // The contact is added even without a victim, with an empty reference, because contact() reads
    // the first entry of Contacts and there must be one. Impacted set to false makes an attack
    // that missed.
    a->AddContact(v, nullptr).Impacted = impacted;
    return a;
}

qs::GameplayEvent GoalTest::contact(Type type, const qs::CombatAttackPtr& a) {
    return qs::GameplayEvent(type, std::any(a->Share(a->Contacts.front())), 0);
}

void GoalTest::run(qs::Challenge& challenge, double seconds) {
    // A second is 64 steps, rounded to the nearest step: 0.75 s gives 48. The step comes before
    // the Tick, so the challenge sees the clock already moved on.
    for (int i = 0, n = int(seconds * 64 + 0.5); i < n; ++i) {
        sim->step();
        challenge.Tick();
    }
}

// ---------------------------------------------------------------------------------------------
// The challenge set and achievements

std::map<std::string, std::string> GoalSetTest::extra_files() const {
    std::map<std::string, std::string> f;
    f["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"}, {"type": "core.Localization"}, {"type": "levels.LevelManager"},
        {"type": "goals.ChallengeMgr", "fields": {"factory": {"$asset": "goals/TestFactory"}}},
        {"type": "goals.AchievementManager", "fields": {"factory": {"$asset": "goals/TestFactory"}}}]})";
    // The text in more goes in just before the closing brace, so it must begin with its own comma.
    auto row = [](const char* ref, bool used, int order, const char* category, const char* accept, int required,
                  const char* more = "") {
        return std::string(R"({"name": ")") + ref + R"(", "reference": ")" + ref +
               R"(", "descriptionKey": "KILL_TIMED", "used": )" + (used ? "true" : "false") +
               ", \"order\": " + std::to_string(order) + R"(, "category": ")" + category + R"(", "acceptTypes": ")" +
               accept + R"(", "successesRequired": )" + std::to_string(required) + more + "}";
    };
    // B stands before A although their order values are 2 and 1, and U is marked unused, so the
    // sequence of rows is not that of the order field. extra_challenge_rows() is appended without
    // a separator and must start with a comma unless it is empty.
    const std::string challengeRows =
        row("U", false, 0, "Combat", "Kill", 5) + "," + row("B", true, 2, "Combat", "Kill", 5) + "," +
        row("A", true, 1, "Combat", "Kill", 5) + "," +
        row("C", true, 3, "Combat", "Kill", 5, R"(, "specificTags": "Reset at end of level")") + "," +
        row("D", true, 4, "Combat", "Kill", 5) + "," +
        row("E", true, 5, "Shop", "Purchase", 5, R"(, "allowedAttacks": "Weapon")") + "," +
        row("F", true, 6, "Combat", "Kill", 5) + extra_challenge_rows();
    const std::string achievementRows = row("ACH_COMBO", true, 1, "Combat", "Combo", 200) + "," +
                                        row("ACH_COINS", true, 2, "Shop", "Collect", 1000) + "," +
                                        row("ACH_ZERO", true, 3, "Combat", "Kill", 0) + extra_achievement_rows();
    f["assets/catalogue/t/challenges.json"] =
        R"({"type": "catalogue.ChallengeItemTable", "fields": {"rows": [)" + challengeRows + "]}}";
    f["assets/catalogue/t/achievements.json"] =
        R"({"type": "catalogue.ObjectiveItemTable", "fields": {"rows": [)" + achievementRows + "]}}";
    f["assets/catalogue/t/source.json"] = R"({"type": "catalogue.CatalogueSource", "fields": {
        "challenges": {"$asset": "catalogue/t/challenges"}, "achievements": {"$asset": "catalogue/t/achievements"}}})";
    f["templates/CustomisationCentralStandalone.json"] = R"({"name": "CustomisationCentralStandalone",
        "components": [{"type": "catalogue.CustomisationMgr", "fields": {"source": {"$asset": "catalogue/t/source"}}}]})";
    return f;
}

void GoalSetTest::Boot(const std::map<std::string, std::string>& saved) {
    // Saved values are written before the catalogue object is created, so they are in place while
    // the managers initialise.
    for (const auto& [key, text] : saved) sim->prefs().set_string(key, text);
    const eng::Template* t = sim->content()->find_template("CustomisationCentralStandalone");
    ASSERT_NE(t, nullptr);
    eng::instantiate(sim->world(), *t)->set_name("CustomisationCentralStandalone");
    // The wait is bounded, and a failed ASSERT leaves only Boot, not the test that called it.
    ASSERT_TRUE(sim->step_until([&] { return challenges().IsInitialised() && achievements().IsInitialised(); }, 5));
}

qs::ChallengeMgr& GoalSetTest::challenges() const {
    qs::ChallengeMgr* m = qs::ChallengeMgr::Instance();
    if (!m) throw std::runtime_error("no challenge manager");
    return *m;
}

qs::AchievementManager& GoalSetTest::achievements() const {
    qs::AchievementManager* m = qs::AchievementManager::Instance();
    if (!m) throw std::runtime_error("no achievement manager");
    return *m;
}

std::shared_ptr<qs::Challenge> GoalSetTest::listed(const std::string& reference) const {
    std::shared_ptr<qs::Challenge> c = challenges().FindChallengeByRef(reference);
    if (!c) ADD_FAILURE() << "no challenge " << reference;
    return c;
}

std::vector<std::string> GoalSetTest::slots() const {
    std::vector<std::string> refs;
    // An empty slot becomes an empty string instead of being skipped, so positions in the result
    // match the slots.
    for (const auto& c : challenges().CurrentChallenge->challenges) refs.push_back(c ? c->Reference : "");
    return refs;
}

// The event is copied into a shared pointer for the distributor, then one step runs, so checks
// after send() see the state one step later.
void GoalSetTest::send(const qs::GameplayEvent& e) {
    qs::EventDistributor::Instance()->RecieveEvent(std::make_shared<qs::GameplayEvent>(e));
    sim->step();
}

}  // namespace goal_test
