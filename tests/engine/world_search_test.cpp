// Searches by name, path, tag and type; messages and broadcasts; properties and calls.
#include <gmock/gmock.h>

#include "tests/engine/world_fixture.hpp"

namespace rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Searches = EngineTest;
using Messages = EngineTest;

// Two objects share the name Twin, so the result depends on age: the one created first wins while
// it is active.
TEST_F(Searches, ByNameAndPathSkipInactiveAndHiddenOldestFirst) {
    Object* first = world().create_object("Twin");
    Object* second = world().create_object("Twin");
    Object* menu = world().create_object("Menu");
    Object* button = world().create_object("Button", menu);
    Object* hidden = world().create_hidden_object("Secret");
    Object* hidden_child = world().create_object("Inner", hidden);
    Object* off = world().create_object("Off");
    off->set_active(false);

    // One search and its result. A null expected means that nothing may be found.
    struct Case {
        const char* query;
        bool include_inactive;
        Object* expected;
    };
    // A bare name matches at any depth, as "Button" does, and a leading slash before a full path
    // changes nothing. The hidden rows pass true so that inactivity cannot be the reason for the
    // null.
    const Case cases[] = {
        {"Twin", false, first},
        {"Menu/Button", false, button},
        {"/Menu/Button", false, button},
        {"Button", false, button},
        {"Menu/Missing", false, nullptr},
        {"Secret", true, nullptr},
        {"Secret/Inner", true, nullptr},
        {"Inner", true, nullptr},
        {"Off", false, nullptr},
        {"Off", true, off},
        {"", false, nullptr},
    };
    // The query is printed with a failure, since the line number is the same for all rows.
    for (const Case& c : cases) EXPECT_EQ(world().find(c.query, c.include_inactive), c.expected) << c.query;

    // With the older twin inactive, the same search moves on to the younger one.
    first->set_active(false);
    EXPECT_EQ(world().find("Twin"), second);
    // Being hidden affects searches and the list of roots but not the path, and a child takes it
    // over from its parent.
    EXPECT_EQ(hidden_child->path(), "Secret/Inner");
    EXPECT_TRUE(hidden_child->hidden());
    // The inactive object is listed among the roots, while the hidden one is not.
    EXPECT_THAT(world().roots(), ElementsAre(first, second, menu, off));
}

TEST_F(Searches, ByTagNeedDeclaredTagsAndUntaggedIsNoTag) {
    world().declare_tag("Enemy");
    Object* a = world().create_object("A");
    Object* b = world().create_object("B");
    Object* c = world().create_object("C");
    Object* stray = world().create_object("Stray");
    a->set_tag("Enemy");
    b->set_tag("Enemy");
    c->set_tag("Enemy");
    stray->set_tag("Ghost");  // never declared
    // The oldest tagged object is switched off, so the first match has to be b.
    a->set_active(false);
    world().create_hidden_object("H")->set_tag("Enemy");

    EXPECT_EQ(world().find_with_tag("Enemy"), b);
    EXPECT_THAT(world().find_all_with_tag("Enemy"), ElementsAre(b, c));
    EXPECT_EQ(world().find_with_tag("Ghost"), nullptr);
    // "Untagged" stands for having no tag, so searching for it finds nothing even though such
    // objects could exist.
    EXPECT_EQ(world().find_with_tag("Untagged"), nullptr);
    EXPECT_THAT(world().find_all_with_tag("Untagged"), IsEmpty());
}

