#pragma once
// Widgets that show a HUDNumber: a label with its whole value, and a sprite filled by its share
// of a maximum. Both poll their numbers each frame, so a provider set on the number drives them.
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class HUDNumber;

class HUDNumberLabel : public eng::Behaviour {
public:
    eng::AssetRef<HUDNumber> Number;
    // The first label on its object or below, found when it wakes.
    eng::Ref<eng::ui::Label> label;

    void on_create() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<HUDNumberLabel>& b);
};

class HUDNumberFilledSprite : public eng::Behaviour {
public:
    eng::AssetRef<HUDNumber> Number;
    eng::AssetRef<HUDNumber> MaxNumber;
    // The first sprite on its object or below, found when it wakes.
    eng::Ref<eng::ui::Sprite> FilledSprite;

    void on_create() override;
    void on_update() override;
    // Number over MaxNumber within 0..1, polling both in that order; a maximum of 0 or less
    // gives an empty sprite rather than a quotient that means nothing.
    float FillAmount();

    static void describe(eng::TypeBuilder<HUDNumberFilledSprite>& b);
};

}  // namespace qs
