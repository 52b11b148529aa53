// Attack selection, the defaults of authored attacks, and what the loader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/combat/combat_fixture.hpp"

namespace combat_test {
namespace {

using H = qs::AttackHeight;
using D = qs::AttackDirection;

// Starts from the fixture's standard attack and sets just the two fields that selection filters
// on.
qs::AttackParameters* attack_with(H height, D direction) {
    auto* p = make_attack();
    p->Height = height;
    p->Direction = direction;
    return p;
}

// Asks with empty attacker and victim references, so only height and direction can decide. The
// result keeps the order in which the selector offers attacks, and the tests compare that order
// too.
std::vector<qs::AttackParameters*> select(qs::AttackSelectorInterface& selector, H height, D direction) {
    std::vector<qs::AttackParameters*> out;
    selector.SelectAttack(qs::AttackSelectionContext::Make(height, direction, {}, {}), out);
    return out;
}

TEST(AttackSelection, AListOffersWhatFitsHeightAndDirection) {
    auto sim = make_sim();
    struct Row {
        H height;
        D direction;
        // The expected answer when the request is Mid and Forward.
        bool fits_mid_forward;
    };
    // Unknown on the attack fits every request. High fails by height, InBetween fails by
    // direction, and the last row fails by both.
    const std::vector<Row> rows = {
        {H::Mid, D::Forward, true},     {H::Unknown, D::Forward, true}, {H::Mid, D::Unknown, true},
        {H::Unknown, D::Unknown, true}, {H::High, D::Forward, false},   {H::Mid, D::InBetween, false},
        {H::Low, D::Backward, false},
    };
    auto* list = eng::make_asset<qs::AttackList>();
    std::vector<qs::AttackParameters*> expected;
    for (const Row& r : rows) {
        qs::AttackParameters* p = attack_with(r.height, r.direction);
        list->Attacks.push_back(p);
        // Filled in list order, so the comparison also checks that filtering does not reorder the
        // attacks.
        if (r.fits_mid_forward) expected.push_back(p);
    }
    EXPECT_EQ(select(*list, H::Mid, D::Forward), expected);

    std::vector<qs::AttackParameters*> everything;
    for (const auto& p : list->Attacks) everything.push_back(p.get());
    // Unknown in the request lifts both filters, so all seven attacks come back, including the
    // three refused above.
    EXPECT_EQ(select(*list, H::Unknown, D::Unknown), everything);

    // A new attack's direction is InBetween: only such requests, or Unknown ones, choose it.
    auto* fresh = eng::make_asset<qs::AttackList>();
    fresh->Attacks.push_back(make_attack());
    EXPECT_TRUE(select(*fresh, H::Mid, D::Forward).empty());
    // The height of the new attack is still Unknown, so asking for High does not rule it out.
    EXPECT_EQ(select(*fresh, H::High, D::InBetween).size(), 1u);
    // Having attacks does not depend on a request: the list says yes although the Forward question
    // above found nothing.
    EXPECT_TRUE(fresh->HasAttacks());
    EXPECT_FALSE(eng::make_asset<qs::AttackList>()->HasAttacks());
}

TEST(AttackSelection, AConditionalSelectorOffersOnlyEntriesWhoseConditionHolds) {
    auto sim = make_sim();
    auto* no = eng::make_asset<FlagCondition>();
    no->value = false;
    auto* yes = eng::make_asset<FlagCondition>();
    qs::AttackParameters* x = make_attack();
    qs::AttackParameters* y = make_attack();
    auto* conditional = eng::make_asset<qs::AttackSelector_Conditional>();
    conditional->Attacks.push_back({no, x});
    conditional->Attacks.push_back({yes, y});

    EXPECT_EQ(select(*conditional, H::Unknown, D::Unknown), (std::vector<qs::AttackParameters*>{y}));
    // One selection asks each condition once, also the one that turns its entry down.
    EXPECT_EQ(no->asked, 1);
    EXPECT_EQ(yes->asked, 1);

    // HasAttacks asks no condition.
    EXPECT_TRUE(conditional->HasAttacks());
    EXPECT_EQ(no->asked + yes->asked, 2);

    // Entries missing either reference offer nothing; a nested selector offers what it offers.
    auto* list = eng::make_asset<qs::AttackList>();
    list->Attacks.push_back(x);
    auto* nested = eng::make_asset<qs::AttackSelector_Conditional>();
    // A missing condition rules the entry out here, whereas in the reaction priority list it means
    // the entry applies. If it applied here, y would be offered twice below.
    nested->Attacks.push_back({nullptr, y});
    nested->Attacks.push_back({yes, nullptr});
    // Nested selectors are asked in entry order: the conditional one adds y, then the list adds x.
    nested->Attacks.push_back({yes, conditional});
    nested->Attacks.push_back({yes, list});
    EXPECT_EQ(select(*nested, H::Unknown, D::Unknown), (std::vector<qs::AttackParameters*>{y, x}));

    auto* empty = eng::make_asset<qs::AttackSelector_Conditional>();
    // The entry has a condition and a selector, but the selector holds nothing. HasAttacks looks
    // through to the nested selector and does not just count entries.
    empty->Attacks.push_back({yes, eng::make_asset<qs::AttackList>()});
    EXPECT_FALSE(empty->HasAttacks());
}

TEST(AttackSelection, TheQuestionCarriesAProbeFromAttackerToVictim) {
    auto sim = make_sim();
    Fighter a = make_fighter(sim->world(), "A");
    Fighter b = make_fighter(sim->world(), "B");
    auto context = qs::AttackSelectionContext::Make(H::Low, D::Backward, a.ref(), b.ref());
    ASSERT_NE(context->Attack(), nullptr);
    EXPECT_EQ(context->Attack()->Attacker.get(), a.object);
    EXPECT_EQ(context->Victim().get(), b.object);
    // The probe exists before any attack has been chosen, so code that reads it during selection
    // must cope with null parameters and a damage of 0.
    EXPECT_EQ(context->Attack()->AttackParameters, nullptr);
    EXPECT_FLOAT_EQ(context->Attack()->Damage, 0);
    std::vector<eng::Ref<eng::Object>> targets;
    // The probe has a target selector of its own, which yields the victim when asked about the
    // left side.
    context->Attack()->TargetSelector->Targets(qs::Facing::Left, targets);
    EXPECT_EQ(targets, (std::vector<eng::Ref<eng::Object>>{b.ref()}));
    // An attack asset offers itself whatever is asked.
    qs::AttackParameters* p = make_attack();
    std::vector<qs::AttackParameters*> out;
    // The request is Low and Backward while the new attack points InBetween, yet it is offered.
    // The filtering seen earlier is done by the list, not by the attack.
    p->SelectAttack(context, out);
    EXPECT_EQ(out, (std::vector<qs::AttackParameters*>{p}));
}

// ---------------------------------------------------------------------------------------------
// Authored assets

TEST(AttackAssets, NewAssetsHaveTheirDefaults) {
    // The single empty strike object makes the loader create one element, so the defaults of a
    // strike can be read as well as those of the attack.
    auto sim =
        make_sim({{"assets/attacks/plain.json", R"({"type":"combat.AttackParameters","fields":{"Strikes":[{}]}})"}});
    ASSERT_NE(sim->content(), nullptr);
    // An asset is addressed by its path without the leading "assets/" and without ".json".
    auto* p = sim->content()->asset<qs::AttackParameters>("attacks/plain");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Direction, D::InBetween);
    EXPECT_EQ(p->Height, H::Unknown);
    EXPECT_FLOAT_EQ(p->Damage, 1);
    EXPECT_FLOAT_EQ(p->ReverseBreakOutTime, 0.1f);
    EXPECT_FLOAT_EQ(p->AttackRange, 3);
    ASSERT_EQ(p->Strikes.size(), 1u);
    EXPECT_FLOAT_EQ(p->Strikes[0].Time, 0.5f);
    EXPECT_FLOAT_EQ(p->Strikes[0].MaxDistance, 1.3f);
    EXPECT_FLOAT_EQ(p->Strikes[0].Duration, 0);
}

TEST(AttackAssets, ReferencesLoadAsTheirInterfaces) {
    // The files refer to each other through fields that accept an interface: the picker names a
    // list, the list names an attack, and the condition is a type defined by the tests.
    auto sim = make_sim({
        {"assets/attacks/jab.json",
         R"({"type":"combat.AttackParameters","fields":{"TagsNew":[{"$asset":"tags/Jab"}]}})"},
        {"assets/attacks/list.json", R"({"type":"combat.AttackList","fields":{"Attacks":[{"$asset":"attacks/jab"}]}})"},
        {"assets/conditions/yes.json", R"({"type":"combat_test.FlagCondition","fields":{"value":true}})"},
        {"assets/attacks/pick.json", R"({"type":"combat.AttackSelector_Conditional","fields":{"Attacks":[
            {"Condition":{"$asset":"conditions/yes"},"Attack":{"$asset":"attacks/list"}}]}})"},
        {"assets/reactions/hit.json", R"({"type":"combat.ReactionParameters","fields":{"BreakoutTime":0.3}})"},
        {"assets/reactions/pick.json",
         R"({"type":"combat.ReactionParametersSelector_PriorityList","fields":{"Reactions":[
            {"Reaction":{"$asset":"reactions/hit"}}]}})"},
    });
    ASSERT_NE(sim->content(), nullptr);
    auto* pick = sim->content()->asset<qs::AttackSelector_Conditional>("attacks/pick");
    auto* jab = sim->content()->asset<qs::AttackParameters>("attacks/jab");
    // The jab was given no height or direction, so it keeps Unknown and InBetween and fits this
    // request all the way through the picker and the list.
    EXPECT_EQ(select(*pick, H::Mid, D::InBetween), (std::vector<qs::AttackParameters*>{jab}));
    auto* reactions = sim->content()->asset<qs::ReactionParametersSelector_PriorityList>("reactions/pick");
    // The entry was written without a condition, which the priority list treats as applicable.
    EXPECT_EQ(reactions->SelectReaction(nullptr), sim->content()->asset<qs::ReactionParameters>("reactions/hit"));
}

