#pragma once
// The two health bars of the HUD. The player's bar colours itself by health bands, flashes on
// every hit and sounds a fading low-health warning when a hit takes the player below a
// threshold; with no player in the scene it follows the profile's saved health. A boss's bar is
// spawned into the HUD by a component on the boss, and trails its recent damage behind a short
// pause of game time.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class CombatHealth;
class PlayerController;

// A colour band over health percentages, both ends inclusive.
struct ColourStage {
    eng::Color ForegroundColour{1, 1, 1, 1};
    eng::Color BackgroundColour{0.5f, 0.5f, 0.5f, 1};
    float MinimumHealthPercentage = 0;
    float MaximumHealthPercentage = 100;

    static void describe(eng::TypeBuilder<ColourStage>& b);
};

class HUDHealthBarParameters : public eng::Asset {
public:
    std::vector<ColourStage> Stages;   // searched in order
    float HealthValueToPlayAudio = 0;  // percent
    eng::AssetRef<eng::AudioClip> LowHealthAudio;
    eng::AnimationCurve LowHealthVolumeFade;  // over the warning's lifetime, 0 to 1
    float LowHealthFadeTime = 0;              // real seconds

    // The first band that holds the percentage, or null. The ends are met within a ten-thousandth
    // of a percent, the rounding of a health fraction times 100.
    const ColourStage* FindStageForHealthPercentage(float percentage) const;

    static void describe(eng::TypeBuilder<HUDHealthBarParameters>& b);
};

class HUDHealthBar : public eng::Behaviour {
public:
    eng::AssetRef<HUDHealthBarParameters> m_Parameters;
    eng::Ref<eng::ui::Sprite> m_HealthForeground;  // drawn partly filled
    eng::Ref<eng::ui::Sprite> m_HealthBackground;
    eng::TemplateRef m_TakeDamageFlashPrefab;  // ends itself: the bar never destroys a flash
    eng::Ref<eng::Object> m_TakeDamageFlashAttachmentPoint;
    eng::Ref<eng::AudioSource> lowHealthLoopSource;  // the playing warning, if any
    float LowHealthStartedTime = 0;                  // real time since start-up

    // Draws the bar for a health fraction (not clamped here).
    void SetPlayerHealth(float healthFactor);

    void OnPlayerHealthChanged(CombatHealth* playerHealth, float oldhealth);
    void OnPlayerTakeDamage(CombatHealth* playerHealth, float damage);
    void OnPlayerDied(CombatHealth* playerHealth);
    void OnLevelEnded();
    void OnPlayerSavedHealthChanged();
    void RegisterPlayerCallbacks(PlayerController* player);
    void UnregisterPlayerCallbacks(PlayerController* player);

    void on_create() override;
    void on_enable() override;
    void on_update() override;
    void on_disable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDHealthBar>& b);

private:
    void StopWarning();
    bool listening_ = false;
};

// On a boss, next to its CombatHealth: puts a bar into the HUD's player-information panel (the
// scene root without one) and shows the boss's health on it.
class HUDBossHealthBar : public eng::Behaviour {
public:
    eng::Ref<eng::Object> uiRoot;
    eng::TemplateRef bossBar;   // children "FilledSprite_FILL" and "FilledSprite_DELTA"
    float deltaTimeout = 0.4f;  // game seconds after the last hit before the delta bar drops
    eng::Ref<eng::Object> barObject;
    eng::Ref<eng::ui::Sprite> barFill;
    eng::Ref<eng::ui::Sprite> barDelta;
    eng::Ref<CombatHealth> myHealth;

    // On every change of the boss's health; its arguments are not read: the bar shows myHealth.
    void RefreshDisplay(CombatHealth* newHealth, float oldHealth);
    // The named timer "RefreshDelta".
    void RefreshDelta();
    void RemoveBar(CombatHealth* newHealth);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDBossHealthBar>& b);
};

}  // namespace qs
