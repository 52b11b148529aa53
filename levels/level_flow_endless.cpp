/*
 * Builds the endless run and drives it frame by frame. The run's CreateFlow makes three helper
 * objects from prefabs, writes them with a shared random source into the chain assets, and spreads
 * the start wave over those assets. When a chain is built later, BuildEndlessChain copies these
 * values into a step with its own runner, so the assets must be written first. A chain step then
 * waits in Update for the scenery and calls FastForward once. When the outer runner ends,
 * OnRunnerFinished puts a new one in its place, holding the hard chain alone.
 */
#include "levels/level_flow_endless.hpp"

#include <algorithm>
#include <utility>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "combat/player_controller.hpp"
#include "core/noise.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_enemy_scale_up_monitor.hpp"
#include "levels/flow_finish_reporter.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level_flow_endless_next_section.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

// Length of the single delay step that a chain without waves plays instead.
constexpr float kEndlessChainFallbackDelay = 10;

using EndlessFlowCompletedHandler = FlowRunner::FlowCompletedHandler;

// Cancel builds this handler a second time to take it off the runner again, so setting and
// unsetting must both go through here to name the same target and method. The two builders below
// follow the same rule.
EndlessFlowCompletedHandler EndlessMonitorHandler(const eng::Ref<EndlessEnemyScaleUpMonitor>& monitor) {
    return EndlessFlowCompletedHandler::bind(monitor, &EndlessEnemyScaleUpMonitor::OnEndlessWaveComplete);
}

EndlessFlowCompletedHandler EndlessAnalyticsHandler(const eng::Ref<EndlessAnalyticsSubmitter>& analytics) {
    return EndlessFlowCompletedHandler::bind(analytics, &EndlessAnalyticsSubmitter::OnEndlessWaveComplete);
}

EndlessFlowCompletedHandler EndlessReporterHandler(const eng::Ref<FlowFinishReporter>& reporter) {
    return EndlessFlowCompletedHandler::bind(reporter, &FlowFinishReporter::OnFlowFinish);
}

// The copy of a runner template and its component, or the error that stops the run.
template <class C>
C* InstantiateEndlessPrefabComponent(const eng::TemplateRef& prefab, const char* message) {
    // An empty prefab, a failed copy and a copy without the component all end in the same
    // exception.
    eng::World& world = eng::Engine::current().world();
    eng::Object* copy = prefab ? eng::instantiate(world, *prefab) : nullptr;
    C* component = copy ? copy->get<C>() : nullptr;
    if (!component) {
        // The copy is already in the world, so it is destroyed before the throw or it would stay
        // behind unused.
        if (copy) world.destroy(copy);
        throw MissingComponentError(message);
    }
    return component;
}

// The run list of one chain: each wave, the vending step and a drawn section change, so wave k
// sits at 3k. An empty cutscene list leaves its entry empty, which the runner passes over.
template <class Chain>
std::vector<eng::AssetRef<FlowParameters>> EndlessChainRunList(Chain& chain, bool shuffled) {
    // The delay goes into the asset's own list, not a local one. It stays there after this build,
    // and EndlessChainWaves counts it as one wave from then on.
    if (chain.Flows.empty()) {
        auto* delay = eng::make_asset<FlowToDelayParameters>();
        delay->DelayDuration = kEndlessChainFallbackDelay;
        chain.Flows.emplace_back(delay);
    }
    // Shuffling works on a copy, so the asset keeps its authored order.
    std::vector<eng::AssetRef<FlowParameters>> waves = chain.Flows;
    const int count = static_cast<int>(waves.size());
    if (shuffled && chain.RandomGen) {
        for (int i = 0; i < count; ++i) {
            // GetValue is scaled to an index, and the min catches a draw of exactly 1. With 4
            // waves, 0.5 gives index 2, while 1.0 gives 4 and is cut to 3, the last valid slot.
            const int j = std::min(count - 1, static_cast<int>(chain.RandomGen->GetValue() * float(count)));
            std::swap(waves[size_t(i)], waves[size_t(j)]);
        }
    }
    eng::World& world = eng::Engine::current().world();
    // Without a tagged player, or one lacking the controller, the pointer stays null and the
    // section changes get an empty reference.
    const eng::Object* tagged = world.find_with_tag("Player");
    PlayerController* player = tagged ? tagged->get<PlayerController>() : nullptr;
    eng::Random& random = eng::Engine::current().random();

    std::vector<eng::AssetRef<FlowParameters>> runList;
    runList.reserve(waves.size() * 3);
    for (const eng::AssetRef<FlowParameters>& wave : waves) {
        runList.push_back(wave);
        runList.push_back(chain.VendingMachineFlowParameters);
        FlowEndlessNextSectionParameters* cutscene = nullptr;
        if (!chain.CutsceneFlows.empty()) {
            // This draw uses the engine's random source, not the chain's RandomGen, so randomSeed
            // fixes the order of the waves but not the choice of section changes. The same section
            // change can be drawn for several waves.
            const int drawn = random.range(0, static_cast<int>(chain.CutsceneFlows.size()));
            cutscene = chain.CutsceneFlows[size_t(drawn)].get();
        }
        // Written into the shared asset, because the section change's own CreateFlow reads the
        // controller from there when it builds its step.
        if (cutscene) cutscene->playerController = eng::Ref<PlayerController>(player);
        runList.emplace_back(cutscene);
    }
    return runList;
}

