/*
 * Mirrors one shop item into labels, an icon and a purchase button. on_start finds the widgets,
 * binds the item to itemIndex and draws at once. After that on_update takes a snapshot with Read,
 * compares it with shown_ and calls Write only when they differ.
 */
#include "shops/frontend_item_display.hpp"

#include "catalogue/texts.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_utils.hpp"
#include "shops/frontend_item.hpp"
#include "shops/frontend_purchase_button.hpp"

namespace qs {

namespace {

template <class Widget>
eng::Ref<Widget> ItemDisplayChild(eng::Object& root, std::string_view name) {
    eng::Object* child = root.find_child(name);
    return eng::Ref<Widget>(child ? child->get<Widget>() : nullptr);
}

void SetItemDisplayText(eng::ui::Label* label, std::string text) {
    if (label && label->text() != text) label->set_text(std::move(text));
}

}  // namespace

void FrontendItemDisplay::on_start() {
    // References that are already set are kept; only empty ones are looked up.
    if (!item) item = eng::Ref<FrontendItem>(object().get<FrontendItem>());
    // Found once here, so the per-frame poll makes no searches.
    if (!nameLabel) nameLabel = ItemDisplayChild<eng::ui::Label>(object(), "Label_NAME");
    if (!descriptionLabel) descriptionLabel = ItemDisplayChild<eng::ui::Label>(object(), "Label_DESCRIPTION");
    if (!priceLabel) priceLabel = ItemDisplayChild<eng::ui::Label>(object(), "Label_PRICE");
    if (!starsLabel) starsLabel = ItemDisplayChild<eng::ui::Label>(object(), "Label_STARS");
    if (!iconSprite) iconSprite = ItemDisplayChild<eng::ui::Sprite>(object(), "Sprite_ICON");
    // The index is applied before the first draw, so the update below already shows the bound
    // entry.
    if (FrontendItem* shown = item.get()) shown->SetItemIndex(itemIndex);
    on_update();
}

FrontendItemDisplay::Shown FrontendItemDisplay::Read() const {
    // The caller must have checked that item is set. Write does not use price, originalPrice or
    // currency directly; they are in the snapshot so that a change in them makes it fetch the
    // price strings again.
    const FrontendItem& i = *item;
    Shown now;
    now.binding = i.Binding();
    now.price = i.Price();
    now.originalPrice = i.OriginalPrice();
    now.starPrice = i.StarPrice();
    now.currency = i.TypeOfCurrency();
    now.discounted = i.HasDiscount();
    now.starLocked = i.StarLocked();
    now.purchasable = i.IsPurchasable();
    return now;
}

void FrontendItemDisplay::on_update() {
    if (!item) return;
    const Shown now = Read();
    if (written_ && now == shown_) return;
    Write(now);
}

void FrontendItemDisplay::Write(const Shown& now) {
    const FrontendItem& i = *item;
    // Name, description and icon follow the binding alone, so a new entry has to arrive through
    // SetItemIndex to appear here.
    if (!written_ || now.binding != shown_.binding) {
        SetItemDisplayText(nameLabel.get(), catalogue::LocalisedText(i.Name()));
        SetItemDisplayText(descriptionLabel.get(), catalogue::LocalisedText(i.Description()));
        if (eng::ui::Sprite* icon = iconSprite.get()) {
            std::string sprite = i.Sprite();
            if (icon->sprite_name() != sprite) icon->set_sprite_name(std::move(sprite));
        }
    }
    SetItemDisplayText(priceLabel.get(), now.discounted ? i.DiscountPriceString() : i.OriginalPriceString());
    // The star price is cut to a whole number, so 12.0 is shown as the prefix and 12. An item that
    // is not locked gets an empty text.
    SetItemDisplayText(starsLabel.get(),
                       now.starLocked ? FrontendUtils::StarPrefix + std::to_string(int(now.starPrice)) : std::string());
    if (FrontendPurchaseButton* button = i.purchaseButton.get()) {
        const bool show = now.purchasable && !now.starLocked;
        if (button->object().active_self() != show) button->object().set_active(show);
    }
    // Stored last: if a getter above throws, the old snapshot stays and the next update tries
    // again.
    shown_ = now;
    written_ = true;
}

void FrontendItemDisplay::describe(eng::TypeBuilder<FrontendItemDisplay>& b) {
    b.field("itemIndex", &FrontendItemDisplay::itemIndex)
        .field("item", &FrontendItemDisplay::item)
        .field("nameLabel", &FrontendItemDisplay::nameLabel)
        .field("descriptionLabel", &FrontendItemDisplay::descriptionLabel)
        .field("priceLabel", &FrontendItemDisplay::priceLabel)
        .field("starsLabel", &FrontendItemDisplay::starsLabel)
        .field("iconSprite", &FrontendItemDisplay::iconSprite);
}

}  // namespace qs
