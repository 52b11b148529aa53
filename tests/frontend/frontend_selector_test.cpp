// The menus' centring selector and its tick, the page pips and the context back button.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_selector.hpp"

namespace {

using qs::FrontendSelectorScroller;

// Builds small menus by hand in a simulated engine and checks how they scroll, light their pips
// and go back. The selector tests move a drag panel by hand, step the simulation, then read the
// scroller's stored position and indices, the tick clips on the listener and the events in the
// state machine's history. The pip test calls the registering and selection methods directly and
// looks at the children they leave. The back test sends click messages and counts who receives
// them. Game types have to be registered before the simulation is made, and references are wired
// before the first step.
std::unique_ptr<eng::Sim> SelectorSim(eng::SimOptions o = {}) {
    register_game_types();
    return std::make_unique<eng::Sim>(std::move(o));
}

// The history keeps growing, so callers compare against a running total: 1 after the first
// centring, 2 after the second.
int SelectorEventCount(const eng::fsm::Fsm& machine) {
    int n = 0;
    for (const std::string& h : machine.history()) n += h == "event:OnElementChange";
    return n;
}

// A draggable panel whose list of five 100-wide cells holds buttons 0 to 4, and a listener for
// the tick.
struct SelectorList {
    eng::ui::DragPanel* drag;
    FrontendSelectorScroller* scroller;
    eng::fsm::Fsm* machine;
    eng::Object* ears;