template <class Step, class Chain>
std::shared_ptr<LevelFlow> BuildEndlessChain(Chain& chain, bool shuffled, FlowParameters::CompletedCallback done,
                                             LevelFlowFactory& factory) {
    // Start wave, intro and helpers are copied from the asset at this moment. Changing the asset
    // afterwards affects the next build of the chain, not this step.
    auto step = std::make_shared<Step>();
    step->flowRunner = FlowRunner::Create(EndlessChainRunList(chain, shuffled), &factory);
    step->startWave = chain.StartWave;
    step->insertCutscene = chain.InsertCutscene;
    step->Completed.add(std::move(done));
    step->analytics = chain.analytics;
    step->IntroFlow = chain.IntroEvent;
    step->flowFinishReporter = chain.finishReporter;
    // The step owns the runner and the runner owns this delegate, so a strong pointer here would
    // keep both alive forever.
    const std::weak_ptr<LevelFlow> weak = step;
    step->flowRunner->SetCompletedDelegate([weak] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock())
            static_cast<LevelFlowEndlessChainBase&>(*alive).OnRunnerFinished();
    });
    // Only the monitor is attached at build time. Analytics and the reporter are added at the end
    // of FastForward, after the skipped entries have gone by.
    if (chain.monitor) step->flowRunner->SetFlowCompletedDelegate(EndlessMonitorHandler(chain.monitor));
    return step;
}

template <class Chain>
void GiveEndlessChainTheRun(Chain* chain, const eng::Ref<EndlessEnemyScaleUpMonitor>& monitor,
                            const eng::Ref<EndlessAnalyticsSubmitter>& analytics,
                            const std::shared_ptr<Randomizer>& random, const eng::AssetRef<FlowParameters>& intro,
                            const eng::Ref<FlowFinishReporter>& reporter) {
    // The run may lack any of its three chains, and a missing one is passed over.
    if (!chain) return;
    chain->monitor = monitor;
    chain->analytics = analytics;
    chain->RandomGen = random;
    chain->IntroEvent = intro;
    chain->finishReporter = reporter;
}

template <class Chain>
void SetEndlessChainStart(Chain* chain, int startWave, bool insertCutscene) {
    // The same tolerance for a missing chain lets PickStartWaveAndModify address all three without
    // checks.
    if (!chain) return;
    chain->StartWave = startWave;
    chain->InsertCutscene = insertCutscene;
}

template <class Chain>
int EndlessChainWaves(const Chain* chain) {
    // A missing chain counts as zero waves, so the start modifier passes straight on to the next
    // one.
    return chain ? static_cast<int>(chain->Flows.size()) : 0;
}

}  // namespace

// ---- The runner

std::shared_ptr<LevelFlow> FlowEndlessRunnerParameters::CreateFlow(CompletedCallback) {
    // Building the nested runner takes a factory, so the overload without one can only refuse. The
    // chains below do the same.
    throw std::logic_error("Cannot create endless runner flow without a flow factory");
}

