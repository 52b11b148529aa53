/*
 * Builds the running steps of a floor's flow from their authored parameters. Each CreateFlow that
 * can build makes a fresh LevelFlow, hooks the caller's completion callback to it and hands it
 * back for a runner to drive. A chain needs the level's factory because it sets up a nested
 * runner, while the other steps need only their own fields and, for some, the current world.
 * Chains and section changes also write to their loaded asset, so a later build can see what an
 * earlier one left.
 */
#include "levels/structural_flow_parameters.hpp"

#include <stdexcept>
#include <utility>

#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "hud/hud_updates.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level_flow_chain.hpp"
#include "levels/level_flow_next_section.hpp"
#include "levels/level_flow_run_fsm.hpp"
#include "levels/level_flow_settings.hpp"
#include "levels/progress_to_next_section.hpp"

namespace qs {

namespace {

constexpr float kChainFallbackDelay = 10;

// The callback is attached before the step is returned, so even a step that finishes on its first
// update reports its end. Whoever receives the step shares ownership of it.
std::shared_ptr<LevelFlow> CompletingStructuralStep(std::shared_ptr<LevelFlow> step,
                                                    FlowParameters::CompletedCallback done) {
    step->Completed.add(std::move(done));
    return step;
}

}  // namespace

// ---- Chain and delay

int FlowChainParameters::GetEnemyTotal() const {
    // Unset entries count as nothing, and a nested chain adds its own sum through the same virtual
    // call: entries reporting 5, unset and 3 give 8.
    int total = 0;
    for (const eng::AssetRef<FlowParameters>& flow : Flows)
        if (flow) total += flow->GetEnemyTotal();
    return total;
}

std::shared_ptr<LevelFlow> FlowChainParameters::CreateFlow(CompletedCallback) {
    // Throwing makes a caller that took the plain overload fail at once, rather than receive a
    // chain whose nested steps have no factory to build them.
    throw std::logic_error("Cannot create chain flow without a flow factory");
}

std::shared_ptr<LevelFlow> FlowChainParameters::CreateFlow(CompletedCallback CompletedDelegate,
                                                           LevelFlowFactory& flowFactory) {
    // An empty list would give a runner that never completes.
    if (Flows.empty()) {
        // The delay goes into Flows itself, so the next build finds a filled list and adds no
        // second one. The chain then completes after the 10 seconds of kChainFallbackDelay, not
        // the delay type's own default of 4.
        auto* delay = eng::make_asset<FlowToDelayParameters>();
        delay->DelayDuration = kChainFallbackDelay;
        Flows.emplace_back(delay);
    }
    return CompletingStructuralStep(LevelFlowChain::Create(FlowRunner::Create(Flows, &flowFactory)),
                                    std::move(CompletedDelegate));
}

void FlowChainParameters::describe(eng::TypeBuilder<FlowChainParameters>& b) {
    b.base<FlowParameters>().field("Flows", &FlowChainParameters::Flows);
}

std::shared_ptr<LevelFlow> FlowToDelayParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    return CompletingStructuralStep(std::make_shared<LevelFlowDelay>(DelayDuration), std::move(CompletedDelegate));
}

void FlowToDelayParameters::describe(eng::TypeBuilder<FlowToDelayParameters>& b) {
    b.base<FlowParameters>().field("DelayDuration", &FlowToDelayParameters::DelayDuration);
}

// ---- Section change

void WaveTransitionCinematicSet::describe(eng::TypeBuilder<WaveTransitionCinematicSet>& b) {
    b.field("OutroCinematicPreviousFlowBack", &WaveTransitionCinematicSet::OutroCinematicPreviousFlowBack)
        .field("OutroCinematicPreviousFlowForward", &WaveTransitionCinematicSet::OutroCinematicPreviousFlowForward)
        .field("IntroCinematicNextFlow", &WaveTransitionCinematicSet::IntroCinematicNextFlow);
}

void FlowToNextSectionParameters::ShuffleObjects() {
    // Shuffling three sets takes three draws from the engine's random. Adding or removing a
    // shuffle therefore shifts the numbers that later users of the same generator get.
    eng::Random& random = eng::Engine::current().random();
    const int count = static_cast<int>(TransitionCinematics.size());
    for (int i = 0; i < count; ++i)
        std::swap(TransitionCinematics[size_t(i)], TransitionCinematics[size_t(random.range(0, count))]);
}

WaveTransitionCinematicSet* FlowToNextSectionParameters::ChooseRandomCinematic() {
    if (TransitionCinematics.empty()) return nullptr;
    // A cursor past the array (the array shrank in memory) starts a new cycle.
    if (lastCinematic < 0 || size_t(lastCinematic) >= TransitionCinematics.size()) lastCinematic = 0;
    // Zero doubles as the mark of a new cycle, so the order is changed only here and stays fixed
    // until each set has been served.
    if (lastCinematic == 0) ShuffleObjects();
    WaveTransitionCinematicSet* chosen = TransitionCinematics[size_t(lastCinematic)].get();
    // With three sets the cursor runs 0, 1, 2 and back to 0, and the next call shuffles again.
    // With a single set it stays at 0 and that set is served each time.
    lastCinematic = size_t(lastCinematic) + 1 < TransitionCinematics.size() ? lastCinematic + 1 : 0;
    return chosen;
}

