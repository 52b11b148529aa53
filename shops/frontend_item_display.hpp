#pragma once
// Writes a shop item's texts into the labels below its own object, and shows its purchase
// button only while the item can be bought and is not star-locked (the button itself never
// reads star locks). It polls the item each frame and writes only what changed. It serves items
// sold through the purchase button (value packs, perks): the display-only kinds throw on prices.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendItem;

class FrontendItemDisplay : public eng::Behaviour {
public:
    int itemIndex = 0;                          // applied through the item's SetItemIndex at start
    eng::Ref<FrontendItem> item;                // its own object's item unless set
    eng::Ref<eng::ui::Label> nameLabel;         // "Label_NAME"
    eng::Ref<eng::ui::Label> descriptionLabel;  // "Label_DESCRIPTION"
    eng::Ref<eng::ui::Label> priceLabel;        // "Label_PRICE"
    eng::Ref<eng::ui::Label> starsLabel;        // "Label_STARS"
    eng::Ref<eng::ui::Sprite> iconSprite;       // "Sprite_ICON"

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendItemDisplay>& b);

private:
    // What the texts follow; they are built again only when one of these changes.
    struct Shown {
        int binding = -1;
        float price = 0, originalPrice = 0, starPrice = 0;
        int currency = -1;
        bool discounted = false, starLocked = false, purchasable = false;
        bool operator==(const Shown&) const = default;
    };
    Shown Read() const;
    void Write(const Shown& now);

    Shown shown_;
    bool written_ = false;
};

}  // namespace qs
