/*
 * Builds and refreshes the supplies page from the mediator's state. The grid, arrows and pips
 * register with the mediator on start; after that the grid polls it on update, rebuilds itself
 * when wantsRegenerate is set and reports back which item sits in the centre. A rebuild creates
 * and fills the entries first, then prices them in a separate pass that can also run alone. Item
 * indices tie this together: prices are looked up by an entry's position, purchases by the index
 * stored on its buttons. A click waits out a delay before the mediator is asked to buy, and the
 * result picks the sound and any failure panel.
 */
#include "shops/frontend_consumables_views.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "core/localization.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

namespace {
using catalogue::ConsumedEffect;
using SuppliesDurationType = FrontendConsumablesMediator::DurationType;
using SuppliesRibbonDragFinished = eng::Delegate<void()>;

// Fills the caller's reference on first use and keeps a mediator that is already set. The result
// can be null; the reference then stays empty, so the next call looks again.
FrontendConsumablesMediator* SuppliesMediatorOf(eng::Ref<FrontendConsumablesMediator>& mediator) {
    if (!mediator.get())
        mediator = eng::Ref<FrontendConsumablesMediator>(FrontendConsumablesMediator::GetFromCustomisationCentral());
    return mediator.get();
}

// Accepts null so callers can pass find_child results straight in, and an entry prefab may leave
// out optional parts.
void SuppliesShow(eng::Object* o, bool shown) {
    if (o) o->set_active(shown);
}

// Does nothing when the parent, the child or its Sprite component is absent. The atlas is passed
// on even when null, which FillEntry does when it has no mediator.
void SuppliesSetSprite(eng::Object* parent, std::string_view child, eng::ui::Atlas* atlas, std::string name) {
    eng::Object* o = parent ? parent->find_child(child) : nullptr;
    eng::ui::Sprite* sprite = o ? o->get<eng::ui::Sprite>() : nullptr;
    if (!sprite) return;
    sprite->set_atlas(atlas);
    sprite->set_sprite_name(std::move(name));
}
}  // namespace

// ---- Entries -------------------------------------------------------------------------------

void FrontendConsumablesRow::describe(eng::TypeBuilder<FrontendConsumablesRow>& b) {
    b.field("myIndex", &FrontendConsumablesRow::myIndex);
}

// ---- The grid ------------------------------------------------------------------------------

int FrontendConsumablesItemPopulator::GetNumItems() const { return int(object().children().size()); }

// With nothing centred the result is 0, which is also the index of the first item, so a caller
// can't tell the two cases apart. The const_cast is there because the helper takes a mutable
// object.
int FrontendConsumablesItemPopulator::GetCurrentItem() const {
    const FrontendConsumablesRow* row =
        FrontendUtils::GetCenteredElementTag<FrontendConsumablesRow>(const_cast<eng::Object*>(&object()));
    return row ? row->GetItemIndex() : 0;
}

// Both outputs are written before the null check, so they are defined on every path. Minutes are
// tested before floors and win when both are set. With no minutes and 3 floors the answer is Uses
// and 3 for Ammo, Floors and 3 for another effect.
bool FrontendConsumablesItemPopulator::TranslateDurationValue(FrontendConsumablesMediator::DurationType& durationType,
                                                              int& durationValue, ConsumedEffect effect,
                                                              const catalogue::ConsumableType* type) {
    durationType = SuppliesDurationType::Forever;
    durationValue = 0;
    if (!type) return false;
    if (type->lifetimeMinutes > 0) {
        durationType = SuppliesDurationType::Hours;
        durationValue = int(type->lifetimeMinutes);
    } else if (type->lifetimeFloors > 0) {
        durationType = effect == ConsumedEffect::Ammo ? SuppliesDurationType::Uses : SuppliesDurationType::Floors;
        durationValue = type->lifetimeFloors;
    }
    return true;
}

// The walk starts at the transform itself and ends at the root, so a null transform or an
// unmatched name gives null.
eng::Object* FrontendConsumablesItemPopulator::FindParent(eng::Object* transform, std::string_view name) {
    for (eng::Object* o = transform; o; o = o->parent())
        if (o->name() == name) return o;
    return nullptr;
}

