/*
 * Runs the widgets of the gear page, which meet in one mediator and do not call each other. A
 * strip builds its cells from the catalogue and hands itself to the mediator; clicks on cells and
 * class buttons go to the mediator, which calls back into the strip to move it. The value displays
 * poll the mediator each frame and write only what changed. The equip and purchase buttons act
 * after a delay, or at once if they are disabled while it runs. The sentry ties the page's life to
 * its own: enabling it passes the scene references over and opens the page, disabling it closes
 * it.
 */
#include "shops/frontend_gear_widgets.hpp"

#include <cmath>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/scene_helpers.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

namespace {
using GearStripDragFinished = eng::Delegate<void()>;

// Looks the mediator up only while the field is empty and stores what it finds, so a widget that
// starts before the mediator picks it up on a later call. The result can still be null.
FrontendGearMediator* GearMediatorOr(eng::Ref<FrontendGearMediator>& field) {
    if (!field) field = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    return field.get();
}

float GearWidgetsNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// A cell prefab may lack either label, so null is accepted. The strip calls this for every cell in
// every frame, hence the test for a real change.
void SetGearCellChild(eng::Object* child, bool active) {
    if (child && child->active_self() != active) child->set_active(active);
}

// The callers write only a changed value, so a settled page writes no label.
void WriteGearLabel(eng::Object& object, const std::string& text) {
    if (eng::ui::Label* label = object.get<eng::ui::Label>()) label->set_text(text);
}
}  // namespace

// ---- Strip cells -------------------------------------------------------------------------------

void FrontendGearSelectorButton::OnClick() {
    // A click only asks for the cell to be centred. The item becomes current when the strip has
    // come to rest, just as after a drag.
    if (FrontendGearMediator* gear = mediator.get()) gear->MoveToCenter(uniqueTag);
}

void FrontendGearSelectorButton::describe(eng::TypeBuilder<FrontendGearSelectorButton>& b) {
    b.field("uniqueTag", &FrontendGearSelectorButton::uniqueTag)
        .field("isComingSoon", &FrontendGearSelectorButton::isComingSoon)
        .method("OnClick", &FrontendGearSelectorButton::OnClick);
}

// ---- The strip ---------------------------------------------------------------------------------

FrontendGearMediator* FrontendGearSelectionPopulator::Mediator() { return GearMediatorOr(mediator); }

void FrontendGearSelectionPopulator::on_start() {
    eng::Object* parent = object().parent();
    // The drag panel sits on the parent, and the strip's own object holds the cells. Without a
    // panel the strip counts as settled at all times.
    parentDraggable = eng::Ref<eng::ui::DragPanel>(parent ? parent->get<eng::ui::DragPanel>() : nullptr);
    FrontendGearMediator* gear = Mediator();
    // Falls back to a direct lookup, so the cells are still built when there is no gear mediator.
    CustomisationMgr* mgr = gear ? gear->GetCustomisationMgr() : CustomisationMgr::GetFromCustomisationCentral();
    // Without a manager or a list for this type the strip stays empty. Hidden items get no cell,
    // but those coming soon do, with a label to say so.
    if (const catalogue::List<catalogue::GearItem>* items = mgr ? mgr->GetAllGearOfType(populatedGearTypes) : nullptr)
        for (const auto& item : *items)
            if (item && !item->hidden) AddCell(gear, *item);
    // Layout runs after the last cell is added, so that it places all of them. A grid takes
    // precedence over a ribbon, and only a ribbon is handed to the mediator and snaps to a cell
    // after a drag.
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) {
        grid->reposition();
    } else if (UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>()) {
        ribbon->Reposition();
        if (gear) gear->SetUsingInfiniteRibbon(this, populatedGearTypes);
        if (eng::ui::DragPanel* panel = parentDraggable.get())
            panel->drag_finished.add(
                GearStripDragFinished::bind(this, &FrontendGearSelectionPopulator::CallbackDragHasFinished));
    }
    // Taking the starting position here keeps the first on_update from playing a tick for a strip
    // that has not moved.
    lastPanelPosition = catalogue::FloorToInt(FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get()));
}

