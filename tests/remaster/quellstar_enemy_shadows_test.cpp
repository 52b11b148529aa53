/*
 * Runs the enemy shadow component in a simulated world and checks which characters get a copy of
 * the projector template and how that copy behaves. The fixture builds a tagged player, a spawner
 * with the template under it, and the component itself; the tests then add characters and step the
 * simulation so that scans and updates can happen. Results are read from the world's root objects
 * and from the component's entries, and both must be empty again once an enemy is gone.
 */
#include "remaster/quellstar_enemy_shadows.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/register_types.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/camera_control.hpp"

namespace {

// Index of Character in the layer names that SetUp installs: Default is 0 and seven blanks fill 1
// to 7.
constexpr int kCharacter = 8;

class EnemyShadowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        sim = std::make_unique<eng::Sim>();
        eng::World& w = sim->world();
        w.set_layer_names({"Default", "", "", "", "", "", "", "", "Character"});
        w.declare_tag("Player");
        player = Character("Player(Clone)", {0, 0, 0});
        player->set_tag("Player");
        spawner = w.create_object("ProjectorSpawner_Floor");
        projector = w.create_object("Projector(Clone)", spawner);
        projector->add<eng::Projector>()->orthographic = true;
        projector->set_position({0, 3, 0});
        projector->set_euler({90, 0, 0});
        // The template follows the player; a copy that kept this component would be pulled to the
        // player instead of its enemy.
        auto* follow = projector->add<qs::CameraControl>();
        follow->FollowObject = "Player";
        follow->Offset = {0, 3, 0};
        shadows = w.create_object("QuellstarRemaster")->add<qs::QuellstarEnemyShadows>();
    }

    // The renderer sits on a child with a layer of its own, so a test can make root and body
    // disagree.
    eng::Object* Character(const char* name, eng::Vec3 at, int rootLayer = kCharacter, int bodyLayer = kCharacter) {
        eng::Object* root = sim->world().create_object(name);
        root->set_layer(rootLayer);
        root->set_position(at);
        eng::Object* body = sim->world().create_object("Body", root);
        body->set_layer(bodyLayer);
        body->add<eng::SkinnedMeshRenderer>();
        return root;
    }

    // Looks at roots only, and leaves out a copy that is already marked for destruction but still
    // waits for the end of its frame.
    std::vector<eng::Object*> Shadows() {
        std::vector<eng::Object*> out;
        for (eng::Object* r : sim->world().roots())
            if (r->name() == "QuellstarEnemyShadow" && !r->destroying()) out.push_back(r);
        return out;
    }

    void Seconds(double s) { sim->steps(int(s * 64)); }

    std::unique_ptr<eng::Sim> sim;
    eng::Object* player = nullptr;
    eng::Object* spawner = nullptr;
    eng::Object* projector = nullptr;
    qs::QuellstarEnemyShadows* shadows = nullptr;
};

TEST_F(EnemyShadowsTest, EachEnemyGetsACopyThatFollowsItAtTheTemplatesHeight) {
    eng::Object* a = Character("Thug(Clone)", {2, 0.5f, 4});
    eng::Object* b = Character("Brute(Clone)", {-3, 0, 1});
    Seconds(0.5);
    std::vector<eng::Object*> made = Shadows();
    // Two, not three: the player made in SetUp is on the same layer and must be skipped.
    ASSERT_EQ(made.size(), 2u);
    for (eng::Object* s : made) {
        EXPECT_EQ(s->get_in_children<qs::CameraControl>(true), nullptr) << "the copy must not follow the player";
        EXPECT_NE(s->get<eng::Projector>(), nullptr);
        EXPECT_TRUE(s->active_self());
    }
    // The enemy moves to (5, 2, -1) while the template hangs at y 3, so one step later the shadow
    // belongs at (5, 3, -1).
    a->set_position({5, 2, -1});
    sim->step();
    eng::Object* shadowOfA = shadows->entries.at(qs::QuellstarEnemyShadows::KeyOf(*a)).proj.get();
    ASSERT_NE(shadowOfA, nullptr);
    EXPECT_FLOAT_EQ(shadowOfA->position().x, 5);
    EXPECT_FLOAT_EQ(shadowOfA->position().y, 3) << "the template's height, not the enemy's";
    EXPECT_FLOAT_EQ(shadowOfA->position().z, -1);
    // A turn of 90 degrees about x leaves y and z of the quaternion at zero, so x and w are enough
    // to compare.
    const eng::Quat want = projector->rotation(), got = shadowOfA->rotation();
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.w, want.w, 1e-5);
    (void)b;

    Seconds(1);
    EXPECT_EQ(Shadows().size(), 2u) << "later scans add nothing for known enemies";
}

