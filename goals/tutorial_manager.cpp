/*
 * Runs the loaded level's tutorial stages one at a time and keeps their progress in the engine's
 * prefs. On creation it subscribes to gameplay events, its own finish signal and scene loads, then
 * restores the saved state; a single-mode scene load then gathers the unfinished stages bound to
 * that scene. Events go to the active stage if there is one, otherwise to the gathered stages in
 * order until one becomes active, and the state machine on the same object hears of starts and
 * finishes. Save and Load share one '|'-separated text, so their token layouts must change
 * together.
 */
#include "goals/tutorial_manager.hpp"

#include <fmt/format.h>

#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "goals/smart_bomb_tutorial.hpp"
#include "goals/tutorial_stage.hpp"
#include "profile/save_text.hpp"

namespace qs {

namespace {

// Load compares the stored version with a literal 4 to choose the stage layout, so raising this
// number alone would make it read new saves in the older, shorter form.
constexpr int32_t kTutorialSavedVersion = 4;
constexpr std::string_view kTutorialUnreadableSuffix = ".unreadable";

// Splits at every '|', empty tokens kept.
void SplitTutorialText(std::string_view text, std::vector<std::string_view>& tokens) {
    tokens.clear();
    // "A||B" gives "A", "" and "B", and an empty text gives one empty token. The tokens are views,
    // so the text must outlive them.
    for (size_t start = 0;;) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            tokens.push_back(text.substr(start));
            return;
        }
        tokens.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

}  // namespace

// Null when there is no current engine or its world holds no manager, so callers must test the
// result. Each call searches the world.
TutorialManager* TutorialManager::InstanceIfExists() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<TutorialManager>(true) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void TutorialManager::on_create() {
    SingletonBehaviour<TutorialManager>::on_create();
    fsm = eng::Ref<eng::fsm::Fsm>(object().get<eng::fsm::Fsm>());
    // RecieveEvent ignores gameplay events while this is false.
    IsTutorialMode = true;
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &TutorialManager::RecieveEvent));
    // Raising the finish signal therefore writes the progress at once, without waiting for a pause
    // or quit.
    OnTutorialFinish.add(OnTutorialFinishDel::Handler::bind(this, &TutorialManager::Save));
    // The handler holds a Ref and not the bare pointer, so it can test whether the manager still
    // exists when a scene loads.
    eng::Ref<TutorialManager> self(this);
    sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string& scene, eng::LoadMode mode) {
        // Other load modes leave the level as it is: the gathered stages stay and a running one is
        // not reset.
        if (mode != eng::LoadMode::Single) return;
        if (TutorialManager* manager = self.get()) manager->OnSceneLoaded(scene);
    });
    listening_ = true;
    for (size_t i = 0; i < tutorialStages.size(); ++i) {
        const TutorialStage* stage = tutorialStages[i].get();
        // This only reports. OnSceneLoaded and IsTutorialLevel keep the stage out by the same
        // test, and it stays in the list because positions there are the indexes of the save text.
        if (stage && !stage->IsWellFormed())
            eng::Log::error(fmt::format("TutorialManager: stage {} \"{}\" lists no success event, or a missing one; "
                                        "it is never started",
                                        i, stage->Name()),
                            &object());
    }
    Load();
}

void TutorialManager::on_destroy() {
    // Nothing to undo if on_create never got as far as subscribing, or if this has already run.
    if (!listening_) return;
    listening_ = false;
    if (EventDistributor* bus = ExistingInstance<EventDistributor>())
        bus->UnregisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &TutorialManager::RecieveEvent));
    OnTutorialFinish.remove(OnTutorialFinishDel::Handler::bind(this, &TutorialManager::Save));
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void TutorialManager::on_update() {
    if (activeTutorialStage) activeTutorialStage->Tick();
}

void TutorialManager::on_pause(bool paused) {
    // Written on the way into a pause, so progress is kept if the app is ended before it resumes.
    if (paused) Save();
}

void TutorialManager::on_quit() { Save(); }

void TutorialManager::OnSceneLoaded(const std::string& scene) {
    // The interrupted stage has to be reset and its gameplay modifiers cancelled before the
    // pointer is dropped, as this is the last point where the manager knows which stage was
    // running.
    if (activeTutorialStage) {
        activeTutorialStage->Reset();
        activeTutorialStage->CancelGameplayModifiers();
    }
    activeTutorialStage = nullptr;
    tutorialForThisLevel.clear();
    for (const eng::AssetRef<TutorialStage>& ref : tutorialStages) {
        TutorialStage* stage = ref.get();
        // The authored order is kept, and it decides which stage is offered an event first.
        if (stage && stage->IsWellFormed() && stage->State != TutorialStage::Phase::Done && stage->BindToLevel == scene)
            tutorialForThisLevel.push_back(stage);
    }
}

void TutorialManager::SendFsmEvent(std::string_view event) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

// ---------------------------------------------------------------------------------------------
// Events and gestures