void FrontendGearSelectionPopulator::AddCell(FrontendGearMediator* gear, const catalogue::GearItem& item) {
    if (!uiPrefab) return;
    eng::Object* cellObject = eng::instantiate(world(), *uiPrefab, &object());
    if (!cellObject) return;
    // Sets the prefab's own scale again after parenting, so the cell's local scale is the authored
    // one.
    cellObject->set_local_scale(uiPrefab->root().scale);
    cellObject->set_name(item.uniqueTag);
    Cell cell;
    cell.button = cellObject->get<FrontendGearSelectorButton>();
    // The button component carries the tag by which centring and clicks identify the cell, so a
    // prefab without one is given one.
    if (!cell.button) cell.button = cellObject->add<FrontendGearSelectorButton>();
    cell.button->mediator = eng::Ref<FrontendGearMediator>(gear);
    cell.button->uniqueTag = item.uniqueTag;
    cell.button->isComingSoon = item.comingSoon;
    if (eng::Object* icon = cellObject->find_child("IMG_WEAPON"))
        if (eng::ui::Sprite* sprite = icon->get<eng::ui::Sprite>()) {
            // The atlas is set first, because the sprite name refers to an entry in it. With no
            // atlas on the mediator the prefab's own is kept.
            if (gear && gear->iconAtlas) sprite->set_atlas(gear->iconAtlas.get());
            sprite->set_sprite_name(item.iconName);
        }
    FrontendUtils::SetLabel(cellObject, "Label_NAME", item.name());
    cell.equipped = eng::Ref<eng::Object>(cellObject->find_child("Label_EQUIPPED"));
    cell.comingSoon = eng::Ref<eng::Object>(cellObject->find_child("Label_COMINGSOON"));
    // Sets both labels now, so the cell does not show the prefab's state until the first
    // on_update.
    SetGearCellChild(cell.equipped.get(), gear && gear->IsGearEquipped(item.uniqueTag));
    SetGearCellChild(cell.comingSoon.get(), item.comingSoon);
    cells_.push_back(std::move(cell));
}

void FrontendGearSelectionPopulator::on_destroy() {
    // The delegate is bound again from the same object and method, which makes it equal to the one
    // on_start added. Without the removal a panel that outlives the strip would call into a
    // destroyed object.
    if (eng::ui::DragPanel* panel = parentDraggable.get())
        panel->drag_finished.remove(
            GearStripDragFinished::bind(this, &FrontendGearSelectionPopulator::CallbackDragHasFinished));
}

void FrontendGearSelectionPopulator::on_update() {
    FrontendGearMediator* gear = mediator.get();
    // The equipped state is polled, so a change made anywhere shows on the cells without an event.
    // With no mediator every equipped label is off.
    for (const Cell& cell : cells_) {
        if (!cell.button) continue;
        SetGearCellChild(cell.equipped.get(), gear && gear->IsGearEquipped(cell.button->uniqueTag));
        SetGearCellChild(cell.comingSoon.get(), cell.button->isComingSoon);
    }
    const float position = FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get());
    // A tick is due when the strip has nearly reached another cell. With nearbyFraction 0.25 the
    // limit is 0.75: from cell 3, position 3.7 is too near, while 3.8 passes and is stored below
    // as 4.
    if (std::fabs(position - float(lastPanelPosition)) <= 1 - nearbyFraction) return;
    const float now = GearWidgetsNow();
    // In a fast scroll, ticks closer together than minClipRepeatTime are dropped. The position
    // below is updated regardless, so a dropped tick is not made up for later.
    if (now >= lastAudioPlayTime + minClipRepeatTime) {
        PlayUISound(nextTickClip.get());
        lastAudioPlayTime = now;
    }
    lastPanelPosition = catalogue::RoundHalfEvenToInt(position);
}

bool FrontendGearSelectionPopulator::GetCenteredElementTag(std::string& tag) const {
    // The helper takes a non-const object, hence the cast in this const method.
    const FrontendGearSelectorButton* centred =
        FrontendUtils::GetCenteredElementTag<FrontendGearSelectorButton>(const_cast<eng::Object*>(&object()));
    if (!centred) {
        // Cleared so that a caller who reuses one string, as the mediator does, is not left with
        // the tag of an earlier cell. A centred cell with an empty tag also counts as no result.
        tag.clear();
        return false;
    }
    tag = centred->uniqueTag;
    return !tag.empty();
}