TEST_F(Searches, TagListsFollowTagChangesAndDestructionOldestFirst) {
    world().declare_tag("Enemy");
    world().declare_tag("Player");
    Object* a = world().create_object("A");
    Object* b = world().create_object("B");
    Object* c = world().create_object("C");
    Object* early = world().create_object("Early");
    // The object keeps a tag that is not declared yet, and the later declaration must pick it up.
    early->set_tag("Boss");  // before the tag is declared
    // Tags are given in the order c, a, b, so a list kept in tagging order would differ from the
    // expected order by age.
    c->set_tag("Enemy");
    a->set_tag("Enemy");
    b->set_tag("Enemy");
    b->set_active(false);
    Object* h = world().create_hidden_object("H");
    h->set_tag("Enemy");
    // Holes may be closed at once or at the end of the frame; only the objects count.
    auto listed = [&](std::string_view tag) {
        std::vector<Object*> out;
        // The list may hold null entries where objects have left it, so a caller must skip them.
        for (Object* o : world().tagged(tag))
            if (o) out.push_back(o);
        return out;
    };
    // Unlike find_all_with_tag, the raw list includes the inactive b and the hidden h.
    EXPECT_THAT(listed("Enemy"), ElementsAre(a, b, c, h));  // by age, not by tagging order
    EXPECT_THAT(world().find_all_with_tag("Enemy"), ElementsAre(a, c));
    world().declare_tag("Boss");
    EXPECT_THAT(listed("Boss"), ElementsAre(early));

    a->set_tag("Player");
    a->set_tag("Enemy");  // back within the frame: listed once
    c->set_tag("Player");
    EXPECT_THAT(listed("Enemy"), ElementsAre(a, b, h));
    EXPECT_THAT(listed("Player"), ElementsAre(c));
    // The two forms differ here: b leaves the list at once, while h stays in it until the
    // destruction step.
    world().destroy_now(b);
    world().destroy(h);  // stays listed until the frame's destruction
    EXPECT_THAT(listed("Enemy"), ElementsAre(a, h));
    step();
    // This reads the raw list without the filter, because after a full frame no empty entries may
    // remain.
    EXPECT_THAT(world().tagged("Enemy"), ElementsAre(a));
    EXPECT_THAT(world().tagged("Untagged"), IsEmpty());
    EXPECT_THAT(world().tagged("Ghost"), IsEmpty());
}

TEST_F(Searches, ByTypeUsePerTypeListsIncludingSubtypes) {
    Object* off = world().create_object("Off");
    off->set_active(false);
    // This is the oldest probe but it is inactive, so it shows up only when inactive objects are
    // asked for.
    Probe* inactive = add_probe(off, "inactive");
    Probe* plain = add_probe(world().create_object("Plain"), "plain");
    EarlyProbe* early = add_probe<EarlyProbe>(world().create_object("Early"), "early");
    add_probe(world().create_hidden_object("Hidden"), "hidden");

    EXPECT_EQ(world().find_first<Probe>(), plain);
    EXPECT_EQ(world().find_first<Probe>(true), inactive);
    // A list for a base type holds its subtypes too, in order of age, and leaves out the hidden
    // probe.
    EXPECT_THAT(world().find_all<Probe>(), ElementsAre(plain, early));
    EXPECT_EQ(world().find_first<EarlyProbe>(), early);
    EXPECT_EQ(world().find_first<Marker>(), nullptr);

    // The per-type list is updated at once, so the next search already gives the subtype instance.
    world().destroy_now(&plain->object());
    EXPECT_EQ(world().find_first<Probe>(), early);
}

TEST_F(Searches, WithinAnObjectTree) {
    Object* root = world().create_object("Root");
    Object* mid = world().create_object("Mid", root);
    Object* leaf = world().create_object("Leaf", mid);
    Marker* m = leaf->add<Marker>();
    Probe* p = add_probe(root, "p");
    EXPECT_EQ(root->get_in_children<Marker>(), m);
    // The upward search goes past Mid, which has no probe, to the root.
    EXPECT_EQ(leaf->get_in_parent<Probe>(), p);
    EXPECT_EQ(root->find_child("Mid/Leaf"), leaf);
    // Lookup by text needs the full registered name, "rt.Marker". The bare class name finds
    // nothing.
    EXPECT_EQ(root->get_component("Marker"), nullptr);
    EXPECT_EQ(leaf->get_component("rt.Marker"), m);
    EXPECT_EQ(leaf->get_component(*type_of<Marker>()), m);
    // Only the middle object is switched off, yet the leaf's marker drops out too, since the
    // search goes by the state in the hierarchy.
    mid->set_active(false);
    EXPECT_EQ(root->get_in_children<Marker>(), nullptr);
    EXPECT_EQ(root->get_in_children<Marker>(true), m);
    EXPECT_EQ(root->get_all_in_children<Marker>(true).size(), 1u);
}

TEST_F(Searches, GetOrAddKeepsAnyMatchingComponentAndAddsOnlyWhenNoneIs) {
    Object* o = world().create_object("O");
    EarlyProbe* early = add_probe<EarlyProbe>(o, "early");
    take_journal();
    // The request names the base type and the existing subtype satisfies it, so nothing is built
    // and the journal stays empty.
    EXPECT_EQ(o->get_or_add<Probe>(), early);  // a subtype is a match
    EXPECT_THAT(take_journal(), IsEmpty());

    // The label is set by hand because this path does not go through add_probe, and the
    // constructor takes it when the component is made.
    next_label() = "fresh";
    // EarlyProbe and FixedProbe are siblings under Probe, so the existing component is no match
    // and a new one is added.
    FixedProbe* fresh = o->get_or_add<FixedProbe>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->label, "fresh");
    EXPECT_THAT(take_journal(), ElementsAre("fresh:create", "fresh:enable"));
    EXPECT_EQ(o->get_or_add<FixedProbe>(), fresh);
    EXPECT_EQ(o->components().size(), 2u);
}

