// The character screen's hero taking up the equipped weapon: when it refreshes, what it builds,
// which hands hold it and the idle pose it stands in.
#include <gtest/gtest.h>

#include "assets/custom_object_manager.hpp"
#include "core/device_quality.hpp"
#include "enemies/weapon_attachment.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "frontend/frontend_character_weapon_equipper.hpp"
#include "profile/character_names.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::FrontendCharacterWeaponEquipper;

// The project files as text, keyed by path. An $asset reference leaves out the assets folder and
// the extension, so sockets/right is assets/sockets/right.json. The clips draw and hold are
// authored with the wrap modes the equipper has to override, Loop and Once, so the override shows
// in the test.
std::map<std::string, std::string> ViewerFiles() {
    return {
        {"assets/sockets/right.json", R"({"type": "core.SocketType"})"},
        {"assets/sockets/left.json", R"({"type": "core.SocketType"})"},
        {"assets/clips/draw.json", R"({"type": "eng.AnimationClip", "fields": {"length": 0.5, "wrap": "Loop"}})"},
        {"assets/clips/hold.json", R"({"type": "eng.AnimationClip", "fields": {"length": 2, "wrap": "Once"}})"},
        {"assets/clips/other.json", R"({"type": "eng.AnimationClip", "fields": {"length": 1}})"},
        {"resources/Hero.json", R"({"name": "Hero", "components": [{"type": "eng.Animation"},
            {"type": "enemies.WeaponAttachment", "fields": {"RightHand": {"$asset": "sockets/right"},
             "LeftHand": {"$asset": "sockets/left"}}}]})"},
        // Another character listing the same idle name must not lend its pose.
        {"resources/GlobalEquipmentParameters.json", R"({"type": "frontend.GlobalEquipmentParameters",
            "fields": {"characterEquipment": [
              {"characterName": "Villain", "subfolder": "villain", "equipmentData": ["gun_idle"]},
              {"characterName": "Hero", "subfolder": "hero", "equipmentData": ["knife_idle", "gun_idle"]}]}})"},
        {"resources/Weapon/hero/gun_idle.json", R"({"type": "catalogue.EquipmentParameters", "fields": {
            "equipmentIdleLaunchAnim": {"$asset": "clips/draw"}, "equipmentIdleAnim": {"$asset": "clips/hold"}}})"},
        {"resources/Weapon/villain/gun_idle.json", R"({"type": "catalogue.EquipmentParameters", "fields": {
            "equipmentIdleLaunchAnim": {"$asset": "clips/other"}, "equipmentIdleAnim": {"$asset": "clips/other"}}})"},
    };
}

// An equipment sim with one weapon, its pattern and its attachment, and a hero who can hold it.
// The weapon is only in the catalogue here; a test has to accept and equip it in the profile
// itself.
struct ViewerSim : equip_test::EquipSim {
    explicit ViewerSim(int weaponCount) : EquipSim(ViewerFiles()) {
        auto* names = eng::make_asset<qs::CharacterNameContainer>();
        qs::CharacterConfiguration story;
        story.mode = qs::Mode::Story;
        // This name selects the hero's entry in GlobalEquipmentParameters. Its subfolder, hero,
        // together with the weapon's idleAnimation, leads to Weapon/hero/gun_idle and so to the
        // clips draw and hold.
        story.Name.deviceSpecificFrondEndCharacterName = {{0, "Hero"}};
        names->playerConfigurations.push_back(story);
        profile().characterNames = names;

        qs::catalogue::WeaponRow row;
        row.tag = "GUN";
        // The two model names differ on purpose, so that a weapon built from the in-game model
        // would be noticed.
        row.frontendModelName = "GUN_fe";
        row.inGameModelName = "GUN_ingame";
        // One model goes into the right hand, two fill both hands.
        row.inGameModelCount = weaponCount;
        row.idleAnimation = "gun_idle";
        cat().AddWeapon(row);
        pattern("GUN", "P0", 1, "gun_skin_red");
        attachment("GUN", "SCOPE", 1, {}, "", "mount_scope");
        // The element names must be the same as those of the pattern and the attachment above,
        // because they are how an equipped item finds its part of GUN_fe. The database has to be
        // served before the manager's first step.
        element_db_test::ElementDatabase({},
                                         {{"GUN_fe", "BaseMesh", "gun_skin_red"}, {"GUN_fe", "mount", "mount_scope"}})
            .Serve();
        manager = sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
        sim().step();  // the manager reads its database
    }

    // The viewer as the scene holds it: the equipper ahead of the creator that makes the hero.
    void MakeViewer() {
        // Call this once the profile is in the state the test wants; the equipper looks at it when
        // the hero is made, during the steps that follow.
        eng::Object* viewer = sim().world().create_object("Viewer");
        equipper = viewer->add<FrontendCharacterWeaponEquipper>();
        auto* dso = viewer->add<qs::DeviceSpecificObject>();
        dso->deviceSpecificPrefab = {{0, eng::TemplateRef(eng::Resources::load<eng::Template>("Hero"))}};
        equipper->dsoCreator = eng::Ref<qs::DeviceSpecificObject>(dso);
    }
    // The made hero is the viewer object's first child, and null until the creator has run.
    // MakeViewer must have been called before, since equipper is null until then.
    eng::Object* Hero() const {
        const auto& children = equipper->object().children();
        return children.empty() ? nullptr : children[0];
    }
    qs::WeaponAttachment* Hands() const { return Hero() ? Hero()->get<qs::WeaponAttachment>() : nullptr; }