// Rebuilds from nothing: old entries go, new ones are created and filled in mediator order, the
// grid is laid out, and only then are prices and pips brought up to date. Without a mediator or a
// prefab the grid ends up empty.
void FrontendConsumablesItemPopulator::RegenerateTheGrid() {
    // Detached first, so centring and the layout no longer see entries that go at frame end.
    while (!object().children().empty()) {
        // Detaching is what shortens the child list and so ends this loop; destroy alone leaves
        // the child in place until the frame ends. Taking the last child avoids walking a list
        // that changes underneath.
        eng::Object* child = object().children().back();
        child->set_active(false);
        child->set_parent(nullptr);
        world().destroy(child);
    }
    eng::Object* parent = object().parent();
    eng::ui::DragPanel* drag = parent ? parent->get<eng::ui::DragPanel>() : nullptr;
    if (drag) drag->reset_position();

    // The mediator's own numbering, so entry n always shows, prices and buys item n.
    FrontendConsumablesMediator* mediator = myMediator.get();
    int count = 0, index = -1, prompted = -1;
    const int items = mediator && itemRowPrefab ? mediator->GetNumItems() : 0;
    for (int i = 0; i < items; ++i) {
        std::shared_ptr<catalogue::ConsumableGroup> group;
        std::shared_ptr<catalogue::ConsumableType> type;
        // The first item without info ends the build instead of being skipped, so the indices
        // handed out stay consecutive from 0.
        if (!mediator->GetConsumableInfo(i, group, type)) break;
        ++count;
        ++index;
        // The prompt is used up by the first item whose tag matches: clearing it keeps a later
        // rebuild from scrolling to that item again.
        if (!mediator->promptedItem.empty() && mediator->promptedItem == type->uniqueTag) {
            mediator->promptedItem.clear();
            prompted = index;
        }
        eng::Object* entry = eng::instantiate(world(), *itemRowPrefab, &object());
        if (!entry) continue;
        entry->set_local_scale(itemRowPrefab->root().scale);
        entry->set_name(type->uniqueTag);
        FillEntry(entry, *type, index);
    }
    // Turns the prompted index into a fraction of the scroll range: item 2 of 5 gives 2 / 4 = 0.5,
    // the last item gives 1. Requiring more than one item keeps the divisor from being 0.
    if (drag && count > 1 && prompted != -1) drag->relative_position_on_reset = {float(prompted) / float(count - 1), 0};

    // The new entries are laid out before the panel is reset, and this second reset is the one
    // that follows the relative position chosen above.
    if (myGrid) myGrid->reposition();
    if (drag) drag->reset_position();
    RegeneratePrices();
    // The item count may have changed since the pips were laid out.
    if (mediator) mediator->UpdateSelectionMenu(count);
}