TEST_F(Searches, LayersByName) {
    // A layer's number is its position in this list, and the empty strings hold places 2 to 4 so
    // that UI lands on 5.
    world().set_layer_names({"Default", "TransparentFX", "", "", "", "UI"});
    EXPECT_EQ(world().layer_of("UI"), 5);
    EXPECT_EQ(world().layer_of("Nope"), -1);
    // Bits 0 and 5 give 1 + 32 = 33. The unknown name adds no bit.
    EXPECT_EQ(world().layer_mask({"Default", "UI", "Nope"}), (1u << 0) | (1u << 5));
}

TEST_F(Messages, OnClickReachesEveryComponentWithTheMethodEvenDisabled) {
    Object* button = world().create_object("Button");
    add_probe(button, "first");
    button->add<Mute>();  // has no OnClick: skipped silently
    Probe* second = add_probe(button, "second");
    // Disabling stops the per-frame hooks but not messages, so this probe still has to answer.
    second->set_enabled(false);
    take_journal();
    world().send_message(button, "OnClick");
    EXPECT_THAT(take_journal(), ElementsAre("first:OnClick", "second:OnClick"));
    EXPECT_EQ(errors(), 0u);

    world().send_message(button, "Ping", Value("hello"));
    EXPECT_THAT(take_journal(), ElementsAre("first:Ping hello", "second:Ping hello"));

    button->set_active(false);
    // Switching the object off has just noted the first probe's disable, which must be cleared
    // before the check for silence.
    take_journal();
    world().send_message(button, "OnClick");
    EXPECT_THAT(take_journal(), IsEmpty());
}

TEST_F(Messages, BroadcastGoesDepthFirstThroughActiveChildren) {
    Object* root = world().create_object("Root");
    Object* a = world().create_object("A", root);
    Object* a1 = world().create_object("A1", a);
    Object* b = world().create_object("B", root);
    Object* off = world().create_object("Off", root);
    Object* under_off = world().create_object("UnderOff", off);
    add_probe(root, "root");
    add_probe(a, "a");
    add_probe(a1, "a1");
    add_probe(b, "b");
    add_probe(off, "off");
    add_probe(under_off, "under-off");
    // Off is the only object switched off. UnderOff keeps its own flag but is not reached, because
    // the broadcast does not go below an inactive child.
    off->set_active(false);
    take_journal();
    world().broadcast_message(root, "OnClick");
    // A1 comes before B: each branch is finished before the next sibling is visited.
    EXPECT_THAT(take_journal(), ElementsAre("root:OnClick", "a:OnClick", "a1:OnClick", "b:OnClick"));
}

TEST_F(Messages, AThrowingReceiverIsLoggedAndTheRestStillHearIt) {
    Object* o = world().create_object("O");
    add_probe(o, "a");
    add_probe(o, "b");
    take_journal();
    world().send_message(o, "Boom");
    // Both probes throw, and two errors mean that the second was still called after the first had
    // failed.
    EXPECT_EQ(errors(), 2u);
    EXPECT_TRUE(logged("rt.Probe.Boom on \"O\""));
    capture.clear();
}

TEST_F(Messages, PropertiesAndCallsByName) {
    Object* o = world().create_object("O");
    Marker* m = o->add<Marker>();
    // The name is looked up among the fields that the type's describe registered, and the call
    // reports whether it could set one.
    EXPECT_TRUE(m->set_property("value", Value(42)));
    EXPECT_EQ(m->value, 42);
    EXPECT_EQ(m->get_property("value").as_int(), 42);
    // Reading an unknown property gives an empty Value and logs nothing, as the single error
    // counted at the end confirms.
    EXPECT_TRUE(m->get_property("missing").is_none());

    Probe* p = add_probe(o, "p");
    take_journal();
    p->call("Tick");
    EXPECT_THAT(take_journal(), ElementsAre("p:Tick"));
    // A direct call by an unknown name logs an error, whereas send_message passes over a component
    // without the method in silence.
    p->call("Nope");
    EXPECT_EQ(errors(), 1u);
    capture.clear();
}

}  // namespace
}  // namespace rt
