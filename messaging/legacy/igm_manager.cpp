/*
 * Runs the in-game message rules from data to answered panel. EventSrc records are built into
 * events that pair a condition with an action; each game moment notifies all conditions, then
 * LookToTriggerEvent fires at most one true event and its action fills a panel template. The
 * clicked button comes back through DealWithResponse, which completes the action. Three raw action
 * pointers link these stages: one waits for an answer, one for the open panel to close, one for
 * the main menu. They can point into the event lists, so rebuilding the lists must clear them, and
 * EnsureStarted must run before the lists are used.
 */
#include "messaging/legacy/igm_manager.hpp"

#include <algorithm>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/igm_popup_event.hpp"
#include "catalogue/texts.hpp"
#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_shop_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

using TriggerPoint = IGMCondition::TriggerPoint;

namespace {

struct IGMManagerState {
    bool OnlyOne = false;  // a manager has woken in this run; never cleared
    // Holds the result of the last successful lookup; once it yields null, GetFromInGameMessaging
    // searches the world again.
    eng::Ref<IGMManager> cachedIGMManager;
};

// Needs a current engine, which is why the static functions check for one before they call this.
IGMManagerState& State() { return eng::engine_local<IGMManagerState>(); }

// A missing holder or a holder without a Label is passed over, so a panel template may leave out
// any of the texts.
void SetLabel(eng::Object* holder, std::string text) {
    if (!holder) return;
    if (auto* label = holder->get<eng::ui::Label>()) {
        label->set_text(std::move(text));
        label->mark_as_changed();
    }
}

// Switches on every descendant and not just the root, because a child that was switched off itself
// would stay hidden under an active parent.
void ActivateTree(eng::Object& object) {
    object.set_active(true);
    for (eng::Object* child : object.children())
        if (child) ActivateTree(*child);
}

// The shop menus hold back the pass their own prompt opened: that pass consumes an event
// without showing it.
bool HeldBack(IFrontendShopMediator* mediator) {
    // Works once per suppression: reading the flag also clears it, so the next entry to that menu
    // shows its message again. A missing mediator holds nothing back.
    if (!mediator || !mediator->DoesSuppressIGM()) return false;
    mediator->UnsuppressIGM();
    return true;
}

}  // namespace

// ---- Lookup and life cycle --------------------------------------------------------------------

IGMManager* IGMManager::GetFromInGameMessaging() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    IGMManagerState& state = State();
    if (IGMManager* cached = state.cachedIGMManager.get()) return cached;
    // A failed search is not remembered, so a call made before the host object exists does no harm
    // to later ones.
    eng::Object* host = engine->world().find(ObjectName);
    if (!host) return nullptr;
    state.cachedIGMManager = eng::Ref<IGMManager>(host->get<IGMManager>());
    return state.cachedIGMManager.get();
}

void IGMManager::ClearLookupCache() {
    // Also reached from on_destroy, where the engine may no longer be current; State must not be
    // touched then.
    if (eng::Engine::current_or_null()) State().cachedIGMManager = {};
}

void IGMManager::on_create() {
    IGMManagerState& state = State();
    // The first manager persists across scenes, so one that wakes later, for example when its
    // scene is loaded again, finds the flag set and removes itself.
    if (state.OnlyOne) {
        // Kept until the frame ends: it must neither start, build, load nor answer timers.
        duplicate_ = true;
        world().destroy(&object());
        return;
    }
    state.OnlyOne = true;
    world().mark_persistent(&object());
    // The callback captures nothing and so cannot outlive data it needs. It drops the cached
    // lookup at each scene load, and the id is kept so that on_destroy can unregister it.
    sceneLoadedId_ = world().engine().add_scene_loaded([](const std::string&, eng::LoadMode) { ClearLookupCache(); });
}

void IGMManager::on_start() {
    if (Serving()) EnsureStarted();
}

void IGMManager::EnsureStarted() {
    // Called from on_start and from the passes, because a pass can arrive before on_start. The
    // flag is set before the work, so a nested call returns at once. Building precedes Load, which
    // therefore finds the events in place.
    if (started_ || !Serving()) return;
    started_ = true;
    preview = PreviewValues{};
    InitialiseEvents();
    Load();
}