// Fills in what stays fixed for the life of an entry. Prices and the sold-out mark are left to
// RegeneratePrices, because they can change without a rebuild.
void FrontendConsumablesItemPopulator::FillEntry(eng::Object* entry, const catalogue::ConsumableType& type, int index) {
    FrontendConsumablesMediator* mediator = myMediator.get();
    SuppliesSetSprite(entry, "SPRITE", mediator ? mediator->iconAtlas.get() : nullptr, type.hudIconName);
    FrontendUtils::SetLabel(entry, "Label_TITLE", type.name());
    FrontendUtils::SetLabel(entry, "Label_DESCRIPTION", type.description());

    // The block is shown only when a lifetime is set; an item with neither minutes nor floors
    // hides it. The value picks the wording: for a non-Ammo effect, 1 floor uses the text of
    // "Floor" and 3 floors that of "FloorPlural".
    if (eng::Object* duration = entry->find_child("Duration")) {
        std::string_view singular, plural;
        int value = 0;
        if (type.lifetimeMinutes > 0) {
            value = int(type.lifetimeMinutes);
            singular = "Hour";
            plural = "HourPlural";
        } else if (type.lifetimeFloors >= 1) {
            value = type.lifetimeFloors;
            const bool uses = currentEffect == ConsumedEffect::Ammo;
            singular = uses ? "ConsumableUseCounter" : "Floor";
            plural = uses ? "ConsumableUseCounterPlural" : "FloorPlural";
        }
        duration->set_active(!singular.empty());
        if (!singular.empty())
            FrontendUtils::SetLabel(
                duration, "Label_DURATION_AMOUNT",
                std::to_string(value) + " " + Localization::Localize(value > 1 ? plural : singular));
    }

    if (eng::Object* badge = entry->find_child("DISCOUNTED")) {
        // IsDiscounted reports a percentage for each currency, but the badge has room for one.
        // Coins take precedence, so coins 0 and gold 25 show 25%, while coins 10 and gold 25 show
        // 10%.
        int coinPercent = 0, goldPercent = 0;
        const bool discounted = mediator && mediator->IsDiscounted(type.uniqueTag, coinPercent, goldPercent);
        badge->set_active(discounted);
        if (discounted)
            FrontendUtils::SetLabel(badge, "Label",
                                    std::to_string(coinPercent != 0 ? coinPercent : goldPercent) + "%\n OFF!");
    }

    // The row's index is what GetCurrentItem reads back for the centred entry, and the buttons'
    // index is what Trigger sends to the mediator. Both get the same number, so the centred item
    // and the bought item agree.
    if (FrontendConsumablesRow* row = entry->get<FrontendConsumablesRow>()) row->Initialise(index);
    for (FrontendConsumablesPurchaseButton* button :
         entry->get_all_in_children<FrontendConsumablesPurchaseButton>(true))
        button->SetInfo(index);
}

// Can run without a rebuild, as OnPriceChange does. It matches entries to items by child position,
// so the order of the children must stay the mediator's item order.
void FrontendConsumablesItemPopulator::RegeneratePrices() {
    FrontendConsumablesMediator* mediator = myMediator.get();
    if (!mediator) return;
    int i = 0;
    for (eng::Object* entry : object().children()) {
        eng::Object* coin = entry->find_child("Button_Purchase_Coin");
        eng::Object* gold = entry->find_child("Button_Purchase_Gold");
        eng::Object* orLabel = entry->find_child("Label_OR");
        eng::Object* soldOut = entry->find_child("Sprite_SOLDOUT");
        if (mediator->CanBeBought(i)) {
            SuppliesShow(soldOut, false);
            // The two flags choose the currency: true first asks for coins, true last for stars,
            // and both false for gold.
            const int coinPrice = mediator->GetMoneyPrice(true, i, false);
            const int goldPrice = mediator->GetMoneyPrice(false, i, false);
            const int starPrice = mediator->GetMoneyPrice(false, i, true);
            // Trigger charges in whatever method the button holds, so it is set here to match the
            // price shown on that button. Stars have no button in an entry, which is why null goes
            // along with the star price below.
            if (auto* b = coin ? coin->get<FrontendConsumablesPurchaseButton>() : nullptr)
                b->SetPaymentMethod(PaymentMethod::Coins);
            if (auto* b = gold ? gold->get<FrontendConsumablesPurchaseButton>() : nullptr)
                b->SetPaymentMethod(PaymentMethod::Gold);
            FrontendUtils::SetupUpPricePurchaseButtons(coin, coinPrice, gold, goldPrice, nullptr, starPrice, orLabel);
        } else {
            // A sold-out entry hides both buttons and the "or" label between them. When the item
            // can be bought again, the branch above removes the mark and the shared helper sets
            // the buttons up anew.
            SuppliesShow(soldOut, true);
            SuppliesShow(coin, false);
            SuppliesShow(gold, false);
            SuppliesShow(orLabel, false);
        }
        ++i;
    }
}

// The order matters: the mediator must be resolved and the grid component cached before the first
// build, which reads both members and does not look them up itself.
void FrontendConsumablesItemPopulator::on_start() {
    if (FrontendConsumablesMediator* m = SuppliesMediatorOf(myMediator)) m->Register(this);
    myGrid = object().get<eng::ui::Grid>();
    RegenerateTheGrid();
}

