/*
 * Draws a combo as a row of step widgets. ComboRenderer::SetCombo clears the old row, works out
 * the spacing from the width reference and instantiates the template once per input, telling each
 * InstructionRenderer its instruction and whether the player's height has to change for it. The
 * widget copies atlas and sprite name from its palettes into its own sprites and notes which of
 * them should show. Those notes are applied at once and again every frame, so they win over
 * visibility set elsewhere. A combo that arrives before the reference or template is there is
 * tried again from on_update.
 */
#include "combat/combo_renderer.hpp"

#include "core/localization.hpp"
#include "core/text_case.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {
void ShowSprite(eng::ui::Sprite* s, bool on) {
    // ApplyWanted asks for every sprite each frame, so one already in the right state is left
    // untouched.
    if (s && s->enabled() != on) s->set_enabled(on);
}

void SetLocalY(eng::Object& o, float y) {
    eng::Vec3 p = o.local_position();
    p.y = y;
    o.set_local_position(p);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// One step

float InstructionRenderer::GetRotation(SwipeType direction) {
    // Down is the unrotated pose, and each eighth of a turn clockwise takes off 45 degrees: Left,
    // two eighths on, gives -90.
    switch (direction) {
        case SwipeType::Right: return -270;
        case SwipeType::DownRight: return -315;
        case SwipeType::Down: return 0;
        case SwipeType::DownLeft: return -45;
        case SwipeType::Left: return -90;
        case SwipeType::UpLeft: return -135;
        case SwipeType::Up: return -180;
        case SwipeType::UpRight: return -225;
    }
    return 0;
}

bool InstructionRenderer::IsStateChange(const Step& step) {
    return step.inputType == InputInstruction::InputType::Swipe &&
           (step.direction == SwipeType::Down || step.direction == SwipeType::Up);
}

// The result is an index into StateChangeSprites, which must hold the up marker first and the down
// marker second. SetInstruction asks only for up and down swipes, so 2 does not arise there.
int InstructionRenderer::GetStateChangeSprite(const Step& step) {
    if (step.direction == SwipeType::Down) return 1;
    if (step.direction == SwipeType::Up) return 0;
    return 2;
}

void InstructionRenderer::SetInstruction(const Instruction* instruction, bool requiresHeightChange, float boxHeight) {
    instruction_ = instruction;
    // Everything starts hidden, so nothing of an earlier instruction lingers and a null
    // instruction leaves the widget blank.
    wantSpriteActive.assign(sprites.size(), false);
    wantStateSpriteActive.assign(stateSprites.size(), false);
    if (instruction) {
        // Step i belongs to sprite i; steps beyond the available sprites are not shown.
        for (size_t i = 0; i < instruction->steps.size() && i < sprites.size(); ++i) {
            const Step& step = instruction->steps[i];
            const bool heightChange = IsStateChange(step);
            // The player is already at the required height, so the swipe is left out. Its slot
            // stays hidden and later steps keep their own places.
            if (heightChange && !requiresHeightChange) continue;
            eng::ui::Sprite* sprite = sprites[i].get();
            if (!sprite) continue;
            const size_t type = size_t(step.inputType);
            if (type < possibleSprites.size())
                if (const eng::ui::Sprite* icon = possibleSprites[type].get()) {
                    sprite->set_atlas(icon->atlas());
                    sprite->set_sprite_name(icon->sprite_name());
                }
            sprite->object().set_local_euler({0, 0, GetRotation(step.direction)});
            wantSpriteActive[i] = true;
            // Without any marker sprites the shifts below are skipped too.
            if (!heightChange || StateChangeSprites.empty()) continue;
            const size_t marker = size_t(GetStateChangeSprite(step));
            if (i < stateSprites.size() && marker < StateChangeSprites.size())
                if (eng::ui::Sprite* state = stateSprites[i].get())
                    if (const eng::ui::Sprite* source = StateChangeSprites[marker].get()) {
                        state->set_atlas(source->atlas());
                        state->set_sprite_name(source->sprite_name());
                        wantStateSpriteActive[i] = true;
                    }
            const bool down = step.direction == SwipeType::Down;
            // The sprite and the whole widget move in opposite directions. For a down swipe and a
            // box height of 80, the sprite goes to 2 and the widget to -6; an up swipe gives -2
            // and 6.
            SetLocalY(sprite->object(), (down ? 1 : -1) * boxHeight / 40);
            SetLocalY(object(), (down ? -3 : 3) * boxHeight / 40);
        }
    }
    ApplyWanted();
}

void InstructionRenderer::ApplyWanted() {
    for (size_t i = 0; i < sprites.size(); ++i)
        ShowSprite(sprites[i].get(), i < wantSpriteActive.size() && wantSpriteActive[i]);
    for (size_t i = 0; i < stateSprites.size(); ++i)
        ShowSprite(stateSprites[i].get(), i < wantStateSpriteActive.size() && wantStateSpriteActive[i]);
}

void InstructionRenderer::on_update() { ApplyWanted(); }

// ---------------------------------------------------------------------------------------------
// The row

void ComboRenderer::DestroyInstructions() {
    for (const auto& r : instructions)
        if (InstructionRenderer* w = r.get()) {
            // Hiding it first takes the widget off the screen without relying on when destroy
            // takes effect.
            w->object().set_active(false);
            world().destroy(&w->object());
        }
    instructions.clear();
}

void ComboRenderer::SetCombo(ComboPtr next) {
    combo = std::move(next);
    DestroyInstructions();
    if (!combo) return;
    const eng::Object* reference = widthReference.get();
    const eng::Template* source = instructionTemplate.get();
    if (!reference || !source) return;
    // Set only once the reference and the template are found; until then on_update keeps trying.
    inited = true;

    if (eng::ui::Label* label = comboLabel.get())
        label->set_text(combo->Definition ? ToUpperInCurrentLanguage(
                                                Localization::Localize(combo->Definition->fancyNameLocalisationKey))
                                          : std::string());

    const eng::Vec3 area = reference->local_scale();
    width = area.x - 2 * offset;
    height = area.y * 2;
    // With a width of 600 and 6 per line the spacing is 100, so 4 inputs stand at -200, -100, 0
    // and 100, each moved by fudgeFactor. A line count of 0 or less puts them all on one spot.
    const float spacing = InstructionsPerLine > 0 ? width / float(InstructionsPerLine) : 0.f;
    float x = fudgeFactor - spacing * float(combo->Inputs.size()) / 2;
    InputInstruction::PlayerHeight previous = InputInstruction::PlayerHeight::Unset;
    for (const InputAttack& step : combo->Inputs) {
        eng::Object* made = eng::instantiate(world(), *source, &object());
        // Placed before SetInstruction, which may shift the widget's y; placing it afterwards
        // would undo that shift.
        made->set_local_position({x, 0, 0});
        made->set_local_scale(source->root().scale);
        made->set_active(true);
        InstructionRenderer* widget = made->get<InstructionRenderer>();
        if (widget) {
            instructions.emplace_back(widget);
            const InstructionRenderer::Instruction* instruction = step.instruction;
            // An up or down swipe is shown only if the step before left the player at another
            // height: after a result of Low, a step requiring Low hides its swipe. The first
            // instruction is compared with Unset.
            widget->SetInstruction(instruction, instruction && previous != instruction->modifierRequired, height);
        }
        // A step without an instruction leaves the known height as it is.
        if (step.instruction) previous = step.instruction->result;
        x += spacing;
    }
}

void ComboRenderer::ShowCombo() {
    for (const auto& r : instructions)
        if (InstructionRenderer* w = r.get()) w->object().set_active(true);
}

void ComboRenderer::HideCombo() {
    // The widgets are kept, so ShowCombo can bring the same row back without rebuilding it.
    for (const auto& r : instructions)
        if (InstructionRenderer* w = r.get()) w->object().set_active(false);
}

void ComboRenderer::on_update() {
    if (!inited && combo) SetCombo(combo);
}

// ---------------------------------------------------------------------------------------------

void InstructionRenderer::describe(eng::TypeBuilder<InstructionRenderer>& b) {
    b.field("sprites", &InstructionRenderer::sprites)
        .field("stateSprites", &InstructionRenderer::stateSprites)
        .field("possibleSprites", &InstructionRenderer::possibleSprites)
        .field("StateChangeSprites", &InstructionRenderer::StateChangeSprites);
}

void ComboRenderer::describe(eng::TypeBuilder<ComboRenderer>& b) {
    b.field("comboLabel", &ComboRenderer::comboLabel)
        .field("instructionTemplate", &ComboRenderer::instructionTemplate)
        .field("widthReference", &ComboRenderer::widthReference)
        .field("offset", &ComboRenderer::offset)
        .field("fudgeFactor", &ComboRenderer::fudgeFactor)
        .field("InstructionsPerLine", &ComboRenderer::InstructionsPerLine);
}

}  // namespace qs
