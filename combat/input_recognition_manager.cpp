/*
 * Turns attacks reported on the event bus into combo progress and, after a pause, into one scored
 * combo. RecieveEvent filters out repeats of the same attack, then feeds it first to the combos
 * under way and next to those whose first tag it matches; either pass can set the deadline in
 * comboTimer. on_update builds the combos once and from then on calls TickCombos, which scores
 * when that deadline has passed. The lists and the dictionary share the same Combo objects, so
 * restarting one through any of them shows in all.
 */
#include "combat/input_recognition_manager.hpp"

#include <algorithm>
#include <any>

#include "catalogue/customisation_mgr.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_attack.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
bool Contains(const std::vector<ComboPtr>& list, const ComboPtr& combo) {
    return std::find(list.begin(), list.end(), combo) != list.end();
}

// Gives a handle that identifies the attack by its owning control block. An attack that no shared
// pointer manages directly has an expired weak_from_this, and then the contact's owner stands in
// for it.
std::weak_ptr<const void> IdentityOf(const CombatContactPtr& contact, CombatAttack& attack) {
    std::weak_ptr<const void> id = attack.weak_from_this();
    if (id.expired()) id = std::shared_ptr<const void>(contact);  // shares the attack's owner
    return id;
}

// Compares control blocks rather than addresses, so it also works on expired handles. Two empty
// handles compare as the same owner, which is why the caller checks for expiry first.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

// Deadlines are set and checked against this one scaled clock; mixing in real time would make the
// comparison in TickCombos meaningless.
float InputRecognitionManager::Now() const { return eng::Engine::current().clock().time(); }

// Without a live facing component the steps are matched against Unknown.
Facing InputRecognitionManager::CurrentFacing() const {
    const CharacterFacing* f = playerFacing.get();
    return f ? f->CurrentFacing : Facing::Unknown;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void InputRecognitionManager::on_create() {
    SingletonBehaviour<InputRecognitionManager>::on_create();
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &InputRecognitionManager::RecieveEvent));
    if (PlayerController* p = PlayerController::LocalPlayer())
        playerFacing = eng::Ref<CharacterFacing>(p->object().get<CharacterFacing>());
    if (LevelManager* level = LevelManager::Instance())
        level->LevelExit.add(eng::Event<>::Handler::bind(this, &InputRecognitionManager::ResetLastAttack));
    // Every finished load restarts the combos; outside a level there are none under way.
    eng::Ref<InputRecognitionManager> self(this);
    // The callback holds a handle instead of a bare pointer, so it does nothing if the manager is
    // already gone when a load finishes.
    sceneLoadedId_ = eng::Engine::current().add_scene_loaded([self](const std::string&, eng::LoadMode) {
        if (InputRecognitionManager* m = self.get()) m->RestartAllCombos();
    });
}