void FrontendConsumablesItemPopulator::on_update() {
    FrontendConsumablesMediator* m = myMediator.get();
    if (!m) return;
    // Several requests made before this update collapse into one rebuild. It runs before the
    // centre is reported, so the index passed on belongs to the new entries and not to the ones
    // just removed.
    if (m->wantsRegenerate) {
        RegenerateTheGrid();
        m->wantsRegenerate = false;
    }
    m->UpdateCenterSelectionItem(GetCurrentItem());
}

void FrontendConsumablesItemPopulator::describe(eng::TypeBuilder<FrontendConsumablesItemPopulator>& b) {
    b.field("myMediator", &FrontendConsumablesItemPopulator::myMediator)
        .field("itemRowPrefab", &FrontendConsumablesItemPopulator::itemRowPrefab)
        .field("currentEffect", &FrontendConsumablesItemPopulator::currentEffect)
        .method("OnPriceChange", &FrontendConsumablesItemPopulator::OnPriceChange)
        .method("RegenerateTheGrid", &FrontendConsumablesItemPopulator::RegenerateTheGrid);
}

// ---- Purchase buttons ----------------------------------------------------------------------

void FrontendConsumablesPurchaseButton::OnClick() { delay.Set(); }

// Second half of a click: OnClick only arms the delay, and the purchase is requested here once it
// has run out.
void FrontendConsumablesPurchaseButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendConsumablesPurchaseButton::on_disable() {
    // A press never goes unanswered because the page closed during its delay.
    if (delay.IsSet()) Trigger();
}

void FrontendConsumablesPurchaseButton::Trigger() {
    // Reset before the request, so the press is already used up if the purchase leads to this
    // button being disabled; on_disable would otherwise find the delay set and buy again.
    delay.Reset();
    FrontendConsumablesMediator* mediator = FrontendConsumablesMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    // The currency travels as two flags, coins first and stars last. Gold has none of its own: it
    // is the case where both are false.
    const FrontendConsumablesMediator::PurchaseResult result = mediator->RequestPurchase(
        paymentMethod == PaymentMethod::Coins, itemIndex, purchaseSoundDelay, paymentMethod == PaymentMethod::Stars);
    if (result == FrontendConsumablesMediator::PurchaseResult::Success)
        OnSuccess();
    else
        OnFailure();
}

void FrontendConsumablesPurchaseButton::OnSuccess() {
    if (eng::AudioClip* clip = purchaseSuccessAudio.get()) eng::ui::play_sound(clip, volume, pitch);
}

