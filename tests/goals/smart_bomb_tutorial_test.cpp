// The weapon-mode lesson over the tutorial arena (the player at x 0 with its tagging mode), driven
// through the mode's class-wide events: the mark on the nearest enemy, its removal, the gestures
// counted, the analytics event, the end of the lesson, and its start by the manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/attributes/floor_id.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "combat/combat_health.hpp"
#include "enemies/projectile_bridge.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/render/renderers.hpp"
#include "goals/smart_bomb_tutorial.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/goals/tutorial_fixture.hpp"

namespace {

using LessonMode = qs::WeaponSelectionMode;

// Runs a weapon-mode lesson from its start to its end and checks what it puts into the world, what
// it reports and what it leaves behind. The files here give the arena a lesson template with its
// mark, label and sound; LessonArena hands that template to the manager, whose trigger makes the
// Lesson(Clone) that the tests look up. From then on the lesson follows class-wide events raised
// by hand: EnemyTagged may take the mark away, OnWeaponModeExpire sends the analytics event, and
// Expired removes the lesson. Removals are looked for after a Step.
std::map<std::string, std::string> SmartBombLessonFiles() {
    return {{"templates/Lesson.json", R"({"name":"Lesson","components":[{"type":"goals.SmartBombTutorial","fields":{
                "effectsPrefab":{"$template":"Mark"},"textPrefab":{"$template":"MarkText"},
                "TutorialAudio":{"$asset":"tutorial/Clip0"}}}]})"},
            {"templates/Mark.json", R"({"name":"Mark","components":[{"type":"eng.ParticleSystem"}]})"},
            {"templates/MarkText.json", R"({"name":"MarkText"})"}};
}

// Adds the lesson and an analytics recording to the tutorial arena. The session is built on sim
// and, as a member of the derived struct, is destroyed before the base arena.
struct LessonArena : tutorial_test::TutorialArena {
    LessonArena() : TutorialArena(SmartBombLessonFiles()) {
        Make({});
        manager->weaponModeTutorial = eng::TemplateRef(sim.content()->find_template("Lesson"));
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(sim);
    }
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    qs::EnemyController* Enemy(float x, float z = 0) {
        qs::EnemyController* e = arena.Spawn("Grunt", x);
        e->object().set_position({x, 0, z});
        return e;
    }
    // The lesson as the manager starts it.
    qs::SmartBombTutorial* Start() {
        manager->TriggerWeaponModeTutorial();
        eng::Object* o = sim.world().find("Lesson(Clone)");
        // Null when no clone was made or it does not carry the lesson component, so callers assert
        // on the result before using it.
        return o ? o->get<qs::SmartBombTutorial>() : nullptr;
    }
    // Searches the root objects only, which is where the mark and its label are put, and leaves
    // out those being destroyed but not yet gone.
    std::vector<eng::Object*> Live(const std::string& name) const {
        std::vector<eng::Object*> out;
        for (eng::Object* o : sim.world().roots())
            if (o->name() == name && !o->destroying()) out.push_back(o);
        return out;
    }
    bool Chiming() const {
        // An object named Ears must be in the world. If it has no audio source, that counts as
        // silence.
        const auto* source = sim.world().find("Ears")->get<eng::AudioSource>();
        return source && source->is_playing();
    }
};

TEST(SmartBombTutorial, OnlyTheEnemyNearestThePlayerIsMarkedAndProjectilesAndTheDeadArePassedOver) {
    LessonArena t;
    t.Enemy(3);
    // At 0.5 it is closer than the others, so it would be chosen if the dead counted.
    t.Enemy(0.5f)->object().get<qs::CombatHealth>()->Kill();
    // Nearness goes by x alone. This enemy is 1.5 away that way; with its z of 2 counted from a
    // player at z 0 it would be 2.5 away and lose to the one at x 2.
    qs::EnemyController* nearest = t.Enemy(-1.5f, 2);
    t.Enemy(2);
    eng::Object* bottle = t.sim.world().create_object("Bottle");
    // It carries the enemies' tag and, at x 1, stands nearer than the expected enemy's 1.5, so it
    // is the projectile component that has to rule it out.
    bottle->set_tag("Enemy");
    bottle->set_position({1, 0, 0});
    bottle->add<qs::ProjectileBridge>();
    t.Step();

    qs::SmartBombTutorial* lesson = t.Start();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->closestEnemy.get(), &nearest->object());
    const auto marks = t.Live("Mark(Clone)");
    const auto texts = t.Live("MarkText(Clone)");
    ASSERT_EQ(marks.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    // The mark sits at height 1 and the label at 0.5, both 0.3 short of the enemy in z: 2 - 0.3 =
    // 1.7.
    EXPECT_EQ(marks[0]->position(), (eng::Vec3{-1.5f, 1, 2 - 0.3f}));
    EXPECT_EQ(texts[0]->position(), (eng::Vec3{-1.5f, 0.5f, 2 - 0.3f}));
    // The Mark template authors neither a layer nor a playback speed; both are set on the clone.
    EXPECT_EQ(marks[0]->layer(), 9);
    EXPECT_FLOAT_EQ(marks[0]->get<eng::ParticleSystem>()->playback_speed, 10);
    EXPECT_TRUE(t.Chiming());
    EXPECT_TRUE(t.manager->weaponModeTutorialActive);
    EXPECT_TRUE(t.manager->weaponModeTutorialFired);
}