void IGMManager::on_update() {
    // Shows a chained message on the first update after the open panel has closed. The slot is
    // emptied before the attempt, so an action that TriggerAction declines is dropped and not
    // retried every frame.
    if (!Serving() || !actionAwaitingTrigger || isIGMPanelEnabled) return;
    IGMAction* action = actionAwaitingTrigger;
    actionAwaitingTrigger = nullptr;
    TriggerAction(action);
}

void IGMManager::on_destroy() {
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
    ClearLookupCache();
}

// ---- Building the events ----------------------------------------------------------------------

void IGMManager::InitialiseEvents() {
    // A slot that points into the events about to be rebuilt would dangle.
    auto owned = [this](const IGMAction* action) {
        // Compares addresses and never reads through the slot's pointer. Actions owned by neither
        // list keep their slot, as the rebuild does not destroy them.
        for (const IGMEvent& event : allEvents)
            if (event.daAction.get() == action) return true;
        for (const IGMChainEvent& chain : allChainEvents)
            if (chain.daAction.get() == action) return true;
        return false;
    };
    for (IGMAction** slot : {&actionAwaitingResponse, &actionAwaitingTrigger, &mDeferredAction})
        if (*slot && owned(*slot)) *slot = nullptr;
    allEvents.clear();
    allChainEvents.clear();
    // Events keep the order of their sources. That order settles which chain record is found first
    // and how a random pick maps to an event.
    for (const EventSrc& src : eventSources) {
        std::unique_ptr<IGMAction> action =
            IGMAction::Factory(src.swrveID, src.actionName, src.characterID, src.copyText, src.itemReference,
                               src.guiMenu, src.goldDiscount, src.coinDiscount, src.yesNoButtons);
        if (!action) continue;
        // Chain records have no condition: their triggerPoint text is the name that
        // TriggerChainAction looks for, and their priority, frequency, downtime and
        // canFireMultiple go unused.
        if (src.conditionName == "CHAIN") {
            allChainEvents.push_back({src.triggerPoint, std::move(action)});
            continue;
        }
        std::unique_ptr<IGMCondition> condition = IGMCondition::Factory(
            src.conditionName, src.priority, src.frequency, src.downtime, src.canFireMultiple, src.triggerPoint);
        // Without a condition the record yields no event, and the action built above is freed as
        // the iteration ends.
        if (!condition) continue;
        allEvents.push_back({std::move(condition), std::move(action)});
    }
}

// Adds a source record only. The rule takes part in passes once InitialiseEvents next builds the
// lists from the sources.
void IGMManager::AddIGMEvent(std::string swrveID, std::string conditionName, int priority, int frequency, int downtime,
                             bool canFireMultiple, std::string triggerPoint, std::string actionName,
                             std::string characterID, std::string copyText, std::string itemReference,
                             std::string guiMenu, float goldDiscount, float coinDiscount, bool yesNoButtons) {
    // The copy text stands in for a missing identifier, and each equal record met on the walk adds
    // an underscore. With "A" and then "A_" already present, a new "A" becomes "A_" at the first
    // and "A__" at the second.
    std::string id = swrveID.empty() ? copyText : std::move(swrveID);
    // One walk, not restarted: an identifier can come out equal to an earlier record's.
    for (const EventSrc& existing : eventSources)
        if (existing.swrveID == id) id += "_";
    EventSrc src;
    src.swrveID = std::move(id);
    src.conditionName = std::move(conditionName);
    src.priority = priority;
    src.frequency = frequency;
    src.downtime = downtime;
    src.canFireMultiple = canFireMultiple;
    src.triggerPoint = std::move(triggerPoint);
    src.actionName = std::move(actionName);
    src.characterID = std::move(characterID);
    src.copyText = std::move(copyText);
    src.itemReference = std::move(itemReference);
    src.guiMenu = std::move(guiMenu);
    src.goldDiscount = goldDiscount;
    src.coinDiscount = coinDiscount;
    src.yesNoButtons = yesNoButtons;
    eventSources.push_back(std::move(src));
}

// ---- Trigger passes ---------------------------------------------------------------------------