std::shared_ptr<LevelFlow> FlowEndlessRunnerParameters::CreateFlow(CompletedCallback CompletedDelegate,
                                                                   LevelFlowFactory& flowFactory) {
    // The list refers to the chain assets themselves, so what is written to them further down
    // still reaches the chains when they are built.
    std::vector<eng::AssetRef<FlowParameters>> runList = {eng::AssetRef<FlowParameters>(easyChain.get()),
                                                          eng::AssetRef<FlowParameters>(mediumChain.get()),
                                                          eng::AssetRef<FlowParameters>(hardChain.get())};
    auto* monitor = InstantiateEndlessPrefabComponent<EndlessEnemyScaleUpMonitor>(
        EnemyScaleMonitorPrefab,
        "EnemyScaleIncrementor Flow is missing EndlessEnemyScaleUpMonitor component on Enemy Scale Monitor prefab");
    monitor->SetHealthStep(healthMultiplierStep);
    monitor->SetDamageStep(damageMultiplierStep);
    monitor->SetWaveStep(scalePerWave);
    auto* analytics = InstantiateEndlessPrefabComponent<EndlessAnalyticsSubmitter>(
        EnemyAnalyticsSubmitterPrefab,
        "EnemyScaleIncrementor Flow is missing EndlessAnalyticsSubmitter component on EndlessAnalyticsSubmitter "
        "prefab");
    auto* reporter = InstantiateEndlessPrefabComponent<FlowFinishReporter>(
        FlowFinishReporterPrefab,
        "EnemyScaleIncrementor Flow is missing FlowFinishReporter component on EndlessAnalyticsSubmitter prefab");

    const eng::Ref<EndlessEnemyScaleUpMonitor> monitorRef(monitor);
    const eng::Ref<EndlessAnalyticsSubmitter> analyticsRef(analytics);
    const eng::Ref<FlowFinishReporter> reporterRef(reporter);
    // One generator serves all the chains. A rebuilt hard chain goes on drawing where the last
    // shuffle stopped instead of starting again from the seed.
    const std::shared_ptr<Randomizer> random = std::make_shared<RandomNumberGenerator>(randomSeed);
    GiveEndlessChainTheRun(easyChain.get(), monitorRef, analyticsRef, random, introEvent, reporterRef);
    GiveEndlessChainTheRun(mediumChain.get(), monitorRef, analyticsRef, random, introEvent, reporterRef);
    GiveEndlessChainTheRun(hardChain.get(), monitorRef, analyticsRef, random, introEvent, reporterRef);
    // Has to run before the runner builds a chain, since the chain step takes its start wave and
    // intro flag at that moment.
    PickStartWaveAndModify();

    auto step = std::make_shared<LevelFlowEndlessRunner>();
    step->flowRunner = FlowRunner::Create(std::move(runList), &flowFactory);
    step->flowFactory = &flowFactory;
    // Kept for OnRunnerFinished, which replays the last entry of this list.
    step->Flows = {eng::AssetRef<FlowParameters>(hardChain.get())};
    step->enemyScaleMonitor = monitorRef;
    step->flowRunner->SetFlowCompletedDelegate(EndlessMonitorHandler(monitorRef));
    // RunnerFinishedHandler takes a weak pointer to the step, which works only because make_shared
    // already owns it here.
    step->flowRunner->SetCompletedDelegate(step->RunnerFinishedHandler());
    step->Completed.add(std::move(CompletedDelegate));
    return step;
}

// With 5 easy and 4 medium waves, a modifier of 7 skips all of easy and starts medium at 7 - 5 = 2
// with the intro. A modifier of 12 skips both and starts hard at 3. Exactly 5 stays in the first
// branch: easy skips its five waves, plays the intro as its last entry, and medium begins at its
// head.
void FlowEndlessRunnerParameters::PickStartWaveAndModify() {
    SetEndlessChainStart(easyChain.get(), 0, false);
    SetEndlessChainStart(mediumChain.get(), 0, false);
    SetEndlessChainStart(hardChain.get(), 0, false);
    const CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    // No profile, or a negative modifier, means a start at the first wave.
    const int a = profile ? std::max(0, profile->GetEndlessStartModifier()) : 0;
    const int easy = EndlessChainWaves(easyChain.get());
    const int medium = EndlessChainWaves(mediumChain.get());
    if (a <= easy) {
        SetEndlessChainStart(easyChain.get(), a, true);
    } else if (a <= easy + medium) {
        SetEndlessChainStart(easyChain.get(), easy, false);
        SetEndlessChainStart(mediumChain.get(), a - easy, true);
    } else {
        SetEndlessChainStart(easyChain.get(), easy, false);
        SetEndlessChainStart(mediumChain.get(), medium, false);
        SetEndlessChainStart(hardChain.get(), a - easy - medium, true);
    }
}

