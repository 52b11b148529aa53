/*
 * Fills and drives the weapon customiser: a ribbon of patterns, a ribbon of attachments, and the
 * equip button, stats panel, purchase panel and opener around them. They all work through one
 * mediator, fetched at start-up, which supplies the lists, prices and statuses and receives the
 * player's choices. A pattern is chosen by being centred in its ribbon, an attachment by being
 * tapped. Each ribbon marks its option active in the mediator when it builds its cells and
 * inactive when it is disabled. The two panels poll the mediator in their updates and redraw only
 * when what they compare has changed or a refresh is forced.
 */
#include "shops/frontend_weapons_customiser.hpp"

#include <string>

#include "core/ui_infinite_ribbon.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

using CustomiserOptions = FrontendWeaponsMediator::OptionsActive;
using CustomiserStatus = FrontendWeaponsMediator::InteractionStatus;

// The fewest cells the pattern ribbon is filled to. Whole passes over the list are added until the
// count reaches it, so 4 visible patterns give 4, 8, then 12 cells, while 15 give a single pass of
// 15.
constexpr int kCustomiserLeastPatternCells = 11;

// An empty reference is skipped, so a prefab or panel that lacks one of the optional children
// still works with the rest.
void CustomiserShow(const eng::Ref<eng::Object>& child, bool shown) {
    if (eng::Object* o = child.get()) o->set_active(shown);
}

// A null parent or a path that is not found gives an empty reference, which lets a lookup start
// from the result of an earlier one without a check between them.
eng::Ref<eng::Object> CustomiserChild(eng::Object* parent, std::string_view path) {
    eng::Object* child = parent ? parent->find_child(path) : nullptr;
    return child ? child->ref() : eng::Ref<eng::Object>();
}

// Detached first, so that the layout and the centring this frame no longer meet the cells.
void CustomiserClearCells(eng::Object& grid) {
    // The loop ends only because detaching takes the child out of the grid's list; destroying it
    // without detaching could leave the list unchanged and the loop running.
    while (!grid.children().empty()) {
        eng::Object* child = grid.children().back();
        child->set_parent(nullptr);
        grid.world().destroy(child);
    }
}

void CustomiserResetPanel(eng::ui::DragPanel* panel) {
    if (panel) panel->reset_position();
}

// Real time, so the spacing of the ribbon's tick sounds does not depend on the game's time being
// stopped or scaled.
float CustomiserRealNow() { return eng::Engine::current().clock().real_time_since_startup(); }

}  // namespace

// ---- Cells ------------------------------------------------------------------------------------

void FrontendWeaponsPatternsButton::Initialise(std::string_view uniqueTag, FrontendWeaponsPatternsPopulator* parent) {
    // The tag is the pattern's own, without the pass number that the cell's name carries, so
    // repeated cells of one pattern answer alike to ownership and equipped checks.
    myUniqueTag = uniqueTag;
    myParent = eng::Ref<FrontendWeaponsPatternsPopulator>(parent);
}

void FrontendWeaponsPatternsButton::SetOwned(bool isOwned) { CustomiserShow(ownershipSpriteTrans, isOwned); }

void FrontendWeaponsPatternsButton::ClearSelector() { CustomiserShow(selectorSpriteTrans, false); }

// Returns whether there was a selector to show. The ribbon records the cell as its current centre
// only on true.
bool FrontendWeaponsPatternsButton::SetSelector() {
    eng::Object* selector = selectorSpriteTrans.get();
    if (!selector) return false;
    selector->set_active(true);
    return true;
}

// A tap only scrolls the ribbon. The pattern becomes the selected one when the ribbon's update
// finds its cell in the centre, so tapping and dragging end in the same path.
void FrontendWeaponsPatternsButton::OnClick() {
    if (FrontendWeaponsPatternsPopulator* parent = myParent.get()) parent->MoveToCenter(myUniqueTag);
}

// Both sprites are looked up once, on creation; until then the references are empty and the show
// and hide methods have no effect.
void FrontendWeaponsPatternsButton::on_create() {
    selectorSpriteTrans = CustomiserChild(&object(), "Sprite_SELECTOR");
    ownershipSpriteTrans = CustomiserChild(&object(), "Sprite_TICK");
}

void FrontendWeaponsPatternsButton::describe(eng::TypeBuilder<FrontendWeaponsPatternsButton>& b) {
    b.property("uniqueTag", [](const FrontendWeaponsPatternsButton& c) {
         return c.myUniqueTag;
     }).method("OnClick", [](FrontendWeaponsPatternsButton& c) { c.OnClick(); });
}

