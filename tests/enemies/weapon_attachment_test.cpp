// The gun in the hands: weapons built per hand, shown on the hand bones and hidden again, by
// name as clip events call them, hidden by the closing cinematic, and gone with the component.
#include "enemies/weapon_attachment.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "combat/character_body.hpp"
#include "core/singleton.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"
#include "tests/assets/element_db_fixture.hpp"

namespace {

// Index of "Character" in the list passed to set_layer_names in the rig, counting from zero.
// Adding or moving a name ahead of it there changes this number too.
constexpr int kCharacterLayer = 8;

// A hero with two hand bones and their sockets, and (unless asked otherwise) a weapon manager
// whose database has the pistol's two parts, chosen and loaded. The components are filled
// before they wake, as a loaded scene's are.
struct WeaponRig {
    struct Options {
        bool manager = true;
        // Decides whether a frame runs between making the manager and waking the weapon component.
        // With false, the manager has not started when the component is enabled, which the closing
        // cinematic test depends on.
        bool managerReady = true;
        std::string layer = "Character";
        bool levelManager = true;  // false for the front end's character view
    };

    // Owns the world. The object and component pointers below are borrowed from it and are good
    // only while it lives and they have not been destroyed.
    std::unique_ptr<eng::Sim> sim;
    qs::SocketType* right = nullptr;
    qs::SocketType* left = nullptr;
    eng::Object* body = nullptr;
    eng::Object* handR = nullptr;
    eng::Object* handL = nullptr;
    qs::CustomWeaponManager* manager = nullptr;
    qs::WeaponAttachment* weapons = nullptr;

    WeaponRig() : WeaponRig(Options{}) {}
    explicit WeaponRig(const Options& options) {
        register_game_types();
        sim = std::make_unique<eng::Sim>();
        eng::World& w = sim->world();
        w.set_layer_names({"Default", "", "", "", "", "UI", "", "", "Character"});
        w.create_object("SingletonBehaviourManager")->add<qs::SingletonBehaviourManager>();
        if (options.manager) {
            // Served before the manager is made, because the manager reads the database on the
            // first step and would otherwise find no pistol parts.
            element_db_test::ElementDatabase(
                {}, {{"IG_Pistol", "BaseMesh", "pistol_base", "pistol_base", "skins.assetbundle"},
                     {"IG_Pistol", "Sight", "pistol_sight", "pistol_sight"}})
                .Serve();
            manager = w.create_object("WeaponManager")->add<qs::CustomWeaponManager>();
            // The manager reads its database when it starts.
            if (options.managerReady) sim->step();
            // Both parts are chosen and then loaded here, so a later AssembleWeapon can put them
            // on the weapon in the same call, without waiting for a frame.
            manager->ConfigureElementFor("IG_Pistol", "BaseMesh", "pistol_base");
            manager->ConfigureElementFor("IG_Pistol", "Sight", "pistol_sight");
            manager->LoadElementFor("IG_Pistol");
        }
        if (options.levelManager) {
            // Asking for Instance() is what brings a level manager into the world; nothing else in
            // the rig makes one. Leaving this out gives the front end's situation, where
            // InstanceIfExists() returns null.
            EXPECT_NE(qs::LevelManager::Instance(), nullptr);
        }
        right = eng::make_asset<qs::SocketType>();
        left = eng::make_asset<qs::SocketType>();
        auto* params = eng::make_asset<qs::CharacterSocketsParameters>();
        // Only the right socket has an offset. The hero at x 3, the hand at (0.5, 1, 0) and the
        // socket's 0.1 upwards put a weapon in the right hand at (3.5, 1.1, 0).
        params->Sockets = {{right, "hand_R", {0, 0.1f, 0}, {}}, {left, "hand_L", {}, {}}};

        body = w.create_object("Hero");
        body->set_position({3, 0, 0});
        handR = w.create_object("hand_R", body);
        handR->set_local_position({0.5f, 1, 0});
        handL = w.create_object("hand_L", body);
        handL->set_local_position({-0.5f, 1, 0});
        auto* sockets =
            static_cast<qs::CharacterSockets*>(body->add_component_raw(*eng::type_of<qs::CharacterSockets>(), true));
        sockets->m_Parameters = params;
        weapons =
            static_cast<qs::WeaponAttachment*>(body->add_component_raw(*eng::type_of<qs::WeaponAttachment>(), true));
        weapons->RightHand = right;
        weapons->LeftHand = left;
        weapons->weaponLayer = options.layer;
        // Waking comes last, once the sockets, hands and layer are filled in and the manager is as
        // ready as the options ask. What the component finds at this moment settles whether it
        // listens for the closing cinematic.
        w.awaken(body);
    }