void FlowEndlessRunnerParameters::describe(eng::TypeBuilder<FlowEndlessRunnerParameters>& b) {
    b.base<FlowParameters>()
        .field("easyChain", &FlowEndlessRunnerParameters::easyChain)
        .field("mediumChain", &FlowEndlessRunnerParameters::mediumChain)
        .field("hardChain", &FlowEndlessRunnerParameters::hardChain)
        .field("introEvent", &FlowEndlessRunnerParameters::introEvent)
        .field("waveIdentifiers", &FlowEndlessRunnerParameters::waveIdentifiers)
        .field("scalePerWave", &FlowEndlessRunnerParameters::scalePerWave)
        .field("healthMultiplierStep", &FlowEndlessRunnerParameters::healthMultiplierStep)
        .field("damageMultiplierStep", &FlowEndlessRunnerParameters::damageMultiplierStep)
        .field("EnemyScaleMonitorPrefab", &FlowEndlessRunnerParameters::EnemyScaleMonitorPrefab)
        .field("EnemyAnalyticsSubmitterPrefab", &FlowEndlessRunnerParameters::EnemyAnalyticsSubmitterPrefab)
        .field("FlowFinishReporterPrefab", &FlowEndlessRunnerParameters::FlowFinishReporterPrefab)
        .field("randomSeed", &FlowEndlessRunnerParameters::randomSeed);
}

// Weak for the same reason as in BuildEndlessChain: the step owns the runner that stores this.
// Once the step is gone the call does nothing.
eng::Delegate<void()> LevelFlowEndlessRunner::RunnerFinishedHandler() {
    const std::weak_ptr<LevelFlow> weak = weak_from_this();
    return [weak] {
        if (const std::shared_ptr<LevelFlow> alive = weak.lock())
            static_cast<LevelFlowEndlessRunner&>(*alive).OnRunnerFinished();
    };
}

void LevelFlowEndlessRunner::Start() { flowRunner->Start(); }

void LevelFlowEndlessRunner::Update(float deltaTime) {
    // The runner may be replaced inside its own update, when the hard chain ends.
    const std::shared_ptr<FlowRunner> runner = flowRunner;
    runner->Update(deltaTime);
}

void LevelFlowEndlessRunner::OnRunnerFinished() {
    if (Flows.empty()) return;
    const eng::AssetRef<FlowParameters>& last = Flows.back();
    // The first pass may have left a start wave and the intro flag on the asset. Without this
    // reset each repeat would skip the same waves and play the intro again.
    if (auto* hard = dynamic_cast<FlowEndlessChainParameters*>(last.get())) SetEndlessChainStart(hard, 0, false);
    // This runner gets only the completion delegate. The rebuilt hard chain attaches the monitor
    // to its own inner runner.
    std::shared_ptr<FlowRunner> again = FlowRunner::Create({last}, flowFactory);
    again->SetCompletedDelegate(RunnerFinishedHandler());
    // This can run inside the old runner's Update, where the caller's local pointer keeps that
    // runner alive after the swap.
    flowRunner = std::move(again);
    flowRunner->Start();
}

void LevelFlowEndlessRunner::Cancel() {
    // Cleared first, so nothing the exit sets off can reach the owner as a completion.
    Completed.clear();
    if (enemyScaleMonitor) flowRunner->UnsetFlowCompletedDelegate(EndlessMonitorHandler(enemyScaleMonitor));
    flowRunner->ExitCleanly();
}

// ---- The chains

std::shared_ptr<LevelFlow> FlowSortedEndlessChainParameters::CreateFlow(CompletedCallback) {
    throw std::logic_error("Cannot create chain flow without a flow factory");
}

std::shared_ptr<LevelFlow> FlowSortedEndlessChainParameters::CreateFlow(CompletedCallback CompletedDelegate,
                                                                        LevelFlowFactory& flowFactory) {
    // False keeps the waves in the asset's order.
    return BuildEndlessChain<LevelFlowSortedEndlessChain>(*this, false, std::move(CompletedDelegate), flowFactory);
}

// IntroEvent, RandomGen, monitor, analytics and finishReporter are left out:
// GiveEndlessChainTheRun fills them for each run.
void FlowSortedEndlessChainParameters::describe(eng::TypeBuilder<FlowSortedEndlessChainParameters>& b) {
    b.base<FlowParameters>()
        .field("Flows", &FlowSortedEndlessChainParameters::Flows)
        .field("VendingMachineFlowParameters", &FlowSortedEndlessChainParameters::VendingMachineFlowParameters)
        .field("CutsceneFlows", &FlowSortedEndlessChainParameters::CutsceneFlows)
        .field("StartWave", &FlowSortedEndlessChainParameters::StartWave)
        .field("InsertCutscene", &FlowSortedEndlessChainParameters::InsertCutscene);
}

