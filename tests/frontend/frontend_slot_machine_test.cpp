// The slot machine's screen, reels and handle on a hand-made catalogue: what a spin pays, what
// buying an attempt charges, how the reels show and stop, and what the handle takes.
#include "frontend/frontend_slot_machine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "combat/rv_input.hpp"
#include "engine/anim/animation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "frontend/frontend_slot_reel.hpp"
#include "frontend/slot_machine_state.hpp"
#include "profile/utc_now.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::CurrencyType;

// Tests the slot machine from a single reel up to a whole spin started by a swipe. Reels are built
// from plain tiles and read back by tile height; the screen is built on a small catalogue with its
// button, saved state, state machine and three such reels. A test may fix where the reels land,
// then spins, buys, opens or swipes and steps the simulation until the state it waits for. Results
// are read from three places: the profile and saved state for amounts, the state machine's history
// for events, and the analytics session for what was submitted. Both records accumulate, so tests
// clear the session's or expect the full list.
std::vector<std::string> SlotEventsOf(const eng::fsm::Fsm& fsm) {
    std::vector<std::string> out;
    for (const std::string& line : fsm.history())
        if (line.rfind("event:", 0) == 0) out.push_back(line.substr(6));
    return out;
}

// The named events and the user updates, in order; the user updates are the "User" names.
std::vector<std::string> SubmittedNames(const qs_analytics_test::AnalyticsSession& session) {
    using Op = qs::AnalyticsProviderOperation;
    std::vector<std::string> out;
    for (const qs::RecordedAnalyticsCall& call : session.record) {
        if (call.operation == Op::SubmitUserUpdateEvent) out.push_back("User");
        // Names beginning with currency_given are left out, so the expected lists hold only the
        // slot machine's own events and the user updates.
        if (call.operation == Op::SubmitEvent && call.event.name.rfind("currency_given", 0) != 0)
            out.push_back(call.event.name);
    }
    return out;
}

// A reel under `parent` holding `perTile` tiles of each id 0..ids-1.
qs::FrontendSlotReel* MakeSlotReel(eng::World& world, eng::Object* parent, int ids, int perTile) {
    eng::Object* root = world.create_object("Reel");
    if (parent) root->set_parent(parent, false);
    root->add<eng::AudioSource>()->play_on_awake = false;
    auto* reel = root->add<qs::FrontendSlotReel>();
    // The reels keep references to these clips after this function returns, so the clips are
    // static and shared by every reel.
    static eng::AudioClip loopClip, stopClip;
    loopClip.length = 0.5f;
    stopClip.length = 0.25f;
    reel->spinLoopingClip = eng::AssetRef<eng::AudioClip>(&loopClip);
    reel->spinStopClip = eng::AssetRef<eng::AudioClip>(&stopClip);
    // With these heights, slot 0 sits at y = 10 when the position is whole, slot 1 at 8, slot -1
    // at 12 and slot -2 at 14. A fraction lowers them all by that part of a tile, 0.25 by 0.5.
    reel->tileHeight = 2;
    reel->spawnHeight = 10;
    reel->spinSpeedValue = 60;
    reel->spinUpCurve = eng::AnimationCurve::linear(0, 0, 1, -1);
    for (int id = 0; id < ids; ++id)
        for (int k = 0; k < perTile; ++k) {
            eng::Object* t = world.create_object("Tile");
            t->set_parent(root, false);
            t->add<qs::FrontendSlotTile>()->realReelIndex = id;
        }
    // Called last, once all the tiles are children of the reel, so the pool of spare tiles is
    // complete before anything is shown.
    reel->PopulateInactive();
    return reel;
}

// The tile id on each display slot -2..1, by height; -1 for an empty slot.
std::vector<int> ShownTiles(const qs::FrontendSlotReel& reel, float fraction) {
    std::vector<int> shown(4, -1);
    for (const qs::FrontendSlotTile* tile : reel.activeTiles) {
        const float h = tile->object().local_position().y;
        // Works the slot out from the height: with a fraction of 0.25 a tile at 9.5 gives (10 -
        // 0.5 - 9.5) / 2 = 0. The result has to be nearly whole, which checks that every tile is
        // shifted by the same fraction.
        const float slot = (reel.spawnHeight - reel.tileHeight * fraction - h) / reel.tileHeight;
        const int s = int(std::lround(slot));
        EXPECT_NEAR(slot, float(s), 1e-4f);
        if (s >= -2 && s <= 1) shown[size_t(s + 2)] = tile->realReelIndex;
    }
    return shown;
}

