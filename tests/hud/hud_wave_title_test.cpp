// The wave title: a wave beyond the endless head start is announced at the end of a frame once
// the HUD has been shown, one showing for each announcement.
#include "hud/hud_wave_title.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_updates.hpp"
#include "profile/customisation_player.hpp"
#include "tests/hud/hud_widgets_fixture.hpp"

namespace {

using WaveTitleProfile = qs::CustomisationPlayer;

// Each test starts with a head start of four waves, the title already started and no showing
// waiting. Wave only changes what the number will answer; the title notices when a frame runs, so
// a step has to follow.
struct WaveTitle : ::testing::Test {
    hud_test::HudWidgets hud;  // three waves declared
    qs::HUDUpdates* hub = nullptr;
    eng::Object* widgets = nullptr;
    qs::HUDWaveTitle* title = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    qs::HUDNumber* wave = nullptr;
    qs::HUDNumber* waveMax = nullptr;

    void SetUp() override {
        hub = hud.world().create_object("UI Root(Clone)")->add<qs::HUDUpdates>();
        // The title sits beneath this panel and the hub above it, so hiding the panel stops the
        // title's frames while the hub can still raise OnHUDShow.
        widgets = hud.world().create_object("Panel_HUD_Widgets", &hub->object());
        eng::Object* label = hud.world().create_object("Label_Wave", widgets);
        machine = label->add<eng::fsm::Fsm>();
        machine->add_state("Shown");
        machine->add_global("FSM_Event_Update_Wave", "Shown");
        title = label->add<qs::HUDWaveTitle>();
        wave = eng::make_asset<qs::HUDNumber>();
        waveMax = eng::make_asset<qs::HUDNumber>();
        title->waveNumber = eng::AssetRef<qs::HUDNumber>(wave);
        title->waveMax = eng::AssetRef<qs::HUDNumber>(waveMax);
        title->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        // In place before the first step, in which the title starts and puts the wave number back
        // to 0.
        StartPerk(4);
        hud.Step();
    }
    // The player's endless head start: that many waves skipped.
    void StartPerk(int skipped) {
        auto modifier = std::make_shared<WaveTitleProfile::ModifierUpgrade>();
        modifier->toWhat = qs::profile::ModifierToWhat::EndlessStart;
        // The upgrade names the wave to begin with, not the number skipped: 4 skipped is stored as
        // 5.
        modifier->modifier = skipped + 1;
        auto upgrade = std::make_shared<WaveTitleProfile::TemporaryUpgrade>();
        upgrade->upgrade = modifier;
        // Replaces the whole loadout, so a second call does not add to the first.
        hud.profile->temporaryUpgradeLoadout = {upgrade};
    }
    // The floor's binder moving on to a wave.
    void Wave(int n) {
        // The number is captured by value, since the provider is called in later frames, long
        // after this function has returned.
        wave->SetIntProvider([n] { return n; });
    }
    int Announced() const {
        const auto& h = machine->history();
        return int(std::count(h.begin(), h.end(), "event:FSM_Event_Update_Wave"));
    }
};

TEST_F(WaveTitle, OnlyWavesBeyondTheHeadStartAreAnnounced) {
    EXPECT_EQ(wave->IntValue(), 0) << "reset when it starts";
    hub->OnHUDShow.raise();
    // Waves up to the head start are still noted in lastWaveNumber, but they neither ask for an
    // announcement nor use up the showing raised above. That showing is left for wave 5.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Wave(n);
        hud.Step();
        EXPECT_EQ(Announced(), 0);
        EXPECT_EQ(title->lastWaveNumber, n);
    }
    Wave(5);
    hud.Step();
    EXPECT_EQ(Announced(), 1);
    EXPECT_EQ(waveMax->Value, 3) << "the floor's wave flows";
    EXPECT_FALSE(title->requestShowWaveLabel);
    EXPECT_EQ(title->PendingShowings(), 0);
}

