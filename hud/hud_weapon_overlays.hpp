#pragma once
// The HUD's side of the player's gun: the gun button (hidden during barricades and without a
// gun, inert while the gun cannot fire), the ammunition bar, the cooldown count-down, and while
// the gun aims, the tinted screen overlay, the screen texture, the tags left as stars and a
// crosshair over every tagged enemy. Each widget only listens to the profile, the weapon mode's
// and the barricade flow's class-wide events.
#include <memory>
#include <string>
#include <vector>

#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class ButtonScale;
class ButtonSound;
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationPlayer;
class ScreenOverlay;
class SmartBombData;
class TutorialManager;

// The gun button: shown while a gun is equipped and no barricade is up, its press feedback on
// only while the gun can fire.
class HUDWeaponVisibility : public eng::Behaviour {
public:
    eng::Ref<CustomisationPlayer> m_CustomisationPlayer;
    bool m_DesiredActiveFlag = false;
    bool tutorialDesiredActiveFlag = false;
    eng::Ref<eng::ui::ButtonScale> buttonScale;
    eng::Ref<eng::ui::ButtonSound> buttonSound;

    void BarricadeActivate();
    void BarricadeDeactivate();
    // Whether a press would fire: the same test as the press feedback, with the tutorial's answer
    // of the latest frame.
    bool reference_CanWeaponBeUsed() const;

    void on_start() override;
    void on_late_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDWeaponVisibility>& b);

private:
    bool Usable(CustomisationPlayer& profile) const;

    eng::Ref<TutorialManager> tutorial_;
    bool subscribed_ = false;
};

// The share of a full clip the gun holds, read once a game second.
class HUDWeaponAmmoBar : public eng::Behaviour {
public:
    int AmmoWhenFull = 10;
    eng::Ref<eng::ui::Sprite> m_Bar;
    eng::Ref<CustomisationPlayer> m_CustomisationPlayer;

    void UpdateAmmo();

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDWeaponAmmoBar>& b);
};

// The seconds of cooldown left, rounded up, read once a real second, with a tick for each of the
// last seconds that has a clip and a sound when the cooldown ends.
class HUDWeaponCooldownLeft : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> m_Label;
    eng::Ref<CustomisationPlayer> m_CustomisationPlayer;
    std::vector<eng::AssetRef<eng::AudioClip>> weaponCountdownSounds;
    eng::AssetRef<eng::AudioClip> weaponCooldownEndedSound;
    bool cooldownStarted = false;
    float lastUpdateCalled = 0;  // real time since start-up

    void UpdateCooldown();

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDWeaponCooldownLeft>& b);
};

// One star per tag left while the gun aims; empty otherwise.
class HUDWeaponTagAvailable : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> TagLabel;
    eng::Ref<WeaponSelectionMode> weaponMode;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDWeaponTagAvailable>& b);

private:
    int shown_ = -1;  // stars on the label; -1 before the first frame
};

// A crosshair over each tagged enemy, in tagging order, following the enemy's head (or the
// enemy) from the main camera's view into the HUD's, showing the enemy's tags from two on, red
// once the tags will kill it. An enemy gone mid-aim loses its crosshair; the others keep theirs.
class HUDWeaponEnemyTagging : public eng::Behaviour {
public:
    std::string crosshairBoneName = "head";
    eng::Color crosshairColour{0.5f, 0.5f, 0.5f, 1};
    eng::Color crosshairKillColour{1, 0, 0, 1};
    // Without one authored, the camera on "Camera_HUD" below the same root.
    eng::Ref<eng::Camera> UICamera;
    eng::Ref<eng::Camera> mainCamera;
    std::vector<WeaponSelectionMode::TaggedEnemyPtr> taggedEnemies;
    std::vector<eng::Ref<eng::Object>> crosshairs;
    eng::TemplateRef crosshairPrefab;

    void Triggered(const SmartBombData* data);
    void NewEnemyTagged(const WeaponSelectionMode::TaggedEnemy& enemy);
    void Cleanup();
    // The named child below the enemy, else the enemy itself.
    eng::Vec3 GetCrosshairPosition(const eng::Object& enemy) const;
    // Through the main camera onto the screen, then back into the HUD's world at depth 0. Without
    // either camera the point cannot be carried over: none.
    bool TransformWorldPointToHUDPoint(eng::Vec3 worldPoint, eng::Vec3& hudPoint) const;

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDWeaponEnemyTagging>& b);

private:
    // What a crosshair's frame needs, found once when it is made.
    struct CrosshairParts {
        eng::Ref<eng::Object> bone;
        eng::Ref<eng::ui::Sprite> sprite;
        eng::Ref<eng::ui::Label> label;
    };
    void MakeCrosshair(const EnemyController& enemy);
    void DropEntry(size_t i);

    std::vector<CrosshairParts> parts_;
};

// The tinted full-screen overlay on the HUD camera while the gun aims, fading in on real time.
class HUDWeaponModeOverlay : public eng::Behaviour {
public:
    float fromIntensity = 0.55f;
    float toIntensity = 1.55f;
    float blendTime = 0.1f;  // real seconds
    eng::AssetRef<eng::Texture> overlayTexture;
    std::string overlayShader;
    // Without one authored, the camera on "Camera_HUD" below the same root.
    eng::Ref<eng::Camera> UICamera;
    eng::Ref<ScreenOverlay> overlay;

    void Triggered(const SmartBombData* level);
    void Expired();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDWeaponModeOverlay>& b);

private:
    eng::Routine BlendIntensity(float from, float to);
    void RemoveOverlay();

    eng::RoutineHandle blending_{};
};

// The screen texture shown while the gun aims, and the state machine told when it starts and
// ends.
class HUDWeaponModeScreenTexture : public eng::Behaviour {
public:
    eng::Ref<eng::MeshRenderer> meshRender;
    eng::Ref<eng::fsm::Fsm> fsm;

    void Triggered(const SmartBombData* level);
    void Expired();

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDWeaponModeScreenTexture>& b);
};

}  // namespace qs
