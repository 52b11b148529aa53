/*
 * Composes a price text and a header text and keeps two labels showing them. SetPrice stores the
 * wanted texts and applies them at once; on_update applies them again every frame. A price set
 * before on_create has found the labels is therefore kept and appears at a later update.
 */
#include "shops/frontend_price_display.hpp"

#include "catalogue/texts.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

namespace {
eng::ui::Label* PriceDisplayLabel(eng::Object& owner, std::string_view name) {
    eng::Object* child = owner.find_child(name);
    return child ? child->get<eng::ui::Label>() : nullptr;
}
}  // namespace

void FrontendPriceDisplay::SetPrice(int price, bool isCoins, bool /*isStars*/) {
    // Negative prices take this branch too, so a price of -1 reads as free just like 0.
    if (price <= 0) {
        wantedText = catalogue::LocalisedText("Free");
        wantedHeaderText = catalogue::LocalisedText("ThisItemIsFreeBeginning");
    } else {
        wantedText = std::string(isCoins ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
                     FrontendUtils::FormatAmount(price) + "[-]";
        wantedHeaderText = catalogue::LocalisedText("ThisItemCosts");
    }
    ApplyWantedTexts();
}

void FrontendPriceDisplay::on_create() {
    priceLabel_ = eng::Ref<eng::ui::Label>(PriceDisplayLabel(object(), "Label_CURRENCY_CASH"));
    headerLabel_ = eng::Ref<eng::ui::Label>(PriceDisplayLabel(object(), "Label_COST_HEADER"));
}

void FrontendPriceDisplay::on_update() { ApplyWantedTexts(); }

void FrontendPriceDisplay::ApplyWantedTexts() {
    // Comparing first means a label that already shows the right text is not set again each frame.
    if (eng::ui::Label* price = priceLabel_.get(); price && price->text() != wantedText) price->set_text(wantedText);
    if (eng::ui::Label* header = headerLabel_.get(); header && header->text() != wantedHeaderText)
        header->set_text(wantedHeaderText);
}

}  // namespace qs