void FrontendWeaponsAttachmentButton::Initialise(std::string_view uniqueTag,
                                                 FrontendWeaponsAttachmentsPopulator* parent) {
    myUniqueTag = uniqueTag;
    myParent = eng::Ref<FrontendWeaponsAttachmentsPopulator>(parent);
}

void FrontendWeaponsAttachmentButton::SetOwned(bool isOwned) { CustomiserShow(ownershipSpriteTrans, isOwned); }

void FrontendWeaponsAttachmentButton::ClearSelector() { CustomiserShow(selectorSpriteTrans, false); }

void FrontendWeaponsAttachmentButton::ShowSelector() { CustomiserShow(selectorSpriteTrans, true); }

// Unlike a pattern cell, a tap selects at once. The cell marks itself first and the ribbon then
// clears the mark on the cell chosen before.
void FrontendWeaponsAttachmentButton::OnClick() {
    ShowSelector();
    if (FrontendWeaponsAttachmentsPopulator* parent = myParent.get()) parent->OnSelectionClick(myUniqueTag, this);
}

void FrontendWeaponsAttachmentButton::on_create() {
    selectorSpriteTrans = CustomiserChild(&object(), "Sprite_SELECTOR");
    ownershipSpriteTrans = CustomiserChild(&object(), "Sprite_TICK");
}

void FrontendWeaponsAttachmentButton::describe(eng::TypeBuilder<FrontendWeaponsAttachmentButton>& b) {
    b.property("uniqueTag", [](const FrontendWeaponsAttachmentButton& c) {
         return c.myUniqueTag;
     }).method("OnClick", [](FrontendWeaponsAttachmentButton& c) { c.OnClick(); });
}

// ---- Pattern ribbon ---------------------------------------------------------------------------

void FrontendWeaponsPatternsPopulator::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (myMediator) myMediator->Register(this);
    UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>();
    myRibbon = ribbon ? eng::Ref<UIInfiniteRibbon>(ribbon) : eng::Ref<UIInfiniteRibbon>();
    eng::ui::CentreOnChild* centre = object().get<eng::ui::CentreOnChild>();
    myCenterOnChild = centre ? eng::Ref<eng::ui::CentreOnChild>(centre) : eng::Ref<eng::ui::CentreOnChild>();
    eng::Object* parent = object().parent();
    eng::ui::DragPanel* drag = parent ? parent->get<eng::ui::DragPanel>() : nullptr;
    myParentDraggable = drag ? eng::Ref<eng::ui::DragPanel>(drag) : eng::Ref<eng::ui::DragPanel>();
    needsGeneration = true;
}

// Raises the flag and leaves the work to the next update, so the ribbon is rebuilt each time it is
// shown and picks up a weapon selected in the meantime.
void FrontendWeaponsPatternsPopulator::on_enable() {
    currentCenter = {};
    needsGeneration = true;
}

// Pairs with the activation in RegenerateTheGrid; the panels read the active option to decide what
// to show.
void FrontendWeaponsPatternsPopulator::on_disable() {
    if (myMediator) myMediator->SetOptionPatternsActive(false);
}

// Rebuilds if asked, then treats whichever cell is centred as the selection. The mediator gets the
// tag on every update, while the selector and the sound follow only a change of cell.
void FrontendWeaponsPatternsPopulator::on_update() {
    if (!myMediator) return;
    if (needsGeneration) RegenerateTheGrid();
    FrontendWeaponsPatternsButton* centred =
        FrontendUtils::GetCenteredElementTag<FrontendWeaponsPatternsButton>(&object());
    if (!centred) return;
    // The mediator takes an unchanged pattern as nothing to do.
    myMediator->SetSelectedWeaponPattern(centred->GetUniqueTag());
    if (centred == currentCenter.get()) return;
    // The old mark goes before the new one is shown, so two cells never keep the selector
    // together. After a rebuild the reference is empty and there is nothing to clear.
    if (FrontendWeaponsPatternsButton* previous = currentCenter.get()) previous->ClearSelector();
    if (centred->SetSelector()) currentCenter = eng::Ref<FrontendWeaponsPatternsButton>(centred);
    const float now = CustomiserRealNow();
    // Limits how often the tick sounds when the ribbon is flung past many cells. With a minimum of
    // 0.1 and a tick at 5.0, a change at 5.05 is silent and one at 5.12 sounds. Silent changes
    // leave the stored time alone, so they do not lengthen the wait.
    if (now >= lastAudioPlayTime + minClipRepeatTime) {
        eng::ui::play_sound(nextTickClip.get());
        lastAudioPlayTime = now;
    }
}

