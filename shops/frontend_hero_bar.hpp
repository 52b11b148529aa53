#pragma once
// The dojo page's strength bar of one skill: the current strength and, behind it, the strength
// after the next training step, both as fractions of the current level's highest multiplier,
// with the skill's display value as its label. It draws when it starts and on RefreshDisplay.
#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationMgr;
class CustomisationPlayer;
class FrontendGearMediator;

class FrontendUniversalHeroBar : public eng::Behaviour {
public:
    using SkillType = catalogue::DojoSkillData::SkillType;

    SkillType skillType = SkillType::Attack;
    eng::Ref<eng::ui::Sprite> currentFillBar;
    eng::Ref<eng::ui::Sprite> modifiedFillBar;
    eng::Ref<eng::ui::Label> progressLabel;
    eng::Ref<eng::ui::Label> nextLabel;  // scene data; not written
    eng::Ref<CustomisationPlayer> player;
    CustomisationMgr* cMgr = nullptr;
    eng::Ref<FrontendGearMediator> gearMediator;
    float dojoMultiplier = 1;
    float fullDojoMultiplier = 0;
    float nextDojoMultiplier = 1;
    float max = 0;
    eng::Ref<eng::fsm::Fsm> fsm;  // scene data; not used

    void on_start() override;

    // Reads the skill's multipliers from the profile, then draws them.
    void RefreshDisplay();
    // The bars and the label from the multipliers held; a maximum of 0 or less gives both fills 0.
    void DrawBars();
    void CalculateMax();

    std::string CurrentDojoValueString() const;
    std::string FormatProgress() const { return CurrentDojoValueString(); }
    std::string NextDojoValueString() const;
    bool ShouldDisplayNextDojoValue() const { return nextDojoMultiplier > dojoMultiplier; }
    float RightOfCurrentBarPosition() const;
    float CentreOfCurrentBarPosition() const { return RightOfCurrentBarPosition() / 2; }
    float CentreOfModifiedBarPosition() const;
    bool CurrentBarIsEmpty() const;

    static void describe(eng::TypeBuilder<FrontendUniversalHeroBar>& b);

private:
    float Fill(float multiplier) const;
};

}  // namespace qs
