/*
 * Checks a component that watches the player's health, and two static helpers beside it: Heal,
 * which raises a saved maximum that is too low, and Mult, which reads a value from the strike
 * receiver. The probe tests store a save string, let a coordinator read it, wire up a player and
 * add the probe last, so that it finds everything in place when it first runs. Its work is then
 * judged by the health it leaves and by its log lines for spawns, changes and timed status.
 */
#include "remaster/quellstar_health_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "profile/upgrades.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

using qs::QuellstarHealthProbe;

class HealthProbeTest : public ::testing::Test {
protected:
    // Tests also call this by hand to start over with a new world and log; pointers taken from the
    // earlier sim are dead afterwards.
    void SetUp() override {
        register_game_types();
        eng::SimOptions options;
        options.files["project.json"] = R"({"first_scene":"Lighthouse_Floor1","layers":["Default"]})";
        options.files["scenes/Lighthouse_Floor1.json"] = R"({"roots":[]})";
        sim.reset();  // one engine per thread: the old one goes first
        sim = std::make_unique<eng::Sim>(options);
    }

    // A coordinator that read `saved` from the preferences at its start.
    qs::SaveData* Save(const char* saved) {
        sim->prefs().set_string(qs::PlayerSaveData::Key, saved);
        auto* s = sim->world().create_object("SaveData")->add<qs::SaveData>();
        sim->step();
        return s;
    }

    // One temporary upgrade that multiplies health: with 1.5, a saved maximum of 100 should reach
    // the player as 150.
    qs::CustomisationPlayer* Profile(float healthMultiplier) {
        auto* p = sim->world()
                      .create_object(std::string(qs::CustomisationPlayer::ObjectName))
                      ->add<qs::CustomisationPlayer>();
        auto m = std::make_shared<qs::CustomisationPlayer::MultiplierUpgrade>();
        m->toWhat = qs::profile::MultiplierToWhat::Health;
        m->multiplier = healthMultiplier;
        auto t = std::make_shared<qs::CustomisationPlayer::TemporaryUpgrade>();
        t->upgrade = m;
        t->numOfLimit = t->originalLimit = 1;
        p->temporaryUpgradeLoadout = {t};
        return p;
    }

    // A stand-in player with no combat body: its health and receiver are wired by hand.
    qs::PlayerController* Player(float max) {
        eng::Object* o = sim->world().create_object("Player(Clone)");
        auto* health = o->add<qs::CombatHealth>();
        health->LoadHealth(max, max);
        auto* receiver = o->add<qs::PlayerStrikeReceiver>();
        auto* pc = o->add<qs::PlayerController>();
        pc->m_CombatHealth = eng::Ref<qs::CombatHealth>(health);
        pc->m_PlayerStrikeReceiver = eng::Ref<qs::PlayerStrikeReceiver>(receiver);
        return pc;
    }

    void Probe() { sim->world().create_object("QuellstarRemaster")->add<QuellstarHealthProbe>(); }
    // 64 steps make a second and a part of a step is cut off: 0.2 s is 12 steps.
    void Seconds(double s) { sim->steps(int(s * 64)); }

    std::unique_ptr<eng::Sim> sim;
};