std::shared_ptr<LevelFlow> FlowEndlessChainParameters::CreateFlow(CompletedCallback) {
    throw std::logic_error("Cannot create chain flow without a flow factory");
}

std::shared_ptr<LevelFlow> FlowEndlessChainParameters::CreateFlow(CompletedCallback CompletedDelegate,
                                                                  LevelFlowFactory& flowFactory) {
    // True shuffles on every build, which gives each repeat of the hard chain a new draw.
    return BuildEndlessChain<LevelFlowEndlessChain>(*this, true, std::move(CompletedDelegate), flowFactory);
}

// The run's own fields are left out here too, as in the sorted chain.
void FlowEndlessChainParameters::describe(eng::TypeBuilder<FlowEndlessChainParameters>& b) {
    b.base<FlowParameters>()
        .field("Flows", &FlowEndlessChainParameters::Flows)
        .field("CutsceneFlows", &FlowEndlessChainParameters::CutsceneFlows)
        .field("VendingMachineFlowParameters", &FlowEndlessChainParameters::VendingMachineFlowParameters)
        .field("StartWave", &FlowEndlessChainParameters::StartWave)
        .field("InsertCutscene", &FlowEndlessChainParameters::InsertCutscene);
}

void LevelFlowEndlessChainBase::Update(float deltaTime) {
    // The fast-forward may finish this chain, and the runner above drop it.
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    flowRunner->Update(deltaTime);
    if (fastForwardDone) return;
    // Searched for each frame until one is found, then kept.
    if (!bootstrapper)
        bootstrapper = eng::Ref<EndlessBootstrapper>(eng::Engine::current().world().find_first<EndlessBootstrapper>());
    EndlessBootstrapper* scenery = bootstrapper.get();
    if (!scenery || !scenery->IsInitialLoadDone()) return;
    // Set before the call, so the skip cannot be entered a second time from anything it triggers.
    fastForwardDone = true;
    FastForward();
    // Only the chain that holds the start wave takes the load panel away. Chains skipped whole
    // leave it up for the one that follows.
    if (insertCutscene) scenery->DestroyLoadPanel();
}

void LevelFlowEndlessChainBase::FastForward() {
    const std::shared_ptr<LevelFlow> self = weak_from_this().lock();
    const std::shared_ptr<FlowRunner> runner = flowRunner;
    const int entries = runner->LevelFlows ? static_cast<int>(runner->LevelFlows->size()) : 0;
    // A start past the chain's end skips it whole: the intro then closes it.
    const int skipped = std::clamp(3 * startWave, 0, entries);
    runner->ExitCleanly();
    // Inserted at the first entry not skipped, before the runner starts. For start wave 2 the
    // intro takes index 6 and the wave moves to 7, so the loop below stops on the intro.
    if (insertCutscene && IntroFlow) runner->InsertFlowParameters(skipped, IntroFlow.get());
    runner->Start();
    // Empty entries are passed over without a report, so the skip goes by the runner's index.
    while (runner->CurrentFlowIndex < skipped) {
        // Cancelling ends the step and OnFlowCompleted moves the index on. Both are needed, as the
        // loop ends only when the index reaches the skip count.
        runner->CancelCurrentFlow();
        runner->OnFlowCompleted();
    }
    // Attached after the loop, so skipped entries are not reported as waves the player finished.
    if (analytics) runner->SetFlowCompletedDelegate(EndlessAnalyticsHandler(analytics));
    if (flowFinishReporter) runner->SetFlowCompletedDelegate(EndlessReporterHandler(flowFinishReporter));
}

void LevelFlowEndlessChainBase::Cancel() {
    // Cleared before the runner exits, so a cancelled chain does not report itself complete to the
    // runner above.
    Completed.clear();
    flowRunner->ExitCleanly();
    // A chain can be cancelled before FastForward has run, in which case these handlers were never
    // attached.
    if (analytics) flowRunner->UnsetFlowCompletedDelegate(EndlessAnalyticsHandler(analytics));
    if (flowFinishReporter) flowRunner->UnsetFlowCompletedDelegate(EndlessReporterHandler(flowFinishReporter));
}

}  // namespace qs
