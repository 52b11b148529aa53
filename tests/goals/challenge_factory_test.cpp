// The challenge factory: definitions to kinds, lists, targets, flags and the validation gate,
// combos by id, and every shipped definition built with the shipped factory.
#include <algorithm>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "engine/content/content.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using namespace goal_test;
using qs::ChallengeType;
using qs::TargetType;
using Types = qs::Challenge::EventTypes;
using PT = qs::GameplayEvent::PurchasedThing;

using Factory = GoalTest;

// One bit per boolean, so a table row can state the three booleans as a single int and leave it at
// 0 when none is expected.
enum Flag { kResetAtLevelEnd = 1, kNoResetOnNegate = 2, kNeedUniqueUpgrade = 4 };

// Folds the three booleans into one number, so a flag that is set without being expected fails
// just as a missing one does. ResetAtLevelEnd together with NeedUniqueUpgrade would give 1 | 4 =
// 5.
int flags_of(const qs::Challenge& c) {
    return (c.ResetAtLevelEnd ? kResetAtLevelEnd : 0) | (c.NoResetOnNegate ? kNoResetOnNegate : 0) |
           (c.NeedUniqueUpgrade ? kNeedUniqueUpgrade : 0);
}

// Builds each row through the fixture and compares everything the row states, including the
// members it leaves at their defaults. A row without flags therefore also asserts that none of the
// three is set.
TEST_F(Factory, DefinitionsGiveKindsListsTargetsFlagsAndTheGate) {
    // Members are filled by position, so a row that needs flags must first write something for the
    // target. The {} used there gives the enum's zero value, not the None default written below.
    struct Row {
        const char* name;
        Definition definition;
        ChallengeType kind;
        Types accept;
        Types negate;
        TargetType target = TargetType::None;
        int flags = 0;
        bool valid = true;
    };
    const Types attackKill{Type::Attack, Type::Kill};
    // The text "Evade" expands to these five types in either role. As acceptTypes it also leaves
    // the challenge invalid at first; as negateTypes it does not, as the row "negate evades"
    // shows.
    const Types evades{Type::EvadeStarted, Type::SkillEvadeStarted, Type::EvadeCancelled, Type::Evade,
                       Type::SkillEvade};
    // Texts are matched with their case: "kill" gives an empty accept list, and "combat" falls
    // through to Survive like "Floor". Rows without a category use the fixture's default and come
    // out EventDriven, except for "No hits", which turns the kind into Survive. Some specific tags
    // match inside a longer text ("Hit One enemy twice" gives SingleEnemy), while "No Reset " with
    // its trailing space sets nothing.
    const Row rows[] = {
        {"combo",
         {.acceptTypes = "Combo"},
         ChallengeType::EventDriven,
         attackKill,
         {Type::HitInterrupt},
         {},
         kResetAtLevelEnd},
        {"no hits", {.acceptTypes = "No hits"}, ChallengeType::Survive, {}, {Type::HitInterrupt}},
        {"no hits with a negate text",
         {.acceptTypes = "No hits", .negateTypes = "Kill"},
         ChallengeType::Survive,
         {},
         {Type::Kill, Type::HitInterrupt}},
        {"attack", {.acceptTypes = "Attack"}, ChallengeType::EventDriven, attackKill, {}},
        {"kill", {.acceptTypes = "Kill"}, ChallengeType::EventDriven, {Type::Kill}, {}},
        {"counter",
         {.acceptTypes = "Counter"},
         ChallengeType::EventDriven,
         {Type::SkillEvadeStarted, Type::EvadeCancelled, Type::Attack, Type::Kill},
         {},
         {},
         0,
         false},
        {"skill evade",
         {.acceptTypes = "Skill evade"},
         ChallengeType::EventDriven,
         {Type::SkillEvadeStarted, Type::EvadeCancelled, Type::SkillEvade},
         {},
         {},
         0,
         false},
        {"evade", {.acceptTypes = "Evade"}, ChallengeType::EventDriven, evades, {}, {}, 0, false},
        {"negate evades",
         {.acceptTypes = "Kill", .negateTypes = "Evade"},
         ChallengeType::EventDriven,
         {Type::Kill},
         evades},
        {"level up", {.acceptTypes = "Level Up"}, ChallengeType::EventDriven, {Type::KrovanRank}, {}},
        {"score", {.acceptTypes = "Score"}, ChallengeType::EventDriven, {Type::AddScore}, {}},
        {"charged", {.acceptTypes = "Charged Attack"}, ChallengeType::EventDriven, {Type::ChargedAttack}, {}},
        {"combo performed", {.acceptTypes = "Perform combo"}, ChallengeType::EventDriven, {Type::Combo}, {}},
        {"a text out of the vocabulary", {.acceptTypes = "kill"}, ChallengeType::EventDriven, {}, {}},
        {"shop", {.category = "Shop", .acceptTypes = "Purchase"}, ChallengeType::Frontend, {Type::Purchase}, {}},
        {"battle mode",
         {.category = "Battle Mode", .acceptTypes = "Collect"},
         ChallengeType::BattleMode,
         {Type::Collect},
         {}},
        {"floor", {.category = "Floor", .acceptTypes = "Kill"}, ChallengeType::Survive, {Type::Kill}, {}},
        {"another category",
         {.category = "combat", .acceptTypes = "Combo"},
         ChallengeType::Survive,
         attackKill,
         {Type::HitInterrupt}},
        {"crazy barrel gang",
         {.acceptTypes = "Kill", .specificTags = "Specific Gang - Crazy Barrel"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         TargetType::SingleGangCrazyBarrel},
        {"barricade barrel",
         {.acceptTypes = "Kill", .specificTags = "Barricade Barrel"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         TargetType::Barricade},
        {"one enemy within",
         {.acceptTypes = "Kill", .specificTags = "Hit One enemy twice"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         TargetType::SingleEnemy},
        {"gang",
         {.acceptTypes = "Kill", .specificTags = "Specific Gang - Crazy Blade"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         TargetType::SingleGangCrazyBlade},
        {"no reset",
         {.acceptTypes = "Kill", .specificTags = "No Reset"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         {},
         kNoResetOnNegate},
        {"no reset, spaced",
         {.acceptTypes = "Kill", .specificTags = "No Reset "},
         ChallengeType::EventDriven,
         {Type::Kill},
         {}},
        {"reset at level end",
         {.acceptTypes = "Kill", .specificTags = "Reset at end of level"},
         ChallengeType::EventDriven,
         {Type::Kill},
         {},
         {},
         kResetAtLevelEnd},
        {"unique weapon",
         {.category = "Shop", .acceptTypes = "Upgrade", .acceptAttacks = "Unique weapon"},
         ChallengeType::Frontend,
         {Type::Upgrade},
         {},
         {},
         kNeedUniqueUpgrade},
    };
    for (const Row& row : rows) {
        // The expectations below share their lines across all rows, so the trace is what tells
        // which row failed.
        SCOPED_TRACE(row.name);
        auto c = build(row.definition);
        EXPECT_EQ(c->type, row.kind);
        EXPECT_EQ(c->AcceptTypes, row.accept);
        EXPECT_EQ(c->NegateTypes, row.negate);
        EXPECT_EQ(c->Target, row.target);
        EXPECT_EQ(flags_of(*c), row.flags);
        EXPECT_EQ(c->IsValid, row.valid);
        // The gate is a pair of opposites at build time: "Counter" starts with IsValid false and
        // NeedsValidate true, "Kill" the other way round.
        EXPECT_EQ(c->NeedsValidate, !row.valid);
    }
}

// The same acceptAttacks text is read according to the kind of challenge. EventDriven and Survive
// look it up as a list of attack tags, and Frontend reads it as purchase kinds.
TEST_F(Factory, AttackTextsNameTagListsOrPurchaseKindsByKind) {
    const Definition punches{.acceptTypes = "Attack", .acceptAttacks = "Punch", .negateAttacks = "Kick"};
    auto c = build(punches);
    // "Punch" and "Kick" are names of lists, not of single tags, so each one expands to two tags.
    // The accept and negate texts are resolved separately.
    EXPECT_EQ(c->AllowedAttackTags, (qs::Challenge::AttackTags{tag("Jab"), tag("Cross")}));
    EXPECT_EQ(c->NegateAttackTags, (qs::Challenge::AttackTags{tag("SpinKick"), tag("BackKick")}));
    EXPECT_TRUE(c->PurchaseTypes.empty());
    // "Weapon" is a purchase kind but no tag list, so for an event-driven challenge it resolves to
    // an empty list.
    EXPECT_TRUE(build({.acceptTypes = "Attack", .acceptAttacks = "Weapon"})->AllowedAttackTags.empty());
    // The category "Floor" makes a Survive challenge, which still reads its text as tags: "Kick"
    // gives two.
    EXPECT_EQ(build({.category = "Floor", .acceptTypes = "Kill", .acceptAttacks = "Kick"})->AllowedAttackTags.size(),
              2u);
    // "Punch" is a known list, as shown above, so the empty result here comes from the Battle Mode
    // kind and not from the text.
    EXPECT_TRUE(
        build({.category = "Battle Mode", .acceptTypes = "Kill", .acceptAttacks = "Punch"})->AllowedAttackTags.empty());

    // The text is spelled "Defense" while the enum value is Defence. The spelling matters:
    // "Defence" in the table below gives no purchase kind.
    auto defence = build({.category = "Shop", .acceptTypes = "Purchase", .acceptAttacks = "Defense"});
    EXPECT_EQ(defence->PurchaseTypes, std::vector<PT>{PT::Defence});
    EXPECT_TRUE(defence->AllowedAttackTags.empty());
    // "Unique weapon" gives the same kind as "Weapon"; what sets it apart is the NeedUniqueUpgrade
    // flag checked in the first test. Unknown and empty texts give an empty list.
    const std::pair<const char*, std::vector<PT>> purchases[] = {
        {"Weapon", {PT::Weapon}},
        {"Unique weapon", {PT::Weapon}},
        {"Clothing", {PT::Clothing}},
        {"Tattoo", {PT::Tattoo}},
        {"Power", {PT::Power}},
        {"Move", {PT::Move}},
        {"Supply", {PT::Supplies}},
        {"Cash", {PT::Cash}},
        {"Gold", {PT::Gold}},
        {"Value pack", {}},
        {"Defence", {}},
        {"", {}},
    };
    for (const auto& [text, want] : purchases) EXPECT_EQ(qs::ChallengeFactory::CreatePurchaseTypes(text), want) << text;
}

TEST_F(Factory, CopiesTheItemAndStartsAtTheFullCount) {
    qs::catalogue::ChallengeItem i = item({.acceptTypes = "Kill", .successesRequired = 4, .timeLimit = 45});
    i.Order = 6;
    i.reward = {qs::catalogue::ChallengeReward::RewardType::Perk, 3, "Rage"};
    // Two builds from one item must be separate objects, since each challenge carries its own
    // progress.
    auto a = factory().CreateChallenge(i);
    auto b = factory().CreateChallenge(i);
    EXPECT_NE(a, b);
    // Name, reference and description key are not set in this test; they come from the fixture's
    // item and must arrive unchanged.
    EXPECT_EQ(a->Name, "Test");
    EXPECT_EQ(a->Reference, "CH_TEST");
    EXPECT_EQ(a->DescriptionLocalisationKey, "KILL_TIMED");
    EXPECT_EQ(a->Order, 6);
    EXPECT_EQ(a->reward.type, qs::catalogue::ChallengeReward::RewardType::Perk);
    EXPECT_EQ(a->reward.perkName, "Rage");
    EXPECT_EQ(a->SuccessesRequired, 4);
    // SuccessesLeft is the counter that runs down, so it starts at the required count and not at
    // 0.
    EXPECT_EQ(a->SuccessesLeft, 4);
    EXPECT_EQ(a->TimeLimit, 45);
    EXPECT_EQ(a->TimeTaken, 0);
    EXPECT_FALSE(a->Completed);
    // Only a hears the kill. If the two shared their progress, b would show 3 below instead of 4.
    a->RecieveEvent(kill());
    EXPECT_EQ(b->SuccessesLeft, 4);

    // An empty accept list never counts.
    auto none = build({.acceptTypes = "Kill someone", .successesRequired = 1});
    // "Kill someone" is outside the vocabulary. With one success required, a single counted event
    // would complete the challenge, so Irrelevant shows that nothing was counted. Purchases need
    // their own helper because the other events carry an attack tag.
    for (Type t : {Type::Kill, Type::Attack, Type::Purchase})
        EXPECT_EQ(none->RecieveEvent(t == Type::Purchase ? purchase(PT::Weapon) : hit(plain, "Jab", t)),
                  Status::Irrelevant);
}

// For "Ranged kill" the specific tags hold a number. Spaces around it are ignored and a negative
// value is kept, but the whole text has to read as a number: "3x" gives 0, not 3.
TEST_F(Factory, RangedKillsReadTheirLevelFromTheSpecificTags) {
    const std::pair<const char*, int> levels[] = {{"3", 3}, {" 3 ", 3}, {"-2", -2}, {"", 0}, {"abc", 0}, {"3x", 0}};
    for (const auto& [text, level] : levels)
        EXPECT_EQ(build({.acceptTypes = "Ranged kill", .specificTags = text})->WeaponLevelRequired, level) << text;
    // The level is read for "Ranged kill" alone, so the same "3" on a plain kill leaves it at 0.
    EXPECT_EQ(build({.acceptTypes = "Kill", .specificTags = "3"})->WeaponLevelRequired, 0);
}

TEST_F(Factory, CombosAreTheRecognisersOwnByDefinitionId) {
    EXPECT_TRUE(qs::ChallengeFactory::CreateComboList("0|1").empty()) << "none before the recogniser has built them";
    qs::InputRecognitionManager* recogniser = qs::InputRecognitionManager::Instance();
    ASSERT_NE(recogniser, nullptr);
    for (int id : {0, 1}) {
        auto d = std::make_shared<qs::catalogue::ComboDefinition>();
        d->id = id;
        // The look-up must return these very objects. Shared pointers compare by address, so a
        // copy with the same id would fail the comparisons below.
        recogniser->allCombos.push_back(std::make_shared<qs::Combo>(d, std::vector<qs::InputAttack>{}, nullptr));
    }
    const qs::ComboPtr c0 = recogniser->allCombos[0], c1 = recogniser->allCombos[1];
    // The ids are resolved in the order of the text: 1 finds c1, "x" does not read as a number and
    // counts as 0, which finds c0, and 7 matches no definition and is dropped.
    auto c = build({.acceptTypes = "Perform combo", .acceptAttacks = "1|x|7"});
    EXPECT_EQ(c->AllowedCombos, (std::vector<qs::ComboPtr>{c1, c0}));
    // Three separators make four empty pieces. Each reads as 0, so c0 comes back four times:
    // duplicates are kept.
    EXPECT_EQ(qs::ChallengeFactory::CreateComboList("|||"), (std::vector<qs::ComboPtr>{c0, c0, c0, c0}));
    EXPECT_EQ(qs::ChallengeFactory::CreateComboList(" 1 "), std::vector<qs::ComboPtr>{c1});
    // "Combo" accepts attacks and kills, not performed combos, so its text is not read as combo
    // ids.
    EXPECT_TRUE(build({.acceptTypes = "Combo", .acceptAttacks = "1"})->AllowedCombos.empty());
    EXPECT_EQ(c->RecieveEvent(event(Type::Combo, c1)), Status::Complete);
}

// The shipped catalogue, built with the shipped factory.
TEST(ShippedChallenges, EveryDefinitionBuildsAndNamesItsTagList) {
    // The content files name their types, so the types have to be registered before the Sim loads
    // the content.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    const auto* factory = sim.content()->asset<qs::ChallengeFactory>("goals/ChallengeFactory");
    ASSERT_NE(factory, nullptr);
    const eng::Template* t = sim.content()->find_template(qs::CustomisationMgr::ObjectName);
    ASSERT_NE(t, nullptr);
    eng::Object* catalogue = eng::instantiate(sim.world(), *t);
    catalogue->set_name(std::string(qs::CustomisationMgr::ObjectName));
    // One frame for the manager to start, so that its item lists can be read below.
    sim.step();
    const qs::CustomisationMgr& mgr = *catalogue->get<qs::CustomisationMgr>();

    // Takes the tags from the shipped content by asset path, because the fixture's own tags play
    // no part in this test.
    auto shipped_tag = [&](const char* name) { return sim.content()->asset<qs::AttackTag>(name); };
    const qs::Challenge::AttackTags punch{shipped_tag("tags/attack/Jab"), shipped_tag("tags/attack/Cross")};
    const qs::Challenge::AttackTags kick{shipped_tag("tags/attack/SpinKick"), shipped_tag("tags/attack/BackKick")};
    struct Row {
        const char* reference;
        ChallengeType kind;
        Types accept;
        TargetType target;
        qs::Challenge::AttackTags tags;
    };
    // The table is keyed by reference and has to match the catalogue exactly: a new shipped
    // definition needs a row here, and a removed one has to take its row with it.
    const Row rows[] = {
        {"CH_KILLS_5", ChallengeType::EventDriven, {Type::Kill}, TargetType::None, {}},
        {"CH_PUNCHES_10", ChallengeType::EventDriven, {Type::Attack, Type::Kill}, TargetType::None, punch},
        {"CH_SCORE_2000", ChallengeType::EventDriven, {Type::AddScore}, TargetType::None, {}},
        {"CH_COINS_100", ChallengeType::Frontend, {Type::Collect}, TargetType::None, {}},
        {"CH_SURVIVE_30", ChallengeType::Survive, {}, TargetType::None, {}},
        {"CH_KICKS_20", ChallengeType::EventDriven, {Type::Kill}, TargetType::None, kick},
        {"OBJ_KILLS_3", ChallengeType::EventDriven, {Type::Kill}, TargetType::None, {}},
        {"OBJ_NO_HITS_30", ChallengeType::Survive, {}, TargetType::None, {}},
        {"ACH_KILLS_50", ChallengeType::EventDriven, {Type::Kill}, TargetType::None, {}},
        {"ACH_COINS_1000", ChallengeType::Frontend, {Type::Collect}, TargetType::None, {}},
    };
    size_t seen = 0;
    for (const auto* list : {&mgr.allChallengeItems, &mgr.allObjectiveItems, &mgr.allAchievementItems}) {
        for (const auto& i : *list) {
            SCOPED_TRACE(i->Reference);
            auto c = factory->CreateChallenge(*i);
            // An assertion, not an expectation, because the lines below dereference the challenge.
            ASSERT_NE(c, nullptr);
            ++seen;
            EXPECT_EQ(c->SuccessesLeft, i->definition.successesRequired);
            const std::string& attacks = i->definition.acceptAttacks;
            // A text the factory cannot resolve gives an empty list, so a misspelt name in the
            // catalogue shows up here. Frontend challenges are checked for purchase kinds and the
            // others for tags, in line with how the factory reads the text.
            if (!attacks.empty()) {
                const bool listed =
                    c->type == ChallengeType::Frontend ? !c->PurchaseTypes.empty() : !c->AllowedAttackTags.empty();
                EXPECT_TRUE(listed) << "no list for \"" << attacks << "\"";
            }
            const auto row = std::find_if(std::begin(rows), std::end(rows),
                                          [&](const Row& r) { return r.reference == i->Reference; });
            // Stops the test before row is dereferenced at the end of the table.
            ASSERT_NE(row, std::end(rows)) << "a definition the table does not know";
            EXPECT_EQ(c->type, row->kind);
            EXPECT_EQ(c->AcceptTypes, row->accept);
            EXPECT_EQ(c->Target, row->target);
            EXPECT_EQ(c->AllowedAttackTags, row->tags);
        }
    }
    // The look-up above catches definitions without a row; the count catches rows whose definition
    // is no longer in the catalogue.
    EXPECT_EQ(seen, std::size(rows));
    // Errors logged while loading or building fail the test too, even when the resulting
    // challenges look right.
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