void IGMManager::RunPass(void (IGMCondition::*notify)()) {
    // The member pointer dispatches virtually, so each condition's own override runs. Conditions
    // with another trigger point are notified too, which lets their truth and counters follow
    // moments they do not fire at. Tower and district entries carry arguments and loop for
    // themselves.
    EnsureStarted();
    for (IGMEvent& event : allEvents) (event.daCondition.get()->*notify)();
}

void IGMManager::OnFloorComplete() {
    if (!Serving()) return;
    RunPass(&IGMCondition::OnFloorComplete);
    LookToTriggerEvent(TriggerPoint::FloorComplete, false);
    // Told after the selection, whether or not a message was fired, so whatever waits for the
    // message step can go on.
    if (CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance())
        player->OnIGMFloorCompleteFinished();
}

void IGMManager::OnEndlessComplete() {
    if (!Serving()) return;
    RunPass(&IGMCondition::OnEndlessComplete);
    LookToTriggerEvent(TriggerPoint::EndlessComplete, false);
}

// True means that an event was chosen and fired, not that a panel opened: TriggerAction may still
// decline the action.
bool IGMManager::OnTowerEntry(int districtID, int towerID) {
    EnsureStarted();
    for (IGMEvent& event : allEvents) event.daCondition->OnTowerEntry(districtID, towerID);
    return LookToTriggerEvent(TriggerPoint::TowerEntry, false);
}

void IGMManager::OnDistrictEntry(int districtID) {
    EnsureStarted();
    for (IGMEvent& event : allEvents) event.daCondition->OnDistrictEntry(districtID);
    LookToTriggerEvent(TriggerPoint::DistrictEntry, false);
}

void IGMManager::OnCityEntry() {
    RunPass(&IGMCondition::OnCityEntry);
    LookToTriggerEvent(TriggerPoint::CityEntry, false);
}

bool IGMManager::OnMainMenuEntry() {
    RunPass(&IGMCondition::OnMainMenuEntry);
    return LookToTriggerEvent(TriggerPoint::MainMenuEntry, false);
}

void IGMManager::OnGearsMenuEntry() {
    RunPass(&IGMCondition::OnGearsMenuEntry);
    // The pass has already updated the conditions when HeldBack is asked, and the flag is cleared
    // even if no event turns out to be eligible.
    LookToTriggerEvent(TriggerPoint::GearsMenuEntry, HeldBack(FrontendGearMediator::GetFromCustomisationCentral()));
}

void IGMManager::OnWeaponsMenuEntry() {
    RunPass(&IGMCondition::OnWeaponsMenuEntry);
    LookToTriggerEvent(TriggerPoint::WeaponsMenuEntry,
                       HeldBack(FrontendWeaponsMediator::GetFromCustomisationCentral()));
}

void IGMManager::OnDojoMenuEntry() {
    RunPass(&IGMCondition::OnDojoMenuEntry);
    LookToTriggerEvent(TriggerPoint::DojoMenuEntry, HeldBack(FrontendDojoMediator::GetFromCustomisationCentral()));
}

void IGMManager::OnSuppliesMenuEntry() {
    RunPass(&IGMCondition::OnSuppliesMenuEntry);
    LookToTriggerEvent(TriggerPoint::SuppliesMenuEntry,
                       HeldBack(FrontendConsumablesMediator::GetFromCustomisationCentral()));
}

void IGMManager::OnSkillPowerPurchase_SpecialCase() {
    RunPass(&IGMCondition::OnSkillPowerPurchase);
    LookToTriggerEvent(TriggerPoint::PowerSkillPurchase, false);
}

void IGMManager::RequestFloorCompleteIGM(float delay, bool forEndless) {
    // The methods are called by name, so these strings must match the method names registered in
    // describe.
    invoke(forEndless ? "OnEndlessComplete" : "OnFloorComplete", delay);
}