std::shared_ptr<LevelFlow> FlowToNextSectionParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // Progress stays null if the HUD, its button or the button's component is absent. The step is
    // still built, so a floor without that button is not stopped here.
    ProgressToNextSection* progress = nullptr;
    if (HUDUpdates* hud = eng::Engine::current().world().find_first<HUDUpdates>()) {
        hud->updateResultsNode();
        if (eng::Object* button = hud->NextSectionButton.get()) progress = button->get<ProgressToNextSection>();
    }
    if (!progress)
        eng::Log::warning(
            "The section change finds no HUDUpdates with a next-section button carrying ProgressToNextSection, and "
            "goes on without waiting for a click");
    // Each build moves the asset's cursor on by one. A null result, from an empty array or an
    // unset entry, falls back to the three templates authored on this step.
    const WaveTransitionCinematicSet* set = ChooseRandomCinematic();
    std::shared_ptr<LevelFlow> step =
        set ? std::make_shared<LevelFlowNextSection>(progress, set->OutroCinematicPreviousFlowBack,
                                                     set->OutroCinematicPreviousFlowForward,
                                                     set->IntroCinematicNextFlow)
            : std::make_shared<LevelFlowNextSection>(progress, OutroCinematicPreviousFlowBack,
                                                     OutroCinematicPreviousFlowForward, IntroCinematicNextFlow);
    return CompletingStructuralStep(std::move(step), std::move(CompletedDelegate));
}

void FlowToNextSectionParameters::describe(eng::TypeBuilder<FlowToNextSectionParameters>& b) {
    b.base<FlowParameters>()
        .field("OutroCinematicPreviousFlowBack", &FlowToNextSectionParameters::OutroCinematicPreviousFlowBack)
        .field("OutroCinematicPreviousFlowForward", &FlowToNextSectionParameters::OutroCinematicPreviousFlowForward)
        .field("IntroCinematicNextFlow", &FlowToNextSectionParameters::IntroCinematicNextFlow)
        .field("TransitionCinematics", &FlowToNextSectionParameters::TransitionCinematics);
}

// ---- Scripted sequence

std::shared_ptr<LevelFlow> FlowRunFSMParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    eng::World& world = eng::Engine::current().world();
    // The machine runs on a copy made for this step, so the template itself is not altered and
    // each build starts from the authored state.
    eng::Object* copy = fsmPrefab ? eng::instantiate(world, *fsmPrefab) : nullptr;
    eng::fsm::Fsm* machine = copy ? copy->get<eng::fsm::Fsm>() : nullptr;
    if (!machine) {
        eng::Log::error("Scripted sequence template " + (fsmPrefab ? fsmPrefab->name() : std::string("(none)")) +
                        " has no state machine; the step ends at once");
        // A copy without a machine on its root is of no use to the step, and is removed rather
        // than left standing in the world. The step below is then given a null machine.
        if (copy) world.destroy(copy);
    }
    return CompletingStructuralStep(std::make_shared<LevelFlowRunFSM>(machine), std::move(CompletedDelegate));
}

void FlowRunFSMParameters::describe(eng::TypeBuilder<FlowRunFSMParameters>& b) {
    b.base<FlowParameters>().field("fsmPrefab", &FlowRunFSMParameters::fsmPrefab);
}

// ---- Settings

std::shared_ptr<LevelFlow> FlowSetEnemySpeedsParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // The step gets the address of this asset's own list, so the asset must stay loaded for as
    // long as the list is in use, and a change to Speeds is seen through that pointer.
    return CompletingStructuralStep(std::make_shared<LevelFlowSetEnemySpeeds>(&Speeds), std::move(CompletedDelegate));
}

void FlowSetEnemySpeedsParameters::describe(eng::TypeBuilder<FlowSetEnemySpeedsParameters>& b) {
    b.base<FlowParameters>().field("Speeds", &FlowSetEnemySpeedsParameters::Speeds);
}

std::shared_ptr<LevelFlow> FlowSetEnemyTimingsParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // As with the speeds, a pointer to the asset's list is passed, even when the list is empty.
    return CompletingStructuralStep(std::make_shared<LevelFlowSetEnemyTimings>(&Timings), std::move(CompletedDelegate));
}

void FlowSetEnemyTimingsParameters::describe(eng::TypeBuilder<FlowSetEnemyTimingsParameters>& b) {
    b.base<FlowParameters>().field("Timings", &FlowSetEnemyTimingsParameters::Timings);
}

std::shared_ptr<LevelFlow> FlowSetMaxEnemiesParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // The limit is passed as a plain number, so a step already built keeps its value if the asset
    // changes afterwards.
    return CompletingStructuralStep(std::make_shared<LevelFlowSetMaxEnemies>(MaxEnemiesOnscreen),
                                    std::move(CompletedDelegate));
}

void FlowSetMaxEnemiesParameters::describe(eng::TypeBuilder<FlowSetMaxEnemiesParameters>& b) {
    b.base<FlowParameters>().field("MaxEnemiesOnscreen", &FlowSetMaxEnemiesParameters::MaxEnemiesOnscreen);
}

std::shared_ptr<LevelFlow> FlowSetEnemySpawnSideParameters::CreateFlow(CompletedCallback CompletedDelegate) {
    // The side is likewise fixed when the step is built, not when it runs.
    return CompletingStructuralStep(std::make_shared<LevelFlowSetSpawnSide>(ValidSpawnSides),
                                    std::move(CompletedDelegate));
}

void FlowSetEnemySpawnSideParameters::describe(eng::TypeBuilder<FlowSetEnemySpawnSideParameters>& b) {
    b.base<FlowParameters>().field("ValidSpawnSides", &FlowSetEnemySpawnSideParameters::ValidSpawnSides);
}

// Nothing is described beyond the type itself, which lets a scene that carries the component still
// name it.
void FlowToCutsceneParameters::describe(eng::TypeBuilder<FlowToCutsceneParameters>&) {}

}  // namespace qs
