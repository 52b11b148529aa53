#pragma once
// The invincibility button: a press turns the profile's triggerable invincibility into its
// running countdown, hands the player the damage multiplier it brings, and attaches an effect to
// the player that flickers through the last seconds and goes once the invincibility is over.
#include <vector>

#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;

class HUDInvincibilityButtonContainer : public eng::Behaviour {
public:
    eng::TemplateRef invincibilityEffectPrefab;
    eng::AssetRef<SocketType> attachToSocket;
    // One flicker: hidden for its first half, shown for its second. 0 or less: no flicker.
    float millisFlashInterval = 10;  // game milliseconds
    float flashStartTime = 2;        // seconds left when the flicker begins
    eng::Ref<eng::Object> player;
    eng::Ref<eng::Object> spawnedEffect;
    std::vector<eng::Ref<eng::ParticleSystem>> pSystems;
    eng::Ref<CustomisationPlayer> cPlayer;

    void OnClick();
    void TriggerInvincibility();
    void PlayInvincibilityEffect();

    bool CanTriggerInvincibility() const;
    bool IsPlayerInvincible() const;
    int InvincibilityTimeLeft() const;  // whole seconds

    void on_update() override;

    static void describe(eng::TypeBuilder<HUDInvincibilityButtonContainer>& b);

private:
    CustomisationPlayer* Profile() const;
    void ShowParticles(bool shown);

    // The renderers beside the effect's particle systems, found when it was attached.
    std::vector<eng::Ref<eng::Renderer>> renderers_;
};

}  // namespace qs