// Empties the grid, fills it from the mediator's patterns for the selected weapon, lays it out and
// centres it, then sets the marks. Without a mediator or prefab the grid stays empty but the
// layout steps still run.
void FrontendWeaponsPatternsPopulator::RegenerateTheGrid() {
    // Cleared first, so a request for another rebuild raised during this one is kept for the next
    // update.
    needsGeneration = false;
    if (myMediator) myMediator->SetOptionPatternsActive(true);
    CustomiserClearCells(object());
    currentCenter = {};
    eng::ui::DragPanel* drag = myParentDraggable.get();
    CustomiserResetPanel(drag);

    if (myMediator && patternButtonPrefab) {
        const auto& patterns = myMediator->GetCurrentSelectedPatterns();
        // The count is tested only between passes, so each pattern is repeated equally often and
        // the order stays regular when the ribbon wraps round.
        for (int pass = 0; int(object().children().size()) < kCustomiserLeastPatternCells; ++pass) {
            bool added = false;
            for (const auto& pattern : patterns) {
                // Null and hidden entries make no cell and do not count as added, so a list of
                // nothing but these ends after one pass.
                if (!pattern || pattern->hidden) continue;
                eng::Object* cell = eng::instantiate(world(), *patternButtonPrefab, &object());
                if (!cell) continue;
                added = true;
                cell->set_local_scale(patternButtonPrefab->root().scale);
                // The pass number keeps the names of repeated cells apart: a tag "dots" gives
                // "dots_0", "dots_1" and so on.
                cell->set_name(pattern->uniqueTag + "_" + std::to_string(pass));
                FrontendUtils::SetSprite(cell, "SPRITE_WEAPON_PATTERN", pattern->buttonSprite, true);
                cell->get_or_add<FrontendWeaponsPatternsButton>()->Initialise(pattern->uniqueTag, this);
            }
            // A list with nothing to show would never fill the ribbon.
            if (!added) break;
        }
    }

    if (UIInfiniteRibbon* ribbon = myRibbon.get()) ribbon->Reposition();
    // The panel is reset before filling and again after the layout, so that the centring below
    // measures from the panel's start position and not from where the player last dragged it.
    CustomiserResetPanel(drag);
    if (eng::ui::CentreOnChild* centre = myCenterOnChild.get()) centre->recenter_now();
    // Both refreshes walk the grid's children, so they must come after the cells exist and have
    // their tags.
    RefreshEquippedStatus();
    RefreshOwnedStatus();
}

// Asks the mediator about each cell by tag and shows or hides its equipped mark. Children without
// the button, and cells without the mark, are skipped.
void FrontendWeaponsPatternsPopulator::RefreshEquippedStatus() {
    if (!myMediator) return;
    for (eng::Object* child : object().children())
        if (const FrontendWeaponsPatternsButton* cell = child->get<FrontendWeaponsPatternsButton>())
            if (eng::Object* mark = child->find_child("SPRITE_WEAPON_PATTERN_EQUIPPED"))
                mark->set_active(myMediator->IsWeaponPatternEquipped(cell->GetUniqueTag()));
}

void FrontendWeaponsPatternsPopulator::RefreshOwnedStatus() {
    if (!myMediator) return;
    for (eng::Object* child : object().children())
        if (FrontendWeaponsPatternsButton* cell = child->get<FrontendWeaponsPatternsButton>())
            cell->SetOwned(myMediator->IsWeaponPatternOwned(cell->GetUniqueTag()));
}

// Updates the marks on the cells already there and does not rebuild, so the ribbon keeps its
// position and its selection after a purchase.
void FrontendWeaponsPatternsPopulator::OnOwnedStatusChange() {
    RefreshOwnedStatus();
    RefreshEquippedStatus();
}

// Matches by tag, which several cells can share when a short list is repeated. Any of them will
// do, because the mediator is told only the tag of the cell that ends up centred.
void FrontendWeaponsPatternsPopulator::MoveToCenter(std::string_view tag) {
    FrontendUtils::SpringCellToCenter<FrontendWeaponsPatternsButton>(
        &object(), myParentDraggable.get(),
        [tag](const FrontendWeaponsPatternsButton* cell) { return cell->GetUniqueTag() == tag; });
}