TEST(AttackAssets, TheLoaderRefusesBadDesignerData) {
    // No simulation is built here, so the test registers its types itself before the loader reads
    // any content.
    register_test_types();
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string expect;  // in the error line: file and JSON path
    };
    const std::vector<Case> cases = {
        {"a tag where a selector belongs", "assets/attacks/pick.json",
         R"({"type":"combat.AttackSelector_Conditional","fields":{"Attacks":[{"Attack":{"$asset":"tags/Jab"}}]}})",
         "assets/attacks/pick.json:/fields/Attacks/0/Attack"},
        {"a selector where a condition belongs", "assets/attacks/strike.json",
         R"({"type":"combat.AttackParameters","fields":{"Strikes":[{"Condition":{"$asset":"tags/Jab"}}]}})",
         "assets/attacks/strike.json:/fields/Strikes/0/Condition"},
        {"a tag where a reaction belongs", "assets/reactions/pick.json",
         R"({"type":"combat.ReactionParametersSelector_PriorityList","fields":{"Reactions":[{"Reaction":{"$asset":"tags/Jab"}}]}})",
         "assets/reactions/pick.json:/fields/Reactions/0/Reaction"},
        {"an unknown field", "assets/attacks/typo.json", R"({"type":"combat.AttackParameters","fields":{"Damgae":3}})",
         "assets/attacks/typo.json:/fields/Damgae"},
        {"an enum outside its values", "assets/attacks/high.json",
         R"({"type":"combat.AttackParameters","fields":{"Height":"Overhead"}})",
         "assets/attacks/high.json:/fields/Height"},
        {"a kick direction outside its values", "resources/InputCategory.json",
         R"({"type":"combat.InputCategory","fields":{"analyticsTagCategories":[{"kickDirection":"Sideways"}]}})",
         "resources/InputCategory.json:/fields/analyticsTagCategories/0/kickDirection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new set of base files, so a refusal comes from its own bad file
        // and not from an earlier one.
        auto files = base_files();
        // Adds the file, or replaces the base file if one with that path is already there.
        files[c.file] = c.text;
        std::vector<eng::ContentError> errors;
        auto content = eng::Content::from_files(files, errors);
        // One bad field is enough to refuse the whole content; there is no partly loaded result.
        EXPECT_EQ(content, nullptr);
        bool named = false;
        // The loader may report several errors. It is enough that one of them names the file and
        // the path inside it.
        for (const auto& e : errors) named = named || e.text().find(c.expect) != std::string::npos;
        // If the check fails, the message shows the first error, or says that there was none,
        // since front() may not be called on an empty list.
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no error") : errors.front().text());
    }
}

}  // namespace
}  // namespace combat_test
