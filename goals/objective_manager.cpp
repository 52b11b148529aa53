/*
 * Builds a set of objectives for each floor entry of the catalogue, selects the set of the floor
 * being played, and feeds it events and ticks. on_update builds the table once the recogniser and
 * the catalogue are ready, and LevelStarted then selects from it. Progress comes back through each
 * challenge's events and goes out as OnObjectiveProgress. thisLevelsObjectives is the state shared
 * by events, ticks, rewards and panels, and EndObjectives drops it once the outro panel has
 * closed. Panels may be registered after the floor has started, so an intro that finds no panel is
 * remembered in introPending_.
 */
#include "goals/objective_manager.hpp"

#include <algorithm>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/input_recognition_manager.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_factory.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/current_level_data_container.hpp"
#include "levels/level_manager.hpp"

namespace qs {

// ---------------------------------------------------------------------------------------------
// ObjectiveSet

ObjectiveSet::ObjectiveSet(int district, int tower, int floor, eng::Ref<ObjectiveManager> owner)
    : district_(district), tower_(tower), floor_(floor), owner_(owner) {}

// Nulls and challenges already in the set are dropped, so the walks below use each entry without a
// check. Both events are cleared before the handler is added, which leaves the announcement as
// their only listener; add other listeners after this call.
void ObjectiveSet::AddObjective(std::shared_ptr<Challenge> challenge) {
    if (!challenge || std::find(objectives.begin(), objectives.end(), challenge) != objectives.end()) return;
    // The callbacks hold the owner, not the set: the set holds its challenges, and a challenge
    // holding its set would keep both alive.
    const eng::Ref<ObjectiveManager> owner = owner_;
    auto announce = [owner](std::shared_ptr<Challenge> c) { Announce(owner, std::move(c)); };
    challenge->OnComplete.clear();
    challenge->OnComplete.add(announce);
    challenge->OnPartialComplete.clear();
    challenge->OnPartialComplete.add(announce);
    objectives.push_back(std::move(challenge));
}

// Challenges can outlive the manager, so the reference is resolved at each call and nothing is
// raised once the manager is gone.
void ObjectiveSet::Announce(const eng::Ref<ObjectiveManager>& owner, std::shared_ptr<Challenge> challenge) {
    if (ObjectiveManager* manager = owner.get()) manager->OnObjectiveProgress.raise(std::move(challenge));
}

void ObjectiveSet::ProgressObjective(std::shared_ptr<Challenge> challenge) const {
    Announce(owner_, std::move(challenge));
}

std::shared_ptr<Challenge> ObjectiveSet::GetObjective(size_t index) const {
    return index < objectives.size() ? objectives[index] : nullptr;
}

void ObjectiveSet::ResetAllObjectives() {
    for (const auto& objective : objectives) objective->HardReset();
}

// Only completed objectives pay: with rewards of 100 and 250 completed and one of 50 still open,
// the result is 350.
int ObjectiveSet::GetReward() const {
    double sum = 0;
    for (const auto& objective : objectives)
        if (objective->Completed) sum += objective->reward.rewardValue;
    // Authored values are small; a sum past the int range saturates rather than wrapping.
    return catalogue::SaturatedInt(sum);
}

void ObjectiveSet::RecieveEvent(const GameplayEvent& event) {
    for (const auto& objective : objectives) objective->RecieveEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The table

CustomisationMgr* ObjectiveManager::StartedCatalogue() const {
    CustomisationMgr* catalogue = CustomisationMgr::Standalone();
    // A catalogue that exists but has not started counts as none. InitObjectiveManager then
    // returns with nothing built, and on_update tries again on the next frame.
    return catalogue && catalogue->started() ? catalogue : nullptr;
}

// The recogniser is looked up until one is found and then held, but it counts as ready only once
// its own inited flag is set.
bool ObjectiveManager::RecogniserReady() {
    if (!recogniser_) recogniser_ = eng::Ref<InputRecognitionManager>(ExistingInstance<InputRecognitionManager>());
    const InputRecognitionManager* recogniser = recogniser_.get();
    return recogniser && recogniser->inited;
}

void ObjectiveManager::InitObjectiveManager() {
    const CustomisationMgr* catalogue = StartedCatalogue();
    if (!catalogue) return;
    const eng::Ref<ObjectiveManager> self(this);
    for (const auto& entry : catalogue->allLevelObjectiveItems) {
        auto set = std::make_shared<ObjectiveSet>(entry->district, entry->tower, entry->floor, self);
        for (const std::string& reference : entry->objectiveReferences) {
            if (reference.empty()) continue;
            // A reference that yields no challenge comes back null and AddObjective drops it, so
            // the floor simply has fewer objectives.
            set->AddObjective(GetChallengeByRef(*catalogue, reference));
        }
        allObjectives.push_back(std::move(set));
    }
    initialised = true;
}

// Returns none without a factory, for a reference the dictionary lacks, or for an entry that is
// empty.
std::shared_ptr<Challenge> ObjectiveManager::GetChallengeByRef(const CustomisationMgr& catalogue,
                                                               const std::string& reference) const {
    const ChallengeFactory* maker = factory.get();
    const auto found = catalogue.allObjectiveItemsDict.find(reference);
    if (!maker || found == catalogue.allObjectiveItemsDict.end() || !found->second) return nullptr;
    return maker->CreateChallenge(*found->second);
}

// ---------------------------------------------------------------------------------------------
// The selected floor

void ObjectiveManager::SetObjectiveByLevel(int d, int t, int f) {
    // Dropped before the search, so a floor without an entry ends with no set rather than with the
    // last floor's.
    thisLevelsObjectives.reset();
    district = d;
    tower = t;
    floor = f;
    for (const auto& set : allObjectives) {
        // The arguments count from 0 and the table from 1: (0, 2, 4) selects district 1, tower 3,
        // floor 5. When entries repeat a floor, the first one wins.
        if (set->District() != d + 1 || set->Tower() != t + 1 || set->Floor() != f + 1) continue;
        thisLevelsObjectives = set;
        break;
    }
    if (!thisLevelsObjectives) return;
    // The sets are built once and used each time their floor is played, so progress from an
    // earlier try is wiped here.
    thisLevelsObjectives->ResetAllObjectives();
    // The objectives are ticked but never started: their clocks start here, or the first tick
    // would count every second of play since start-up.
    const float now = eng::Engine::current().clock().time();
    for (const auto& objective : thisLevelsObjectives->objectives) {
        objective->lastTick = now;
        // lastTick keeps the fraction and lastSecond the whole second: at 12.7 they become 12.7
        // and 12.
        objective->lastSecond = catalogue::FloorToInt(now);
    }
    OnObjectiveChange.raise(thisLevelsObjectives->objectives);
}

// The pointer leads into the selected set, so it must not be kept past the set's release; it is
// null when no floor is selected.
const ObjectiveManager::ObjectiveList* ObjectiveManager::GetSubobjectives() const {
    return thisLevelsObjectives ? &thisLevelsObjectives->objectives : nullptr;
}

// No value means that no set is selected; an empty list means that a set is selected but nothing
// in it is completed.
std::optional<std::vector<std::string>> ObjectiveManager::GetCompletedSubobjectivesString() const {
    if (!thisLevelsObjectives) return std::nullopt;
    std::vector<std::string> references;
    for (const auto& objective : thisLevelsObjectives->objectives)
        if (objective->Completed) references.push_back(objective->Reference);
    return references;
}

int ObjectiveManager::GetThisLevelsRewards() const {
    return thisLevelsObjectives ? thisLevelsObjectives->GetReward() : 0;
}

void ObjectiveManager::RecieveEvent(GameplayEventPtr event) {
    if (event && thisLevelsObjectives) thisLevelsObjectives->RecieveEvent(*event);
}

void ObjectiveManager::OnLevelStarted() {
    // An intro still pending from an earlier floor must not appear on this one.
    introPending_ = false;
    const LevelManager* level = LevelManager::InstanceIfExists();
    const CurrentLevelDataContainer* current = level ? level->CurrentContainer() : nullptr;
    // Endless levels, and levels without a district, a tower or a floor index of at least 0, have
    // no objectives; whatever was selected before is unset.
    if (!current || level->CurrentLevelType() == LevelType::Endless || !current->currentDistrictParams ||
        !current->currentTowerParams || current->currentFloorIdx < 0) {
        UnsetObjectives();
        return;
    }
    SetObjectiveByLevel(current->currentDistrictParams->Index, current->currentTowerParams->TowerIndex,
                        current->currentFloorIdx);
    if (ObjectivesActive()) StartObjectives();
}

// ---------------------------------------------------------------------------------------------
// Panels

void ObjectiveManager::RegisterIntroDisplay(HUDIntroObjectiveDisplay* panel) {
    // The panel is stored even when null, which forgets the old one.
    introDisplay = eng::Ref<HUDIntroObjectiveDisplay>(panel);
    if (!panel) return;
    panel->OnPanelDeactivate.add(
        HUDIntroObjectiveDisplay::OnPanelDeactivateDel::bind(this, &ObjectiveManager::DismissIntroPanel));
    // A floor starts with its scene's load, and the HUD its spawner brings wakes a frame later:
    // the intro asked for before the panel was there is fired now.
    if (introPending_ && ObjectivesActive()) FireIntroPanel();
}

void ObjectiveManager::RegisterOutroDisplay(HUDObjectiveDisplay* panel) {
    outroDisplay = eng::Ref<HUDObjectiveDisplay>(panel);
    if (panel)
        panel->OnPanelDeactivate.add(
            HUDObjectiveDisplay::OnPanelDeactivateDel::bind(this, &ObjectiveManager::DismissOutroPanel));
}

void ObjectiveManager::RegisterScoreBar(HUDObjectiveScoreBar* bar) const {
    if (bar) bar->SetFloorInfo(district, tower, floor);
}

void ObjectiveManager::FireIntroPanel() {
    HUDIntroObjectiveDisplay* panel = introDisplay.get();
    // Pending exactly when there is no panel to fire, so RegisterIntroDisplay can make up for it
    // later.
    introPending_ = !panel;
    if (!panel) return;
    panel->FirePanel(GetSubobjectives(), district, tower, floor);
    IntroPanelFired = true;
}

void ObjectiveManager::FireOutroPanel(const FrontendReportCard& card) {
    if (HUDObjectiveDisplay* panel = outroDisplay.get())
        panel->FirePanel(GetSubobjectives(), district, tower, floor, card);
}

// The card is taken by value because the routine runs on over later frames. The set is released
// only after the panel closes, since FirePanel was given a pointer to its list. With no panel the
// wait ends at once.
eng::Routine ObjectiveManager::EndObjectives(FrontendReportCard card) {
    FireOutroPanel(card);
    while (IsOutroPanelActive()) co_await eng::end_of_frame();
    thisLevelsObjectives.reset();
    IntroPanelFired = false;
}

void ObjectiveManager::DismissIntroPanel() {
    waitingToFireIntroPanel = false;
    // The handler is removed after one use; registering a panel adds it again.
    if (HUDIntroObjectiveDisplay* panel = introDisplay.get())
        panel->OnPanelDeactivate.remove(
            HUDIntroObjectiveDisplay::OnPanelDeactivateDel::bind(this, &ObjectiveManager::DismissIntroPanel));
}

void ObjectiveManager::DismissOutroPanel() {
    if (HUDObjectiveDisplay* panel = outroDisplay.get())
        panel->OnPanelDeactivate.remove(
            HUDObjectiveDisplay::OnPanelDeactivateDel::bind(this, &ObjectiveManager::DismissOutroPanel));
}

// Also true from a single scene load until the intro is dismissed, provided a panel is registered,
// even if that panel is not yet active.
bool ObjectiveManager::IsIntroPanelActive() const {
    const HUDIntroObjectiveDisplay* panel = introDisplay.get();
    return panel && (panel->IsPanelActive() || waitingToFireIntroPanel);
}

bool ObjectiveManager::IsOutroPanelActive() const {
    const HUDObjectiveDisplay* panel = outroDisplay.get();
    return panel && panel->IsPanelActive();
}

bool ObjectiveManager::HasFiredOutroPanel() const { return outroDisplay.get() && waitingToFireOutroPanel; }

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ObjectiveManager::on_create() {
    SingletonBehaviour<ObjectiveManager>::on_create();
    // The table is built once the catalogue and the recogniser are ready, not here.
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &ObjectiveManager::RecieveEvent));
    if (LevelManager* level = LevelManager::Instance()) {
        level->LevelCleared.add(eng::Event<>::Handler::bind(this, &ObjectiveManager::RequestOutroPanel));
        level->LevelStarted.add(eng::Event<>::Handler::bind(this, &ObjectiveManager::OnLevelStarted));
    }
    eng::Ref<ObjectiveManager> self(this);
    // The callback holds a reference rather than `this`, so it does nothing if the manager has
    // gone. Additive loads are ignored, because they do not begin a new scene and must not reset
    // the panel flags.
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode mode) {
        if (mode != eng::LoadMode::Single) return;
        if (ObjectiveManager* m = self.get()) {
            m->waitingToFireIntroPanel = true;
            m->waitingToFireOutroPanel = false;
        }
    });
}

void ObjectiveManager::on_update() {
    // A table that has entries is never built again; as long as it is empty and not initialised,
    // each frame tries once more.
    if (!initialised && allObjectives.empty() && RecogniserReady()) InitObjectiveManager();
    if (!thisLevelsObjectives) return;
    // A tick may announce progress to listeners that deselect the set: hold it for the pass.
    const std::shared_ptr<ObjectiveSet> selected = thisLevelsObjectives;
    for (const auto& objective : selected->objectives) objective->Tick();
}

// Undoes what on_create hooked up, since a handler left behind would call into a destroyed
// manager. The distributor and the level manager may already be gone, so each is checked first.
void ObjectiveManager::on_destroy() {
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->UnregisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &ObjectiveManager::RecieveEvent));
    if (LevelManager* level = LevelManager::InstanceIfExists()) {
        level->LevelCleared.remove(eng::Event<>::Handler::bind(this, &ObjectiveManager::RequestOutroPanel));
        level->LevelStarted.remove(eng::Event<>::Handler::bind(this, &ObjectiveManager::OnLevelStarted));
    }
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void ObjectiveManager::describe(eng::TypeBuilder<ObjectiveManager>& b) {
    b.field("factory", &ObjectiveManager::factory);
}

}  // namespace qs