void FrontendGearSelectionPopulator::MoveElementToCenter(std::string_view tag) {
    // The predicate holds a view, not a copy, so the text behind the tag has to last for the whole
    // search.
    FrontendUtils::SpringCellToCenter<FrontendGearSelectorButton>(
        &object(), parentDraggable.get(), [tag](const FrontendGearSelectorButton* b) { return b->uniqueTag == tag; });
}

void FrontendGearSelectionPopulator::ForceSpringPanelToFinish() {
    eng::ui::DragPanel* panel = parentDraggable.get();
    eng::ui::Spring* spring = panel ? panel->object().get<eng::ui::Spring>() : nullptr;
    // A spring that is off has no movement left to finish, and the panel stays where it is.
    if (!spring || !spring->enabled()) return;
    // The panel keeps its visible window only through its own moves, so the jump goes through one.
    const eng::Vec3 before = panel->object().local_position();
    // The spring writes the end position straight to the object. That is read, undone and made
    // again as a move of the panel: from x = 0 to x = -300 the object goes back to 0 and the panel
    // is moved by -300.
    spring->finish_now();
    const eng::Vec3 after = panel->object().local_position();
    panel->object().set_local_position(before);
    panel->move_relative(after - before);
}

// Three things can move the strip: a drag in progress, the momentum after it and a spring. The
// mediator accepts a centred item only when none of them is active.
bool FrontendGearSelectionPopulator::IsSettled() const {
    const eng::ui::DragPanel* panel = parentDraggable.get();
    if (!panel) return true;
    if (panel->dragging()) return false;
    const eng::Vec3 m = panel->momentum();
    // Momentum fades gradually, so a tiny remainder counts as rest instead of holding up the
    // selection.
    if (std::fabs(m.x) > 0.0001f || std::fabs(m.y) > 0.0001f) return false;
    const eng::ui::Spring* spring = panel->object().get<eng::ui::Spring>();
    return !spring || !spring->enabled();
}

// A drag can stop between two cells. This springs the strip on to one of them, so that it comes to
// rest with an item in the centre.
void FrontendGearSelectionPopulator::CallbackDragHasFinished() {
    FrontendUtils::SpringPanelToCell(&object(), parentDraggable.get());
}

void FrontendGearSelectionPopulator::describe(eng::TypeBuilder<FrontendGearSelectionPopulator>& b) {
    using P = FrontendGearSelectionPopulator;
    b.field("mediator", &P::mediator)
        .field("uiPrefab", &P::uiPrefab)
        .field("populatedGearTypes", &P::populatedGearTypes)
        .field("parentDraggable", &P::parentDraggable)
        .field("nextTickClip", &P::nextTickClip)
        .field("minClipRepeatTime", &P::minClipRepeatTime)
        .field("nearbyFraction", &P::nearbyFraction)
        .field("lastPanelPosition", &P::lastPanelPosition)
        .field("lastAudioPlayTime", &P::lastAudioPlayTime)
        .method("CallbackDragHasFinished", &P::CallbackDragHasFinished);
}

// ---- Class buttons -----------------------------------------------------------------------------

void FrontendGearClassSelectButton::OnClick() {
    // The mediator ignores a click on the class already shown, so no test is needed here.
    if (FrontendGearMediator* gear = GearMediatorOr(mediator)) gear->OnClassButtonClick(gearClass);
}

void FrontendGearClassSelectButton::describe(eng::TypeBuilder<FrontendGearClassSelectButton>& b) {
    b.field("mediator", &FrontendGearClassSelectButton::mediator)
        .field("gearClass", &FrontendGearClassSelectButton::gearClass)
        .method("OnClick", &FrontendGearClassSelectButton::OnClick);
}

// ---- Equip and purchase buttons ----------------------------------------------------------------

namespace {
// The three clips have the same type, so the compiler will not notice a swapped pair. The order is
// clothing, accessory, tattoo, and both callers keep to it. A value outside the enum gives null.
eng::AudioClip* GearSoundFor(GearType type, eng::AudioClip* clothing, eng::AudioClip* accessory,
                             eng::AudioClip* tattoo) {
    switch (type) {
        case GearType::Clothing: return clothing;
        case GearType::Accessories: return accessory;
        case GearType::Tattoos: return tattoo;
    }
    return nullptr;
}
}  // namespace