void TutorialManager::RecieveEvent(GameplayEventPtr e) {
    if (!e || tutorialForThisLevel.empty() || !IsTutorialMode) return;
    // The active stage gets the event alone. An event that finishes it is used up, so another
    // stage can start only from a later one.
    if (activeTutorialStage) {
        if (activeTutorialStage->RecieveEvent(*e, waveNumber) == TutorialStage::Phase::Done) {
            activeTutorialStage = nullptr;
            SendFsmEvent("OnTutorialFinished");
        }
        return;
    }
    for (TutorialStage* stage : tutorialForThisLevel) {
        // The list dates from the scene load, so stages finished since then are still in it and
        // are passed over here.
        if (!stage || stage->State == TutorialStage::Phase::Done) continue;
        // The first stage to become active ends the walk; those after it do not see this event.
        if (stage->RecieveEvent(*e, waveNumber) == TutorialStage::Phase::Active) {
            activeTutorialStage = stage;
            SendFsmEvent("OnTutorialStarted");
            return;
        }
    }
}

bool TutorialManager::IsWeaponTutorialActiveNow() const {
    return activeTutorialStage && activeTutorialStage->IsWeaponTutorial();
}

// With no active stage every swipe matches, so gestures are restricted only during a lesson.
bool TutorialManager::MatchesSwipeTutorial(SwipeType type) const {
    return !activeTutorialStage || activeTutorialStage->CheckSwipeEvent(type);
}

bool TutorialManager::MatchesTapTutorial(Facing facing) const {
    return !activeTutorialStage || activeTutorialStage->CheckTapEvent(facing);
}

void TutorialManager::RecieveBadTutorialSwipe(SwipeType type) {
    if (activeTutorialStage) activeTutorialStage->RecieveBadSwipe(type);
}

void TutorialManager::RecieveBadTutorialTap(Facing facing) {
    if (activeTutorialStage) activeTutorialStage->RecieveBadTap(facing);
}

// Only the manager's pointer is dropped: the stage is neither reset nor marked done, and nothing
// is saved. The state machine gets its event even if no stage was active.
void TutorialManager::CancelTutorial() {
    activeTutorialStage = nullptr;
    SendFsmEvent("OnTutorialFinished");
}

void TutorialManager::PauseTutorial(bool pausing) {
    if (activeTutorialStage) activeTutorialStage->PauseTutorial(pausing);
}

// Covers the stages of all levels. The current level's list is not rebuilt, so a stage left out of
// it as done stays out until the next single-mode scene load.
void TutorialManager::ResetStages() {
    for (const eng::AssetRef<TutorialStage>& stage : tutorialStages)
        if (stage) stage->Reset();
}

// Moves no stage forward, whatever the name suggests; it resets them all.
void TutorialManager::nextTutorial() { ResetStages(); }

void TutorialManager::TriggerWeaponModeTutorial() {
    if (weaponModeTutorial)
        if (eng::Object* lesson = eng::instantiate(world(), *weaponModeTutorial))
            if (SmartBombTutorial* smartBomb = lesson->get<SmartBombTutorial>()) smartBomb->Init();
    // Set even when there is no lesson template or nothing was created. It reaches the prefs with
    // the next Save.
    weaponModeTutorialFired = true;
}

// Applies the same test as OnSceneLoaded, so the two must stay in step. The answer turns false
// once the scene's last usable stage is done.
bool TutorialManager::IsTutorialLevel(std::string_view sceneName) const {
    for (const eng::AssetRef<TutorialStage>& stage : tutorialStages)
        if (stage && stage->IsWellFormed() && stage->State != TutorialStage::Phase::Done &&
            stage->BindToLevel == sceneName)
            return true;
    return false;
}

void TutorialManager::Clear() {
    // Stages and flags are reset before the save, so the stored text holds the cleared state. The
    // tutorialStage number is left as it is.
    ResetStages();
    tutorialEffectFired = false;
    weaponButtonTutorialFired = false;
    weaponModeTutorialFired = false;
    Save();
}

// ---------------------------------------------------------------------------------------------
// The save text

void TutorialManager::Save() {
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    // The version has to come before the stages, since Load picks the length of a stage entry from
    // the version it has read so far.
    std::string text = "Version|";
    SaveText::AppendInt(text, kTutorialSavedVersion);
    text += "|Timestamp|";
    SaveText::AppendDate(text, world().engine().wall().utc_now());
    bool warned = false;
    for (size_t i = 0; i < tutorialStages.size(); ++i) {
        const TutorialStage* stage = tutorialStages[i].get();
        if (!stage) continue;
        // Load reads these six tokens by fixed offset. An unfinished stage "Punch" in slot 2 gives
        // "|Stage|Punch|Completed|False|Index|2".
        text += "|Stage|";
        // A '|' in the name would shift every later token; names are never read back.
        for (char c : stage->Name()) {
            if (c == '|') {
                if (!warned)
                    eng::Log::warning(
                        fmt::format("TutorialManager: stage name \"{}\" holds '|'; saved without it", stage->Name()),
                        &object());
                warned = true;
                continue;
            }
            text += c;
        }
        text += "|Completed|";
        SaveText::AppendBool(text, stage->State == TutorialStage::Phase::Done);
        text += "|Index|";
        // This is the slot and not a count of stages written: if slot 1 is empty, the stages
        // around it are saved as 0 and 2.
        SaveText::AppendInt(text, int32_t(i));
    }
    text += "|WeaponTutorialFired|";
    SaveText::AppendBool(text, weaponButtonTutorialFired);
    text += "|PickupTutorialFired|";
    SaveText::AppendBool(text, tutorialEffectFired);
    text += "|TutorialProgress|";
    SaveText::AppendInt(text, tutorialStage);
    text += "|WeaponModeTutorialFired|";
    SaveText::AppendBool(text, weaponModeTutorialFired);
    prefs->set_string(tutorialSaveDataKey, std::move(text));
    prefs->save();
}