void InputRecognitionManager::on_destroy() {
    // Teardown asks only for singletons that already exist, so it does not create one just to
    // unregister from it. The delegates must bind the same object and method as in on_create to be
    // matched.
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->UnregisterDelegate(
            EventDistributor::OnEventRecieveDel::bind(this, &InputRecognitionManager::RecieveEvent));
    if (LevelManager* level = ExistingInstance<LevelManager>())
        level->LevelExit.remove(eng::Event<>::Handler::bind(this, &InputRecognitionManager::ResetLastAttack));
    if (sceneLoadedId_) eng::Engine::current().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void InputRecognitionManager::on_update() {
    // An empty list is the only trigger for building, so combos built once are not rebuilt here
    // when the catalogue changes later.
    if (allCombos.empty()) {
        BuildCombos();
        return;
    }
    if (!playerFacing) {
        if (PlayerController* p = PlayerController::LocalPlayer())
            playerFacing = eng::Ref<CharacterFacing>(p->object().get<CharacterFacing>());
    }
    // Dropping the handle as soon as there is no local player makes CurrentFacing answer Unknown,
    // even if the old character's component still exists.
    if (!PlayerController::LocalPlayer()) playerFacing = {};
    TickCombos();
}

bool InputRecognitionManager::BuildCombos() {
    CustomisationMgr* catalogue = CustomisationMgr::Standalone();
    if (!catalogue || catalogue->allComboDefinitions.empty()) return false;

    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    InputAttackFactory* factory = inputFactory.get();
    // The build runs again next frame if it yields no combo, for example when every definition is
    // null; the flag keeps this error from being logged each time.
    if ((!factory || !inputCategory) && !missingDataReported_) {
        missingDataReported_ = true;
        eng::Log::error(fmt::format("InputRecognitionManager: {} not set; combos {}",
                                    !factory ? (inputCategory ? "inputFactory" : "inputFactory and inputCategory")
                                             : "inputCategory",
                                    !factory ? "have no steps" : "count no step as a punch"),
                        &object());
    }
    if (factory) factory->Init();

    allCombos.clear();
    comboDictionary.clear();
    activeCombos.clear();
    completedCombos.clear();
    static const std::vector<std::string> kNoTexts;
    for (const auto& definition : catalogue->allComboDefinitions) {
        if (!definition) continue;
        // Without a factory the combos are still created, with no steps, so GetComboByID can find
        // them.
        std::vector<InputAttack> inputs = factory
                                              ? factory->CreateAttack(definition->attackTags, definition->attackFacings)
                                              : std::vector<InputAttack>{};
        auto combo = std::make_shared<Combo>(definition, std::move(inputs), inputCategory.get());
        allCombos.push_back(combo);
        // A definition without tags has no key to be found under.
        if (!definition->attackTags.empty()) comboDictionary[definition->attackTags.front()].push_back(combo);
    }
    inited = !allCombos.empty();
    return inited;
}

// ---------------------------------------------------------------------------------------------
// Landed attacks

bool InputRecognitionManager::IsAttackEvent(const GameplayEvent& event) {
    return event.type == GameplayEvent::Type::Attack || event.type == GameplayEvent::Type::Kill;
}

// Also hears the Combo events that ScoreCombo puts on the same bus; the type check turns them
// away. The pointer form of any_cast yields null on a payload of another type instead of throwing,
// so such events are ignored.
void InputRecognitionManager::RecieveEvent(GameplayEventPtr event) {
    if (!event || !IsAttackEvent(*event)) return;
    const auto* contact = std::any_cast<CombatContactPtr>(&event->additionalInfo);
    if (!contact || !*contact) return;
    CombatAttack* attack = (*contact)->Attack();
    if (!attack) return;

    // An attack counts once, however many of its strikes land.
    std::weak_ptr<const void> id = IdentityOf(*contact, *attack);
    if (!lastAttack_.expired() && SameOwner(id, lastAttack_)) return;
    // Recorded before the tag lookup, so an attack that matches no reference text is also
    // remembered and its further strikes stop above.
    lastAttack_ = id;

    const InputAttackFactory* factory = inputFactory.get();
    if (!factory || !attack->AttackParameters) return;
    const std::string* reference = nullptr;
    // The first tag known to the factory decides, in the order of TagsNew; later tags are not
    // consulted, even if the text found is empty.
    for (const auto& tag : attack->AttackParameters->TagsNew) {
        auto it = factory->TagToReferenceDict().find(tag.get());
        if (it != factory->TagToReferenceDict().end()) {
            reference = &it->second;
            break;
        }
    }
    if (!reference || reference->empty()) return;
    timeSinceLastEvent = eng::Engine::current().clock().real_time_since_startup();

    // Active combos go first. The other way round, a combo started by this attack would be offered
    // the same attack again as its second step.
    if (UpdateActiveCombos(*attack)) {
        comboTimer = Now() + MidComboTimeout;
        comboTimerHasTriggered = false;
    }
    // The lookup needs the reference text to equal a definition's first tag text exactly. If both
    // passes make progress, this deadline replaces the earlier one: at time 10 with the default
    // timeouts, 10.6 becomes 11.0.
    auto candidates = comboDictionary.find(*reference);
    if (candidates != comboDictionary.end() && UpdateNewCombos(*attack, candidates->second)) {
        comboTimer = Now() + StartComboTimeout;
        comboTimerHasTriggered = false;
    }
}

bool InputRecognitionManager::UpdateActiveCombos(const CombatAttack& attack) {
    bool progress = false;
    const Facing facing = CurrentFacing();
    // The index advances only at the bottom of the loop. Where an entry is erased, continue skips
    // that step, because the next combo has moved into the same position; with entries A, B, C,
    // erasing B at 1 leaves C at 1.
    for (size_t i = 0; i < activeCombos.size();) {
        ComboPtr combo = activeCombos[i];
        switch (combo->RecieveEvent(attack, facing)) {
            case Combo::Phase::Inactive:
                combo->Restart();
                activeCombos.erase(activeCombos.begin() + std::ptrdiff_t(i));
                continue;
            case Combo::Phase::Active:
                combo->Start();
                progress = true;
                break;
            case Combo::Phase::Complete:
                // A completion alone does not move the deadline.
                if (!Contains(completedCombos, combo)) {
                    completedCombos.push_back(combo);
                    activeCombos.erase(activeCombos.begin() + std::ptrdiff_t(i));
                    continue;
                }
                break;
        }
        ++i;
    }
    return progress;
}

// Offers the attack to combos that begin with its reference text. Those still active are skipped
// because UpdateActiveCombos has already fed them this attack. A completion counts as progress
// here, unlike in the active pass, so a combo finished by its first step still gets a deadline.
bool InputRecognitionManager::UpdateNewCombos(const CombatAttack& attack, const std::vector<ComboPtr>& candidates) {
    bool progress = false;
    const Facing facing = CurrentFacing();
    for (const ComboPtr& combo : candidates) {
        if (Contains(activeCombos, combo)) continue;
        switch (combo->RecieveEvent(attack, facing)) {
            case Combo::Phase::Inactive: combo->Restart(); break;
            case Combo::Phase::Complete:
                if (!Contains(completedCombos, combo)) {
                    completedCombos.push_back(combo);
                    progress = true;
                }
                break;
            case Combo::Phase::Active:
                combo->Start();
                activeCombos.push_back(combo);
                progress = true;
                break;
        }
    }
    return progress;
}

// ---------------------------------------------------------------------------------------------
// Scoring

void InputRecognitionManager::TickCombos() {
    if (comboTimerHasTriggered || !(comboTimer < Now())) return;
    // Set before scoring, so each deadline fires once, and a ResetComboTimer call made by
    // something reacting to the score is not overwritten.
    comboTimerHasTriggered = true;

    ComboPtr best;
    // The strict comparison keeps the earlier completion on a tie: with progress 3, 5 and 5 the
    // second entry wins. Only that one is scored; the other completed combos are restarted and
    // dropped without reward.
    for (const ComboPtr& c : completedCombos)
        if (c->Progress > 0 && (!best || c->Progress > best->Progress)) best = c;
    if (best) {
        ScoreCombo(best);
        HUDComboNotifier* notifier = comboNotifier.get();
        if (notifier && !best->Definition->hidden) start_routine(notifier->PushDisplayCombo(best));
        for (const ComboPtr& c : completedCombos) c->Restart();
        completedCombos.clear();
    }
    // The active list keeps its members, now at the start.
    for (const ComboPtr& c : allCombos) c->Restart();
}

// The event goes out before the restart and for hidden combos too, while analytics and reward are
// for visible ones only. The payload is stored as a ComboPtr, so a receiver must cast to exactly
// that type.
void InputRecognitionManager::ScoreCombo(const ComboPtr& combo) {
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Combo, std::any(combo), 0));
    combo->Restart();
    const catalogue::ComboDefinition& d = *combo->Definition;
    if (d.hidden) return;
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerPerformCombo(d.id);
    if (d.rewardType == "Score") {
        const CustomisationPlayer* p = player.get();
        const float multiplier = p ? p->GetComboScoreMultiplier() : 1.f;
        // An amount of 500 with a multiplier of 1.5 adds 750; without a player the multiplier is
        // 1. The "Multiplier" reward ignores the amount, and other reward texts give nothing.
        if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(float(d.rewardAmount) * multiplier);
    } else if (d.rewardType == "Multiplier") {
        if (ScoreManager* score = ScoreManager::Instance()) score->MoveToNextMultiplierLevel();
    }
}