void FrontendGearEquipButton::on_start() {
    myMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    // Gives the mediator the button it shows only for items that are owned and not yet equipped.
    if (myMediator) myMediator->RegisterEquipButton(this);
}

void FrontendGearEquipButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendGearEquipButton::on_disable() {
    // A disabled object gets no more on_update calls, so a click still waiting for its delay is
    // carried out now instead of being lost.
    if (delay.IsSet()) Trigger();
}

void FrontendGearEquipButton::Trigger() {
    // Reset comes first because equipping can hide this very button. on_disable would then still
    // find the delay set and equip a second time.
    delay.Reset();
    FrontendGearMediator* gear = GearMediatorOr(myMediator);
    if (!gear) return;
    gear->OnEquipCurrent();
    // The type is remembered now, since the player may have changed class by the time the delayed
    // sound plays.
    justEquippedGearType = gear->GetCurrentGearType();
    // Called by name, so the string must match the method registered in describe.
    invoke("PlayGearSpecificSound", contextSpecificSoundDelay);
}

void FrontendGearEquipButton::PlayGearSpecificSound() {
    PlayUISound(GearSoundFor(justEquippedGearType, equipClothingAudio.get(), equipAccessoryAudio.get(),
                             equipTattooAudio.get()));
}

void FrontendGearEquipButton::describe(eng::TypeBuilder<FrontendGearEquipButton>& b) {
    using B = FrontendGearEquipButton;
    b.field("equipClothingAudio", &B::equipClothingAudio)
        .field("equipTattooAudio", &B::equipTattooAudio)
        .field("equipAccessoryAudio", &B::equipAccessoryAudio)
        .field("contextSpecificSoundDelay", &B::contextSpecificSoundDelay)
        .field("delay", &B::delay)
        .method("OnClick", &B::OnClick)
        .method("Trigger", &B::Trigger)
        .method("PlayGearSpecificSound", &B::PlayGearSpecificSound);
}

void FrontendGearPurchaseButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendGearPurchaseButton::on_disable() {
    // Carries out a waiting purchase when the button is hidden, as the equip button does with its
    // own click.
    if (delay.IsSet()) Trigger();
}

void FrontendGearPurchaseButton::Trigger() {
    // Reset before the purchase, so that a page change it causes cannot run Trigger again through
    // on_disable and buy twice.
    delay.Reset();
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    if (!gear) return;
    // Gold is the method with both flags false. A refusal comes before anything is charged, so the
    // failure branch has nothing to undo.
    if (!gear->RequestPurchase(paymentMethod == PaymentMethod::Coins, paymentMethod == PaymentMethod::Stars)) {
        if (purchaseFailureAudio) PlayUISound(purchaseFailureAudio.get(), volume, pitch);
        if (paymentMethod == PaymentMethod::Coins)
            FrontendCoinFailurePanel::Display();
        else
            FrontendGoldFailurePanel::Display();
        return;
    }
    // The sound for the type of item follows the success clip, so without that clip neither is
    // played.
    if (!purchaseSuccessAudio) return;
    PlayUISound(purchaseSuccessAudio.get(), volume, pitch);
    justBoughtGearType = gear->GetCurrentGearType();
    invoke("PlayGearSpecificSound", contextSpecificSoundDelay);
}

void FrontendGearPurchaseButton::PlayGearSpecificSound() {
    FrontendUtils::PlayAdditionalOneShotSound(GearSoundFor(justBoughtGearType, purchaseClothingAudio.get(),
                                                           purchaseAccessoryAudio.get(), purchaseTattooAudio.get()));
}

