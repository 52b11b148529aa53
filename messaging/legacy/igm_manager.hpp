#pragma once
// The rules engine of the first generation of in-game messages, on the scene object
// "InGameMessaging" and kept across scene loads (the first manager of a run serves it; a later
// scene's copy removes itself and does nothing meanwhile). It holds the authored records: at each
// trigger pass every condition hears what happened, then at most one true event is chosen
// (smallest priority number, a seeded random pick among ties) and its message shown in the OK or
// the yes/no panel template. The answer runs the action; an action whose shop is missing comes
// back here and is completed after "MainMenu" has loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "messaging/legacy/igm_button.hpp"
#include "messaging/legacy/igm_condition.hpp"
#include "messaging/legacy/igm_interface_components.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Panel;
}
}  // namespace eng

namespace qs {

class IGMManager : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "InGameMessaging";

    using ButtonResponse = IGMButtonResponse;
    enum class MessageBox : int { MB_OK = 0, MB_YESNO = 1 };

    // One authored rule, as the scene stores it.
    struct EventSrc {
        std::string swrveID;
        std::string conditionName;  // exactly "CHAIN" for a chain record
        int priority = 0;
        int frequency = 0;
        int downtime = 0;
        bool canFireMultiple = false;
        std::string triggerPoint;  // the chain name of a chain record
        std::string actionName;
        std::string characterID;
        std::string copyText;
        std::string itemReference;
        std::string guiMenu;
        float goldDiscount = 0;
        float coinDiscount = 0;
        bool yesNoButtons = false;  // set gives the OK panel
        static void describe(eng::TypeBuilder<EventSrc>& b);
    };

    // A speaker; the button texts show as written, unlocalised.
    struct InGameCharacter {
        std::string uniqueName;
        std::string displayNameLocKey;
        std::string portraitName;
        std::string okButtonText = "Ok";
        std::string yesButtonText = "Yes";
        std::string noButtonText = "No";
        static void describe(eng::TypeBuilder<InGameCharacter>& b);
    };

    struct PreviewValues {
        std::string characterName = "mentor";
        std::string messageText =
            "I got a good deal on tattoos from my buddy down at ink4life.\n\nwant me to cut you in?";
        MessageBox buttons = MessageBox::MB_YESNO;
        static void describe(eng::TypeBuilder<PreviewValues>& b);
    };

    struct IGMEvent {
        std::unique_ptr<IGMCondition> daCondition;
        std::unique_ptr<IGMAction> daAction;

        // This event's entry of the saved text; false and empty for an event that may fire many
        // times.
        bool IsSaved(std::string& saveStr) const;
        // Takes the state of one stored entry when the entry names this event; an entry it
        // cannot read changes nothing.
        bool IsLoaded(std::string_view loadStr);
        void AppendEntry(std::string& out) const;
    };
    struct IGMChainEvent {
        std::string daTriggerPoint;
        std::unique_ptr<IGMAction> daAction;
    };

    eng::Ref<eng::ui::Panel> choiceTemplate;
    eng::Ref<eng::ui::Panel> okTemplate;
    std::vector<InGameCharacter> allInGameCharacters;
    PreviewValues preview;
    std::vector<EventSrc> eventSources;
    std::vector<IGMEvent> allEvents;
    std::vector<IGMChainEvent> allChainEvents;
    IGMAction* actionAwaitingResponse = nullptr;
    IGMAction* actionAwaitingTrigger = nullptr;
    IGMAction* mDeferredAction = nullptr;
    ButtonResponse mDeferredResponse = ButtonResponse::BR_Acknowledge;
    bool isIGMPanelEnabled = false;
    float timeStartedIGM = 0;

    // The manager on "InGameMessaging", or null; cached until a scene loads.
    static IGMManager* GetFromInGameMessaging();
    static void ClearLookupCache();

    // ---- Trigger passes ------------------------------------------------------------------------
    void OnFloorComplete();
    void OnEndlessComplete();
    bool OnTowerEntry(int districtID, int towerID);
    void OnDistrictEntry(int districtID);
    void OnCityEntry();
    bool OnMainMenuEntry();
    void OnGearsMenuEntry();
    void OnWeaponsMenuEntry();
    void OnDojoMenuEntry();
    void OnSuppliesMenuEntry();
    void OnSkillPowerPurchase_SpecialCase();
    // After `delay` scaled seconds, "OnEndlessComplete" after an endless run, else
    // "OnFloorComplete".
    void RequestFloorCompleteIGM(float delay, bool forEndless);
    bool LookToTriggerEvent(IGMCondition::TriggerPoint currentTrigger, bool suppressEvent);

    // ---- Actions and the panel -----------------------------------------------------------------
    void TriggerAction(IGMAction* actionToTrigger);
    void TriggerChainAction(std::string_view chainTrigger);
    void RequestActionOnMainMenu(IGMAction* action, ButtonResponse response);
    void SetDeferredAction(IGMAction* action, ButtonResponse response);
    // Replays the answer deferred to the main menu, once.
    void CompleteMainMenuActions();
    void InitialiseTemplate(IGMPanel::ButtonsType buttonType, eng::ui::Panel* uiPanel);
    void TriggerTemplate(const InGameCharacter& speaker, MessageBox mbType, std::string_view messageLocKey);
    void SetupOKButton(eng::Object& templateGO, std::string_view okTerm);
    void SetupYesButton(eng::Object& templateGO, std::string_view yesTerm);
    void SetupNoButton(eng::Object& templateGO, std::string_view noTerm);
    void SetupAButton(eng::Object& parentPanel, std::string_view buttonName, std::string_view labelName,
                      std::string_view labelText, ButtonResponse response);
    void DealWithResponse(ButtonResponse response);
    const InGameCharacter* FindCharacter(std::string_view uniqueName) const;
    void OnIGMPanelEnable() { isIGMPanelEnabled = true; }
    void OnIGMPanelDisable() { isIGMPanelEnabled = false; }
    void DisplayPreviewValues();

    // ---- Authoring -----------------------------------------------------------------------------
    void BeginRepopulation() { eventSources.clear(); }
    void AddIGMEvent(std::string swrveID, std::string conditionName, int priority, int frequency, int downtime,
                     bool canFireMultiple, std::string triggerPoint, std::string actionName, std::string characterID,
                     std::string copyText, std::string itemReference, std::string guiMenu, float goldDiscount,
                     float coinDiscount, bool yesNoButtons);
    void EndRepopulation() {}
    // Builds the events from the records; records the factories reject are left out.
    void InitialiseEvents();

    // ---- Saved state ---------------------------------------------------------------------------
    static constexpr std::string_view SaveKey = "IGM_SaveStr";
    static constexpr std::string_view StateKey = "IGMState";
    // Where a stored text about to be overwritten unread is kept.
    static constexpr std::string_view UnreadableKey = "IGM_SaveStr.unreadable";
    // Writes the fires-once events' state and saves the preferences; nothing before Load has run.
    void Save();
    void Load();
    // Empties the saved rules state and the node-state store, saves the preferences and returns
    // every built condition to its start values.
    void ClearSaveData();

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<IGMManager>& b);

private:
    // The start step, also run by the first pass, chain or deferral that comes before the start:
    // a menu trigger enabled while its scene is built can reach the manager that early.
    void EnsureStarted();
    void RunPass(void (IGMCondition::*notify)());
    bool Serving() const { return !duplicate_; }

    bool duplicate_ = false;
    bool started_ = false;
    bool loaded_ = false;
    // Why the stored text must be copied aside before the next write replaces it; empty for none.
    std::string unreadableReason_;
    int sceneLoadedId_ = 0;
};

}  // namespace qs
