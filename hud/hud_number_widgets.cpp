/*
 * Copies observable numbers into UI widgets once per frame. Each widget finds its target in
 * on_create and reads its number in on_update; that read also polls the number's provider and may
 * raise its Changed event. A missing number leaves the label as it is but empties the sprite.
 */
#include "hud/hud_number_widgets.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_number.hpp"

namespace qs {

void HUDNumberLabel::on_create() { label = eng::Ref<eng::ui::Label>(object().get_in_children<eng::ui::Label>(true)); }

void HUDNumberLabel::on_update() {
    eng::ui::Label* l = label.get();
    if (!l || !Number) return;
    char digits[16];
    // The longest int, -2147483648, takes 11 characters, so 16 are enough and the error code needs
    // no check. to_chars writes no terminator, hence the view built from the end pointer.
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Number->IntValue());
    const std::string_view text(digits, size_t(end - digits));
    // Setting the same text again would mark the label changed every frame.
    if (l->text() != text) l->set_text(std::string(text));
}

void HUDNumberLabel::describe(eng::TypeBuilder<HUDNumberLabel>& b) { b.field("Number", &HUDNumberLabel::Number); }

void HUDNumberFilledSprite::on_create() {
    FilledSprite = eng::Ref<eng::ui::Sprite>(object().get_in_children<eng::ui::Sprite>(true));
}

float HUDNumberFilledSprite::FillAmount() {
    if (!Number || !MaxNumber) return 0;
    const float value = Number->FloatValue();
    const float max = MaxNumber->FloatValue();
    // Written as a negation so that a NaN maximum is turned away too.
    if (!(max > 0)) return 0;
    const float fill = value / max;
    if (!(fill > 0)) return 0;  // NaN too
    // A value of 30 over 120 gives 0.25; 150 over 120 gives 1.25 and is cut to 1.
    return fill < 1 ? fill : 1;
}

void HUDNumberFilledSprite::on_update() {
    if (eng::ui::Sprite* s = FilledSprite.get()) s->set_fill_amount(FillAmount());
}

void HUDNumberFilledSprite::describe(eng::TypeBuilder<HUDNumberFilledSprite>& b) {
    b.field("Number", &HUDNumberFilledSprite::Number).field("MaxNumber", &HUDNumberFilledSprite::MaxNumber);
}

}  // namespace qs
