// Facing, tags, sockets, random materials and hand meshes of a fighter's body.
#include <gtest/gtest.h>

#include "combat/character_body.hpp"
#include "combat/character_tag.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "tests/combat/input_fixture.hpp"

namespace {

using qs::CharacterTag;
using qs::CharacterTagsComponent;
using qs::Facing;
using Fixed = CharacterTag::Fixed;

// Each call makes a separate asset, so two Custom tags from here are different tags even though
// their FixedValue is equal.
CharacterTag* tag(Fixed value) {
    auto* t = eng::make_asset<CharacterTag>();
    t->FixedValue = value;
    return t;
}

// Both ends of the range count as Left: 0 and 180 are excluded, while 0.01 is already Right.
TEST(BodyFacing, RightOnlyStrictlyBetweenZeroAndHalfATurn) {
    EXPECT_EQ(qs::FacingFromYaw(0), Facing::Left);
    EXPECT_EQ(qs::FacingFromYaw(180), Facing::Left);
    EXPECT_EQ(qs::FacingFromYaw(90), Facing::Right);
    EXPECT_EQ(qs::FacingFromYaw(270), Facing::Left);
    EXPECT_EQ(qs::FacingFromYaw(0.01f), Facing::Right);

    auto sim = input_test::make_sim();
    eng::Object* o = sim->world().create_object("Fighter");
    auto* f = o->add<qs::CharacterFacing>();
    o->set_euler({0, 90, 0});
    // CurrentFacing is refreshed by the step, so a new rotation shows up there and not at the
    // moment it is set.
    sim->step();
    EXPECT_EQ(f->CurrentFacing, Facing::Right);
    o->set_euler({0, 270, 0});
    sim->step();
    EXPECT_EQ(f->CurrentFacing, Facing::Left);
}

// A fixed tag is a bit, so adding it twice and removing it once leaves nothing. A custom tag is
// held once per add, so two adds and one removal leave it in place until the last entry goes.
TEST(BodyTags, FixedBitsAreSetOrNotWhileCustomTagsCount) {
    auto sim = input_test::make_sim();
    auto* tags = sim->world().create_object("Fighter")->add<CharacterTagsComponent>();
    CharacterTag* cinematic = tag(Fixed::Cinematic);
    CharacterTag* custom = tag(Fixed::Custom);
    CharacterTag* other = tag(Fixed::Custom);

    tags->AddTag(cinematic);
    tags->AddTag(cinematic);
    tags->RemoveTag(cinematic);
    EXPECT_FALSE(tags->HasTag(cinematic));

    tags->AddTag(custom);
    tags->AddTag(custom);
    tags->RemoveTag(custom);
    EXPECT_TRUE(tags->HasTag(custom));
    // One entry survived the removal above, so this makes two again and RemoveTagAll has more than
    // one to clear.
    tags->AddTag(custom);
    tags->RemoveTagAll(custom);
    EXPECT_FALSE(tags->HasTag(custom));
    tags->RemoveTag(other);  // not held: nothing happens
    EXPECT_FALSE(tags->HasTag(other));

    // AddTagUnique skips a tag that is already held, so the list stays at one entry where AddTag
    // would have made two.
    tags->AddTagUnique(custom);
    tags->AddTagUnique(custom);
    EXPECT_EQ(tags->CustomTags().size(), 1u);

    // The mask holds two bits and the fighter gets only Barrel, which is enough for a match.
    CharacterTag* both = tag(Fixed::NotTargetable | Fixed::Barrel);
    tags->AddTag(Fixed::Barrel);
    EXPECT_TRUE(tags->HasTag(both));  // any one of its bits
    EXPECT_TRUE(tags->HasAnyTag({other, both}));
    // A null entry in the list is passed over like a tag that is not held.
    EXPECT_FALSE(tags->HasAnyTag({other, cinematic, nullptr}));
    EXPECT_FALSE(tags->HasTag(static_cast<const CharacterTag*>(nullptr)));
}

// Removing several tags also drops duplicates among the custom tags that stay, in order of first
// appearance: {b, a, b, c, a, b} without c becomes {b, a}. Callers that rely on the count of a
// custom tag lose it here.
TEST(BodyTags, RemoveTagsCollapsesTheRestAndLeavesFixedBits) {
    auto sim = input_test::make_sim();
    auto* tags = sim->world().create_object("Fighter")->add<CharacterTagsComponent>();
    CharacterTag* a = tag(Fixed::Custom);
    CharacterTag* b = tag(Fixed::Custom);
    CharacterTag* c = tag(Fixed::Custom);
    CharacterTag* auto_move = tag(Fixed::AutoMovement);
    tags->AddTags({b, a, b, c, a, b});
    tags->AddTag(auto_move);
    // auto_move is in the list, but its fixed bit survives, since RemoveTags works on the custom
    // tags. Clearing a fixed bit takes RemoveTag.
    tags->RemoveTags({c, auto_move});
    EXPECT_EQ(tags->CustomTags(), (std::vector<const CharacterTag*>{b, a}));
    EXPECT_TRUE(tags->HasTag(Fixed::AutoMovement));
}

TEST(BodyTags, InitialTagsArriveAtStartAndExtensionsNeedTheComponent) {
    auto sim = input_test::make_sim();
    eng::Object* fighter = sim->world().create_object("Fighter");
    auto* tags = fighter->add<CharacterTagsComponent>();
    CharacterTag* custom = tag(Fixed::Custom);
    // The list is filled after the component was added and is read at its start, in the first
    // step. Until then the fighter holds none of these tags.
    tags->InitialTags = {custom, tag(Fixed::MultiTarget)};
    EXPECT_FALSE(tags->HasTag(custom));
    sim->step();
    EXPECT_TRUE(tags->HasTag(custom));
    EXPECT_TRUE(tags->HasTag(Fixed::MultiTarget));

    using namespace qs::CharacterTagExtensions;
    AddCharacterTag(fighter, Fixed::OpenForChaining);
    EXPECT_TRUE(HasCharacterTag(fighter, Fixed::OpenForChaining | Fixed::Barrel));
    RemoveCharacterTag(fighter, Fixed::OpenForChaining);
    EXPECT_FALSE(HasCharacterTag(fighter, Fixed::OpenForChaining));

    // Without a tag component the call does nothing and does not add one, so the tag is lost
    // silently. A null object is tolerated in the same way.
    eng::Object* crate = sim->world().create_object("Crate");
    AddCharacterTag(crate, Fixed::Barrel);
    EXPECT_FALSE(HasCharacterTag(crate, Fixed::Barrel));
    EXPECT_EQ(crate->get<CharacterTagsComponent>(), nullptr);
    RemoveCharacterTag(nullptr, Fixed::Barrel);
    EXPECT_FALSE(HasCharacterTag(nullptr, Fixed::Barrel));
}

// A character whose components are filled before they wake, as a loaded scene's would be.
struct SocketRig {
    std::unique_ptr<eng::Sim> sim = input_test::make_sim();
    eng::Object* body = nullptr;
    eng::Object* hand = nullptr;
    qs::CharacterSockets* sockets = nullptr;
    qs::SocketType* right_hand = eng::make_asset<qs::SocketType>();
    qs::SocketType* left_hand = eng::make_asset<qs::SocketType>();
    qs::SocketType* head = eng::make_asset<qs::SocketType>();