    // Index 0 is the first weapon recorded. An index past the end throws through at(), so a test
    // that built too few weapons stops here instead of reading a stray element.
    eng::Object* weapon(size_t i) const { return weapons->assembledWeapons.at(i).Weapon.get(); }
};

// Checks how the count maps to hands: one gives the right hand a weapon, two give each hand one,
// and anything above two still gives two because there are only two hands. Zero and negative
// counts build nothing and record nothing.
TEST(WeaponAttachment, CountsBuildHiddenWeaponsForTheRightHandThenTheLeft) {
    struct Row {
        int count;
        size_t weapons;  // the first is the right hand's, the second the left's
    };
    // Each row gets its own rig, so weapons from one count cannot be mistaken for those of the
    // next.
    for (const Row& row : std::vector<Row>{{1, 1}, {2, 2}, {3, 2}, {0, 0}, {-1, 0}}) {
        SCOPED_TRACE("count " + std::to_string(row.count));
        WeaponRig rig;
        rig.weapons->AssembleWeapon("IG_Pistol", row.count);
        const auto& built = rig.weapons->assembledWeapons;
        // The loop below indexes by the built size, so a wrong size ends the test here instead of
        // comparing sockets that no row describes.
        ASSERT_EQ(built.size(), row.weapons);
        for (size_t i = 0; i < built.size(); ++i) {
            EXPECT_EQ(built[i].Socket.get(), i == 0 ? rig.right : rig.left);
            eng::Object* weapon = built[i].Weapon.get();
            ASSERT_NE(weapon, nullptr);
            EXPECT_EQ(weapon->name(), "IG_Pistol");
            EXPECT_EQ(weapon->layer(), kCharacterLayer);
            EXPECT_FALSE(weapon->active_self());
            // Until it is attached a weapon is a root object, not a child of the hero, so
            // destroying the hero's hierarchy would not take it along. The component has to clean
            // it up itself.
            EXPECT_EQ(weapon->parent(), nullptr);
        }
        // Built at once: the parts are loaded.
        for (const qs::WeaponSocket& held : built) {
            ASSERT_EQ(held.Weapon->children().size(), 2u);
            // The parts are expected in the order the rig configured them: base mesh first, then
            // sight.
            EXPECT_EQ(held.Weapon->child(0)->name(), "pistol_base");
            EXPECT_EQ(held.Weapon->child(1)->name(), "pistol_sight");
        }
    }
}

// A new assembly replaces the old one completely: the earlier weapons are destroyed whether they
// hang on a bone or stand loose, and the list starts again with the new ones.
TEST(WeaponAttachment, ASecondAssemblyLeavesOnlyItsOwnWeapons) {
    WeaponRig rig;
    rig.weapons->AssembleWeapon("IG_Pistol", 2);
    // Refs are kept instead of raw pointers because they read as null once the object is
    // destroyed, which is what the checks below look for.
    const eng::Ref<eng::Object> oldRight = rig.weapon(0)->ref();
    const eng::Ref<eng::Object> oldLeft = rig.weapon(1)->ref();
    rig.weapons->AttachWeaponToRightHand();  // attached ones go too

    rig.weapons->AssembleWeapon("IG_Smg", 1);
    // No frame has run since the second assembly, so the old weapons must already be gone when
    // AssembleWeapon returns, not at the end of the frame.
    EXPECT_EQ(oldRight.get(), nullptr);
    EXPECT_EQ(oldLeft.get(), nullptr);
    ASSERT_EQ(rig.weapons->assembledWeapons.size(), 1u);
    EXPECT_EQ(rig.weapon(0)->name(), "IG_Smg");
    EXPECT_EQ(rig.sim->world().find("IG_Pistol", true), nullptr);
    EXPECT_TRUE(rig.handR->children().empty());

    // The old weapons' parts went with them.
    rig.sim->step();
    EXPECT_EQ(rig.sim->world().find("pistol_base", true), nullptr);
}

// Clip events find their handlers by name, so the strings sent here must match the component's
// method names exactly. Renaming a method without the animation data would leave the gun undrawn.
TEST(WeaponAttachment, ClipEventsShowWeaponsOnTheirBonesAndHideThemInPlace) {
    WeaponRig rig;
    rig.weapons->AssembleWeapon("IG_Pistol", 2);
    eng::Object* right = rig.weapon(0);
    eng::Object* left = rig.weapon(1);
    eng::World& w = rig.sim->world();

    w.send_message(rig.body, "AttachWeaponToRightHand");
    EXPECT_TRUE(right->active_self());
    EXPECT_EQ(right->parent(), rig.handR);
    // 3 for the hero plus 0.5 for the hand bone.
    EXPECT_FLOAT_EQ(right->position().x, 3.5f);
    EXPECT_FLOAT_EQ(right->position().y, 1.1f);  // the socket's offset
    EXPECT_FALSE(left->active_self());
    EXPECT_EQ(left->parent(), nullptr);

    w.send_message(rig.body, "AttachWeaponToLeftHand");
    EXPECT_TRUE(left->active_self());
    EXPECT_EQ(left->parent(), rig.handL);

    w.send_message(rig.body, "HideWeaponRight");
    // Hiding only switches the object off. It stays under the hand bone, so the next attach event
    // has the same weapon to show again.
    EXPECT_FALSE(right->active_self());
    EXPECT_EQ(right->parent(), rig.handR);
    EXPECT_TRUE(left->active_self());
    w.send_message(rig.body, "AttachWeaponToRightHand");
    EXPECT_TRUE(right->active_self());
    w.send_message(rig.body, "HideWeaponLeft");
    EXPECT_FALSE(left->active_self());
    EXPECT_TRUE(right->active_self());
    // The left weapon is shown again first, so that both are visible and HideAllWeapon has to hide
    // each of them for the two checks to pass.
    w.send_message(rig.body, "AttachWeaponToLeftHand");
    w.send_message(rig.body, "HideAllWeapon");
    EXPECT_FALSE(right->active_self());
    EXPECT_FALSE(left->active_self());
}

TEST(WeaponAttachment, AFiringClipDrawsAndHolstersTheGunThroughItsEvents) {
    WeaponRig rig;
    rig.weapons->AssembleWeapon("IG_Pistol", 1);
    auto* clip = eng::make_asset<eng::AnimationClip>();
    // The events are placed so that whole frames fall clearly between them: 10 steps reach 0.156
    // s, past the draw at 0.125, and 26 steps reach 0.406 s, past the holster at 0.375 but before
    // the clip's end at 0.5.
    clip->length = 0.5f;
    clip->events = {{.time = 0.125f, .fn = "AttachWeaponToRightHand"}, {.time = 0.375f, .fn = "HideAllWeapon"}};
    // The animation goes on the same object as the weapon component, which is where the clip's
    // events have to arrive.
    auto* animation = rig.body->add<eng::Animation>();
    animation->add_clip(clip, "Fire");
    ASSERT_TRUE(animation->play("Fire"));

    rig.sim->steps(10);  // 0.156 s
    EXPECT_TRUE(rig.weapon(0)->active_self());
    EXPECT_EQ(rig.weapon(0)->parent(), rig.handR);
    rig.sim->steps(16);  // 0.406 s
    EXPECT_FALSE(rig.weapon(0)->active_self());
}

// Pins down an uneven rule: attaching goes through every weapon recorded for the socket, while
// hiding stops at the first match. With two weapons on one socket, the second stays visible after
// a hide.
TEST(WeaponAttachment, ASocketShowsAllItsWeaponsButHidesOnlyTheFirst) {
    WeaponRig rig;
    // Unlike AssembleWeapon, AddNewWeapon adds to the list without clearing it, which is how one
    // socket comes to have two weapons.
    rig.weapons->AddNewWeapon("IG_Pistol", rig.right);
    rig.weapons->AddNewWeapon("IG_Pistol", rig.right);
    rig.weapons->AttachWeaponToLeftHand();  // no weapon for it: nothing
    rig.weapons->HideWeaponLeft();
    EXPECT_FALSE(rig.weapon(0)->active_self());
    EXPECT_FALSE(rig.weapon(1)->active_self());

    rig.weapons->AttachWeaponToRightHand();
    EXPECT_EQ(rig.weapon(0)->parent(), rig.handR);
    EXPECT_EQ(rig.weapon(1)->parent(), rig.handR);
    EXPECT_TRUE(rig.weapon(1)->active_self());
    rig.weapons->HideWeaponRight();
    EXPECT_FALSE(rig.weapon(0)->active_self());
    EXPECT_TRUE(rig.weapon(1)->active_self());
}

// The component subscribes to the outro only if a ready manager exists when it is enabled, and it
// drops the subscription when disabled. Of the four rows, only the one that meets both conditions
// ends with hidden weapons.
TEST(WeaponAttachment, TheClosingCinematicHidesBothOnlyWhenTheManagerWasReadyAtEnable) {
    struct Row {
        const char* name;
        bool manager;
        bool ready;
        bool disabled;
        bool hidden;
    };
    for (const Row& row : std::vector<Row>{{"ready", true, true, false, true},
                                           {"not ready", true, false, false, false},
                                           {"no manager", false, false, false, false},
                                           {"ready, then disabled", true, true, true, false}}) {
        SCOPED_TRACE(row.name);
        WeaponRig rig({.manager = row.manager, .managerReady = row.ready});
        rig.weapons->AssembleWeapon("IG_Pistol", 2);
        rig.weapons->AttachWeaponToRightHand();
        rig.weapons->AttachWeaponToLeftHand();
        // The manager becomes ready in this frame, but the choice was made when the rig woke the
        // component, so the weapons must stay visible.
        if (rig.manager && !row.ready) rig.sim->step();  // ready now, too late for this component
        if (row.disabled) rig.weapons->set_enabled(false);

        qs::LevelManager* levels = qs::LevelManager::Instance();
        ASSERT_NE(levels, nullptr);
        // The event is checked with no step in between, so the hiding has to happen inside the
        // raise itself.
        levels->OutroCinematicStarted.raise();
        EXPECT_EQ(!rig.weapon(0)->active_self(), row.hidden);
        EXPECT_EQ(!rig.weapon(1)->active_self(), row.hidden);
    }
}

// Turning the component off and on runs both its disable and enable paths. Neither may call
// LevelManager::Instance(), since that would create a manager in a scene that has no level.
TEST(WeaponAttachment, OutsideALevelItMakesNoLevelManager) {
    WeaponRig rig({.levelManager = false});
    rig.weapons->set_enabled(false);
    rig.weapons->set_enabled(true);
    EXPECT_EQ(qs::LevelManager::InstanceIfExists(), nullptr);
}

TEST(WeaponAttachment, WithoutAManagerTheWeaponIsStillMadeHiddenAndRecorded) {
    WeaponRig rig({.manager = false});
    rig.weapons->AssembleWeapon("IG_Pistol", 1);
    ASSERT_EQ(rig.weapons->assembledWeapons.size(), 1u);
    EXPECT_EQ(rig.weapon(0)->name(), "IG_Pistol");
    EXPECT_FALSE(rig.weapon(0)->active_self());
    // A frame is allowed to pass so that parts arriving late would be caught as well, not just
    // parts built at once.
    rig.sim->step();
    EXPECT_TRUE(rig.weapon(0)->children().empty());
    rig.weapons->AttachWeaponToRightHand();
    EXPECT_EQ(rig.weapon(0)->parent(), rig.handR);
}

// "Guns" is not among the rig's layer names, so the lookup finds nothing. The weapon is still
// built and recorded, on layer 0.
TEST(WeaponAttachment, AnUnknownLayerKeepsTheDefaultWithAWarning) {
    WeaponRig rig({.layer = "Guns"});
    rig.weapons->AssembleWeapon("IG_Pistol", 1);
    EXPECT_EQ(rig.weapon(0)->layer(), 0);
    EXPECT_TRUE(rig.sim->logged("no layer is named \"Guns\""));
}

// One weapon hangs under the hand and one is a root. Destroying the character would take the first
// through the hierarchy anyway; the second goes only if the component destroys what it made.
// Destroying just the component requires that of both.
TEST(WeaponAttachment, WeaponsGoWithTheComponentAttachedOrNot) {
    for (const bool wholeCharacter : {false, true}) {
        SCOPED_TRACE(wholeCharacter ? "the character destroyed" : "the component destroyed");
        WeaponRig rig;
        rig.weapons->AssembleWeapon("IG_Pistol", 2);
        const eng::Ref<eng::Object> held = rig.weapon(0)->ref();
        const eng::Ref<eng::Object> loose = rig.weapon(1)->ref();  // a root of its own
        rig.weapons->AttachWeaponToRightHand();
        if (wholeCharacter)
            rig.sim->world().destroy(rig.body);
        else
            rig.sim->world().destroy(rig.weapons);
        // The destruction asked for above is carried out by the time this frame ends, so the refs
        // are read only after it.
        rig.sim->step();
        EXPECT_EQ(held.get(), nullptr);
        EXPECT_EQ(loose.get(), nullptr);
        EXPECT_EQ(rig.sim->world().find("IG_Pistol", true), nullptr);
        EXPECT_EQ(rig.sim->world().find("Hero") != nullptr, !wholeCharacter);
    }
}

}  // namespace