// The lowest EventPriority value among the true conditions of this trigger point wins, and ties
// are settled at random. Returns whether an event was fired, suppressed or not.
bool IGMManager::LookToTriggerEvent(TriggerPoint currentTrigger, bool suppressEvent) {
    EnsureStarted();
    // Few records and passes only at menu entries and floor ends: the candidates are counted in
    // two walks rather than gathered.
    int best = 0, count = 0;
    for (const IGMEvent& event : allEvents) {
        const IGMCondition& c = *event.daCondition;
        if (c.MyTriggerPoint != currentTrigger || !c.IsTrue()) continue;
        // A better priority restarts the count. For 5, 2, 2, 7 the count is 1 at 5, restarts to 1
        // at the first 2, reaches 2 at the second, and 7 changes nothing.
        if (count == 0 || c.EventPriority < best) {
            best = c.EventPriority;
            count = 0;
        }
        if (c.EventPriority == best) ++count;
    }
    IGMEvent* chosen = nullptr;
    if (count > 0) {
        // A lone candidate draws no random number. Otherwise pick is the number of candidates to
        // pass over: with pick 1, the first lowers it to 0 and the second is chosen.
        int pick = count > 1 ? world().engine().random().range(0, count) : 0;
        for (IGMEvent& event : allEvents) {
            const IGMCondition& c = *event.daCondition;
            // Must accept exactly the events counted above; a different filter would make pick
            // land on the wrong event or on none.
            if (c.MyTriggerPoint != currentTrigger || !c.IsTrue() || c.EventPriority != best) continue;
            if (pick-- == 0) {
                chosen = &event;
                break;
            }
        }
    }
    if (chosen) {
        // Firing is recorded before the action is tried and also when the event is suppressed,
        // which is how a held-back pass uses up its event.
        chosen->daCondition->OnFiring();
        if (!suppressEvent) TriggerAction(chosen->daAction.get());
    }
    // Saved even when nothing fired, because the notifications before this call may have changed
    // the conditions.
    Save();
    return chosen != nullptr;
}

// ---- Actions and the panel --------------------------------------------------------------------

const IGMManager::InGameCharacter* IGMManager::FindCharacter(std::string_view uniqueName) const {
    // The first match wins if two characters share a name. The result points into
    // allInGameCharacters and is valid only while that list is left unchanged.
    for (const InGameCharacter& character : allInGameCharacters)
        if (catalogue::EqualsIgnoreCaseAscii(character.uniqueName, uniqueName)) return &character;
    return nullptr;
}

void IGMManager::TriggerAction(IGMAction* actionToTrigger) {
    // A declined action leaves the response slot as it was, so a message already waiting for its
    // answer keeps it.
    if (!actionToTrigger || !actionToTrigger->IsValidToTrigger()) return;
    const InGameCharacter* speaker = FindCharacter(actionToTrigger->CharacterID);
    // Declared outside the branch because speaker may point to it until TriggerTemplate returns.
    InGameCharacter fallback;
    if (!speaker) {
        eng::Log::warning(
            "IGMManager: no speaker named \"" + actionToTrigger->CharacterID + "\"; the message shows without one",
            &object());
        speaker = &fallback;
    }
    TriggerTemplate(*speaker, actionToTrigger->PlayerHasChoice ? MessageBox::MB_YESNO : MessageBox::MB_OK,
                    actionToTrigger->CopyText);
    // One slot serves all messages: a newer message takes it over, and the next click answers the
    // newer one.
    actionAwaitingResponse = actionToTrigger;
}

void IGMManager::TriggerChainAction(std::string_view chainTrigger) {
    EnsureStarted();
    for (IGMChainEvent& chain : allChainEvents) {
        // Exact, case-sensitive match, and only the first matching record is used.
        if (chain.daTriggerPoint != chainTrigger) continue;
        // With a panel open, the action is parked for on_update. There is one place to park, so a
        // second chain trigger before the panel closes replaces the first.
        if (isIGMPanelEnabled)
            actionAwaitingTrigger = chain.daAction.get();
        else
            TriggerAction(chain.daAction.get());
        return;
    }
}

void IGMManager::RequestActionOnMainMenu(IGMAction* action, ButtonResponse response) {
    EnsureStarted();
    // Stored before the scene load because the answer is carried out later, by
    // CompleteMainMenuActions.
    mDeferredAction = action;
    mDeferredResponse = response;
    if (FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge()) bridge->RequestInGameMessaging();
    world().engine().load_scene("MainMenu");
}

void IGMManager::SetDeferredAction(IGMAction* action, ButtonResponse response) {
    mDeferredAction = action;
    mDeferredResponse = response;
}

