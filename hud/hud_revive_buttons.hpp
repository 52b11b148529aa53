#pragma once
// The revive offer's two buttons, the in-game purchase guard with its cancel button, the action
// that makes the HUD's stamina button open the stamina failure panel, and the recorder of the
// menu bar's purchase panel.
#include <string_view>

#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;
class HUDPrefabSpawner;
class HUDRevivePanel;
class HUDUpdates;

class HUDReviveDialogueButton : public eng::Behaviour {
public:
    static constexpr const char* SuccessEvent = "TriggerReviveSuccess";
    enum class AcceptStatus : int { Yes = 0, No = 1 };

    AcceptStatus buttonResponse = AcceptStatus::Yes;
    FrontendDelayTrigger delay;
    eng::Ref<eng::fsm::Fsm> fsm;  // its own object's machine unless set

    bool hasPanelStarted = false;
    bool hasIGPFinished = false;
    bool hasFailureTriggered = false;

    // Yes buys the revive when the gold suffices, else opens the gold-failure panel and holds
    // the offer; No declines. A press after this opening's answer does nothing.
    void OnClick();
    // Hands the rejection to the offer.
    void RejectRevive();
    void Trigger() { delay.Reset(); }
    // Bookkeeping for scene bindings; nothing depends on it.
    void UnpauseCountdown(std::string_view itemId, bool success, std::string_view extraInfo) { hasIGPFinished = true; }
    void UnpauseCountdown() { hasPanelStarted = false; }

    HUDRevivePanel* ParentPanel() const { return parentPanel_.get(); }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDReviveDialogueButton>& b);

private:
    void AcceptRevive();

    // Set only when the HUD hub and its spawner were found at start; without them it is inert.
    bool hooked_ = false;
    CustomisationPlayer* player_ = nullptr;
    CustomisationMapData* mData_ = nullptr;
    eng::Ref<HUDUpdates> myManager_;
    eng::Ref<HUDPrefabSpawner> prefabSpawner_;
    eng::Ref<HUDRevivePanel> parentPanel_;
    eng::Ref<eng::Object> igpButton_;
    eng::Ref<eng::Object> igpPanel_;
    eng::Ref<eng::Object> goldPanel_;
};

// Marks an in-game purchase started from a HUD button as under way, until the store answers or
// the purchase is called off.
class HUDIGPTracker : public eng::Behaviour {
public:
    // One per engine; not saved.
    static bool& isInIGP();

    void OnClick() { isInIGP() = true; }
    // Any answer of the store clears the flag, whatever it says.
    void CancelIGP(std::string_view itemIndex, bool success, std::string_view extraInfo) { isInIGP() = false; }
    static void CancelIGP() { isInIGP() = false; }

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDIGPTracker>& b);

private:
    bool subscribed_ = false;
};

// Calls off the in-game purchase after its real-time delay (at once when the delay is instant,
// or when it is disabled while counting).
class HUDIGPCancel : public eng::Behaviour {
public:
    using OnCancelIGPDel = eng::Event<>::Handler;
    // One per engine.
    static eng::Event<>& OnCancelIGP();

    FrontendDelayTriggerIgnoreTimescale delay;

    void OnClick();
    void Trigger();

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<HUDIGPCancel>& b);
};

// On the HUD's stamina button: its failure opens the stamina fail panel half a real second later.
class HUDStaminaFailAction : public eng::Behaviour {
public:
    eng::Ref<eng::Object> staminaFailPanel;

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDStaminaFailAction>& b);

private:
    eng::Ref<HUDPrefabSpawner> prefabSpawner_;
};

// Records the spawned menu bar's purchase panel.
class HUDRevive : public eng::Behaviour {
public:
    eng::Ref<eng::Object> purchasePanel;

    void on_start() override;

private:
    eng::Ref<HUDPrefabSpawner> prefabSpawner_;
};

}  // namespace qs