TEST_F(EnemyShadowsTest, PlayersOtherLayersAndMixedLayersGetNone) {
    Character("Default(Clone)", {1, 0, 1}, 0, 0);
    Character("Mixed(Clone)", {1, 0, 1}, kCharacter, 0);
    // On the right layers and without the Player tag, so the name alone has to keep it out.
    Character("PlayerDouble", {1, 0, 1});
    Seconds(1);
    EXPECT_TRUE(Shadows().empty());
    EXPECT_TRUE(shadows->entries.empty());
}

TEST_F(EnemyShadowsTest, ShadowHidesWithItsEnemyAndGoesWithIt) {
    eng::Object* enemy = Character("Thug(Clone)", {1, 0, 1});
    Seconds(0.5);
    ASSERT_EQ(Shadows().size(), 1u);
    // The same pointer is used through hiding and showing, so the copy must be switched off, not
    // destroyed and made again.
    eng::Object* shadow = Shadows()[0];
    enemy->set_active(false);
    sim->step();
    EXPECT_FALSE(shadow->active_self());
    enemy->set_active(true);
    sim->step();
    EXPECT_TRUE(shadow->active_self());

    sim->world().destroy(enemy);
    sim->step();  // the enemy goes at this frame's end
    sim->step();  // the shadow sees it gone
    EXPECT_TRUE(Shadows().empty());
    EXPECT_TRUE(shadows->entries.empty());
}

TEST_F(EnemyShadowsTest, TemplateLossHidesShadowsAndANewTemplateIsFound) {
    Character("Thug(Clone)", {1, 0, 1});
    Seconds(0.5);
    ASSERT_EQ(Shadows().size(), 1u);
    // The projector goes with its parent; two steps let the loss take effect and be noticed.
    sim->world().destroy(spawner);
    sim->steps(2);
    ASSERT_EQ(Shadows().size(), 1u);
    EXPECT_FALSE(Shadows()[0]->active_self()) << "no template, no shadow shown";

    // The name has no suffix here, unlike ProjectorSpawner_Floor in SetUp, and both must be
    // accepted. The height of 7 shows that the old 3 is not kept.
    eng::Object* next = sim->world().create_object("ProjectorSpawner");
    eng::Object* proj = sim->world().create_object("Projector(Clone)", next);
    proj->add<eng::Projector>();
    proj->set_position({0, 7, 0});
    Seconds(0.5);
    ASSERT_EQ(Shadows().size(), 1u);
    EXPECT_TRUE(Shadows()[0]->active_self());
    EXPECT_FLOAT_EQ(Shadows()[0]->position().y, 7);
}

TEST_F(EnemyShadowsTest, NoTemplateOrAProjectorUnderAnotherParentMakesNothing) {
    sim->world().destroy(spawner);
    eng::Object* other = sim->world().create_object("Lights");
    // Both projectors have the template's name and component, so only the parent rules them out.
    sim->world().create_object("Projector(Clone)", other)->add<eng::Projector>();
    sim->world().create_object("Projector(Clone)")->add<eng::Projector>();  // a root: no spawner
    Character("Thug(Clone)", {1, 0, 1});
    Seconds(1);
    EXPECT_TRUE(Shadows().empty());
    EXPECT_FALSE(shadows->shadowTemplate);
}

}  // namespace