TEST_F(HealthProbeTest, HealRepairsOnlyAMaximumBelowTheStartingHealth) {
    // 80 is raised to 100; 99.995 is so near to 100 that it is left alone; zero is left alone too,
    // not treated as a low maximum.
    const struct {
        const char* saved;
        float max;
        bool repaired;
    } cases[] = {{"Ver|1|MaxHealth|80|CurrentHealth|80", 100, true},
                 {"Ver|1|MaxHealth|99.995|CurrentHealth|50", 99.995f, false},
                 {"Ver|1|MaxHealth|0|CurrentHealth|0", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        SetUp();
        qs::SaveData* save = Save(c.saved);
        // Taken after the coordinator's start, so that the comparison covers only what Heal does.
        const std::string before = sim->prefs().get_string(qs::PlayerSaveData::Key);
        QuellstarHealthProbe::Heal();
        EXPECT_FLOAT_EQ(save->m_PlayerSaveData.MaxHealth, c.max);
        EXPECT_EQ(sim->logged("[QS-HP] repairing saved health 80/80 -> 100"), c.repaired);
        if (c.repaired) {
            EXPECT_FLOAT_EQ(save->m_PlayerSaveData.CurrentHealth(), 100);
            // A fresh object loaded from the preferences proves that the repair was written out
            // and not just made in memory.
            qs::PlayerSaveData reread;
            reread.Load();
            EXPECT_FLOAT_EQ(reread.MaxHealth, 100) << "saved under " << qs::PlayerSaveData::Key;
            EXPECT_FLOAT_EQ(reread.CurrentHealth(), 100);
        } else {
            EXPECT_EQ(sim->prefs().get_string(qs::PlayerSaveData::Key), before);
        }
    }

    SetUp();
    QuellstarHealthProbe::Heal();
    EXPECT_EQ(sim->world().find_first<qs::SaveData>(true), nullptr) << "no coordinator is made";
}

TEST_F(HealthProbeTest, APlayerSpawnedWithoutTheSavedHealthLoadsIt) {
    sim->load_scene_now("Lighthouse_Floor1");
    Save("Ver|1|MaxHealth|100|CurrentHealth|100");
    Profile(1.5f);
    qs::PlayerController* pc = Player(100);
    Probe();
    sim->steps(2);
    // The expected maximum is 100 * 1.5 = 150, and 100 falls short of it. The spawn line still
    // shows 100.0/100.0, the health as found before loading, while the first change line already
    // has 150.0; its -999.0 stands for no earlier reading.
    EXPECT_TRUE(sim->logged("[QS-HP] health was not loaded for this level (100 < 150), loading it now"));
    EXPECT_FLOAT_EQ(pc->m_CombatHealth->MaxHealth, 150);
    EXPECT_FLOAT_EQ(pc->m_CombatHealth->CurrentHealth(), 150);
    EXPECT_TRUE(
        sim->logged("[QS-HP] player spawned scene=Lighthouse_Floor1 health=100.0/100.0 dmgTakenMult=1.000 "
                    "vest=0/0 healthMult=1.50 level=1 saved=100.0/100.0"));
    EXPECT_TRUE(sim->logged("[QS-HP] change -999.0 -> 150.0 | health=150.0/150.0 dmgTakenMult=1.000"));

    SetUp();
    Save("Ver|1|MaxHealth|100|CurrentHealth|100");
    Profile(1.5f);
    // 0.4 short of 150 still counts as loaded, so the health is not touched.
    qs::PlayerController* close = Player(149.6f);
    Probe();
    sim->steps(2);
    EXPECT_FALSE(sim->logged("was not loaded"));
    EXPECT_FLOAT_EQ(close->m_CombatHealth->MaxHealth, 149.6f);
}

TEST_F(HealthProbeTest, ChangesAreLoggedAsTheyHappenWithStatusOnATimer) {
    Save("Ver|1|MaxHealth|100|CurrentHealth|100");
    qs::PlayerController* pc = Player(100);
    Probe();
    sim->steps(2);
    EXPECT_TRUE(sim->logged("[QS-HP] change -999.0 -> 100.0 | health=100.0/100.0"));
    // The change has to show within 12 steps of the hit. Status lines are slower: one has come by
    // about 3.2 s into the run, and the second by about 13.2 s.
    pc->m_CombatHealth->TakeDamage(4.5f);
    Seconds(0.2);
    EXPECT_TRUE(sim->logged("[QS-HP] change 100.0 -> 95.5 | health=95.5/100.0"));
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] status "), 0u);
    Seconds(3);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] status health=95.5/100.0"), 1u);
    Seconds(10);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] status "), 2u);

    // Every pass changes the value, 80 then 90, so 120 changes follow the two already logged. That
    // would make 122 lines, but the cap holds them at 100. The 15 s this takes leave room for
    // another status line.
    for (int i = 0; i < 120; ++i) {
        pc->m_CombatHealth->SetCurrentHealth(i % 2 ? 90.0f : 80.0f);
        Seconds(0.125);
    }
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] change "), 100u) << "capped per player";
    EXPECT_GE(remaster_test::CountLines(*sim, "[QS-HP] status "), 3u) << "status lines go on";

    // The first player has used up its change lines, so a second -999.0 line can appear only if
    // the new player starts with a fresh count.
    sim->world().destroy(&pc->object());
    sim->step();
    Player(100);
    Seconds(0.5);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] player spawned"), 2u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-HP] change -999.0 -> 100.0"), 2u)
        << "a new player restarts the count";
}

TEST_F(HealthProbeTest, MultReadsTheReceiversFieldByName) {
    auto* receiver = sim->world().create_object("Receiver")->add<qs::PlayerStrikeReceiver>();
    EXPECT_FLOAT_EQ(QuellstarHealthProbe::Mult(*receiver), 1.0f);
    // Destruction waits for the end of the frame and no step follows, so the reference can still
    // be passed in; -1 marks a value that could not be read.
    sim->world().destroy(receiver);
    EXPECT_FLOAT_EQ(QuellstarHealthProbe::Mult(*receiver), -1.0f) << "unreadable on its way out";
}

}  // namespace