TEST(FrontendSlotReel, ShowsFourSlotsFromAFractionalPosition) {
    profile_test::register_types();
    eng::Sim sim;
    qs::FrontendSlotReel* reel = MakeSlotReel(sim.world(), nullptr, 5, 1);
    // Slot s shows the strip entry at the rounded-down position minus s, wrapped round the strip.
    // Position 2.25 puts 2 on slot 0, 3 and 4 above it and 1 below. Position -5001.5 rounds down
    // to -5002, which wraps to 3, with a fraction of 0.5. In the last row slots -1 and 0 both want
    // id 0, and slot -1 gets the only tile.
    const struct {
        const char* name;
        float position;
        std::vector<int> strip;
        float fraction;
        std::vector<int> shown;
    } rows[] = {
        {"2.25 on 0-4", 2.25f, {0, 1, 2, 3, 4}, 0.25f, {4, 3, 2, 1}},
        {"-1 on a strip of five", -1, {0, 1, 2, 3, 4}, 0, {1, 0, 4, 3}},
        {"a long way back", -5001.5f, {0, 1, 2, 3, 4}, 0.5f, {0, 4, 3, 2}},
        // Only one tile of id 0: the second slot wanting it stays empty.
        {"a tile short", 0, {0, 0, 1, 2, 3}, 0, {1, 0, -1, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        reel->DisplayReelAtPosition(row.position, row.strip);
        EXPECT_EQ(ShownTiles(*reel, row.fraction), row.shown);
        // Every tile is either shown or parked, never lost from the pool.
        EXPECT_EQ(size_t(reel->totalInactive) + reel->activeTiles.size(), 5u);
    }
    // An empty strip has nothing to show, so every tile must go back to the parked height.
    reel->DisplayReelAtPosition(1, {});
    EXPECT_TRUE(reel->activeTiles.empty());
    for (const qs::FrontendSlotTile* t : reel->inactiveTiles)
        EXPECT_EQ(t->object().local_position().y, qs::FrontendSlotReel::ParkedDistance);
}

// Seconds from StartSpinning to the reel's finish, stepping at dt after the start frame.
double SecondsToStop(eng::Sim& sim, qs::FrontendSlotReel& reel, int start, int end, double startFrame) {
    // The frame before the start has the row's own length, because the reel's speed per frame
    // depends on it. All later frames are 1/64 s.
    sim.step(startFrame);
    reel.StartSpinning(float(start), end, {0, 1, 2, 3, 4});
    double t = 0;
    // The limit keeps a reel that never finishes from hanging the test; the time returned is then
    // far too long and the caller's check fails.
    for (int i = 0; i < 100000 && !reel.finishedSpinning; ++i) {
        sim.step(1.0 / 64);
        t += 1.0 / 64;
    }
    return t;
}

TEST(FrontendSlotReel, WindsUpRunsAndBouncesToItsEnd) {
    profile_test::register_types();
    eng::Sim sim;
    qs::FrontendSlotReel* reel = MakeSlotReel(sim.world(), nullptr, 5, 2);
    // The wind-up takes about 0.554 s and the bounce about 0.139 s, whatever the distance.
    const double windUp = 3 * std::numbers::pi / 17;
    const double bounce = 3 * std::numbers::pi / 68;
    // The reel travels 67 - 7 = 60 positions. After a 1/64 s frame it moves 60/64 per frame and
    // needs 64 frames, 1 s. After a frame of no length it moves 60/60 = 1 per frame and needs 60,
    // about 0.94 s. With wind-up and bounce that makes about 1.69 s and 1.63 s.
    const struct {
        const char* name;
        double startFrame;
        double runFrames;  // (E - S) / spinSpeed
    } rows[] = {
        {"a 1/64 s start frame", 1.0 / 64, 60 / (60.0 / 64)},
        {"a zero-length start frame", 0, 60 / (60.0 / 60)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use the same reel, so starting must clear the finished flag of the row before,
        // or the time would come out as zero.
        const double t = SecondsToStop(sim, *reel, 7, 67, row.startFrame);
        // Phases may end and begin within one frame.
        EXPECT_NEAR(t, windUp + row.runFrames / 64 + bounce, 6.0 / 64);
        EXPECT_EQ(reel->reelPosition, 67);
        EXPECT_FALSE(reel->IsSpinning());
        // Rests on its end: strip position 67 mod 5 = 2 on slot 0.
        EXPECT_EQ(ShownTiles(*reel, 0)[2], 2);
    }
}

// The screen with everything it needs, ready for its first use. The members are initialised in the
// order written: the profile's simulation first, then the reference to it, then the analytics
// session built on that reference.
struct SlotScreen {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    qs_analytics_test::AnalyticsSession session{sim};
    qs::FrontendSlotButton* button = nullptr;
    qs::FrontendSlotMachine* screen = nullptr;
    eng::fsm::Fsm* fsm = nullptr;

    // Lines: (3,3,3) 5 gold, (2,2,2) 250 coins, (1,1,1) a real line, (-1,-1,-1) 10 coins. Reel
    // strips of 5 show tile id = position.
    explicit SlotScreen(int attempts, float multiplier = 1, bool threeSets = true) {
        qs::CustomisationMgr* catalogue = ps.catalogue();
        catalogue->allSlotMachineProbabilitySets.clear();
        // The machine needs three sets, one for each reel. With only two it cannot be built, and
        // that is how a test gets a screen without a machine.
        for (int reel = 0; reel < (threeSets ? 3 : 2); ++reel)
            catalogue->AddSlotMachineProbabilitySet({{{0}}, {{1}}, {{2}}, {{3}}, {{4}}});
        auto line = [](int id, int amount, CurrencyType type) {
            return std::make_shared<qs::catalogue::SlotMachineWinSet>(
                qs::catalogue::SlotMachineWinSet{id, id, id, amount, type, "line" + std::to_string(id)});
        };
        catalogue->allSlotMachineWinSets = {line(3, 5, CurrencyType::Gold), line(2, 250, CurrencyType::Cash),
                                            line(1, 100, CurrencyType::Real), line(-1, 10, CurrencyType::Cash)};
        button = sim.world().create_object("Button_SlotMachine")->add<qs::FrontendSlotButton>();
        // The saved state is filled in before the panel is switched on, so the screen starts with
        // these attempts and this multiplier.
        button->saveLoadHandler->attemptsLeft = attempts;
        button->saveLoadHandler->RewardMultiplier = multiplier;
        eng::Object* panel = sim.world().create_object("Panel_SlotMachine");
        // The panel stays off while its parts are added and the button is linked, so the screen
        // does not start up half wired.
        panel->set_active(false);
        fsm = panel->add<eng::fsm::Fsm>();
        fsm->add_state("Open");
        // Every event leads to the single state from wherever the machine is, so none is refused
        // and the history shows them in the order sent.
        for (const char* event : {"HandlePulled", "OnHandleFailed", "SpinStarted", "SpinEnded", "NoAttemptsLeft",
                                  "AttemptPurchaseSucceeded", "AttemptPurchaseFailed"})
            fsm->add_global(event, "Open");
        screen = panel->add<qs::FrontendSlotMachine>();
        screen->slotButton = eng::Ref<qs::FrontendSlotButton>(button);
        // The error is announced before the panel is switched on, because that is when building
        // the machine fails.
        if (!threeSets) sim.expect_error("cannot be built");
        panel->set_active(true);
        // There are no strips to give the reels when the machine was not built, so they are left
        // out.
        if (screen->slotMachine) {
            screen->frontendReelA = Reel(screen->slotMachine->ReelDefinitionA());
            screen->frontendReelB = Reel(screen->slotMachine->ReelDefinitionB());
            screen->frontendReelC = Reel(screen->slotMachine->ReelDefinitionC());
        }
        sim.step();
        // Whatever the setup submitted is dropped, so each test's list starts empty.
        session.record.clear();
    }
    qs::FrontendSlotReel* Reel(const std::vector<int>& strip) {
        // Five ids with four tiles each are enough for all four visible slots to show the same id,
        // so no slot stays empty for want of a tile.
        qs::FrontendSlotReel* reel = MakeSlotReel(sim.world(), &screen->object(), 5, 4);
        reel->InitReel(strip);
        return reel;
    }
    // Puts every reel on `position` for the next spin.
    void Land(int position) {
        // Replaces the machine with one on the same attempts and win lines whose number source
        // gives the chosen position. The old machine is still there while its values are read, as
        // the assignment comes last. Call it before the spin, since a result already drawn is not
        // changed. The 99 is the most attempts it may hold.
        screen->slotMachine =
            std::make_unique<qs::SlotMachine>(screen->slotMachine->AttemptsLeft, 99, screen->slotMachine->WinSets(),
                                              qs::ReelDistributionSet{{{{0}}, {{1}}, {{2}}, {{3}}, {{4}}},
                                                                      {{{0}}, {{1}}, {{2}}, {{3}}, {{4}}},
                                                                      {{{0}}, {{1}}, {{2}}, {{3}}, {{4}}}},
                                              std::make_unique<qs::SlotTestNumberProvider>(position));
    }
    void SpinToEnd() {
        screen->UseMachine();
        // This also returns when the animation ends, which may be before the machine can be used
        // again, so a test that spins twice has to wait for that itself.
        ASSERT_TRUE(sim.step_until([&] { return screen->CanBeUsed() || !screen->isAnimating; }, 2000));
    }
};

TEST(FrontendSlotMachine, PaysTheLineTimesTheMultiplierOncePerSpin) {
    // 250 x 1.4 = 350 coins and 5 x 1.2 = 6 gold. The real line credits neither currency and shows
    // a fixed text in place of an amount.
    const struct {
        const char* name;
        int position;
        float multiplier;
        int coins;
        int gold;
        std::string display;
    } rows[] = {
        {"1.4 on 250 coins", 2, 1.4f, 350, 0, "350[-]"},
        {"1.2 on 5 gold", 3, 1.2f, 0, 6, "6[-]"},
        {"a real line", 1, 1.0f, 0, 0, std::string(qs::FrontendSlotMachine::RealMoneyResultText)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotScreen s(3, row.multiplier);
        s.Land(row.position);
        // Balances are compared as differences, so the coins and gold the profile starts with do
        // not matter.
        const int coins = s.ps.profile().GetCurrentCoins();
        const int gold = s.ps.profile().currentGold;
        s.SpinToEnd();
        EXPECT_EQ(s.screen->ResultDisplayString(), row.display);
        s.screen->GiveReward();
        // The second call must neither pay nor add to the saved totals.
        s.screen->GiveReward();
        EXPECT_EQ(s.ps.profile().GetCurrentCoins() - coins, row.coins);
        EXPECT_EQ(s.ps.profile().currentGold - gold, row.gold);
        EXPECT_EQ(s.button->saveLoadHandler->TotalSlotCashEarned, row.coins);
        EXPECT_EQ(s.button->saveLoadHandler->TotalSlotGoldEarned, row.gold);
        // The repeat sends nothing either.
        EXPECT_EQ(SubmittedNames(s.session), (std::vector<std::string>{"slot.used", "User"}));
    }
}

TEST(FrontendSlotMachine, SpinsSendTheirEventsAndWaitBeforeTheNextUse) {
    SlotScreen s(1);
    s.Land(0);
    s.screen->UseMachine();
    EXPECT_FALSE(s.screen->CanBeUsed());
    // The attempt is taken, and the use counted, as soon as the spin starts, not when it ends.
    EXPECT_EQ(s.button->saveLoadHandler->attemptsLeft, 0);
    EXPECT_EQ(s.button->saveLoadHandler->TotalAmountSlotMachineUsed, 1);
    EXPECT_TRUE(s.button->saveLoadHandler->HasUsedFreeAttempt);
    // A use during the spin does nothing.
    s.screen->slotMachine->GiveAttempt();
    s.screen->UseMachine();
    EXPECT_EQ(s.screen->AttemptsLeft(), 1);
    // The reels stop A, B, C, each ending on its stop clip.
    std::vector<qs::FrontendSlotReel*> stopped;
    const std::vector<qs::FrontendSlotReel*> reels{s.screen->frontendReelA, s.screen->frontendReelB,
                                                   s.screen->frontendReelC};
    // Notes each reel in the first frame it is seen finished. Reels finishing in the same frame
    // are noted in the order A, B, C.
    ASSERT_TRUE(s.sim.step_until(
        [&] {
            for (qs::FrontendSlotReel* r : reels)
                if (r->finishedSpinning && std::find(stopped.begin(), stopped.end(), r) == stopped.end())
                    stopped.push_back(r);
            return stopped.size() == 3;
        },
        2000));
    EXPECT_EQ(stopped, reels);
    // Leaves the last reel two more frames before the clips are looked at.
    s.sim.steps(2);
    for (qs::FrontendSlotReel* r : reels) {
        const eng::AudioSource* source = r->object().get<eng::AudioSource>();
        EXPECT_EQ(source->clip.get(), r->spinStopClip.get());
        EXPECT_FALSE(source->loop);
    }
    ASSERT_TRUE(s.sim.step_until([&] { return s.screen->CanBeUsed(); }, 2000));
    const std::vector<std::string> events = SlotEventsOf(*s.fsm);
    // The machine runs out during the spin, so that event comes between the start and the end, and
    // only once.
    EXPECT_EQ(events, (std::vector<std::string>{"SpinStarted", "NoAttemptsLeft", "SpinEnded"}));
}

TEST(FrontendSlotMachine, UsableAgainOneSecondAfterTheThirdReelStops) {
    SlotScreen s(2);
    s.screen->UseMachine();
    ASSERT_TRUE(s.sim.step_until([&] { return s.screen->frontendReelC->finishedSpinning; }, 2000));
    double waited = 0;
    // Stops looking after three seconds, so a machine that never becomes usable fails the check
    // below instead of hanging.
    while (!s.screen->CanBeUsed() && waited < 3) {
        s.sim.step(1.0 / 64);
        waited += 1.0 / 64;
    }
    EXPECT_NEAR(waited, 1.0, 4.0 / 64);
}

TEST(FrontendSlotMachine, BuysAnAttemptOnlyWithTheCoinsAndBelowTheMaximum) {
    // An attempt costs 500 coins: with exactly 500 the purchase leaves 0, with 499 it fails and
    // takes nothing. At 99 attempts nothing is charged and no event is sent, not even the failure.
    const struct {
        const char* name;
        int attempts;
        int coins;
        int attemptsAfter;
        int coinsAfter;
        std::vector<std::string> events;
        std::vector<std::string> submitted;
    } rows[] = {
        {"exactly the price", 3, 500, 4, 0, {"AttemptPurchaseSucceeded"}, {"slot.attempt.added", "User"}},
        {"short of coins", 3, 499, 3, 499, {"AttemptPurchaseFailed"}, {}},
        {"at the maximum", 99, 5000, 99, 5000, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotScreen s(row.attempts);
        s.ps.profile().currentCoins = row.coins;
        s.screen->AddAttempt();
        EXPECT_EQ(s.screen->AttemptsLeft(), row.attemptsAfter);
        // The running machine and the saved state each hold the count, and a purchase has to
        // change both.
        EXPECT_EQ(s.button->saveLoadHandler->attemptsLeft, row.attemptsAfter);
        EXPECT_EQ(s.ps.profile().GetCurrentCoins(), row.coinsAfter);
        EXPECT_EQ(s.button->saveLoadHandler->TotalSlotCashSpent, row.coins - row.coinsAfter);
        EXPECT_EQ(SlotEventsOf(*s.fsm), row.events);
        EXPECT_EQ(SubmittedNames(s.session), row.submitted);
    }
}

TEST(FrontendSlotMachine, OpeningsAndClosingsKeepTheirStatistics) {
    // A multiplier above 1 is needed here, because some of the statistics are kept only for
    // openings with a raised one.
    SlotScreen s(2, 1.4f);
    qs::SlotMachineSaveLoadHandler& state = *s.button->saveLoadHandler;
    s.ps.profile().currentCoins = 120;
    s.screen->SlotMachineOpen();
    // The first opening has no gap before it, so the average data is not sent yet.
    EXPECT_EQ(SubmittedNames(s.session), (std::vector<std::string>{"slot.open"}));
    EXPECT_EQ(s.screen->cashCount, 120);
    for (int opening = 2; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        s.session.record.clear();
        s.screen->SlotMachineClose();
        EXPECT_EQ(SubmittedNames(s.session), (std::vector<std::string>{"slot.close"}));
        // No frame lies between the closing and this check, so the times match exactly, and the
        // coming gap is measured from here.
        EXPECT_EQ(state.LastTimeOpened, qs::UtcNow());
        // 64 x 90 frames are 90 s, or 0.025 hours, the gap expected below.
        s.sim.steps(64 * 90);
        s.session.record.clear();
        s.screen->SlotMachineOpen();
        EXPECT_EQ(SubmittedNames(s.session), (std::vector<std::string>{"slot.open", "slot.open.average.data"}));
        EXPECT_EQ(state.OpenedCount, opening);
        EXPECT_NEAR(state.MinHoursBetweenOpen, 90.0 / 3600, 1e-3);
        // The raised multiplier counts the openings in a row, and their gaps from the second on.
        EXPECT_EQ(state.OpenedCountInARowWithMultiplier, opening - 1);
    }
    EXPECT_NEAR(state.MaxHoursBetweenOpenWithMultiplier, 90.0 / 3600, 1e-3);
    // Two gaps of 90 s have passed, but only the one between the second and third openings is
    // added, so the sum is 90 s and not 180. The count is in ticks and is divided down to seconds.
    EXPECT_NEAR(double(state.AccumulatedTimeOpenWithMultiplier.count()) / double(eng::DateTime::kTicksPerSecond), 90,
                1);
}

TEST(FrontendSlotMachine, WalksThePayTableAndTheMultiplierSteps) {
    SlotScreen s(1);
    // The walk starts at the index given. The table has four lines, so 3 is the last one, and
    // after it -1 comes back on every call.
    s.screen->ResetCounters(1);
    std::vector<int> walk;
    for (int i = 0; i < 5; ++i) walk.push_back(s.screen->NextWinSetIndex());
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 3, -1, -1}));
    // Starts the steps again from 1. They rise by 0.2 up to 2, and from then on the answer stays
    // "done".
    s.screen->SetNextRealMultiplierValue();
    std::vector<std::string> steps;
    for (int i = 0; i < 8; ++i) steps.push_back(s.screen->NextRealMultiplierValue());
    EXPECT_EQ(steps, (std::vector<std::string>{"1", "1.2", "1.4", "1.6", "1.8", "2", "done", "done"}));
}

// A camera looking at a handle tagged for the hit test, with a one-second pull clip.
struct SlotHandleScene : SlotScreen {
    qs::FrontendSlotHandle* handle = nullptr;
    eng::Camera* camera = nullptr;
    eng::Object* handleObject = nullptr;

    explicit SlotHandleScene(int attempts, bool threeSets = true) : SlotScreen(attempts, 1, threeSets) {
        sim.world().create_object("Input")->add<qs::RVInput>();
        eng::Object* cam = sim.world().create_object("Camera_UI");
        cam->set_local_position({0, 0, -10});
        camera = cam->add<eng::Camera>();
        // Without perspective, a world height gives the same screen point at any depth, so swipes
        // can be given in world units.
        camera->orthographic = true;
        handleObject = sim.world().create_object("SlotMachineHandle");
        handleObject->set_tag(std::string(qs::FrontendSlotHandle::HandleTag));
        // The box reaches 1 to each side and 3 up and down. Swipes between 2.5 and -2.5 at x = 0
        // therefore stay on it, and those at x = 3.5 miss it.
        handleObject->add<eng::BoxCollider>()->size = {2, 6, 1};
        auto* clip = eng::make_asset<eng::AnimationClip>();
        // The pull's timings are fractions of the clip's length C, so one second lets them be read
        // directly as seconds.
        clip->length = 1;
        handleObject->add<eng::Animation>()->clip = eng::AssetRef<eng::AnimationClip>(clip);
        handle = handleObject->add<qs::FrontendSlotHandle>();
        handle->guiCamera = eng::Ref<eng::Camera>(camera);
        handle->frontendSlotMachine = eng::Ref<qs::FrontendSlotMachine>(screen);
        sim.step();
    }
    eng::Vec3 Screen(float worldY) const { return camera->world_to_screen({0, worldY, 0}); }
    // Down, move and up over the given world heights.
    void Swipe(float fromY, float toY, float x = 0) {
        // Each phase has its own frame, so a swipe takes three steps, and time has already passed
        // when it returns.
        const eng::Vec3 a = camera->world_to_screen({x, fromY, 0});
        const eng::Vec3 b = camera->world_to_screen({x, toY, 0});
        sim.touch_down(0, a.x, a.y);
        sim.step();
        sim.touch_move(0, b.x, b.y);
        sim.step();
        sim.touch_up(0);
        sim.step();
    }
};

TEST(FrontendSlotHandle, ADownwardSwipeOnTheHandlePullsAndUsesTheMachine) {
    SlotHandleScene s(2);
    EXPECT_EQ(s.handle->GetPriority(), 2);
    s.Swipe(2.5f, -2.5f);
    EXPECT_EQ(SlotEventsOf(*s.fsm), (std::vector<std::string>{"HandlePulled"}));
    EXPECT_FALSE(s.handle->inputEnabled);
    // Touches during the pull are not taken.
    eng::Touch touch;
    EXPECT_FALSE(s.handle->HandleTouch(touch));
    // C x 0.5 s after the pull the machine is used, and C x 0.8 s later input is back.
    double t = 2.0 / 64;
    while (s.screen->AttemptsLeft() == 2 && t < 2) {
        s.sim.step(1.0 / 64);
        t += 1.0 / 64;
    }
    EXPECT_NEAR(t, 0.5, 3.0 / 64);
    while (!s.handle->inputEnabled && t < 3) {
        s.sim.step(1.0 / 64);
        t += 1.0 / 64;
    }
    // 0.5 s until the use and 0.8 s more until input returns make 1.3 s from the pull.
    EXPECT_NEAR(t, 1.3, 3.0 / 64);
}

TEST(FrontendSlotHandle, OtherSwipesDoNothing) {
    // Each row breaks one condition of a pull: its direction, its length (only 0.2 units), or
    // where it starts.
    const struct {
        const char* name;
        float fromY, toY, x;
    } rows[] = {
        {"upward", -2.5f, 2.5f, 0},
        {"too short", 0.2f, 0.0f, 0},
        {"beside the handle", 2.5f, -2.5f, 3.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SlotHandleScene s(2);
        s.Swipe(row.fromY, row.toY, row.x);
        // 100 frames are about 1.56 s, longer than a whole pull, so a swipe wrongly taken would
        // have used an attempt by now.
        s.sim.steps(100);
        EXPECT_TRUE(SlotEventsOf(*s.fsm).empty());
        EXPECT_EQ(s.screen->AttemptsLeft(), 2);
        EXPECT_TRUE(s.handle->inputEnabled);
    }
}

TEST(FrontendSlotHandle, PlaysTheBlockedPullWithoutAttemptsOrWithoutAMachine) {
    for (const bool built : {true, false}) {
        SCOPED_TRACE(built ? "no attempts" : "no machine");
        // Both cases start with no attempts; the second also has no machine, and the handle has to
        // answer in the same way.
        SlotHandleScene s(0, built);
        s.Swipe(2.5f, -2.5f);
        EXPECT_EQ(SlotEventsOf(*s.fsm), (std::vector<std::string>{"OnHandleFailed"}));
        EXPECT_FALSE(s.handle->inputEnabled);
        // 0.2 s down at half speed, 0.3 s held, 0.2 s back.
        s.sim.steps(64);
        // The three parts add up to 0.7 s, and the 64 frames give a full second.
        EXPECT_TRUE(s.handle->inputEnabled);
    }
}

TEST(FrontendSlotMachine, AWholeSpinAllocatesNothingAfterItsFirstFrame) {
    // Two spins are made, so the machine needs more than one attempt.
    SlotScreen s(5);
    // A first spin warms the routine frames and the event texts.
    s.SpinToEnd();
    ASSERT_TRUE(s.sim.step_until([&] { return s.screen->CanBeUsed(); }, 2000));
    // The remaster's two diagnostic passes of the scene, which write their dumps, come first.
    ASSERT_TRUE(s.sim.step_until([&] { return s.sim.logged("[QS-DIAG-GFX] pass=2"); }, 15 * 64));
    const size_t objects = s.sim.world().object_count();
    // What the graph does with the events is the scene's affair, not the spin's.
    s.fsm->set_enabled(false);
    // The call itself lies outside the counting; only the frames after it are measured.
    s.screen->UseMachine();
    int frames = 0;
    while (!s.screen->CanBeUsed() && frames < 2000) {
        // A new counter for each frame covers that step alone, so a failure names the frame that
        // allocated.
        eng::AllocationCounter counter;
        s.sim.step();
        ++frames;
        ASSERT_EQ(counter.count(), 0u) << "frame " << frames;
    }
    // Makes sure a real spin was measured, as a loop that ended at once would pass without
    // checking anything.
    EXPECT_GT(frames, 60);
    // The same number of objects shows that the reels reuse their tiles rather than making new
    // ones.
    EXPECT_EQ(s.sim.world().object_count(), objects);
}

}  // namespace