void FrontendWeaponsPatternsPopulator::describe(eng::TypeBuilder<FrontendWeaponsPatternsPopulator>& b) {
    b.field("patternButtonPrefab", &FrontendWeaponsPatternsPopulator::patternButtonPrefab)
        .field("nextTickClip", &FrontendWeaponsPatternsPopulator::nextTickClip)
        .field("minClipRepeatTime", &FrontendWeaponsPatternsPopulator::minClipRepeatTime)
        .field("lastAudioPlayTime", &FrontendWeaponsPatternsPopulator::lastAudioPlayTime);
}

// ---- Attachment ribbon ------------------------------------------------------------------------

void FrontendWeaponsAttachmentsPopulator::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (myMediator) myMediator->Register(this);
    UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>();
    myRibbon = ribbon ? eng::Ref<UIInfiniteRibbon>(ribbon) : eng::Ref<UIInfiniteRibbon>();
    eng::ui::CentreOnChild* centre = object().get<eng::ui::CentreOnChild>();
    myCenterOnChild = centre ? eng::Ref<eng::ui::CentreOnChild>(centre) : eng::Ref<eng::ui::CentreOnChild>();
    RegenerateTheGrid();
}

void FrontendWeaponsAttachmentsPopulator::on_enable() {
    currentButton = {};
    needsRegeneration = true;
}

void FrontendWeaponsAttachmentsPopulator::on_disable() {
    if (myMediator) myMediator->SetOptionAttachmentsActive(false);
}

// Runs without a mediator check, as the rebuild makes its own; no mediator simply leaves an empty
// ribbon.
void FrontendWeaponsAttachmentsPopulator::on_update() {
    if (needsRegeneration) RegenerateTheGrid();
}

// Builds one cell for each visible attachment, with no repeats to fill the ribbon. A rebuild drops
// the earlier choice's mark, and only a prompted attachment starts out marked.
void FrontendWeaponsAttachmentsPopulator::RegenerateTheGrid() {
    if (myMediator) myMediator->SetOptionAttachmentsActive(true);
    needsRegeneration = false;
    CustomiserClearCells(object());
    currentButton = {};
    eng::Object* parent = object().parent();
    // Searched for on each build, beginning at the grid's parent, and may be null; the resets
    // below allow for that.
    eng::ui::DragPanel* drag = parent ? parent->get_in_parent<eng::ui::DragPanel>() : nullptr;
    CustomiserResetPanel(drag);

    if (myMediator && attachmentsButtonPrefab) {
        for (const auto& attachment : myMediator->GetCurrentSelectedAttachments()) {
            if (!attachment || attachment->hidden) continue;
            eng::Object* cell = eng::instantiate(world(), *attachmentsButtonPrefab, &object());
            if (!cell) continue;
            cell->set_local_scale(attachmentsButtonPrefab->root().scale);
            cell->set_name(attachment->uniqueTag);
            FrontendUtils::SetSprite(cell, "SPRITE_WEAPON_ATTACHMENT", attachment->iconName, true);
            FrontendWeaponsAttachmentButton* button = cell->get_or_add<FrontendWeaponsAttachmentButton>();
            button->Initialise(attachment->uniqueTag, this);
            // A prompt selects its attachment once; later rebuilds leave the choice to the player.
            if (!myMediator->promptedAttachment.empty() && myMediator->promptedAttachment == attachment->uniqueTag) {
                // Only the mark and the current button are set here; the mediator is not told of a
                // selection as it is on a tap. Recording the button lets the next tap clear this
                // mark. The prompt is cleared only on a match, so one whose attachment is not
                // listed waits for a later build.
                button->ShowSelector();
                currentButton = eng::Ref<FrontendWeaponsAttachmentButton>(button);
                myMediator->promptedAttachment.clear();
            }
        }
    }

    if (UIInfiniteRibbon* ribbon = myRibbon.get()) ribbon->Reposition();
    CustomiserResetPanel(drag);
    if (eng::ui::CentreOnChild* centre = myCenterOnChild.get()) centre->recenter_now();
    RefreshOwnedStatus();
}