TEST(SmartBombTutorial, OfTwoAtTheSameDistanceTheFirstFoundIsMarked) {
    LessonArena t;
    qs::EnemyController* first = t.Enemy(2);
    // Both enemies are 2 from the player on opposite sides, so the sign of the distance must not
    // matter, and a later enemy at an equal distance must not replace the first.
    t.Enemy(-2);
    t.Step();
    qs::SmartBombTutorial* lesson = t.Start();
    ASSERT_NE(lesson, nullptr);
    ASSERT_FALSE(lesson->allEnemies.empty());
    EXPECT_EQ(lesson->closestEnemy.get(), lesson->allEnemies.front().get());
    EXPECT_EQ(lesson->closestEnemy.get(), &first->object());
    ASSERT_EQ(t.Live("Mark(Clone)").size(), 1u);
    EXPECT_FLOAT_EQ(t.Live("Mark(Clone)")[0]->position().x, 2);
}

TEST(SmartBombTutorial, TheMarkGoesOnlyWithTheTagThatMakesItsEnemyAPotentialKill) {
    LessonArena t;
    qs::EnemyController* marked = t.Enemy(1);
    qs::EnemyController* other = t.Enemy(3);
    t.Step();
    ASSERT_NE(t.Start(), nullptr);
    // Damage per tag that kills with two tags but not with one. At a health of 100 it is 51: one
    // tag falls short and two make 102. This needs a health above 2.
    const float twoTagsKill = marked->GetHealth() / 2 + 1;

    // A single tag dooms this enemy, but it is not the marked one, so the mark has to stay.
    LessonMode::TaggedEnemy otherTag(other, other->GetHealth() + 1);
    otherTag.IncreaseTagCount();
    ASSERT_TRUE(otherTag.PotentialKill());
    LessonMode::EnemyTagged().raise(otherTag);
    // Gives a mistaken removal the time to take effect before the marks are counted.
    t.Step();
    EXPECT_EQ(t.Live("Mark(Clone)").size(), 1u) << "another enemy doomed";

    LessonMode::TaggedEnemy tag(marked, twoTagsKill);
    tag.IncreaseTagCount();
    ASSERT_FALSE(tag.PotentialKill());
    LessonMode::EnemyTagged().raise(tag);
    t.Step();
    EXPECT_EQ(t.Live("Mark(Clone)").size(), 1u) << "tagged, not yet doomed";
    EXPECT_EQ(t.Live("MarkText(Clone)").size(), 1u);

    tag.IncreaseTagCount();
    ASSERT_TRUE(tag.PotentialKill());
    LessonMode::EnemyTagged().raise(tag);
    t.Step();
    EXPECT_TRUE(t.Live("Mark(Clone)").empty());
    EXPECT_TRUE(t.Live("MarkText(Clone)").empty());
}

