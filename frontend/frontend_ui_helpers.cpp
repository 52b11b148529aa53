// FrontendUtils' markup, price buttons, label and sprite setters, effects and list centring.
#include <cmath>

#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

namespace {

// Gives null if the button, the child or its label is missing, which SetPriceLabelText accepts, so
// callers need no checks. SetLabel uses it for labels that have nothing to do with prices.
eng::ui::Label* PriceLabelOf(eng::Object* button, std::string_view childName) {
    eng::Object* child = button ? button->find_child(childName) : nullptr;
    return child ? child->get<eng::ui::Label>() : nullptr;
}

void SetPriceLabelText(eng::ui::Label* label, std::string text) {
    if (!label) return;
    label->set_text(std::move(text));
    label->mark_as_changed();
}

void ShowPricePart(eng::Object* object, bool shown) {
    if (object) object->set_active(shown);
}

}  // namespace

// The "n0" format groups the digits and shows no decimals; the separator depends on the culture,
// so 1234567 reads 1,234,567 in an English one.
std::string FrontendUtils::FormatAmount(int64_t amount) {
    return LocaleManager::FormattingCulture().format(amount, "n0");
}

std::string FrontendUtils::FormatStars(int stars, int maxStars) {
    return std::string(StarPrefix) + std::to_string(stars) + "/" + std::to_string(maxStars);
}

// Only a count of exactly zero is coloured red, and the maximum is always white: 0 of 30 gives
// "[F00000]0[FFFFFF]/30".
std::string FrontendUtils::FormatAmmoCount(int count, int maximum) {
    return std::string(count == 0 ? "[F00000]" : "[FFFFFF]") + std::to_string(count) + "[FFFFFF]/" +
           std::to_string(maximum);
}

// A price of zero in either currency makes the item free, a positive price is shown, and a
// negative one hides its button. Each object may be null, in which case its part is skipped.
void FrontendUtils::SetupUpPricePurchaseButtons(eng::Object* coinButton, int coinPrice, eng::Object* goldButton,
                                                int goldPrice, eng::Object* starObject, int starPrice,
                                                eng::Object* orLabel) {
    eng::ui::Label* coinLabel = PriceLabelOf(coinButton, "WEAPON_PRICE_COIN");
    eng::ui::Label* goldLabel = PriceLabelOf(goldButton, "WEAPON_PRICE_GOLD");
    IFrontendPurchaseButton* purchase = coinButton ? coinButton->get_interface<IFrontendPurchaseButton>() : nullptr;
    eng::ui::Tween* tween = coinButton ? coinButton->get<eng::ui::Tween>() : nullptr;
    auto setPayment = [purchase](PaymentMethod method) {
        if (purchase) purchase->SetPaymentMethod(method);
    };

    // The coin button alone stands for a free item, so the gold button and the "or" label are
    // hidden. The star price is not looked at in this case.
    if (coinPrice == 0 || goldPrice == 0) {
        SetPriceLabelText(coinLabel, Localization::Localize("Free"));
        // Payment goes through the currency whose price is zero: coins 0 and gold 50 give Coins,
        // coins 100 and gold 0 give Gold. If both are zero, it is Gold.
        setPayment(goldPrice != 0 ? PaymentMethod::Coins : PaymentMethod::Gold);
        if (tween) tween->play_forward();
        ShowPricePart(goldButton, false);
        ShowPricePart(orLabel, false);
        return;
    }

    if (coinPrice > 0) {
        SetPriceLabelText(coinLabel, CashPrefix + FormatAmount(coinPrice) + "[-]");
        // A button set up earlier as free has had its tween played forward, so the tween is
        // rewound and the scale put back to one before the price is shown.
        if (tween) tween->reset_to_beginning();
        setPayment(PaymentMethod::Coins);
        if (coinButton) coinButton->set_local_scale({1, 1, 1});
        ShowPricePart(coinButton, true);
    } else {
        ShowPricePart(coinButton, false);
    }

    if (goldPrice > 0) SetPriceLabelText(goldLabel, GoldPrefix + FormatAmount(goldPrice) + "[-]");
    ShowPricePart(goldButton, goldPrice > 0);
    // The "or" label makes sense only between two visible prices.
    ShowPricePart(orLabel, coinPrice > 0 && goldPrice > 0);

    // A star price makes the payment method Coins whatever the coin price is. Without a star price
    // the star object is left as it was, not hidden.
    if (starPrice > 0 && starObject) {
        if (eng::Object* stars = starObject->find_child("Label_Stars")) {
            SetPriceLabelText(stars->get<eng::ui::Label>(), FormatAmount(starPrice) + "[-]");
            stars->set_active(true);
        }
        setPayment(PaymentMethod::Coins);
    }
}

void FrontendUtils::SetLabel(eng::Object* parent, std::string_view childName, std::string text) {
    SetPriceLabelText(PriceLabelOf(parent, childName), std::move(text));
}

void FrontendUtils::SetLabel(eng::Object* parent, std::string_view childName, std::string text, eng::Color colour) {
    eng::ui::Label* label = PriceLabelOf(parent, childName);
    if (!label) return;
    label->set_text(std::move(text));
    label->set_color(colour);
    label->mark_as_changed();
}

// With active false the child is only hidden and keeps its sprite name. A child without a sprite
// is still shown or hidden.
void FrontendUtils::SetSprite(eng::Object* parent, std::string_view childName, std::string_view spriteName,
                              bool active) {
    eng::Object* child = parent ? parent->find_child(childName) : nullptr;
    if (!child) return;
    child->set_active(active);
    if (!active) return;
    if (eng::ui::Sprite* sprite = child->get<eng::ui::Sprite>()) {
        sprite->set_sprite_name(std::string(spriteName));
        sprite->mark_as_changed();
    }
}