    // The order matters: the hierarchy and the parameters must be in place before awaken, because
    // that is when the sockets look up their nodes by name. Each socket entry gives the type, the
    // node name, a position offset and a rotation offset.
    SocketRig() {
        auto* params = eng::make_asset<qs::CharacterSocketsParameters>();
        params->Sockets = {
            {right_hand, "Hand_R", {0, 0, 0.5f}, {0, 90, 0}}, {left_hand, "Hand_L", {}, {}}, {head, "Head", {}, {}}};
        eng::World& w = sim->world();
        body = w.create_object("Fighter");
        eng::Object* arm = w.create_object("Arm_R", body);
        hand = w.create_object("Hand_R", arm);
        w.create_object("Hand_L", body)->set_active(false);  // only active descendants count
        // Together with the body at x = 10 this puts Hand_R, which has no offset of its own, at
        // world (11, 2, 0).
        arm->set_local_position({1, 2, 0});
        body->set_position({10, 0, 0});
        // Added through the raw call so that the component does not wake yet; m_Parameters is
        // still unset at this point.
        sockets =
            static_cast<qs::CharacterSockets*>(body->add_component_raw(*eng::type_of<qs::CharacterSockets>(), true));
        sockets->m_Parameters = params;
        w.awaken(body);
    }
};

// Three sockets are configured but one is cached: Hand_L is inactive and no node is called Head.
// Looking up either gives null rather than an error.
TEST(BodySockets, CachesOnlyNodesThatExist) {
    SocketRig rig;
    ASSERT_EQ(rig.sockets->Cache().size(), 1u);
    EXPECT_EQ(rig.sockets->GetSocketTransform(rig.right_hand), rig.hand);
    EXPECT_EQ(rig.sockets->GetSocketTransform(rig.left_hand), nullptr);
    EXPECT_EQ(rig.sockets->FindSocketTransform(rig.head).data, nullptr);
}

TEST(BodySockets, AttachParentsWithTheOffsetsAndMoveDoesNot) {
    SocketRig rig;
    eng::World& w = rig.sim->world();
    eng::Object* fx = w.create_object("Fx");
    // Attaching sets the parent and writes the offsets as local values. The hand is not rotated,
    // so the 0.5 runs along world z and x stays at 11.
    rig.sockets->AttachToSocket(rig.right_hand, fx);
    EXPECT_EQ(fx->parent(), rig.hand);
    EXPECT_EQ(fx->local_position(), (eng::Vec3{0, 0, 0.5f}));
    EXPECT_NEAR(fx->local_euler().y, 90, 1e-3);
    EXPECT_NEAR(fx->position().x, 11, 1e-5);

    eng::Object* gun = w.create_object("Gun");
    gun->set_euler({0, 90, 0});  // its own forward is world +x
    // Moving leaves the object without a parent and applies the offset along its own axes as they
    // were before the turn: x becomes 11 + 0.5, and the yaw becomes 90 + 90 = 180.
    rig.sockets->MoveToSocket(rig.right_hand, gun);
    EXPECT_EQ(gun->parent(), nullptr);
    EXPECT_NEAR(gun->position().x, 11.5f, 1e-5);  // 0.5 along its own forward
    EXPECT_NEAR(gun->position().y, 2, 1e-5);
    EXPECT_NEAR(gun->euler().y, 180, 1e-3);  // turned further, not replaced

    eng::Object* stray = w.create_object("Stray");
    stray->set_position({3, 4, 5});
    // Neither socket is in the cache, so both calls must leave the object's parent and position as
    // they were.
    rig.sockets->AttachToSocket(rig.head, stray);
    rig.sockets->MoveToSocket(rig.left_hand, stray);
    EXPECT_EQ(stray->parent(), nullptr);
    EXPECT_EQ(stray->position(), (eng::Vec3{3, 4, 5}));
}

// At quality level 1 the entries are tried in order: the one for level 2 asks too much, the one
// for level 1 is allowed but empty, and the one for level 0 supplies B or C. The general list with
// D is not reached.
TEST(BodyMaterial, PicksFromTheFirstListTheQualityAllows) {
    auto sim = input_test::make_sim();
    eng::platform().quality.set_level(1);
    auto* A = eng::make_asset<eng::Material>();
    auto* B = eng::make_asset<eng::Material>();
    auto* C = eng::make_asset<eng::Material>();
    auto* D = eng::make_asset<eng::Material>();
    int picked_b = 0, picked_c = 0;
    // Forty fighters make both picks practically certain: with even odds, the chance of missing
    // one of them is 2 * (1/2)^40.
    for (int i = 0; i < 40; ++i) {
        eng::Object* o = sim->world().create_object("Enemy");
        auto* r = o->add<eng::MeshRenderer>();
        auto* child_r = sim->world().create_object("Jacket", o)->add<eng::MeshRenderer>();
        // The component is held back from waking because it chooses its material on waking, when
        // both lists must already be filled.
        auto* m = static_cast<qs::CharacterMaterialRandomiser*>(
            o->add_component_raw(*eng::type_of<qs::CharacterMaterialRandomiser>(), true));
        m->deviceSpecificMaterialsToConsider = {{2, {A}}, {1, {}}, {0, {B, C}}};
        m->materialsToConsider = {D};
        sim->world().awaken(o);
        ASSERT_TRUE(r->shared_material() == B || r->shared_material() == C);
        // The choice is made once per character and applied to the child renderers too, so body
        // and jacket match. The component then switches itself off.
        EXPECT_EQ(child_r->shared_material(), r->shared_material());
        EXPECT_FALSE(m->enabled());
        (r->shared_material() == B ? picked_b : picked_c)++;
    }
    EXPECT_GT(picked_b, 0);
    EXPECT_GT(picked_c, 0);

    // Nothing qualifies: the general list; nothing at all: the renderer keeps its material.
    eng::platform().quality.set_level(0);
    // ChooseMaterial needs just the lists and the current quality level, so it can be called on a
    // component that belongs to no object.
    qs::CharacterMaterialRandomiser probe;
    probe.deviceSpecificMaterialsToConsider = {{1, {A}}};
    probe.materialsToConsider = {D};
    EXPECT_EQ(probe.ChooseMaterial(), D);
    probe.materialsToConsider.clear();
    EXPECT_EQ(probe.ChooseMaterial(), nullptr);
}

TEST(BodyMeshes, ShowHideAndShowOnly) {
    auto sim = input_test::make_sim();
    eng::World& w = sim->world();
    eng::Object* body = w.create_object("Fighter");
    eng::Object* fist_l = w.create_object("FistL", body);
    eng::Object* fist_r = w.create_object("FistR", body);
    eng::Object* pistol = w.create_object("Pistol", body);
    auto* t = body->add<qs::CharacterMeshToggler>();
    using Mesh = qs::CharacterMeshToggler::CharacterMesh;
    // One kind of mesh can stand for several objects, so showing or hiding BothFist has to reach
    // both fists.
    t->CharacterMeshPairs = {{Mesh::BothFist, {eng::Ref<eng::Object>(fist_l), eng::Ref<eng::Object>(fist_r)}},
                             {Mesh::RightPistolHand, {eng::Ref<eng::Object>(pistol)}}};
    // The objects start out active, so the hidden fists are the work of this call and not their
    // initial state.
    t->ShowOnlyCharacterMesh(Mesh::RightPistolHand);
    EXPECT_FALSE(fist_l->active_self());
    EXPECT_FALSE(fist_r->active_self());
    EXPECT_TRUE(pistol->active_self());
    t->ShowCharacterMesh(Mesh::BothFist);
    EXPECT_TRUE(fist_r->active_self());
    t->HideCharacterMesh(Mesh::RightPistolHand);
    EXPECT_FALSE(pistol->active_self());
    // The fists were shown again above, so there is still something visible for this call to hide.
    t->HideAllCharacterMesh();
    EXPECT_FALSE(fist_l->active_self());
}

}  // namespace
