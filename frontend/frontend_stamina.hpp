#pragma once
// The character screen's stamina parts: the bar that shows a mode's stamina and spends its pips
// when the player commits to a fight, the button that asks it to, the probe the scene graph
// reads before it lets a floor start, and the holder of the stamina failure panel.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class ParticleSystem;
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class HUDNumber;
class StaminaBridge;

class FrontendStaminaLoss : public eng::Behaviour {
public:
    eng::AssetRef<HUDNumber> currentNumber;                           // scene data only
    eng::AssetRef<HUDNumber> maxNumber;                               // scene data only
    float moddedCurrentNumber = 0;                                    // the stamina shown
    std::vector<eng::Ref<eng::ParticleSystem>> staminaLossParticles;  // one per pip
    Mode forGameMode = Mode::Story;

    // Takes the value when it is reported for this bar's mode.
    void SetModdedNumber(int newValue, Mode mode);
    // Plays the loss particle of each pip the coming floor spends and lowers the shown value by
    // the cost at once; the service takes the real stamina when the floor starts.
    void OnCommitToFight();

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendStaminaLoss>& b);

private:
    void ReadCurrentStamina();

    eng::Ref<eng::ui::Sprite> filledSprite_;
    eng::Ref<StaminaBridge> stamina_;  // the service subscribed to, when there was one
    int sceneLoadedId_ = -1;
};

class FrontendStaminaChecker : public eng::Behaviour {
public:
    // Enough stamina for the current game mode, or none needed: no service, or a story player
    // still in the opening twenty minutes.
    bool HasEnoughStamina() const;

    static void describe(eng::TypeBuilder<FrontendStaminaChecker>& b);
};

class FrontendCommitToLevelButton : public eng::Behaviour {
public:
    eng::Ref<FrontendStaminaLoss> staminaEffects;

    void OnClick();
    eng::Ref<eng::Object> StaminaEffects() const;
    // Keeps the old bar when the object has none.
    void SetStaminaEffects(eng::Ref<eng::Object> target);

    static void describe(eng::TypeBuilder<FrontendCommitToLevelButton>& b);
};

// Read by scene actions only.
class FrontendStaminaFailContainer : public eng::Behaviour {
public:
    eng::Ref<eng::Object> staminaFailPanel;

    static void describe(eng::TypeBuilder<FrontendStaminaFailContainer>& b);
};

}  // namespace qs