// Any result other than Success ends here, whatever the cause. The coin panel answers coin
// purchases; gold and stars share the gold panel.
void FrontendConsumablesPurchaseButton::OnFailure() {
    if (eng::AudioClip* clip = purchaseFailureAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    if (paymentMethod == PaymentMethod::Coins)
        FrontendCoinFailurePanel::Display();
    else
        FrontendGoldFailurePanel::Display();
}

void FrontendConsumablesPurchaseButton::describe(eng::TypeBuilder<FrontendConsumablesPurchaseButton>& b) {
    // The index is exposed through a getter and not as a field, since SetInfo assigns it anew
    // whenever an entry is filled.
    b.field("purchaseSuccessAudio", &FrontendConsumablesPurchaseButton::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &FrontendConsumablesPurchaseButton::purchaseFailureAudio)
        .field("purchaseSoundDelay", &FrontendConsumablesPurchaseButton::purchaseSoundDelay)
        .field("volume", &FrontendConsumablesPurchaseButton::volume)
        .field("pitch", &FrontendConsumablesPurchaseButton::pitch)
        .field("paymentMethod", &FrontendConsumablesPurchaseButton::paymentMethod)
        .field("delay", &FrontendConsumablesPurchaseButton::delay)
        .property("itemIndex", [](const FrontendConsumablesPurchaseButton& p) { return p.itemIndex; })
        .method("OnClick", &FrontendConsumablesPurchaseButton::OnClick);
}

// ---- The group ribbon ----------------------------------------------------------------------

void FrontendConsumablesSelectorButton::SetGlue(FrontendConsumablesMediator* inMediator, ConsumedEffect inEffect) {
    mediator = eng::Ref<FrontendConsumablesMediator>(inMediator);
    effect = inEffect;
}

void FrontendConsumablesSelectorButton::describe(eng::TypeBuilder<FrontendConsumablesSelectorButton>& b) {
    b.field("effect", &FrontendConsumablesSelectorButton::effect)
        .method("OnClick", &FrontendConsumablesSelectorButton::OnClick);
}

FrontendConsumablesMediator* FrontendConsumableSelectionPopulator::Mediator() { return SuppliesMediatorOf(mediator); }

// Merely marks the cells as due. on_start acts on the mark, which relies on enabling coming before
// the start.
void FrontendConsumableSelectionPopulator::on_enable() { forceRegeneration = true; }

void FrontendConsumableSelectionPopulator::on_start() {
    eng::Object* parent = object().parent();
    // Must be set before Regenerate, which attaches the drag listener to this panel.
    parentDraggable = eng::Ref<eng::ui::DragPanel>(parent ? parent->get<eng::ui::DragPanel>() : nullptr);
    // The cells are built once, on the first opening.
    if (forceRegeneration) Regenerate();
}

// The delegate holds this object's address, so it has to leave the panel before the object goes.
// listening_ limits the removal to the case where it was added.
void FrontendConsumableSelectionPopulator::on_destroy() {
    if (eng::ui::DragPanel* panel = parentDraggable.get(); panel && listening_)
        panel->drag_finished.remove(
            SuppliesRibbonDragFinished::bind(this, &FrontendConsumableSelectionPopulator::CallbackDragHasFinished));
}

// Adds cells without clearing earlier ones, so running it again would repeat each group. Layout
// still runs when there is no manager or prefab.
void FrontendConsumableSelectionPopulator::Regenerate() {
    FrontendConsumablesMediator* m = Mediator();
    CustomisationMgr* mgr = m ? m->GetCustomisationMgr() : nullptr;
    if (mgr && uiPrefab) {
        for (const auto& group : *mgr->allConsumableGroups) {
            // Ammo gets no cell in this ribbon, nor does a group with nothing in it.
            if (!group || group->effect == ConsumedEffect::Ammo || group->IsEmpty()) continue;
            eng::Object* cell = eng::instantiate(world(), *uiPrefab, &object());
            if (!cell) continue;
            cell->set_local_scale(uiPrefab->root().scale);
            if (auto* button = cell->get<FrontendConsumablesSelectorButton>()) button->SetGlue(m, group->effect);
            SuppliesSetSprite(cell, "IMG_WEAPON", m->buttonAtlas.get(), group->buttonIconName);
            SuppliesShow(cell->find_child("Label_EQUIPPED"), false);
            SuppliesShow(cell->find_child("Label_SOLDOUT"), false);
            FrontendUtils::SetLabel(cell, "Label_NAME", Localization::Localize(group->buttonLocalisationKey));
        }
    }
    // A plain grid wins when both components are present. The ribbon alone tells the mediator
    // about itself and listens for the end of a drag; listening_ keeps a repeated call from adding
    // the callback twice.
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) {
        grid->reposition();
    } else if (UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>()) {
        ribbon->Reposition();
        if (m) m->SetUsingInfiniteRibbon(true);
        if (eng::ui::DragPanel* panel = parentDraggable.get(); panel && !listening_) {
            panel->drag_finished.add(
                SuppliesRibbonDragFinished::bind(this, &FrontendConsumableSelectionPopulator::CallbackDragHasFinished));
            listening_ = true;
        }
    }
    forceRegeneration = false;
}

// Springs the panel to a cell after a drag, so the ribbon does not come to rest between two
// groups.
void FrontendConsumableSelectionPopulator::CallbackDragHasFinished() {
    FrontendUtils::SpringPanelToCell(&object(), parentDraggable.get());
}

bool FrontendConsumableSelectionPopulator::GetCenteredElementTag(ConsumedEffect& effect) const {
    if (const auto* cell = FrontendUtils::GetCenteredElementTag<FrontendConsumablesSelectorButton>(
            const_cast<eng::Object*>(&object()))) {
        effect = cell->GetEffect();
        return true;
    }
    // The output is overwritten on failure as well, so a caller can't rely on its earlier value
    // surviving and should test the result first.
    effect = ConsumedEffect(3);
    return false;
}