void FrontendWeaponsAttachmentsPopulator::RefreshOwnedStatus() {
    if (!myMediator) return;
    for (eng::Object* child : object().children())
        if (FrontendWeaponsAttachmentButton* cell = child->get<FrontendWeaponsAttachmentButton>())
            cell->SetOwned(myMediator->IsWeaponAttachmentOwned(cell->GetUniqueTag()));
}

// Passes the choice to the mediator, then moves the record of the marked cell.
void FrontendWeaponsAttachmentsPopulator::OnSelectionClick(std::string_view tag,
                                                           FrontendWeaponsAttachmentButton* button) {
    if (myMediator) myMediator->SetSelectedWeaponAttachment(tag);
    FrontendWeaponsAttachmentButton* previous = currentButton.get();
    // Tapping the marked cell again must not clear it: the button has just shown its own selector
    // before calling here.
    if (previous && previous != button) previous->ClearSelector();
    currentButton = eng::Ref<FrontendWeaponsAttachmentButton>(button);
}

void FrontendWeaponsAttachmentsPopulator::describe(eng::TypeBuilder<FrontendWeaponsAttachmentsPopulator>& b) {
    b.field("attachmentsButtonPrefab", &FrontendWeaponsAttachmentsPopulator::attachmentsButtonPrefab);
}

// ---- Equip button -----------------------------------------------------------------------------

void FrontendWeaponsCustomisationEquipButton::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    delay.Reset();
}

// Acts once the delay has run out, on the first update that sees it.
void FrontendWeaponsCustomisationEquipButton::on_update() {
    if (delay.IsTriggered()) Fire();
}

// A disabled button gets no more updates, so a tap still waiting is carried out here instead of
// being lost.
void FrontendWeaponsCustomisationEquipButton::on_disable() {
    if (delay.IsSet()) Fire();
}

void FrontendWeaponsCustomisationEquipButton::Fire() {
    // The delay is reset before the mediator is called. Otherwise the next update would equip
    // again, and if equipping closes this panel, on_disable would find the delay still set and
    // fire a second time.
    delay.Reset();
    if (myMediator) myMediator->OnEquipCurrentCustomisation();
}

void FrontendWeaponsCustomisationEquipButton::describe(eng::TypeBuilder<FrontendWeaponsCustomisationEquipButton>& b) {
    b.field("delay", &FrontendWeaponsCustomisationEquipButton::delay)
        .method("OnClick", [](FrontendWeaponsCustomisationEquipButton& e) { e.OnClick(); });
}

// ---- Information panel ------------------------------------------------------------------------

namespace {

// One row of the stats panel: the child holding the bar, its two labels, and the stat they show.
// The member pointer lets the same row read both the weapon's stats and the attachment's modifier.
struct CustomiserStatBar {
    std::string_view bar, amountLabel, modifierLabel;
    int catalogue::WeaponStats::*stat;
    bool lowerIsBetter;
};

// Cooldown is the only row where a lower value is better, which turns its colours round. A new
// stat needs only a row here and matching children under the stats panel.
constexpr CustomiserStatBar kCustomiserStatBars[] = {
    {"1_TargetBar", "Label_TARGET_AMOUNT", "Label_TARGET_MODIFIER", &catalogue::WeaponStats::tagCount, false},
    {"2_DamageBar", "Label_DAMAGE_AMOUNT", "Label_DAMAGE_MODIFIER", &catalogue::WeaponStats::firePower, false},
    {"3_Cooldown", "Label_COOLDOWN_AMOUNT", "Label_COOLDOWN_MODIFIER", &catalogue::WeaponStats::cooldownSeconds, true},
    {"4_MaxAmmoClipBar", "Label_MAXCLIP_AMOUNT", "Label_MAXCLIP_MODIFIER", &catalogue::WeaponStats::maxClip, false},
};

// Writes the signed change and colours it by whether it helps. A firePower change of 2 shows "+2"
// in green, a cooldown change of 2 shows "+2" in red and one of -3 shows "-3" in green. No
// modification, or a change of 0, leaves the label empty.
void CustomiserSetModifierLabel(eng::Object* bar, std::string_view labelName, bool isModified, int value,
                                bool lowerIsBetter) {
    if (!isModified) {
        FrontendUtils::SetLabel(bar, labelName, std::string());
        return;
    }
    const eng::Color better = eng::Color::green(), worse = eng::Color::red();
    // Only positive values need a sign added; the text of a negative number already has its minus.
    if (value > 0)
        FrontendUtils::SetLabel(bar, labelName, "+" + std::to_string(value), lowerIsBetter ? worse : better);
    else if (value < 0)
        FrontendUtils::SetLabel(bar, labelName, std::to_string(value), lowerIsBetter ? better : worse);
    else
        FrontendUtils::SetLabel(bar, labelName, std::string(), eng::Color::black());
}

}  // namespace