void TutorialManager::Load() {
    eng::Prefs* prefs = world().engine().prefs_or_null();
    if (!prefs) return;
    const std::string text = prefs->get_string(tutorialSaveDataKey);
    // Nothing is stored yet, so the state as it stands is saved and there is nothing to parse.
    if (text.empty()) {
        Save();
        return;
    }
    std::vector<std::string_view> tokens;
    SplitTutorialText(text, tokens);
    // Stopping early would have the next save write the unread stages "False": the stored text
    // is kept aside first.
    auto unreadable = [&](size_t at) {
        // There is one backup per key, so a later unreadable text replaces an earlier one. Values
        // read before the bad token remain applied.
        const std::string backup = tutorialSaveDataKey + std::string(kTutorialUnreadableSuffix);
        prefs->set_string(backup, text);
        prefs->save();
        eng::Log::error(fmt::format("TutorialManager: saved tutorial state unreadable at token {}; the stored value is "
                                    "kept under {}",
                                    at, backup),
                        &object());
    };
    // Until a version is read, stage entries are taken in the four-token form.
    int32_t version = -1;
    int32_t c = 0;
    const size_t n = tokens.size();
    for (size_t a = 0; a < n;) {
        const std::string_view key = tokens[a];
        if (key == "Version") {
            const std::optional<int32_t> v = a + 1 < n ? SaveText::ReadInt(tokens[a + 1]) : std::nullopt;
            if (!v) return unreadable(a);
            version = *v;
            a += 2;
        } else if (key == "WeaponModeTutorialFired" || key == "PickupTutorialFired" || key == "WeaponTutorialFired") {
            const std::optional<bool> v = a + 1 < n ? SaveText::ReadBool(tokens[a + 1]) : std::nullopt;
            if (!v) return unreadable(a);
            if (key == "WeaponModeTutorialFired")
                weaponModeTutorialFired = *v;
            else if (key == "PickupTutorialFired")
                tutorialEffectFired = *v;
            else
                weaponButtonTutorialFired = *v;
            a += 2;
        } else if (key == "Stage") {
            // The name, "Completed" and its value follow the key; version 4 adds "Index" and its
            // value. With "Stage" at token 4, the completed value is token 7, the index token 9,
            // and the next key token 10.
            const size_t length = version == 4 ? 6 : 4;
            if (a + length > n) return unreadable(a);
            const std::optional<bool> completed = SaveText::ReadBool(tokens[a + 3]);
            if (!completed) return unreadable(a);
            if (version == 4) {
                const std::optional<int32_t> index = SaveText::ReadInt(tokens[a + 5]);
                if (!index) return unreadable(a);
                // The stored index replaces the running counter. In texts without one, the first
                // entry goes to slot 0, the second to slot 1, and so on.
                c = *index;
            }
            // An index outside the present list, such as one saved when the list was longer, is
            // skipped without failing the load.
            if (c >= 0 && size_t(c) < tutorialStages.size()) {
                if (TutorialStage* stage = tutorialStages[size_t(c)].get()) {
                    if (*completed)
                        stage->Complete();
                    else
                        stage->Reset();
                }
            }
            a += length;
            // The counter only matters to texts without indexes, where it stays far below the end.
            if (c < INT32_MAX) ++c;
        } else {
            // "Timestamp", "TutorialProgress", the retired keys, and keys this build does not know:
            // the key and its value are passed over.
            if (a + 1 >= n) return unreadable(a);
            // A key added to Save must carry exactly one value, or a reader that does not know it
            // loses its step.
            a += 2;
        }
    }
}

// tutorialEffectFired and weaponButtonTutorialFired are not described here; the save text carries
// them.
void TutorialManager::describe(eng::TypeBuilder<TutorialManager>& b) {
    b.field("tutorialStages", &TutorialManager::tutorialStages)
        .field("tutorialStage", &TutorialManager::tutorialStage)
        .field("weaponModeTutorial", &TutorialManager::weaponModeTutorial)
        .field("tutorialSaveDataKey", &TutorialManager::tutorialSaveDataKey)
        .field("weaponModeTutorialActive", &TutorialManager::weaponModeTutorialActive)
        .field("weaponModeTutorialFired", &TutorialManager::weaponModeTutorialFired);
}

}  // namespace qs