void IGMManager::CompleteMainMenuActions() {
    // Must come before the slot is read: starting builds the events and may clear a slot that
    // points into them.
    EnsureStarted();
    IGMAction* action = mDeferredAction;
    if (!action) return;
    switch (mDeferredResponse) {
        case ButtonResponse::BR_Affirmative: action->CompleteActionYesResponse(); break;
        case ButtonResponse::BR_Acknowledge: action->CompleteActionOKResponse(); break;
        case ButtonResponse::BR_Negative: action->CompleteActionNoResponse(); break;
    }
    // Cleared after the call: an action that deferred itself again is dropped here.
    mDeferredAction = nullptr;
}

void IGMManager::InitialiseTemplate(IGMPanel::ButtonsType buttonType, eng::ui::Panel* uiPanel) {
    if (buttonType == IGMPanel::ButtonsType::OnlyOK)
        okTemplate = eng::Ref<eng::ui::Panel>(uiPanel);
    else if (buttonType == IGMPanel::ButtonsType::YesNoChoice)
        choiceTemplate = eng::Ref<eng::ui::Panel>(uiPanel);
}

void IGMManager::TriggerTemplate(const InGameCharacter& speaker, MessageBox mbType, std::string_view messageLocKey) {
    eng::ui::Panel* ok = okTemplate.get();
    eng::ui::Panel* choice = choiceTemplate.get();
    // Both templates must be registered although one is used; with the OK panel alone, even a
    // plain OK message is not shown.
    if (!ok || !choice) return;
    eng::Object& panel = (mbType == MessageBox::MB_YESNO ? choice : ok)->object();
    // The title and message are localisation keys, while the button texts further down are put on
    // their labels as given.
    SetLabel(panel.find_child("Label_TITLE"), Localization::Localize(speaker.displayNameLocKey));
    SetLabel(panel.find_child("Label_MESSAGE"), Localization::Localize(messageLocKey));
    if (mbType == MessageBox::MB_YESNO) {
        SetupYesButton(panel, speaker.yesButtonText);
        SetupNoButton(panel, speaker.noButtonText);
    } else {
        SetupOKButton(panel, speaker.okButtonText);
    }
    if (eng::Object* portrait = panel.find_child("SPRITE_Portrait")) {
        if (auto* sprite = portrait->get<eng::ui::Sprite>()) {
            sprite->set_sprite_name(speaker.portraitName);
            sprite->mark_as_changed();
        }
    }
    // Noted for OK messages only, since DealWithResponse measures viewing time on the acknowledge
    // path alone.
    if (mbType == MessageBox::MB_OK) timeStartedIGM = world().engine().clock().real_time_since_startup();
    // Comes after the texts, buttons and portrait are set, so the panel never appears with the
    // previous message's content.
    ActivateTree(panel);
    // Plays the tweens on the panel object itself; those on its children are not started here.
    for (eng::Component* component : panel.components())
        if (auto* tween = dynamic_cast<eng::ui::Tween*>(component)) tween->play_forward();
}

void IGMManager::SetupOKButton(eng::Object& templateGO, std::string_view okTerm) {
    SetupAButton(templateGO, "Button_OK", "Label_OK", okTerm, ButtonResponse::BR_Acknowledge);
}

void IGMManager::SetupYesButton(eng::Object& templateGO, std::string_view yesTerm) {
    SetupAButton(templateGO, "Button_YES", "Label_YES", yesTerm, ButtonResponse::BR_Affirmative);
}

void IGMManager::SetupNoButton(eng::Object& templateGO, std::string_view noTerm) {
    SetupAButton(templateGO, "Button_NO", "Label_NO", noTerm, ButtonResponse::BR_Negative);
}

void IGMManager::SetupAButton(eng::Object& parentPanel, std::string_view buttonName, std::string_view labelName,
                              std::string_view labelText, ButtonResponse response) {
    eng::Object* button = parentPanel.find_child(buttonName);
    if (!button) return;
    SetLabel(button->find_child(labelName), std::string(labelText));
    // The template is reused, so an existing IGMButton is taken and its callback set again, rather
    // than a second one being added for each message.
    if (IGMButton* answer = button->get_or_add<IGMButton>()) answer->SetOnClickCallback(this, response);
}