void FrontendWeaponsCustomisationInformationPanel::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (myMediator) myMediator->Register(this);
    statsPanelTrans = CustomiserChild(&object(), "Stats");
}

void FrontendWeaponsCustomisationInformationPanel::on_update() {
    if (!myMediator) return;
    const CustomiserOptions status = myMediator->GetOptionsActiveStatus();
    // The comparison sees only which option is active. A change of attachment or stats within that
    // option leaves it equal, so it needs forceRefresh to reach the labels.
    if (status == activeStatus && !forceRefresh) return;
    activeStatus = status;
    forceRefresh = false;
    Redraw();
}

// Called only from on_update, which has checked the mediator. The stats are visible for
// attachments alone, but the labels are filled in either case.
void FrontendWeaponsCustomisationInformationPanel::Redraw() {
    CustomiserShow(statsPanelTrans, activeStatus == CustomiserOptions::Attachments);
    eng::Object* stats = statsPanelTrans.get();
    if (!stats) return;
    catalogue::WeaponStats shown = myMediator->GetCurrentSelectedWeaponStats();
    // The player's ammunition bonus is added to a local copy, so the mediator's stats are
    // untouched. A clip of 6 with a bonus of 2 shows 8, while the modifier label still shows only
    // the attachment's own change.
    if (CustomisationPlayer* player = myMediator->GetPlayer()) shown.maxClip += player->GetAmmoPoolModifier();
    catalogue::WeaponStats modifier;
    const bool isModified = myMediator->DoesWeaponAttachmentModifyBaseStats(modifier);
    for (const CustomiserStatBar& row : kCustomiserStatBars) {
        eng::Object* bar = stats->find_child(row.bar);
        if (!bar) continue;
        FrontendUtils::SetLabel(bar, row.amountLabel, std::to_string(shown.*row.stat));
        CustomiserSetModifierLabel(bar, row.modifierLabel, isModified, modifier.*row.stat, row.lowerIsBetter);
    }
}

void FrontendWeaponsCustomisationInformationPanel::describe(
    eng::TypeBuilder<FrontendWeaponsCustomisationInformationPanel>& b) {
    b.property("forceRefresh", [](const FrontendWeaponsCustomisationInformationPanel& p) {
         return p.forceRefresh;
     }).method("OnWeaponAttachmentInfoChange", [](FrontendWeaponsCustomisationInformationPanel& p) {
        p.OnWeaponAttachmentInfoChange();
    });
}

// ---- Interaction panel ------------------------------------------------------------------------

void FrontendWeaponsCustomisationInteractionPanel::on_start() {
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
    eng::Object* self = &object();
    deliveryPanelTrans = CustomiserChild(self, "DELIVERY");
    purchasePanelTrans = CustomiserChild(self, "FORSALE");
    equippedPanelTrans = CustomiserChild(self, "EQUIPPED");
    possiblePanelTrans = CustomiserChild(self, "OWNED");
    goldButtonTrans = CustomiserChild(purchasePanelTrans.get(), "Button_Purchase_Gold");
    coinButtonTrans = CustomiserChild(purchasePanelTrans.get(), "Button_Purchase_Coin");
    orLabelTrans = CustomiserChild(purchasePanelTrans.get(), "Label_OR");
    backgroundTrans = CustomiserChild(self, "SlicedSprite_BORDER");
    discountedTrans = CustomiserChild(self, "DISCOUNTED");
    // The price buttons set only the coin button's currency; the gold one always pays gold.
    if (eng::Object* gold = goldButtonTrans.get())
        if (IFrontendPurchaseButton* purchase = gold->get_interface<IFrontendPurchaseButton>())
            purchase->SetPaymentMethod(PaymentMethod::Gold);
    forceRefresh = true;
}

// Makes the next update redraw even if status and prices equal those from before the panel was
// hidden.
void FrontendWeaponsCustomisationInteractionPanel::on_enable() { forceRefresh = true; }

