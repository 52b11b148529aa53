#pragma once
// A perk's price shown before the player confirms: the price label and, when there is one, its
// header, held at the wanted texts against anything else that writes them.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng::ui {
class Label;
}

namespace qs {

class FrontendPriceDisplay : public eng::Behaviour {
public:
    std::string wantedText;
    std::string wantedHeaderText;

    // isStars has no effect.
    void SetPrice(int price, bool isCoins, bool isStars);
    void on_create() override;
    void on_update() override;

private:
    void ApplyWantedTexts();
    // Found once, so the frames make no search.
    eng::Ref<eng::ui::Label> priceLabel_;
    eng::Ref<eng::ui::Label> headerLabel_;
};

}  // namespace qs
