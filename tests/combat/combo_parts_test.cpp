// The designer assets behind combos (step references, instructions, categories), reading
// `follows`, and the combo guide's widgets.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "combat/combo_renderer.hpp"
#include "core/localization.hpp"
#include "core/text_case.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "tests/combat/combo_fixture.hpp"

namespace combo_test {
namespace {

using qs::Facing;
using qs::InputInstruction;
using Height = InputInstruction::PlayerHeight;

// Keeps the tags in the order given, repeats included; the tests below depend on both.
qs::InputAttackFactory::TagList list(std::string reference, std::vector<std::string> tags) {
    qs::InputAttackFactory::TagList l{std::move(reference), {}};
    for (const auto& t : tags) l.tags.emplace_back(combat_test::tag(t));
    return l;
}

class ComboParts : public ::testing::Test {
protected:
    // An empty string gives a combo table without rows. No scene is loaded here; the tests use the
    // simulation for its world, its log and its steps.
    void SetUp() override { sim = make_sim({.combos = ""}); }
    std::unique_ptr<eng::Sim> sim;
};

// One factory goes through two Init calls, and the steps are then built from the lists of the
// second. By that point "punch" and "kick" are the known references, while the tag dictionary
// still maps Jab to "jab".
TEST_F(ComboParts, FactoryJoinsReferencesKeepsFirstMappingsAndBuildsSteps) {
    auto* f = eng::make_asset<qs::InputAttackFactory>();
    f->allTags = {list("jab", {"Jab"}), list("jab", {"Cross", "Jab"}), list("kick", {"BackKick"})};
    f->Init();
    ASSERT_NE(f->GetAttackTags("jab"), nullptr);
    // One tag from the first list plus two from the second; Jab is counted twice, so joining does
    // not remove repeats.
    EXPECT_EQ(f->GetAttackTags("jab")->size(), 3u);  // equal references are joined
    EXPECT_EQ(f->GetAttackTags("nothing"), nullptr);
    EXPECT_EQ(f->TagToReferenceDict().at(combat_test::tag("Jab")), "jab");

    // A second Init rebuilds the reference lists but keeps every tag's first reference.
    f->allTags = {list("punch", {"Jab"}), list("kick", {"BackKick"})};
    f->Init();
    EXPECT_EQ(f->GetAttackTags("jab"), nullptr);
    EXPECT_EQ(f->GetAttackTags("punch")->size(), 1u);
    EXPECT_EQ(f->TagToReferenceDict().at(combat_test::tag("Jab")), "jab");

    auto* instructions = eng::make_asset<InputInstruction>();
    // Both entries answer to "kick" but differ in result, so the address check in the loop shows
    // which of them was taken.
    instructions->allInstructions = {{.reference = "kick", .result = Height::Low},
                                     {.reference = "kick", .result = Height::High}};
    // Set after both Init calls and still seen in the steps, so CreateAttack reads it when it
    // builds them.
    f->instructionFactory = instructions;
    struct Case {
        std::vector<std::string> tags, facings;
        std::vector<std::pair<std::string, Facing>> steps;
    };
    // Tags and facings are matched by position. Spaces around a tag are trimmed. A step is dropped
    // when its reference is unknown or empty, or when its facing is not exactly "Right" or "Left",
    // so "Up" and "right" both lose theirs. With three tags and one facing, only the first tag
    // becomes a step.
    const Case cases[] = {
        {{" kick ", "punch"}, {"Right", "Left"}, {{"kick", Facing::Right}, {"punch", Facing::Left}}},
        {{"kick", "nothing", "", "punch"},
         {"Right", "Right", "Right", "Right"},
         {{"kick", Facing::Right}, {"punch", Facing::Right}}},
        {{"kick", "kick", "kick"}, {"Right", "Left", "Up"}, {{"kick", Facing::Right}, {"kick", Facing::Left}}},
        {{"kick", "punch", "kick"}, {"Left"}, {{"kick", Facing::Left}}},  // a short facing list
        {{"kick"}, {"right"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tags));
        std::vector<qs::InputAttack> steps = f->CreateAttack(c.tags, c.facings);
        // Must be fatal: the loop indexes c.steps by the size of steps, and would read past its
        // end if the sizes differed.
        ASSERT_EQ(steps.size(), c.steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(steps[i].name, c.steps[i].first);
            EXPECT_EQ(steps[i].facing, c.steps[i].second);
            // Compares addresses, so a step has to point into allInstructions itself and not at a
            // copy. "punch" has no entry there and gets null.
            EXPECT_EQ(steps[i].instruction, steps[i].name == "kick" ? &instructions->allInstructions[0] : nullptr);
        }
    }
}

// The 12 handed to ParseFollows is the combo id that the warning text must contain.
TEST_F(ComboParts, FollowsReadsWholeNumbersAndWarnsOncePerCombo) {
    struct Case {
        std::string text;
        std::vector<int> pieces;
        bool warns;
    };
    // Pieces that are not whole numbers are skipped and the rest are kept in order. "a|b" has two
    // bad pieces but still gives one warning. The empty piece inside "1||2" counts as bad, whereas
    // a wholly empty text gives no pieces and no warning. Signs and surrounding spaces are
    // accepted.
    const Case cases[] = {
        {"1|2|x", {1, 2}, true}, {"", {}, false},   {" +3 | -4 ", {3, -4}, false},
        {"5", {5}, false},       {"a|b", {}, true}, {"1||2", {1, 2}, true},
    };
    for (const Case& c : cases) {
        // The log keeps growing from case to case, so each case measures only what it added.
        const size_t before = sim->log().size();
        EXPECT_EQ(qs::Combo::ParseFollows(c.text, 12), c.pieces) << c.text;
        // Fatal on a mismatch, so that back() below reads the warning of this case and not an
        // older line.
        ASSERT_EQ(sim->log().size() - before, c.warns ? 1u : 0u) << c.text;
        if (c.warns) {
            EXPECT_NE(sim->log().back().text.find("Combo 12"), std::string::npos) << c.text;
        }
    }
}

TEST_F(ComboParts, CategoriesAndInstructionsTakeTheFirstMatchByIdentity) {
    auto* cat = eng::make_asset<qs::InputCategory>();
    using C = qs::InputCategory::TagCategory;
    // Punch is split over two entries on purpose: if lookups merged them, Cross would count as a
    // punch and the check on it below would fail.
    cat->tagCategories = {{C::Punch, {combat_test::tag("Jab")}},
                          {C::Punch, {combat_test::tag("Cross")}},
                          {C::Kick, {combat_test::tag("BackKick")}}};
    cat->analyticsTagCategories = {
        {qs::AnalyticsAttributes::NumKicksExecuted::KickDirection::FloorNE, {combat_test::tag("BackKick")}}};
    ASSERT_NE(cat->GetTagCategory(C::Punch), nullptr);
    EXPECT_EQ(cat->GetTagCategory(C::Punch)->at(0).get(), combat_test::tag("Jab"));
    EXPECT_EQ(cat->GetTagCategory(C::Weapon), nullptr);

    qs::InputAttack cross{.name = "cross", .tag = {combat_test::tag("Cross")}};
    qs::InputAttack jab{.name = "jab", .tag = {combat_test::tag("Jab")}};
    EXPECT_FALSE(cat->IsInputAttackCategory(C::Punch, cross));  // only the first punch list counts
    EXPECT_TRUE(cat->IsInputAttackCategory(C::Punch, jab));
    // Tags are compared by pointer, so a second AttackTag with the same default contents does not
    // match Jab.
    auto* lookalike = eng::make_asset<qs::AttackTag>();  // an equal but other tag
    EXPECT_FALSE(cat->IsInputAttackCategory(C::Punch, {.tag = {lookalike}}));

    auto kick = attack_with("BackKick");
    auto other = attack_with("Other");
    EXPECT_TRUE(cat->IsTagCategory(C::Kick, *kick));
    EXPECT_FALSE(cat->IsTagCategory(C::Punch, *kick));
    EXPECT_EQ(cat->GetKickDirection(*kick), qs::AnalyticsAttributes::NumKicksExecuted::KickDirection::FloorNE);
    // An attack whose tag is in no analytics entry gets All as its direction.
    EXPECT_EQ(cat->GetKickDirection(*other), qs::AnalyticsAttributes::NumKicksExecuted::KickDirection::All);

    InputInstruction ins;
    ins.allInstructions = {{.reference = "a", .result = Height::Low}, {.reference = "a", .result = Height::High}};
    // The result points into ins.allInstructions, so it is valid only while that vector is neither
    // changed nor destroyed.
    EXPECT_EQ(ins.GetInstruction("a"), &ins.allInstructions[0]);
    EXPECT_EQ(ins.GetInstruction("b"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Widgets

struct StepWidget {
    qs::InstructionRenderer* r = nullptr;
    // Entry i of both lists belongs to slot i, in the same order as sprites and stateSprites of
    // the renderer.
    std::vector<eng::ui::Sprite*> icons, markers;
};

eng::ui::Sprite* sprite(eng::World& w, const std::string& name, eng::Object* parent, const std::string& icon = {}) {
    auto* s = w.create_object(name, parent)->add<eng::ui::Sprite>();
    s->set_sprite_name(icon);
    return s;
}

// Builds a widget by hand with one icon and one marker for each slot, followed by the source
// sprites it picks from. Slot sprites start without a name and each source carries its own, so
// reading sprite_name later tells which source was shown.
StepWidget make_step(eng::World& w, size_t slots) {
    StepWidget s;
    eng::Object* o = w.create_object("Step");
    s.r = o->add<qs::InstructionRenderer>();
    for (size_t i = 0; i < slots; ++i) {
        s.icons.push_back(sprite(w, "icon", o));
        s.markers.push_back(sprite(w, "marker", o));
        s.r->sprites.emplace_back(s.icons.back());
        s.r->stateSprites.emplace_back(s.markers.back());
    }
    for (const char* icon : {"tap", "swipe"}) s.r->possibleSprites.emplace_back(sprite(w, icon, o, icon));
    for (const char* icon : {"up", "down", "other"}) s.r->StateChangeSprites.emplace_back(sprite(w, icon, o, icon));
    return s;
}

TEST_F(ComboParts, SwipeIconsTurnToTheirDirection) {
    // Each direction turns 45 degrees further down from -270, with full turns taken off: direction
    // 3 is -270 - 135 = -405, which is -45. The values 8 and -1 lie outside the eight directions
    // and give 0.
    const std::pair<int, float> cases[] = {{0, -270}, {1, -315}, {2, 0},    {3, -45}, {4, -90},
                                           {5, -135}, {6, -180}, {7, -225}, {8, 0},   {-1, 0}};
    for (const auto& [dir, deg] : cases)
        EXPECT_FLOAT_EQ(qs::InstructionRenderer::GetRotation(qs::SwipeType(dir)), deg) << dir;
}

TEST_F(ComboParts, AnInstructionShowsItsStepsAndHeightChangesShiftByTheBox) {
    StepWidget w = make_step(sim->world(), 2);
    sim->step();
    for (auto* s : w.icons) EXPECT_FALSE(s->enabled());  // hidden before any instruction

    using T = InputInstruction::InputType;
    // Three steps for two slots. A step that is left out does not free its slot: the last Tap is
    // not moved up into slot 1, which stays hidden.
    InputInstruction::Instruction tapThenDown{.reference = "x",
                                              .steps = {{T::Tap}, {T::Swipe, qs::SwipeType::Down}, {T::Tap}}};
    w.r->SetInstruction(&tapThenDown, false, 100);  // no change required: the Down swipe is left out
    sim->step();
    EXPECT_TRUE(w.icons[0]->enabled());
    EXPECT_EQ(w.icons[0]->sprite_name(), "tap");
    EXPECT_FALSE(w.icons[1]->enabled());
    EXPECT_FALSE(w.markers[1]->enabled());  // and the third step has no slot

    struct Case {
        qs::SwipeType dir;
        std::string marker;
        float sprite_y, widget_y;
    };
    // With 100 passed in, Down moves its sprite by 2.5 and the widget by -7.5, and Up mirrors
    // both. The two cases share one widget, so the second also shows that a shift replaces the
    // earlier one; if shifts added up, the widget would end at -7.5 + 7.5 = 0.
    for (const Case& c : {Case{qs::SwipeType::Down, "down", 2.5f, -7.5f}, Case{qs::SwipeType::Up, "up", -2.5f, 7.5f}}) {
        SCOPED_TRACE(c.marker);
        InputInstruction::Instruction ins{.steps = {{T::Tap}, {T::Swipe, c.dir}}};
        w.r->SetInstruction(&ins, true, 100);
        sim->step();
        EXPECT_TRUE(w.icons[1]->enabled());
        EXPECT_EQ(w.icons[1]->sprite_name(), "swipe");
        // The angle for Up reads back a full turn higher than GetRotation returns it, which is the
        // same rotation; the one for Down reads back unchanged.
        EXPECT_FLOAT_EQ(w.icons[1]->object().local_euler().z,
                        qs::InstructionRenderer::GetRotation(c.dir) + (c.dir == qs::SwipeType::Up ? 360 : 0));
        EXPECT_TRUE(w.markers[1]->enabled());
        EXPECT_EQ(w.markers[1]->sprite_name(), c.marker);
        // The Tap in slot 0 changes no height, so its marker stays off.
        EXPECT_FALSE(w.markers[0]->enabled());
        EXPECT_FLOAT_EQ(w.icons[1]->object().local_position().y, c.sprite_y);
        EXPECT_FLOAT_EQ(w.r->object().local_position().y, c.widget_y);
    }

    // The Up case left icons and markers showing, so this checks that a null instruction clears a
    // widget in use.
    w.r->SetInstruction(nullptr, true, 100);
    sim->step();
    for (auto* s : w.icons) EXPECT_FALSE(s->enabled());
    for (auto* s : w.markers) EXPECT_FALSE(s->enabled());
}

// The $obj entries refer to the children by name, so a renamed child needs its reference changed
// too. The root scale of 2 is read back from the laid-out widgets in the test below. C_GUIDE is
// the key that the combo definition there asks for.
std::map<std::string, std::string> guide_files() {
    return {
        {"templates/combo/step.json", R"({"name": "Step", "transform": {"scale": [2, 2, 1]},
          "components": [{"type": "combat.InstructionRenderer", "fields": {
            "sprites": [{"$obj": "Icon0"}, {"$obj": "Icon1"}], "stateSprites": [{"$obj": "Mark0"}, {"$obj": "Mark1"}],
            "possibleSprites": [{"$obj": "Tap"}, {"$obj": "Swipe"}],
            "StateChangeSprites": [{"$obj": "Up"}, {"$obj": "Down"}]}}],
          "children": [
            {"name": "Icon0", "components": [{"type": "ui.Sprite"}]}, {"name": "Icon1", "components": [{"type": "ui.Sprite"}]},
            {"name": "Mark0", "components": [{"type": "ui.Sprite"}]}, {"name": "Mark1", "components": [{"type": "ui.Sprite"}]},
            {"name": "Tap", "components": [{"type": "ui.Sprite", "fields": {"sprite_name": "tap"}}]},
            {"name": "Swipe", "components": [{"type": "ui.Sprite", "fields": {"sprite_name": "swipe"}}]},
            {"name": "Up", "components": [{"type": "ui.Sprite", "fields": {"sprite_name": "up"}}]},
            {"name": "Down", "components": [{"type": "ui.Sprite", "fields": {"sprite_name": "down"}}]}]})"},
        {"resources/Localization/Turkish.txt", "C_GUIDE = tilki yumruğu\n"},
    };
}

TEST(ComboGuide, LaysOutOneWidgetPerStepAndFollowsThePlayersHeight) {
    register_game_types();
    auto sim = combat_test::make_sim(guide_files());
    eng::World& world = sim->world();
    eng::Object* l = world.create_object("Localization");
    auto* loc = static_cast<qs::Localization*>(l->add_component_raw(*eng::type_of<qs::Localization>(), true));
    loc->languages.emplace_back(const_cast<eng::TextAsset*>(sim->content()->resource_text("Localization/Turkish")));
    // The language list is filled before the component is awakened, so the text is already in
    // place when it wakes.
    world.awaken(l);

    using T = InputInstruction::InputType;
    auto* ins = eng::make_asset<InputInstruction>();
    // The combo below stores the addresses of these two entries, so nothing may be added to the
    // vector after that point.
    ins->allInstructions = {
        {.reference = "duck",
         .steps = {{T::Swipe, qs::SwipeType::Down}},
         .modifierRequired = Height::Normal,
         .result = Height::Low},
        {.reference = "rise",
         .steps = {{T::Swipe, qs::SwipeType::Up}},
         .modifierRequired = Height::Normal,
         .result = Height::Normal},
    };
    auto definition = std::make_shared<qs::catalogue::ComboDefinition>();
    definition->fancyNameLocalisationKey = "C_GUIDE";
    // duck: Unset before it, so a change; rise: Low before it, a change; none: no instruction,
    // the height stays Normal.
    auto combo = std::make_shared<qs::Combo>(
        definition,
        std::vector<qs::InputAttack>{{.name = "duck", .instruction = &ins->allInstructions[0]},
                                     {.name = "rise", .instruction = &ins->allInstructions[1]},
                                     {.name = "none"}},
        nullptr);

    eng::Object* guide = world.create_object("Guide");
    auto* r = guide->add<qs::ComboRenderer>();
    r->comboLabel = eng::Ref<eng::ui::Label>(world.create_object("Label", guide)->add<eng::ui::Label>());
    eng::Object* area = world.create_object("Area");
    area->set_local_scale({600, 50, 1});
    r->offset = 50;
    r->SetCombo(combo);  // no template yet: tried again each frame
    EXPECT_FALSE(r->inited);
    // Both references are filled in only after SetCombo, so the next step has to finish the layout
    // from the combo already handed over, without a second call.
    r->widthReference = eng::Ref<eng::Object>(area);
    r->instructionTemplate = eng::TemplateRef(sim->content()->find_template("combo/step"));
    sim->step();
    ASSERT_TRUE(r->inited);

    // In Turkish a small i becomes a dotted İ, so this fails if the label is capitalised without
    // regard to the loaded language.
    EXPECT_EQ(r->comboLabel->text(), "TİLKİ YUMRUĞU");
    EXPECT_FLOAT_EQ(r->width, 500);
    EXPECT_FLOAT_EQ(r->height, 100);
    ASSERT_EQ(r->instructions.size(), 3u);
    // Neighbouring widgets stand 100 apart, and the positions are local to the guide object that
    // is their parent.
    const float xs[] = {125, 225, 325};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("instruction " + std::to_string(i));
        eng::Object& o = r->instructions[i]->object();
        EXPECT_EQ(o.parent(), guide);
        EXPECT_FLOAT_EQ(o.local_position().x, xs[i]);
        // The scale comes from the template and must survive the move under the guide.
        EXPECT_FLOAT_EQ(o.local_scale().x, 2);
    }
    // The previous step created the widgets; their icons and vertical shift are checked after they
    // have had a step of their own.
    sim->step();
    auto icon = [&](size_t i) { return r->instructions[i]->sprites[0].get(); };
    EXPECT_TRUE(icon(0)->enabled());
    EXPECT_TRUE(icon(1)->enabled());  // Low before it, Normal required
    // The same 7.5 that an Up swipe gives for a box of 100 in the widget test above.
    EXPECT_FLOAT_EQ(r->instructions[1]->object().local_position().y, 7.5f);
    EXPECT_FALSE(icon(2)->enabled());

    // Counts the widgets by their own active flag, so hiding only the guide object would not bring
    // the count to 0.
    auto shown = [&] {
        int n = 0;
        for (const auto& w : r->instructions) n += w->object().active_self();
        return n;
    };
    r->HideCombo();
    EXPECT_EQ(shown(), 0);
    r->ShowCombo();
    EXPECT_EQ(shown(), 3);

    // Taken before the list is emptied, since afterwards nothing in the renderer leads to the old
    // widget. The list must be empty straight after the call; the object itself is checked only
    // after a step.
    eng::Ref<eng::Object> first(&r->instructions[0]->object());
    r->SetCombo(nullptr);
    EXPECT_TRUE(r->instructions.empty());
    sim->step();
    EXPECT_FALSE(first.alive());
}

TEST(ComboGuide, CapitalsFollowTheLanguage) {
    EXPECT_EQ(qs::ToUpper("istanbul", "tr"), "İSTANBUL");
    EXPECT_EQ(qs::ToUpper("istanbul", "en"), "ISTANBUL");
    // The result can be longer than the input, as ß becomes two letters, so capitals cannot be
    // written letter for letter over the original. An empty language code is accepted as well.
    EXPECT_EQ(qs::ToUpper("straße", ""), "STRASSE");
}

}  // namespace
}  // namespace combo_test
