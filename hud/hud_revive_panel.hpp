#pragma once
// The revive offer on its panel object: the gold price of one more life on this floor, the gold
// held and a countdown. Declining or running out of time hands the failure to the panel's state
// machine. The HUD hub opens it by activating the object and setting the count to 0; each
// opening takes one answer, from the buttons or the time-out.
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;
class EndlessAnalyticsSubmitter;
class HUDUpdates;

class HUDRevivePanel : public eng::Behaviour {
public:
    static constexpr const char* EnabledEvent = "TriggerReviveEnabled";
    static constexpr const char* FailedEvent = "TriggerReviveFailed";
    // Label text before a gold amount: the label font draws the caret as the gold icon.
    static constexpr const char* GoldPrefix = "[FFFFFF]^[-]";

    eng::Ref<eng::ui::Label> priceLabel;
    eng::Ref<eng::ui::Label> currentGoldLabel;    // optional
    eng::Ref<eng::ui::Label> timeRemainingLabel;  // optional
    float panelTimeout = 0;
    eng::AssetRef<eng::AudioClip> revivePanelCountdownAudio;
    eng::AssetRef<eng::AudioClip> revivePanelAppearAudio;
    float audioVolume = 1;
    float audioPitch = 1;
    eng::Ref<eng::fsm::Fsm> fsm;  // its own object's machine unless set

    int currentGold = 0;
    int numPurchased = 0;
    bool hasTriggeredReject = false;
    float panelCountdown = 0;  // seconds counted since the offer opened
    bool PauseCountdown = false;

    void ResetTimer() { panelCountdown = 0; }
    // Shows the price for the revives bought on this floor and the gold held.
    void RefreshDisplay();
    // One second of the countdown, with its tick.
    void UpdateCountdown();
    // Declines the offer for this opening: the endless report, then the failure event. Only the
    // first answer of an opening counts.
    void RejectRevive();

    // Whether this opening has had its answer; the buttons take none after it.
    bool IsAnswered() const { return answered_; }
    // A revive was bought and applied: no later answer or time-out counts until the next opening.
    void MarkAccepted() { answered_ = true; }
    // The endless collector, searched for once in an endless level; null elsewhere or when
    // there is none.
    EndlessAnalyticsSubmitter* EndlessAnalytics();

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDRevivePanel>& b);

private:
    CustomisationMapData* mData_ = nullptr;
    CustomisationPlayer* player_ = nullptr;
    eng::Ref<HUDUpdates> myManager_;
    eng::Ref<EndlessAnalyticsSubmitter> analyticsSubmitter_;
    bool analyticsSearched_ = false;
    bool answered_ = false;
    float shownSecondsLeft_ = 0;
    bool timeShown_ = false;
};

}  // namespace qs
