#pragma once
// The combo guide's widgets: a ComboRenderer lays out one InstructionRenderer per combo step in
// a row, and each InstructionRenderer shows the taps and swipes of its step as icons, with a
// marker for the swipes that change the player's height.
#include <memory>
#include <vector>

#include "combat/combo.hpp"
#include "combat/input_attack_factory.hpp"
#include "engine/content/asset.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class InstructionRenderer : public eng::Behaviour {
public:
    using Instruction = InputInstruction::Instruction;
    using Step = InputInstruction::InstructionStep;

    std::vector<eng::Ref<eng::ui::Sprite>> sprites;             // one per instruction step
    std::vector<eng::Ref<eng::ui::Sprite>> stateSprites;        // the height-change marker per step
    std::vector<eng::Ref<eng::ui::Sprite>> possibleSprites;     // by input type: 0 tap, 1 swipe
    std::vector<eng::Ref<eng::ui::Sprite>> StateChangeSprites;  // 0 up, 1 down, 2 other
    std::vector<bool> wantSpriteActive;
    std::vector<bool> wantStateSpriteActive;

    const Instruction* GetInstruction() const { return instruction_; }

    // Shows the instruction's steps. Up and Down swipes change height: without a change
    // required they are left out, with one they show a marker and shift by the box height.
    // Steps beyond the sprite arrays are not shown; no instruction shows nothing.
    void SetInstruction(const Instruction* instruction, bool requiresHeightChange, float boxHeight);

    // Degrees about the view axis for a swipe icon (the icon points down at 0).
    static float GetRotation(SwipeType direction);
    static bool IsStateChange(const Step& step);
    // 1 for Down, 0 for Up, 2 otherwise.
    static int GetStateChangeSprite(const Step& step);

    void on_update() override;

    static void describe(eng::TypeBuilder<InstructionRenderer>& b);

private:
    void ApplyWanted();
    const Instruction* instruction_ = nullptr;
};

class ComboRenderer : public eng::Behaviour {
public:
    std::vector<eng::Ref<InstructionRenderer>> instructions;  // the widgets it made
    eng::Ref<eng::ui::Label> comboLabel;
    ComboPtr combo;
    eng::TemplateRef instructionTemplate;  // one step's widget
    eng::Ref<eng::Object> widthReference;  // its scale gives the area
    float width = 0;
    float height = 0;
    float offset = 0;
    float fudgeFactor = 275;
    int InstructionsPerLine = 5;
    bool inited = false;

    // Replaces the widgets with those of the combo; none clears them. Without its template or
    // width reference it stays uninitialised and tries again each frame.
    void SetCombo(ComboPtr combo);
    void ShowCombo();
    void HideCombo();
    void ClearCombo() { SetCombo(nullptr); }

    void on_update() override;

    static void describe(eng::TypeBuilder<ComboRenderer>& b);

private:
    void DestroyInstructions();
};

}  // namespace qs