// ---------------------------------------------------------------------------------------------
// Small services

void InputRecognitionManager::RegisterComboNotifier(HUDComboNotifier* notifier) {
    comboNotifier = eng::Ref<HUDComboNotifier>(notifier);
}

void InputRecognitionManager::UnregisterComboNotifier(HUDComboNotifier*) { comboNotifier = {}; }

ComboPtr InputRecognitionManager::GetComboByID(int id) const {
    for (const ComboPtr& c : allCombos)
        if (c->Definition->id == id) return c;
    return nullptr;
}

// Resets the combos themselves only; membership of the active and completed lists and the deadline
// stay as they are.
void InputRecognitionManager::RestartAllCombos() {
    for (const ComboPtr& c : allCombos) c->Restart();
}

// Replaces the deadline instead of extending it, and arms it again even if the last one has
// already fired.
void InputRecognitionManager::ResetComboTimer(float seconds) {
    comboTimer = Now() + seconds;
    comboTimerHasTriggered = false;
}

// inited has a getter only, so it can be read through the type description but not set. The combo
// lists and the timer state are left out of it.
void InputRecognitionManager::describe(eng::TypeBuilder<InputRecognitionManager>& b) {
    b.field("inputFactory", &InputRecognitionManager::inputFactory)
        .field("inputCategory", &InputRecognitionManager::inputCategory)
        .field("MidComboTimeout", &InputRecognitionManager::MidComboTimeout)
        .field("StartComboTimeout", &InputRecognitionManager::StartComboTimeout)
        .field("MaxDisplayCombos", &InputRecognitionManager::MaxDisplayCombos)
        .property("inited", [](const InputRecognitionManager& m) { return m.inited; });
}

}  // namespace qs
