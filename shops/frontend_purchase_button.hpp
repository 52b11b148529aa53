#pragma once
// The front end's generic purchase button: a press starts its delay; when the delay fires (or
// the button is switched off while it counts) the item's price is charged in its currency, the
// item granted and the feedback played. Star locks are the screen's business: the button never
// reads them.
#include "catalogue/fwd.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "profile/fwd.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendItem;

class FrontendPurchaseButton : public eng::Behaviour {
public:
    static constexpr const char* SucceededEvent = "OnPurchaseSucceeded";

    eng::Ref<CustomisationMapData> mData;  // taken at start; not read otherwise
    eng::Ref<CustomisationPlayer> player;  // taken at start, looked for again when missing
    eng::Ref<eng::ParticleSystem> purchaseEffect;
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float purchaseSoundDelay = 0;  // scene data this button does not read
    float volume = 1;
    float pitch = 1;
    eng::Ref<eng::fsm::Fsm> fsm;
    FrontendDelayTrigger delay;
    eng::Ref<FrontendItem> item;

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    void OnClick();
    // The purchase at once, when the item is purchasable; "OnPurchaseSucceeded" to fsm on success.
    void Trigger();
    // Charges Price truncated toward zero (coins for currency 0, gold for 1), then Buy. A
    // negative charge or another currency is refused; a Buy answering false gets its charge back.
    bool DoPurchase();
    void OnSuccess();
    // The coin or gold panel opens only when the money was short.
    void OnFailure(int currency, bool moneyShort);

    static void describe(eng::TypeBuilder<FrontendPurchaseButton>& b);
};

}  // namespace qs