    // The step at the end comes after all the wiring, so the first update already finds the five
    // buttons, the state machine, the clip and the listener.
    explicit SelectorList(eng::Sim& sim) {
        eng::World& w = sim.world();
        eng::Object* panel = w.create_object("Panel_Selector");
        panel->add<eng::ui::Panel>()->clip_range = {0, 0, 300, 100};
        drag = panel->add<eng::ui::DragPanel>();
        eng::Object* list = w.create_object("List", panel);
        list->add<eng::ui::Grid>()->cell_width = 100;
        machine = list->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        // A global transition accepts the event from whatever state is current. Leading back to
        // Idle, it changes nothing but the history, which is what the tests count.
        machine->add_global("OnElementChange", "Idle");
        scroller = list->add<FrontendSelectorScroller>();
        scroller->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        scroller->minClipRepeatTime = 0.5f;
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 100;  // every tick is still sounding when counted
        scroller->nextTickClip = eng::AssetRef<eng::AudioClip>(clip);
        for (int i = 0; i < 5; ++i) {
            auto* button = w.create_object("Button" + std::to_string(i), list)->add<qs::FrontendSelectorButton>();
            button->index = i;
            button->selectorScroller = eng::Ref<FrontendSelectorScroller>(scroller);
        }
        ears = w.create_object("Listener");
        ears->add<eng::AudioListener>();
        sim.step();
    }
    // No audio source is added to the listener here, so a missing one means that nothing has
    // played yet and counts as zero.
    int ticks() const {
        const auto* source = ears->get<eng::AudioSource>();
        return source ? int(source->one_shot_clips().size()) : 0;
    }
    // The panel moves by an offset, so the current position is taken off first: from x = 200, a
    // target of 3 cells moves it by 100. A negative target brings later buttons to the centre, as
    // in the spring test below.
    void scroll_to(float cells) { drag->move_relative({cells * 100 - drag->object().local_position().x, 0, 0}); }
};

TEST(FrontendSelector, ATickPlaysPerCellPassedButNeverTooOften) {
    auto sim = SelectorSim();
    SelectorList s(*sim);
    // Two cells are crossed in a single step, yet only one tick is expected.
    s.scroll_to(2.0f);
    sim->step();
    ASSERT_EQ(s.ticks(), 1);
    EXPECT_EQ(s.scroller->lastPanelPosition, 2);

    // The rows run in order on one scroller. From 2, a stop at 2.95 is 0.95 of a cell away, so it
    // ticks and rounds to 3. From 3, a stop at 2.5 is too near, so 3 stays stored although 2.5
    // alone would round to 2.
    const struct {
        float from, to;
        float wait;  // real seconds between the two positions
        int ticks;
        float stored;
    } rows[] = {
        {2.0f, 2.95f, 1.0f, 1, 3},
        {3.0f, 2.5f, 1.0f, 0, 3},   // half a cell is within the nearby fraction
        {3.0f, 4.5f, 1.0f, 1, 4},   // a half goes to the even cell
        {2.0f, 3.0f, 0.25f, 0, 3},  // inside minClipRepeatTime: stored, not played
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        s.scroll_to(row.from);
        // Setting the stored position to match the panel keeps the waiting frames from ticking, so
        // the last tick heard is the previous row's. That is why 0.25 s falls inside the 0.5 s
        // limit in the last row.
        s.scroller->lastPanelPosition = row.from;
        sim->steps(int(row.wait * 64));
        // Counted after the wait, so only a tick caused by the move to the new position shows in
        // the difference.
        const int before = s.ticks();
        s.scroll_to(row.to);
        sim->step();
        EXPECT_EQ(s.ticks() - before, row.ticks);
        EXPECT_EQ(s.scroller->lastPanelPosition, row.stored);
    }
}

TEST(FrontendSelector, TheCentredButtonBecomesCurrentWhenTheSpringEnds) {
    auto sim = SelectorSim();
    SelectorList s(*sim);
    // A drag left off between cells 2 and 3, nearer 2.
    s.scroll_to(-2.3f);
    // Raising the event stands for the finger letting go; moving the panel alone does not start
    // the centring.
    s.drag->drag_finished.raise();
    sim->step();
    EXPECT_EQ(SelectorEventCount(*s.machine), 0) << "not before the spring ends";
    ASSERT_TRUE(sim->step_until([&] { return SelectorEventCount(*s.machine) == 1; }, 200));
    // Button 2 sits at 2 x 100, so the panel rests at -200. It was let go at -230, 30 away from
    // button 2 and 70 from button 3.
    EXPECT_FLOAT_EQ(s.drag->object().local_position().x, -200);
    EXPECT_EQ(s.scroller->currentIndex, 2);

    s.scroller->MoveElementToCenter(4);
    // The target index changes at once, while the current one waits for the spring's end, when the
    // event is sent too.
    EXPECT_EQ(s.scroller->newIndex, 4);
    EXPECT_EQ(s.scroller->currentIndex, 2);
    ASSERT_TRUE(sim->step_until([&] { return SelectorEventCount(*s.machine) == 2; }, 200));
    EXPECT_FLOAT_EQ(s.drag->object().local_position().x, -400);
    EXPECT_EQ(s.scroller->currentIndex, 4);
}

// ---- page pips

// A shop's pips, registered by the test itself.
struct ShopPips : qs::FrontendDiscreteScrollPips {
    void OnStart() override {}
};

TEST(FrontendPips, PipsAreCentredOnWholeOrHalfGapsAndOneIsLit) {
    eng::SimOptions o;
    o.files["project.json"] = R"({"first_scene": "Start", "tags": [], "layers": ["Default"]})";
    o.files["scenes/Start.json"] = R"({"roots": [{"name": "Nothing"}]})";
    o.files["templates/Pip.json"] = R"({"name": "Pip", "transform": {"scale": [2, 2, 1]},
        "components": [{"type": "frontend.FrontendDiscretePip"}],
        "children": [{"name": "Sprite_PipOn"}, {"name": "Sprite_PipOff"}]})";
    auto sim = SelectorSim(std::move(o));
    sim->start();

    eng::register_type<ShopPips>("test.ShopPips");
    auto* pips = sim->world().create_object("Pips")->add<ShopPips>();
    pips->pipPrefab = eng::TemplateRef(sim->content()->find_template("Pip"));
    ASSERT_TRUE(pips->pipPrefab);

    // Neighbouring pips are 75 apart around zero, so four start at -(4 - 1) / 2 x 75 = -112.5. One
    // page or none needs no pips, though the count is still stored. Going from 4 down to 0 also
    // checks that earlier pips are gone as soon as the call returns.
    const struct {
        int count;
        std::vector<float> xs;
    } rows[] = {{4, {-112.5f, -37.5f, 37.5f, 112.5f}}, {3, {-75, 0, 75}}, {1, {}}, {0, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        pips->OnRegister(row.count, 1);
        EXPECT_EQ(pips->myPipsCount, row.count);
        const auto& children = pips->object().children();
        ASSERT_EQ(children.size(), row.xs.size());
        for (size_t i = 0; i < row.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(children[i]->local_position().x, row.xs[i]);
            EXPECT_FLOAT_EQ(children[i]->local_scale().x, 2);
            EXPECT_EQ(children[i]->find_child("Sprite_PipOn")->active_self(), i == 1);
            EXPECT_EQ(children[i]->find_child("Sprite_PipOff")->active_self(), i != 1);
        }
    }

    pips->OnRegister(3, 0);
    eng::Object* first = pips->object().children()[0];
    pips->OnSelectionChange(2);
    // There is no pip -1. The call must do no harm, and the registration that follows decides
    // which pip is lit.
    pips->OnSelectionChange(-1);
    pips->OnRegister(3, 2);  // the same count only re-lights
    EXPECT_EQ(pips->object().children()[0], first);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pips->object().children()[size_t(i)]->find_child("Sprite_PipOn")->active_self(), i == 2);
    // With three pips the last index is 2, so 3 is one past the end, and the first pip is expected
    // to be lit.
    pips->OnSelectionTypeChange(3);
    EXPECT_TRUE(first->find_child("Sprite_PipOn")->active_self());
}