void FrontendUtils::PlayParticleEffect(eng::ParticleSystem* effect) {
    if (!effect) return;
    // Only the object's own flag is looked at and set, so an inactive parent stays inactive.
    if (!effect->object().active_self()) effect->object().set_active(true);
    if (!effect->is_playing()) effect->play();
}

// The range includes position.x but not position.x - cellWidth, so neighbouring cells never both
// match. With cells 100 wide at 0 and 100 and the centre at 0, only the first one passes.
bool FrontendUtils::IsWithinHorizontalRibbon(eng::Vec2 centre, eng::Vec3 position, const UIInfiniteRibbon& ribbon) {
    return centre.x <= position.x && centre.x > position.x - ribbon.cellWidth;
}

bool FrontendUtils::IsWithinVerticalRibbon(eng::Vec2 centre, eng::Vec3 position, const UIInfiniteRibbon& ribbon) {
    return centre.y <= position.y && centre.y > position.y - ribbon.cellHeight;
}

bool FrontendUtils::IsWithinHorizontalGrid(eng::Vec2 centre, eng::Vec3 position, const eng::ui::Grid& grid) {
    return centre.x <= position.x && centre.x > position.x - grid.cell_width;
}

bool FrontendUtils::IsWithinVerticalGrid(eng::Vec2 centre, eng::Vec3 position, const eng::ui::Grid& grid) {
    return centre.y <= position.y && centre.y > position.y - grid.cell_height;
}

// Makes the same half-open test as the functions above, but from values gathered once by
// CentreTestOf, so a whole list can be tested without looking up its components for each cell.
bool FrontendUtils::CentreTest::Passes(eng::Vec3 position) const {
    if (vertical) return point.y <= position.y && point.y > position.y - cellHeight;
    return point.x <= position.x && point.x > position.x - cellWidth;
}

// Fills the test from the object's ribbon or, failing that, its grid. It returns false with the
// test untouched when there is neither. The object must not be null.
bool FrontendUtils::CentreTestOf(eng::Object* object, CentreTest& test) {
    eng::Vec2 centre{};
    if (const UIInfiniteRibbon* ribbon = object->get<UIInfiniteRibbon>()) {
        centre = ribbon->GetCenter();
        test.cellWidth = ribbon->cellWidth;
        test.cellHeight = ribbon->cellHeight;
        test.vertical = ribbon->arrangement == UIInfiniteRibbon::Arrangement::Vertical;
    } else if (const eng::ui::Grid* grid = object->get<eng::ui::Grid>()) {
        // A grid takes its centre from the clip range of the panel above it; without such a panel
        // the centre stays at (0, 0).
        const eng::ui::DragPanel* drag = object->get_in_parent<eng::ui::DragPanel>();
        if (const eng::ui::Panel* panel = drag ? drag->panel() : nullptr)
            centre = {panel->clip_range.x, panel->clip_range.y};
        test.cellWidth = grid->cell_width;
        test.cellHeight = grid->cell_height;
        test.vertical = grid->arrangement == eng::ui::Arrangement::Vertical;
    } else {
        return false;
    }
    // Moving the point back by half a cell makes the test symmetric. With the centre at 0 and
    // cells 100 wide, the point is -50, and cells positioned from -50 up to but not including 50
    // pass.
    test.point = {centre.x - test.cellWidth / 2, centre.y - test.cellHeight / 2};
    return true;
}

float FrontendUtils::CellWidth(eng::Object* object) {
    if (!object) return 0;
    if (const UIInfiniteRibbon* ribbon = object->get<UIInfiniteRibbon>()) return ribbon->cellWidth;
    if (const eng::ui::Grid* grid = object->get<eng::ui::Grid>()) return grid->cell_width;
    return 0;
}

// The result is in cells, with sign and fraction: a panel at x = -250 with cells 100 wide gives
// -2.5.
float FrontendUtils::GetClosestPanelPosition(eng::Object* object, eng::ui::DragPanel* panel) {
    const float w = CellWidth(object);
    // A list without cells has no scroll position to speak of; dividing would give NaN.
    if (!panel || !(w > 0)) return 0;
    return panel->object().local_position().x / w;
}

void FrontendUtils::SpringPanelToCell(eng::Object* object, eng::ui::DragPanel* panel,
                                      eng::Delegate<void()> onFinished) {
    // Without a panel no spring is started and onFinished is not called.
    if (!panel) return;
    const float w = CellWidth(object);
    eng::Vec3 target = panel->object().local_position();
    // Rounds to the nearest cell edge, with halves going up. For cells 100 wide, -230 becomes
    // floor(-1.8) = -2 and so -200, and -250 also becomes -200. The other axes keep their values.
    if (w > 0) target.x = w * std::floor(target.x / w + 0.5f);
    StartPanelSpring(panel, target, onFinished);
    // Without cells there is nowhere to go (the target would be NaN): the spring ends where the
    // panel stands, so the caller still hears of its end once.
    if (!(w > 0))
        if (eng::ui::Spring* spring = panel->object().get<eng::ui::Spring>()) spring->finish_now();
}

// The listener is assigned, not added, so it replaces whatever the spring held before, even when
// the new one is empty. The panel must not be null.
void FrontendUtils::StartPanelSpring(eng::ui::DragPanel* panel, eng::Vec3 target,
                                     const eng::Delegate<void()>& onFinished) {
    if (eng::ui::Spring* spring = eng::ui::Spring::begin(&panel->object(), target, 10))
        spring->on_finished = onFinished;
}

}  // namespace qs