    qs::CustomWeaponManager* manager = nullptr;
    FrontendCharacterWeaponEquipper* equipper = nullptr;
};

// Runs the way from the profile to the hands for a single weapon and for a pair: configured parts,
// assembled models, sockets and idle clips.
TEST(CharacterWeaponEquipper, TheMadeHeroHoldsThePatternedWeaponInItsIdlePose) {
    for (int count : {1, 2}) {
        SCOPED_TRACE(count == 1 ? "single weapon" : "pair");
        ViewerSim s(count);
        qs::CustomisationPlayer& p = s.profile();
        // The order matters to the profile's state: the weapon is taken in with its pattern, then
        // the attachment is added to it, and then it is equipped.
        ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "P0", -1, true));
        ASSERT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
        ASSERT_TRUE(p.EquipWeapon("GUN", 0));

        s.MakeViewer();
        // Enabled before it started: nothing is configured yet.
        EXPECT_TRUE(s.manager->ConfiguredFor("GUN_fe").empty());
        s.sim().step();  // both start; the hero is made and the refresh follows
        s.sim().step();
        ASSERT_NE(s.Hero(), nullptr);
        EXPECT_EQ(s.Hero()->name(), "Hero(Clone)");

        // Looked up by the front-end model name. The pattern ends up under BaseMesh and the
        // attachment under mount, which is also the part of mount_scope before its underscore.
        const auto& configured = s.manager->ConfiguredFor("GUN_fe");
        ASSERT_EQ(configured.size(), 2u);
        EXPECT_EQ(configured.at("BaseMesh"), "gun_skin_red");
        EXPECT_EQ(configured.at("mount"), "mount_scope");

        qs::WeaponAttachment* hands = s.Hands();
        ASSERT_NE(hands, nullptr);
        // A size check that stops the test, since the lines below index into the list.
        ASSERT_EQ(hands->assembledWeapons.size(), size_t(count));
        EXPECT_EQ(hands->assembledWeapons[0].Socket.get(), hands->RightHand.get());
        if (count == 2) {
            EXPECT_EQ(hands->assembledWeapons[1].Socket.get(), hands->LeftHand.get());
        }
        for (const auto& held : hands->assembledWeapons) {
            ASSERT_NE(held.Weapon.get(), nullptr);
            EXPECT_EQ(held.Weapon->name(), "GUN_fe");
            EXPECT_TRUE(held.Weapon->active_self());
        }

        auto* anim = s.Hero()->get<eng::Animation>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->is_playing("draw"));
        EXPECT_EQ(anim->state("other"), nullptr);  // the other character's pose is never taken
        ASSERT_NE(anim->state("hold"), nullptr);
        // The idle clip sits on a layer of its own, apart from the launch clip that is playing
        // now.
        EXPECT_EQ(anim->state("hold")->layer, 1);
        // The launch clip is made to play once and the idle to loop, whatever they were authored as.
        EXPECT_EQ(anim->state("hold")->clip()->wrap, eng::AnimWrap::Loop);
        ASSERT_NE(anim->state("draw"), nullptr);
        EXPECT_EQ(anim->state("draw")->clip()->wrap, eng::AnimWrap::Once);
        EXPECT_EQ(s.equipper->weaponCountReqd, count);
    }
}

// The hero's creation causes a refresh even with nothing equipped. It must finish without a weapon
// or a pose, and a later request must still be able to build one.
TEST(CharacterWeaponEquipper, NoEquippedWeaponLeavesTheHandsEmpty) {
    ViewerSim s(1);
    s.MakeViewer();
    s.sim().step();
    s.sim().step();
    ASSERT_NE(s.Hands(), nullptr);
    EXPECT_TRUE(s.Hands()->assembledWeapons.empty());
    EXPECT_FALSE(s.Hero()->get<eng::Animation>()->is_playing("draw"));

    // A refresh once a weapon is equipped (as a bought value pack asks) builds it.
    ASSERT_TRUE(s.profile().AcceptWeaponLevel("GUN", 0, "P0", -1, true));
    ASSERT_TRUE(s.profile().EquipWeapon("GUN", 0));
    s.equipper->ForceIdleWeaponRefresh();
    // Equipping alone is not what is tested here: the request comes after it, and the weapon is in
    // the hand one frame later.
    s.sim().step();
    EXPECT_EQ(s.Hands()->assembledWeapons.size(), 1u);
    EXPECT_EQ(s.equipper->RefreshCount(), 2);  // the hero's creation and the request
}

// mount_scope_long is cut at its first underscore and gives mount, not mount_scope. A name without
// an underscore, one that begins with it and an empty one all give the empty text.
TEST(CharacterWeaponEquipper, CategoryIsTheTextBeforeTheFirstUnderscore) {
    const struct {
        const char* name;
        const char* category;
    } rows[] = {{"mount_scope_long", "mount"}, {"plain", ""}, {"_lead", ""}, {"", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FrontendCharacterWeaponEquipper::GetWeaponCategory(r.name), r.category);
    }
}

}  // namespace