// ---- back navigation

// Counts the "OnClick"s an object and its children receive.
class BackClickCounter : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    // Messages find their receiver by this registered name, so without it the clicks would not be
    // counted.
    static void describe(eng::TypeBuilder<BackClickCounter>& b) { b.method("OnClick", &BackClickCounter::OnClick); }
};

TEST(FrontendBack, TheBackButtonPressesTheLastRememberedNavigationButton) {
    auto sim = SelectorSim();
    eng::register_type<BackClickCounter>("test.BackClickCounter");
    eng::World& w = sim->world();
    auto* tracker = w.create_object("BackTracker")->add<qs::FrontendBackLocationTracker>();
    BackClickCounter* map = w.create_object("Button_Map")->add<BackClickCounter>();
    // The child tells the two kinds of press apart: the direct message to the map button leaves
    // its count at 0, and the back button's press raises it.
    BackClickCounter* mapIcon = w.create_object("Icon", &map->object())->add<BackClickCounter>();
    auto* save = map->object().add<qs::FrontendBackLocationSave>();
    save->backLocationTracker = eng::Ref<qs::FrontendBackLocationTracker>(tracker);
    auto* back = w.create_object("Button_Back")->add<qs::FrontendBackContextSensitive>();
    back->backLocationTracker = eng::Ref<qs::FrontendBackLocationTracker>(tracker);
    sim->step();

    // Nothing remembered yet.
    w.send_message(&back->object(), "OnClick");
    EXPECT_EQ(map->clicks, 0);
    w.send_message(&map->object(), "OnClick");
    ASSERT_EQ(tracker->lastPressedButton.get(), &map->object());
    ASSERT_EQ(map->clicks, 1);

    // No delay: the button and its children are pressed at once.
    w.send_message(&back->object(), "OnClick");
    EXPECT_EQ(map->clicks, 2);
    EXPECT_EQ(mapIcon->clicks, 1);

    // A delay of scaled time; a second press while waiting adds nothing.
    back->clickDelay = 0.2f;
    w.send_message(&back->object(), "OnClick");
    w.send_message(&back->object(), "OnClick");
    sim->steps(12);  // 0.1875 s
    EXPECT_EQ(map->clicks, 2);
    sim->clock().set_time_scale(0);
    sim->steps(64);
    EXPECT_EQ(map->clicks, 2) << "a stopped game holds the delay";
    sim->clock().set_time_scale(1);
    // Twelve steps made 0.1875 s, so one more brings 0.203 s and passes the 0.2 s delay. The count
    // rises by one only, although back was pressed twice.
    sim->step();
    EXPECT_EQ(map->clicks, 3);
    EXPECT_FALSE(back->bBackActivated);

    // Switched off 0.1 s into the delay, it presses at that moment.
    w.send_message(&back->object(), "OnClick");
    sim->steps(6);
    back->object().set_active(false);
    EXPECT_EQ(map->clicks, 4);
    EXPECT_FALSE(back->bBackActivated);

    // Without a tracker nothing happens.
    back->object().set_active(true);
    back->backLocationTracker = {};
    w.send_message(&back->object(), "OnClick");
    // Thirty steps are about 0.47 s, longer than the delay still set, so a late press would show.
    sim->steps(30);
    EXPECT_EQ(map->clicks, 4);
}

}  // namespace