TEST_F(WaveTitle, ANewWaveWithNoShowingWaitingPlaysAtTheNextShowing) {
    Wave(5);
    // Several frames pass with the request standing: it does not lapse, and it is not made again
    // for the same wave.
    hud.Step(3);
    EXPECT_EQ(Announced(), 0);
    EXPECT_TRUE(title->requestShowWaveLabel);
    hub->OnHUDShow.raise();
    EXPECT_EQ(Announced(), 0) << "served at a frame's end";
    hud.Step();
    EXPECT_EQ(Announced(), 1);
}

TEST_F(WaveTitle, TwoShowingsWaitingServeTwoWavesEachAtTheEndOfItsOwnFrame) {
    // Showings are counted and not merely flagged, so two raised in a row allow two announcements.
    // Each new wave then takes one, and the count reaches zero after wave 6.
    hub->OnHUDShow.raise();
    hub->OnHUDShow.raise();
    hud.Step(2);
    EXPECT_EQ(title->PendingShowings(), 2) << "they keep waiting for a request";
    Wave(5);
    hud.Step();
    EXPECT_EQ(Announced(), 1);
    Wave(6);
    hud.Step();
    EXPECT_EQ(Announced(), 2);
    Wave(7);
    hud.Step(2);
    EXPECT_EQ(Announced(), 2) << "both showings served";
    EXPECT_TRUE(title->requestShowWaveLabel) << "wave 7 waits for the next showing";
}

// The hub raises OnHUDShow before its state machine shows the widgets again.
TEST_F(WaveTitle, AShowingWhileTheWidgetsAreStillHiddenIsServedOnceTheyShow) {
    // The raise must reach the title even while it is inactive. Once the panel is back, a single
    // step both reads wave 5 and serves the showing that was already waiting.
    widgets->set_active(false);
    Wave(5);
    hud.Step();
    EXPECT_FALSE(title->requestShowWaveLabel) << "a hidden title reads no wave";
    hub->OnHUDShow.raise();
    widgets->set_active(true);
    hud.Step();
    EXPECT_EQ(Announced(), 1);
}

TEST_F(WaveTitle, WaitingShowingsAndTheWaveReadAllocateNothingPerFrame) {
    hub->OnHUDShow.raise();
    hub->OnHUDShow.raise();
    // Within the head start, so no request arises and both showings keep waiting through the whole
    // measurement.
    Wave(3);
    // A few frames to settle, so what is allocated once at the start does not count against the
    // frames measured.
    hud.Step(8);
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        hud.Step(120);
        // Taken inside the block, while the counter is alive, and before the checks, which may
        // allocate themselves.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(title->PendingShowings(), 2);
    EXPECT_EQ(title->lastWaveNumber, 3);
}

TEST_F(WaveTitle, ANewRecordIsAWavePastTheBestEndlessWave) {
    hud.profile->SetEndlessHighestLevel(6);
    struct Case {
        int wave;
        bool record;
    };
    // Matching the best wave is no record; it has to be passed. No step runs between setting the
    // wave and asking, so the answer comes from the number itself and not from the last wave the
    // title noted.
    for (const Case& c : {Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.wave);
        Wave(c.wave);
        EXPECT_EQ(title->reference_IsNewRecord(), c.record);
    }
    // The wave is still 7, which was a record a moment ago, so only the missing profile can make
    // the answer false.
    title->myPlayer = {};
    EXPECT_FALSE(title->reference_IsNewRecord()) << "without a profile";
}

TEST(WaveTitleAlone, WithoutTheHudHubItListensToNothing) {
    hud_test::HudWidgets bare;
    eng::Object* label = bare.world().create_object("Label_Wave");
    auto* lone = label->add<qs::HUDWaveTitle>();
    auto* number = eng::make_asset<qs::HUDNumber>();
    lone->waveNumber = eng::AssetRef<qs::HUDNumber>(number);
    // Set before the first step, at the point where a title with a hub would put the number back
    // to 0. The 9 that survives shows that the whole start was skipped.
    number->SetIntProvider([] { return 9; });
    bare.Step();
    EXPECT_EQ(number->IntValue(), 9) << "no reset";
    EXPECT_FALSE(lone->requestShowWaveLabel);
}

}  // namespace