void FrontendGearPurchaseButton::describe(eng::TypeBuilder<FrontendGearPurchaseButton>& b) {
    using B = FrontendGearPurchaseButton;
    b.field("purchaseSuccessAudio", &B::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &B::purchaseFailureAudio)
        .field("purchaseClothingAudio", &B::purchaseClothingAudio)
        .field("purchaseTattooAudio", &B::purchaseTattooAudio)
        .field("purchaseAccessoryAudio", &B::purchaseAccessoryAudio)
        .field("contextSpecificSoundDelay", &B::contextSpecificSoundDelay)
        .field("volume", &B::volume)
        .field("pitch", &B::pitch)
        .field("paymentMethod", &B::paymentMethod)
        .field("delay", &B::delay)
        .method("OnClick", &B::OnClick)
        .method("Trigger", &B::Trigger)
        .method("PlayGearSpecificSound", &B::PlayGearSpecificSound);
}

// ---- Panels ------------------------------------------------------------------------------------

void FrontendGearInfoPanel::on_start() {
    // The sub-panels are looked up before the panel registers, because the mediator reaches them
    // through it when it refreshes. The update is only queued here and runs in the mediator's
    // on_update.
    clothingChild = eng::Ref<eng::Object>(object().find_child("Clothing"));
    tattooChild = eng::Ref<eng::Object>(object().find_child("Tattoos"));
    accessoryChild = eng::Ref<eng::Object>(object().find_child("Accessories"));
    myMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    if (myMediator) {
        myMediator->Register(this);
        myMediator->QueueInfoPanelUpdate();
    }
    isInitialised = true;
}

void FrontendGearInfoPanel::on_enable() {
    // The first enabling comes before on_start, when there are no children or mediator yet.
    // on_start queues that first update itself, and this covers each later enabling.
    if (isInitialised && myMediator) myMediator->QueueInfoPanelUpdate();
}

void FrontendGearPricePanel::on_start() {
    myMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    // Nothing is registered here. The mediator already has the dialogue, passed on by the sentry,
    // and only needs to be told to refresh it.
    if (myMediator) myMediator->QueuePricePanelUpdate();
    isInitialised = true;
}

void FrontendGearPricePanel::on_enable() {
    if (isInitialised && myMediator) myMediator->QueuePricePanelUpdate();
}

void FrontendGearStarPanel::on_enable() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    if (!gear) return;
    // The price is read once per enabling, so the label keeps that figure until the panel is
    // enabled again.
    starPrice = gear->GetStarPrice();
    FrontendUtils::SetLabel(&object(), "Label_Stars", std::to_string(starPrice));
}

// ---- Value displays ----------------------------------------------------------------------------

std::string FrontendGearPrice::Format(MoneyType type, int amount) {
    // Any type other than coins or gold gets the star prefix.
    const char* prefix = type == MoneyType::Coins  ? FrontendUtils::CashPrefix
                         : type == MoneyType::Gold ? FrontendUtils::GoldPrefix
                                                   : FrontendUtils::StarPrefix;
    return prefix + FrontendUtils::FormatAmount(amount) + "[-]";
}

void FrontendGearPrice::on_update() {
    FrontendGearMediator* gear = GearMediatorOr(mediator);
    if (!gear) return;
    const int value = gear->GetMoneyPrice(moneyType == MoneyType::Coins, moneyType == MoneyType::Stars);
    // The price field may start out equal to the first value read, for example 0. Without written_
    // the label would then keep its scene text.
    if (value == price && written_) return;
    price = value;
    written_ = true;
    WriteGearLabel(object(), Format(moneyType, value));
}

void FrontendGearPrice::describe(eng::TypeBuilder<FrontendGearPrice>& b) {
    b.field("mediator", &FrontendGearPrice::mediator).field("moneyType", &FrontendGearPrice::moneyType);
}

void FrontendGearStatValue::on_start() {
    // The mediator is looked up only here, so if it does not exist yet the bar stays as it is.
    myMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    myFilledSprite = object().get<eng::ui::Sprite>();
}

void FrontendGearStatValue::on_update() {
    if (!myMediator || !myFilledSprite) return;
    const float ratio = myMediator->GetCurrentGearStatRatio(whichStat);
    // An exact comparison is enough, as the same item gives the same ratio again, and it avoids a
    // redraw in each frame.
    if (myFilledSprite->fill_amount() != ratio) myFilledSprite->set_fill_amount(ratio);
}

void FrontendGearStatValue::describe(eng::TypeBuilder<FrontendGearStatValue>& b) {
    b.field("whichStat", &FrontendGearStatValue::whichStat);
}