void IGMManager::DealWithResponse(ButtonResponse response) {
    IGMAction* action = actionAwaitingResponse;
    if (!action) return;
    // Emptied before the action runs: a second click then finds nothing to answer, and a message
    // opened by the action's own response can claim the slot without losing it.
    actionAwaitingResponse = nullptr;
    switch (response) {
        case ButtonResponse::BR_Affirmative: action->CompleteActionYesResponse(); return;
        case ButtonResponse::BR_Negative: action->CompleteActionNoResponse(); return;
        // Acknowledgements continue below the switch to the analytics; yes and no answers have
        // already returned.
        case ButtonResponse::BR_Acknowledge: break;
        default: return;
    }
    action->CompleteActionOKResponse();
    if (!AnalyticsSubmitter::StartTutorialActive()) return;
    // Seconds between showing and answering: shown at 12.5 and acknowledged at 15.0 gives 2.5.
    const double viewed = double(world().engine().clock().real_time_since_startup()) - double(timeStartedIGM);
    AnalyticsSubmitter::Submit(IGMPopupAnalyticsEvent(action->SwrveID, viewed));
    AnalyticsSubmitter::CheckTutorialComplete();
}

void IGMManager::DisplayPreviewValues() {
    if (!started()) return;  // only while the game runs
    // An unknown name shows nothing here, unlike in TriggerAction. No action is put in the
    // response slot, so the preview's buttons have none of their own to complete.
    if (const InGameCharacter* speaker = FindCharacter(preview.characterName))
        TriggerTemplate(*speaker, preview.buttons, preview.messageText);
}

// ---- Description ------------------------------------------------------------------------------

void IGMManager::EventSrc::describe(eng::TypeBuilder<EventSrc>& b) {
    // The strings are the field names seen by the type description, so renaming a member does not
    // require changing its string.
    b.field("swrveID", &EventSrc::swrveID)
        .field("conditionName", &EventSrc::conditionName)
        .field("priority", &EventSrc::priority)
        .field("frequency", &EventSrc::frequency)
        .field("downtime", &EventSrc::downtime)
        .field("canFireMultiple", &EventSrc::canFireMultiple)
        .field("triggerPoint", &EventSrc::triggerPoint)
        .field("actionName", &EventSrc::actionName)
        .field("characterID", &EventSrc::characterID)
        .field("copyText", &EventSrc::copyText)
        .field("itemReference", &EventSrc::itemReference)
        .field("guiMenu", &EventSrc::guiMenu)
        .field("goldDiscount", &EventSrc::goldDiscount)
        .field("coinDiscount", &EventSrc::coinDiscount)
        .field("yesNoButtons", &EventSrc::yesNoButtons);
}

void IGMManager::InGameCharacter::describe(eng::TypeBuilder<InGameCharacter>& b) {
    b.field("uniqueName", &InGameCharacter::uniqueName)
        .field("displayNameLocKey", &InGameCharacter::displayNameLocKey)
        .field("portraitName", &InGameCharacter::portraitName)
        .field("okButtonText", &InGameCharacter::okButtonText)
        .field("yesButtonText", &InGameCharacter::yesButtonText)
        .field("noButtonText", &InGameCharacter::noButtonText);
}

void IGMManager::PreviewValues::describe(eng::TypeBuilder<PreviewValues>& b) {
    b.field("characterName", &PreviewValues::characterName)
        .field("messageText", &PreviewValues::messageText)
        .field("buttons", &PreviewValues::buttons);
}

// The two methods are registered because RequestFloorCompleteIGM invokes them by name.
void IGMManager::describe(eng::TypeBuilder<IGMManager>& b) {
    b.field("choiceTemplate", &IGMManager::choiceTemplate)
        .field("okTemplate", &IGMManager::okTemplate)
        .field("allInGameCharacters", &IGMManager::allInGameCharacters)
        .field("preview", &IGMManager::preview)
        .field("eventSources", &IGMManager::eventSources)
        .method("OnFloorComplete", &IGMManager::OnFloorComplete)
        .method("OnEndlessComplete", &IGMManager::OnEndlessComplete);
}

}  // namespace qs