// Asks for the status and prices of the active option on each update, with patterns as the case
// for anything but attachments. Prices are compared too, since an item can stay buyable while its
// price changes: going from 100 to 80 coins must redraw the buttons.
void FrontendWeaponsCustomisationInteractionPanel::on_update() {
    if (!myMediator) return;
    int coinPrice = 0, goldPrice = 0;
    const InteractionStatus status = myMediator->GetOptionsActiveStatus() == CustomiserOptions::Attachments
                                         ? myMediator->GetCurrentAttachmentStatus(coinPrice, goldPrice)
                                         : myMediator->GetCurrentPatternStatus(coinPrice, goldPrice);
    if (status == activeStatus && coinPrice == activeCoinPrice && goldPrice == activeGoldPrice && !forceRefresh) return;
    // Stored before Redraw, which takes its status and prices from these fields and not from
    // arguments.
    activeStatus = status;
    activeCoinPrice = coinPrice;
    activeGoldPrice = goldPrice;
    forceRefresh = false;
    Redraw();
}

// Sets the visibility of each child the state concerns, the hidden ones included, because the
// panel may come from any other state.
void FrontendWeaponsCustomisationInteractionPanel::Redraw() {
    switch (activeStatus) {
        case InteractionStatus::Equipped:
        case InteractionStatus::Inactive:
            for (const auto* child : {&deliveryPanelTrans, &purchasePanelTrans, &equippedPanelTrans,
                                      &possiblePanelTrans, &backgroundTrans, &discountedTrans})
                CustomiserShow(*child, false);
            break;
        case InteractionStatus::Equippable:
            // The discount mark lies outside the purchase panel, so hiding that panel does not
            // hide it and it has to be listed here.
            for (const auto* child : {&deliveryPanelTrans, &purchasePanelTrans, &equippedPanelTrans, &discountedTrans})
                CustomiserShow(*child, false);
            CustomiserShow(possiblePanelTrans, true);
            CustomiserShow(backgroundTrans, true);
            break;
        case InteractionStatus::Buyable: {
            for (const auto* child : {&deliveryPanelTrans, &equippedPanelTrans, &possiblePanelTrans})
                CustomiserShow(*child, false);
            CustomiserShow(purchasePanelTrans, true);
            CustomiserShow(backgroundTrans, true);
            int coinPercent = 0, goldPercent = 0;
            const bool discounted = myMediator->IsAttachmentDiscounted(coinPercent, goldPercent);
            CustomiserShow(discountedTrans, discounted);
            if (discounted)
                FrontendUtils::SetLabel(discountedTrans.get(), "Label",
                                        std::to_string(coinPercent != 0 ? coinPercent : goldPercent) + "%\n OFF!");
            // There is no third purchase button here, so that pair is passed as null and 0.
            FrontendUtils::SetupUpPricePurchaseButtons(coinButtonTrans.get(), activeCoinPrice, goldButtonTrans.get(),
                                                       activeGoldPrice, nullptr, 0, orLabelTrans.get());
            break;
        }
        case InteractionStatus::Locked:
        case InteractionStatus::Soldout:
        case InteractionStatus::InsufficientStars: break;
    }
}

void FrontendWeaponsCustomisationInteractionPanel::describe(
    eng::TypeBuilder<FrontendWeaponsCustomisationInteractionPanel>& b) {
    b.property("activeStatus",
               [](const FrontendWeaponsCustomisationInteractionPanel& p) { return int(p.activeStatus); });
}

// ---- Opener -----------------------------------------------------------------------------------

void FrontendWeaponCustomisationPanelEnabling::StartUp() {
    FrontendPanelEnabling::StartUp();
    myMediator = FrontendWeaponsMediator::GetFromCustomisationCentral();
}

// Opens the customiser only for a selected weapon that is equipped or can be equipped. For any
// other status, such as one still to be bought, the tap does nothing. The prices are filled in
// because the call demands them and are not used.
void FrontendWeaponCustomisationPanelEnabling::OnClick() {
    if (!myMediator) return;
    int coins = 0, gold = 0, stars = 0;
    const CustomiserStatus status =
        myMediator->GetInteractionStatus(myMediator->currentSelectedItemIndex, coins, gold, stars);
    if (status == CustomiserStatus::Equipped || status == CustomiserStatus::Equippable)
        FrontendPanelEnabling::OnClick();
}

void FrontendWeaponCustomisationPanelEnabling::describe(eng::TypeBuilder<FrontendWeaponCustomisationPanelEnabling>& b) {
    b.base<FrontendPanelEnabling>();
}

}  // namespace qs
