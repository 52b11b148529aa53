#pragma once
// The purchase sequence every perk button shares: check, charge, apply, feedback, analytics. The
// concrete buttons say which perk they sell, at what price and how it is applied.
#include <memory>
#include <vector>

#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class ParticleSystem;
namespace fsm {
class Fsm;
}
}  // namespace eng

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;

class FrontendBasePerkPurchaseButton : public eng::Behaviour {
public:
    using ConsumableGroup = catalogue::ConsumableGroup;
    using ConsumableType = catalogue::ConsumableType;

    std::vector<std::shared_ptr<ConsumableGroup>> oneShotPerks;
    eng::Ref<CustomisationMapData> mData;
    eng::Ref<CustomisationPlayer> player;
    eng::Ref<eng::ParticleSystem> purchaseEffect;
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float purchaseSoundDelay = 0;
    float volume = 1;
    float pitch = 1;
    eng::Ref<eng::fsm::Fsm> fsm;
    FrontendDelayTrigger delay;
    bool isCoins = true;
    bool IsOneShot = false;

    virtual int GetPrice() = 0;
    virtual const ConsumableGroup* GetGroup() = 0;
    virtual const ConsumableType* GetItem() = 0;
    virtual void CollectAnalytics() = 0;
    virtual void SubmitAnalytics() = 0;
    virtual void ApplyPurchase(const ConsumableType* consumableType, bool& success) = 0;

    // A click arms the delay; the purchase runs when it fires, or at once when the button is
    // disabled while it waits.
    void OnClick() { delay.Set(); }
    virtual void Trigger() = 0;
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    // Buys the perk once; false when nothing was bought.
    bool DoPurchase();
    void OnSuccess();
    void OnFailure();
    // The equipped weapon type's buy-ammunition sound, when it loads as a clip.
    void PlayPurchaseAmmoSound();

    static void describe(eng::TypeBuilder<FrontendBasePerkPurchaseButton>& b);

protected:
    // Fetches the map economy, its one-shot groups and the profile.
    void FetchPerkServices();
    // The equipped level's clip can take no more (full, or unlimited); true without a weapon.
    bool IsEquippedClipFull();
};

}  // namespace qs