TEST(SmartBombTutorial, TheUseIsReportedWithTheGesturesCountedThenExpiredEndsTheLesson) {
    LessonArena t;
    qs::EnemyController* enemy = t.Enemy(1);
    t.Step();
    qs::SmartBombTutorial* lesson = t.Start();
    ASSERT_NE(lesson, nullptr);
    // The gestures reach the lesson through the manager's relays. Three swipes against one tap
    // keep the two counters apart.
    for (int i = 0; i < 3; ++i) t.manager->OnWeaponTutorialSwipe.raise(qs::SwipeType::Right);
    t.manager->OnWeaponTutorialTap.raise(qs::Facing::Left);
    EXPECT_EQ(lesson->NumSwipes, 3);
    EXPECT_EQ(lesson->NumTaps, 1);

    // Both passes use the same lesson: sending the report does not end it, and the event has the
    // same name and attributes in either phase.
    for (bool phase : {false, true}) {
        SCOPED_TRACE(phase ? "in the tutorial phase" : "after it");
        t.session->record.clear();
        qs::AnalyticsSubmitter::SessionID() = 9;
        qs::AnalyticsSubmitter::StartTutorialActive() = phase;
        // The numbers all differ, so that swapped arguments would show: 4 enemies targeted, 5 tags
        // used, 1 killed. The 2 has no attribute of its own in the list below.
        LessonMode::OnWeaponModeExpire().raise(4, 5, 1, 2, 3.25f, LessonMode::WeaponModeExpireState::RanOutOfTags);
        ASSERT_EQ(t.session->Named().size(), 1u);
        const qs::RecordedAnalyticsEvent sent = t.session->Named()[0];
        EXPECT_EQ(sent.name, "Tutorial.SmartBomb_Tutorial_Action");
        // Being a vector and not a map, it compares the order of the attributes as well. The time
        // of 3.25 goes out with one decimal, as 3.2.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"session_id", "9"},
            {"time_taken", "3.2"},
            {"floor_id", *qs::AnalyticsAttributes::FloorId(0, 0, 0, false).TextValue()},
            {"bad_taps", "3"},
            {"bad_swipes", "3"},
            {"targeted_enemies", "4"},
            {"tags_used", "5"},
            {"enemies_killed", "1"},
            {"expire_state", "RanOutOfTags"}};
        EXPECT_EQ(sent.attributes, expected);
    }
    // The flag is class-wide and the last pass left it true, so it would carry over into later
    // tests in the same process.
    qs::AnalyticsSubmitter::StartTutorialActive() = false;

    LessonMode::Expired().raise();
    t.Step();
    EXPECT_TRUE(t.Live("Mark(Clone)").empty());
    EXPECT_TRUE(t.Live("MarkText(Clone)").empty());
    EXPECT_EQ(t.sim.world().find("Lesson(Clone)"), nullptr);
    EXPECT_FALSE(t.manager->weaponModeTutorialActive);
    // Nothing is listening any more: the relays and the mode's events reach no lesson.
    t.manager->OnWeaponTutorialSwipe.raise(qs::SwipeType::Right);
    t.session->record.clear();
    LessonMode::OnWeaponModeExpire().raise(1, 1, 1, 0, 1, LessonMode::WeaponModeExpireState::Timeout);
    LessonMode::EnemyTagged().raise(LessonMode::TaggedEnemy(enemy, 1));
    EXPECT_TRUE(t.session->Named().empty());
}

TEST(SmartBombTutorial, AMarkedEnemyDestroyedDuringTheModeIsPassedOver) {
    LessonArena t;
    qs::EnemyController* marked = t.Enemy(1);
    t.Step();
    qs::SmartBombTutorial* lesson = t.Start();
    ASSERT_NE(lesson, nullptr);
    // The tag is made and counted up to a kill while the enemy still lives; the event carrying it
    // is raised only once the enemy has gone.
    LessonMode::TaggedEnemy tag(marked, marked->GetHealth() + 1);
    tag.IncreaseTagCount();
    t.sim.world().destroy(&marked->object());
    t.Step();
    LessonMode::EnemyTagged().raise(tag);
    // The mark is not tied to the enemy's life: it outlasts both the enemy and the late event, and
    // goes with the lesson.
    EXPECT_EQ(t.Live("Mark(Clone)").size(), 1u);
    LessonMode::Expired().raise();
    t.Step();
    EXPECT_TRUE(t.Live("Mark(Clone)").empty());
    EXPECT_EQ(t.sim.world().find("Lesson(Clone)"), nullptr);
}

TEST(SmartBombTutorial, WithoutATaggingModeOrAPlayerTheLessonRemovesItselfAndReportsNothing) {
    for (bool noPlayer : {false, true}) {
        SCOPED_TRACE(noPlayer ? "no player" : "no tagging mode");
        LessonArena t;
        t.Enemy(1);
        t.Step();
        // Destroying the player takes its tagging mode along. In the other pass only the mode
        // goes, and the player is still there to measure from, so the nearest enemy is marked all
        // the same.
        if (noPlayer)
            t.sim.world().destroy(t.arena.player);
        else
            t.sim.world().destroy(t.arena.player->get<LessonMode>());
        t.Step();
        qs::SmartBombTutorial* lesson = t.Start();
        // The lesson still exists straight after the start; it is gone only after the next step.
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(t.Live("Mark(Clone)").size(), noPlayer ? 0u : 1u) << "nothing marked without a player";
        t.Step();
        eng::Object* o = t.sim.world().find("Lesson(Clone)");
        // Either the whole object or just its lesson component may have gone; both count as
        // removed.
        EXPECT_TRUE(!o || !o->get<qs::SmartBombTutorial>());
        EXPECT_FALSE(t.manager->weaponModeTutorialActive);
        LessonMode::OnWeaponModeExpire().raise(1, 1, 1, 0, 1, LessonMode::WeaponModeExpireState::Timeout);
        EXPECT_TRUE(t.session->Named().empty());
        // A lesson that gives up clears the active flag but still counts as fired.
        EXPECT_TRUE(t.manager->weaponModeTutorialFired);
    }
}

TEST(SmartBombTutorial, TheManagerStartsTheLessonAndSavesThatItFired) {
    LessonArena t;
    t.Enemy(1);
    t.Step();
    ASSERT_NE(t.Start(), nullptr);
    t.manager->Save();
    // Key and value are searched for together, so a flag saved as False would not pass.
    EXPECT_NE(t.Saved().find("|WeaponModeTutorialFired|True"), std::string::npos) << t.Saved();
}

}  // namespace