void FrontendConsumableSelectionPopulator::MoveElementToCenter(ConsumedEffect effect) {
    FrontendUtils::SpringCellToCenter<FrontendConsumablesSelectorButton>(
        &object(), parentDraggable.get(),
        [effect](const FrontendConsumablesSelectorButton* cell) { return cell->GetEffect() == effect; });
}

// Null entries are passed over, so a list holding nothing else also counts as coming soon. One
// present item that is not marked settles the answer as false.
bool FrontendConsumableSelectionPopulator::AllComingSoon(const catalogue::ConsumableGroup& group) {
    for (const auto& c : group.consumables)
        if (c && !c->comingSoon) return false;
    return true;
}

void FrontendConsumableSelectionPopulator::describe(eng::TypeBuilder<FrontendConsumableSelectionPopulator>& b) {
    b.field("mediator", &FrontendConsumableSelectionPopulator::mediator)
        .field("uiPrefab", &FrontendConsumableSelectionPopulator::uiPrefab)
        .method("Regenerate", &FrontendConsumableSelectionPopulator::Regenerate)
        .method("CallbackDragHasFinished", &FrontendConsumableSelectionPopulator::CallbackDragHasFinished);
}

// ---- Arrows, pips and the price label ------------------------------------------------------

void FrontendConsumablesItemArrows::on_start() {
    // Registering gives the mediator its handle on the arrow; no per-frame work happens here.
    if (FrontendConsumablesMediator* m = FrontendConsumablesMediator::GetFromCustomisationCentral()) m->Register(this);
}

void FrontendConsumablesItemArrows::describe(eng::TypeBuilder<FrontendConsumablesItemArrows>& b) {
    b.field("isLeft", &FrontendConsumablesItemArrows::isLeft);
}

void FrontendConsumablesDiscreteScrollPips::OnStart() {
    if (FrontendConsumablesMediator* m = FrontendConsumablesMediator::GetFromCustomisationCentral()) m->Register(this);
}

void FrontendConsumablesDiscreteScrollPips::describe(eng::TypeBuilder<FrontendConsumablesDiscreteScrollPips>& b) {
    // The pips base is abstract and never registered, so its fields are named here.
    using P = FrontendConsumablesDiscreteScrollPips;
    // A pointer to an inherited member has the base class in its type. The casts turn it into a
    // pointer to member of the derived class, to match the builder's type.
    b.field("pipGap", static_cast<int P::*>(&FrontendDiscreteScrollPips::pipGap))
        .field("pipPrefab", static_cast<eng::TemplateRef P::*>(&FrontendDiscreteScrollPips::pipPrefab));
}

// Called for its effect on the reference: on_update reads the member directly and does nothing
// while it is empty.
void FrontendConsumablesPrice::on_start() { SuppliesMediatorOf(mediator); }

void FrontendConsumablesPrice::on_update() {
    FrontendConsumablesMediator* m = mediator.get();
    if (!m) return;
    // Item -1 names no item: the answer stays -1 and the scene's text stays.
    const int shown = m->GetMoneyPrice(moneyType == MoneyType::Coins, -1, moneyType == MoneyType::Stars);
    // price starts at -1, so an answer of -1 counts as unchanged and returns here. For any other
    // answer the label is rewritten only when the amount differs from the last one.
    if (shown == price) return;
    price = shown;
    if (eng::ui::Label* label = object().get<eng::ui::Label>())
        label->set_text(
            std::string(moneyType == MoneyType::Coins ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
            FrontendUtils::FormatAmount(shown) + "[-]");
}

void FrontendConsumablesPrice::describe(eng::TypeBuilder<FrontendConsumablesPrice>& b) {
    b.field("mediator", &FrontendConsumablesPrice::mediator)
        .field("moneyType", &FrontendConsumablesPrice::moneyType)
        .property("price", [](const FrontendConsumablesPrice& p) { return p.price; });
}

}  // namespace qs
