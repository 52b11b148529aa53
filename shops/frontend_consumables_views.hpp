#pragma once
// The supplies page's views: the draggable grid of the shop's items and its entries (icon, name,
// duration, discount badge, coin and gold buttons or a sold-out mark), their purchase buttons,
// the ribbon of consumable groups, the page pips, the arrows and a price label. Each finds the
// supplies mediator on "CustomisationCentral" (unless the scene gives it) and reads everything
// through it; entry n of the grid shows the mediator's item n.
#include <string>

#include "catalogue/records.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "frontend/frontend_selector.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class DragPanel;
class Grid;
}  // namespace ui
}  // namespace eng

namespace qs {

// On each grid entry: the item it shows.
class FrontendConsumablesRow : public eng::Behaviour, public IFrontendSelectorButton {
public:
    int myIndex = 0;

    void Initialise(int index) { myIndex = index; }
    int GetItemIndex() const { return myIndex; }

    static void describe(eng::TypeBuilder<FrontendConsumablesRow>& b);
};

class FrontendConsumablesItemPopulator : public eng::Behaviour {
public:
    eng::Ref<FrontendConsumablesMediator> myMediator;
    eng::ui::Grid* myGrid = nullptr;
    eng::TemplateRef itemRowPrefab;
    catalogue::ConsumedEffect currentEffect = catalogue::ConsumedEffect::Ammo;

    int GetNumItems() const;
    // The item of the entry in the panel's centre; 0 with none or without a row on it.
    int GetCurrentItem() const;
    void RegenerateTheGrid();
    void RegeneratePrices();
    void OnPriceChange() { RegeneratePrices(); }

    // False (Forever, 0) without a consumable; else Hours and the whole minutes, Forever for no
    // floors, or Uses (Ammo) / Floors (any other effect) and the floors.
    static bool TranslateDurationValue(FrontendConsumablesMediator::DurationType& durationType, int& durationValue,
                                       catalogue::ConsumedEffect effect, const catalogue::ConsumableType* type);
    // The nearest object named so, from the transform itself up through its parents.
    static eng::Object* FindParent(eng::Object* transform, std::string_view name);

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesItemPopulator>& b);

private:
    void FillEntry(eng::Object* entry, const catalogue::ConsumableType& type, int index);
};

class FrontendConsumablesPurchaseButton : public eng::Behaviour, public IFrontendPurchaseButton {
public:
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float purchaseSoundDelay = 0;
    float volume = 1;
    float pitch = 1;
    PaymentMethod paymentMethod = PaymentMethod::Coins;
    FrontendDelayTrigger delay;
    int itemIndex = -1;

    void SetInfo(int index) { itemIndex = index; }
    void SetPaymentMethod(PaymentMethod method) override { paymentMethod = method; }

    void OnClick();
    void Trigger();
    void OnSuccess();
    void OnFailure();
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesPurchaseButton>& b);
};

// One cell of the group ribbon.
class FrontendConsumablesSelectorButton : public eng::Behaviour, public IFrontendSelectorButton {
public:
    eng::Ref<FrontendConsumablesMediator> mediator;
    catalogue::ConsumedEffect effect = catalogue::ConsumedEffect::Ammo;

    void SetGlue(FrontendConsumablesMediator* inMediator, catalogue::ConsumedEffect inEffect);
    catalogue::ConsumedEffect GetEffect() const { return effect; }
    void OnClick() {}

    static void describe(eng::TypeBuilder<FrontendConsumablesSelectorButton>& b);
};

// The ribbon of consumable groups the shop sells from; its cells are built once.
class FrontendConsumableSelectionPopulator : public eng::Behaviour {
public:
    eng::Ref<FrontendConsumablesMediator> mediator;
    eng::TemplateRef uiPrefab;
    bool forceRegeneration = false;
    eng::Ref<eng::ui::DragPanel> parentDraggable;

    void Regenerate();
    void CallbackDragHasFinished();
    // The centred cell's effect and true; effect value 3 and false with none centred.
    bool GetCenteredElementTag(catalogue::ConsumedEffect& effect) const;
    void MoveElementToCenter(catalogue::ConsumedEffect effect);
    // True for a group without consumables too.
    static bool AllComingSoon(const catalogue::ConsumableGroup& group);

    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendConsumableSelectionPopulator>& b);

private:
    FrontendConsumablesMediator* Mediator();
    bool listening_ = false;
};

// "Previous" (isLeft) or "next" arrow beside the grid; the mediator shows it while there are
// items its way.
class FrontendConsumablesItemArrows : public eng::Behaviour {
public:
    bool isLeft = false;

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesItemArrows>& b);
};

class FrontendConsumablesDiscreteScrollPips : public FrontendDiscreteScrollPips {
public:
    void OnStart() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesDiscreteScrollPips>& b);
};

// A price label that asks for no item, so it keeps the text its scene gave it.
class FrontendConsumablesPrice : public eng::Behaviour {
public:
    enum class MoneyType : int { Coins = 0, Gold = 1, Stars = 2 };

    eng::Ref<FrontendConsumablesMediator> mediator;
    MoneyType moneyType = MoneyType::Gold;
    int price = -1;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendConsumablesPrice>& b);
};

}  // namespace qs