void FrontendGearNameValue::on_update() {
    FrontendGearMediator* gear = GearMediatorOr(mediator);
    if (!gear) return;
    // This refers to a string the mediator owns and may rewrite for the next item, so a copy is
    // kept for the comparison.
    const std::string& name = gear->GetCurrentDisplayName();
    if (name == displayName) return;
    displayName = name;
    WriteGearLabel(object(), displayName);
}

void FrontendGearNameValue::describe(eng::TypeBuilder<FrontendGearNameValue>& b) {
    b.field("mediator", &FrontendGearNameValue::mediator);
}

void FrontendGearDescriptionValue::on_update() {
    FrontendGearMediator* gear = GearMediatorOr(mediator);
    if (!gear) return;
    // Works like the name display: the mediator's text is copied only when it differs, so a long
    // description is not laid out again each frame.
    const std::string& text = gear->GetCurrentDescription();
    if (text == description) return;
    description = text;
    WriteGearLabel(object(), description);
}

void FrontendGearDescriptionValue::describe(eng::TypeBuilder<FrontendGearDescriptionValue>& b) {
    b.field("mediator", &FrontendGearDescriptionValue::mediator);
}

std::string FrontendGearTattooBonusValue::Format(int amount) {
    return FrontendUtils::CashSymbol + FrontendUtils::FormatAmount(amount);
}

void FrontendGearTattooBonusValue::on_start() {
    myMediator = eng::Ref<FrontendGearMediator>(FrontendGearMediator::GetFromCustomisationCentral());
    myLabel = object().get<eng::ui::Label>();
}

void FrontendGearTattooBonusValue::on_update() {
    if (!myMediator || !myLabel) return;
    const int bonus = myMediator->GetCurrentTattooBonus();
    // The last value written is kept as a number, so the text is formatted only when the bonus
    // changes.
    if (bonus == writtenValue) return;
    writtenValue = bonus;
    myLabel->set_text(Format(bonus));
}

// ---- The page sentry ---------------------------------------------------------------------------

FrontendGearMediator* FrontendGearPanelSentry::Mediator() { return GearMediatorOr(mediator); }

void FrontendGearPanelSentry::on_enable() {
    FrontendGearMediator* gear = Mediator();
    if (!gear) return;
    // Only references that are filled in here are passed on, so an empty one leaves what the
    // mediator already has.
    if (gearPedastal) gear->gearPedastal = gearPedastal;
    if (priceDialogue) gear->priceDialogue = priceDialogue;
    if (starLockPanel) gear->starLockPanel = starLockPanel;
    if (purchaseSuccessFX) gear->purchaseSuccessFX = purchaseSuccessFX;
    if (starUnlockTween) gear->starUnlockTween = starUnlockTween;
    if (starUnlockFX) gear->starUnlockFX = starUnlockFX;
    if (pageMachine) gear->fsm = pageMachine;
    // Comes last, because opening the page leads to the dialogue, pedestal and state machine set
    // above.
    gear->OnGearMenuActivate();
}

void FrontendGearPanelSentry::on_disable() {
    if (FrontendGearMediator* gear = Mediator()) gear->OnGearMenuDeactivate();
}

void FrontendGearPanelSentry::DoMenuExit() {
    // Discounts are dropped on leaving the menu and not in on_disable, so they last while the page
    // is merely hidden.
    if (FrontendGearMediator* gear = Mediator()) gear->ClearDiscounts();
}

void FrontendGearPanelSentry::describe(eng::TypeBuilder<FrontendGearPanelSentry>& b) {
    using S = FrontendGearPanelSentry;
    b.field("mediator", &S::mediator)
        .field("gearPedastal", &S::gearPedastal)
        .field("priceDialogue", &S::priceDialogue)
        .field("starLockPanel", &S::starLockPanel)
        .field("purchaseSuccessFX", &S::purchaseSuccessFX)
        .field("starUnlockTween", &S::starUnlockTween)
        .field("starUnlockFX", &S::starUnlockFX)
        .field("pageMachine", &S::pageMachine)
        .method("DoMenuExit", &S::DoMenuExit);
}

}  // namespace qs
