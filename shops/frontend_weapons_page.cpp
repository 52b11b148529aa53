// The weapons page as the mediator runs it: the widgets it registers, opening and closing, which
// type and item are shown, the time spent on an item, the star-unlock animation, prompts,
// delayed sounds, equipping and the weapon-purchase tutorial.
#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "catalogue/texts.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/tween.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"

namespace qs {

namespace {
// The one clock behind the item timer: currentWeaponSelectTime is stamped from it and the elapsed
// time is measured against it, so both sides have to keep reading the same source.
float WeaponsPageNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// A page-opening object takes the instant transition through its state machine, else a press.
void OpenWeaponsPageThrough(eng::World& world, std::string_view objectName, bool instantTransition) {
    eng::Object* opener = world.find(objectName);
    // Without the object nothing opens, and the prompt that called this still carries on with its
    // own selection work.
    if (!opener) return;
    if (!instantTransition) {
        world.send_message(opener, "OnClick");
    } else if (eng::fsm::Fsm* fsm = opener->get<eng::fsm::Fsm>()) {
        // An opener that has no state machine ignores an instant request; there is no fall-back to
        // the press.
        fsm->send_event("InstantTransition");
    }
}

// Gives null for an empty name. Both callers test for null before they cancel anything, so an item
// without a clip leaves an earlier queued sound to play.
eng::AudioClip* LoadWeaponsShopClip(const std::string& name) {
    return name.empty() ? nullptr : eng::Resources::load<eng::AudioClip>(name);
}
}  // namespace

// ---- Registration --------------------------------------------------------------------------

void FrontendWeaponsMediator::Register(FrontendWeaponsAmmoForUnownedWeaponPanel* panel) {
    ammoForUnownedWeaponPanel = eng::Ref<FrontendWeaponsAmmoForUnownedWeaponPanel>(panel);
}

void FrontendWeaponsMediator::Register(FrontendWeaponsItemPopulator* grid) {
    itemPopulator = eng::Ref<FrontendWeaponsItemPopulator>(grid);
    // The grid calls back each time it has been populated, which is when the tutorial can look for
    // its row again. The binding holds a pointer to this mediator, so on_destroy has to clear it.
    if (grid)
        grid->gridPopulated = FrontendWeaponsItemPopulator::OnGridPopulated::bind(
            this, &FrontendWeaponsMediator::RefreshTutorialReference);
}

void FrontendWeaponsMediator::Register(FrontendWeaponsPatternsPopulator* panel) {
    patternPopulator = eng::Ref<FrontendWeaponsPatternsPopulator>(panel);
}

void FrontendWeaponsMediator::Register(FrontendWeaponsAttachmentsPopulator* panel) {
    attachmentPopulator = eng::Ref<FrontendWeaponsAttachmentsPopulator>(panel);
}

void FrontendWeaponsMediator::Register(FrontendWeaponsCustomisationInformationPanel* panel) {
    customisationInfo = eng::Ref<FrontendWeaponsCustomisationInformationPanel>(panel);
}

void FrontendWeaponsMediator::Register(FrontendWeaponsDiscreteScrollPips* pips) {
    selectScrollPips = eng::Ref<FrontendWeaponsDiscreteScrollPips>(pips);
    // Pips can register after an item was chosen, so they are given the current count and position
    // at once instead of waiting for the next change.
    if (pips) pips->OnRegister(activeItem.GetNumSelectionItems(), activeItem.PositionOf(currentSelectedItemIndex));
}

void FrontendWeaponsMediator::Register(FrontendWeaponsItemArrows* arrow) {
    // The arrow's own isUpper flag picks the slot, so it must be set before the arrow registers. A
    // second arrow with the same flag replaces the first.
    if (!arrow) return;
    (arrow->isUpper ? upperSelectionArrow : lowerSelectionArrow) = eng::Ref<FrontendWeaponsItemArrows>(arrow);
    // A late arrow is brought in line with the current selection. Under an inactive parent that is
    // left to the next UpdateSelectionArrows call.
    const eng::Object* parent = arrow->object().parent();
    if (parent && parent->active_in_hierarchy())
        UpdateSelectionArrows(currentSelectedItemIndex, activeItem.GetNumSelectionItems());
}

void FrontendWeaponsMediator::Register(FrontendWeaponsRow* row) {
    // There is no check for a row that is already listed; Unregister erases all matches, so a
    // double registration still goes away in one call.
    if (row) weaponRowElements.push_back(eng::Ref<FrontendWeaponsRow>(row));
}

void FrontendWeaponsMediator::Unregister(FrontendWeaponsRow* row) {
    const eng::Ref<FrontendWeaponsRow> gone(row);
    // Entries whose row no longer exists are swept out in the same pass, so the list doesn't grow
    // with dead refs.
    std::erase_if(weaponRowElements, [&](const eng::Ref<FrontendWeaponsRow>& r) { return r == gone || !r; });
}

void FrontendWeaponsMediator::SetUsingInfiniteRibbon(FrontendWeaponsSelectionPopulator* ribbon) {
    populator = eng::Ref<FrontendWeaponsSelectionPopulator>(ribbon);
    // With this flag set, on_update polls the ribbon and lets its centred cell decide the weapon
    // shown.
    isInfiniteRibbon = true;
}

// ---- Opening, closing and the frame ----------------------------------------------------------

void FrontendWeaponsMediator::OnWeaponMenuActivate() {
    // A waiting prompt wins over the equipped weapon. With neither a prompt nor a player there is
    // nothing to centre, and the page opens on whatever activeItem already holds.
    FrontendWeaponsItemPopulator* grid = itemPopulator.get();
    if (grid && promptedItem.empty()) grid->isInitialRegenerate = true;
    CustomisationPlayer* player = GetPlayer();
    const std::string shown = !promptedItem.empty() ? promptedItem
                              : player              ? player->GetEquippedWeaponTag()
                                                    : std::string();
    if (!shown.empty()) MoveToCenter(shown);
    // Closing leaves the index at -1, and UpdateCenterElement doesn't touch a negative index, so
    // this call is what selects item 0 on reopening.
    UpdateChangingWeaponScreens(0);
    // Cleared only after it has been used above; left in place, it would override the equipped
    // weapon at the next opening.
    promptedItem.clear();
    isMenuActive = true;
    // Makes on_update keep aiming the ribbon at the active weapon until that cell is really in the
    // centre.
    isUpdatingChildrenAfterActivation = true;
}

void FrontendWeaponsMediator::OnWeaponMenuDeactivate() {
    isMenuActive = false;
    // Has to run before the index and activeItem are reset below, because the identifier is built
    // from both.
    TimeOnCurrentWeaponAnalytics(activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false));
    DestroyPedastalObject();
    // -1 stands for no selection. The methods that switch items test for it and then skip the time
    // report.
    currentSelectedItemIndex = -1;
    if (FrontendWeaponsDiscreteScrollPips* pips = selectScrollPips.get()) pips->OnSelectionChange(-1);
    // Undoes the shop's previews on the weapon element manager.
    if (CustomisationPlayer* player = GetPlayer()) player->ConfigureInGameWeapon();
    activeItem.Clear();
}

// Works in two phases. While the page opens, the active weapon drives the ribbon; afterwards the
// ribbon drives the active weapon. Were the second phase to start early, the cell that happened to
// be in the centre would replace the weapon the page was opened for.
void FrontendWeaponsMediator::on_update() {
    if (!isMenuActive) return;
    FrontendWeaponsSelectionPopulator* ribbon = populator.get();
    if (isUpdatingChildrenAfterActivation && activeItem.IsSet()) {
        // Repeated on each opening frame, so pips and arrows that arrive late still end up
        // matching item 0.
        UpdateChangingWeaponScreens(0);
        if (ribbon && activeItem.IsSet()) {
            MoveToCenter(activeItem.weaponName);
            if (ribbon->GetCenteredElementTag(centeredTagScratch_) &&
                catalogue::EqualsIgnoreCaseAscii(centeredTagScratch_, activeItem.weaponName))
                isUpdatingChildrenAfterActivation = false;
        }
    } else if (isInfiniteRibbon && ribbon && ribbon->GetCenteredElementTag(centeredTagScratch_)) {
        // Dragging is enough to change weapon: the tag in the centre is passed on each frame, and
        // UpdateCenterElement does the heavier work only when it differs.
        UpdateCenterElement(centeredTagScratch_);
    }
}

// ---- What is shown ---------------------------------------------------------------------------

void FrontendWeaponsMediator::OnSelectorButtonClick(std::string_view weaponTag) { MoveToCenter(weaponTag); }

// Aims the ribbon first, then tries to select. If the ribbon is now moving, UpdateCenterElement
// just raises the blocker and returns, and the switch is left to a later on_update. With no
// ribbon, or one already at rest, the weapon changes within this call.
void FrontendWeaponsMediator::MoveToCenter(std::string_view weaponTag) {
    if (FrontendWeaponsSelectionPopulator* ribbon = populator.get()) ribbon->MoveElementToCenter(weaponTag);
    UpdateCenterElement(weaponTag);
}

void FrontendWeaponsMediator::UpdateCenterElement(std::string_view weaponTag) {
    eng::Object* blocker = purchaseBlockCollider.get();
    if (FrontendWeaponsSelectionPopulator* ribbon = populator.get(); ribbon && !ribbon->IsSettled()) {
        // Holds purchases back while the ribbon moves, since the cell in the centre may not yet be
        // the weapon that activeItem describes.
        if (blocker && !blocker->active_self()) blocker->set_active(true);
        return;
    }
    // The unchanged type is the every-frame case: it reads no identifier.
    if (weaponTag != activeItem.weaponName) {
        // Read before the switch, because afterwards activeItem describes the new weapon and the
        // time would be booked to the wrong one.
        const std::string identifier = activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false);
        activeItem.SetWeaponIfDifferent(weaponTag);
        // A negative index means no item was being timed, so there is nothing to report, and it
        // stays negative until UpdateChangingWeaponScreens sets it.
        if (currentSelectedItemIndex >= 0) {
            TimeOnCurrentWeaponAnalytics(identifier);
            currentSelectedItemIndex = 0;
        }
        // Restarted before the next call, which reports time as well. After 5 seconds on the old
        // weapon, those 5 go out above under its identifier; the second report then sees about 0
        // seconds and drops out.
        currentWeaponSelectTime = WeaponsPageNow();
        UpdateChangingWeaponScreens(0);
    }
    // Runs for an unchanged weapon too. UpdateCenterSelectionItem doesn't refresh the prices
    // itself, so a new index reaches them through this line.
    UpdatePriceValues(currentSelectedItemIndex);
    FrontendWeaponsItemPopulator* grid = itemPopulator.get();
    // A settled ribbon is not enough: the blocker stays up until the grid says it is populated, so
    // there is no purchase against a half-built grid.
    if (blocker && blocker->active_self() && grid && grid->IsGridPopulated()) blocker->set_active(false);
}

// Used when the whole list of items may have changed, so the pips are registered afresh with a new
// count. The report comes first because it needs the old index and the old start time.
void FrontendWeaponsMediator::UpdateChangingWeaponScreens(int index) {
    if (currentSelectedItemIndex >= 0) ReportTimeOnCurrentItem();
    currentWeaponSelectTime = WeaponsPageNow();
    currentSelectedItemIndex = index;
    if (FrontendWeaponsDiscreteScrollPips* pips = selectScrollPips.get())
        pips->OnRegister(activeItem.GetNumSelectionItems(), activeItem.PositionOf(index));
    UpdateSelectionArrows(index, activeItem.GetNumSelectionItems());
}

void FrontendWeaponsMediator::UpdateCenterSelectionItem(int index) {
    // Without this return, repeated calls for the same item would restart its timer and it might
    // never pass the reporting threshold.
    if (index == currentSelectedItemIndex) return;
    if (currentSelectedItemIndex >= 0) ReportTimeOnCurrentItem();
    currentWeaponSelectTime = WeaponsPageNow();
    // This price is in stars, and it decides whether reaching the item counts as an unlock to
    // celebrate.
    const int starPrice = activeItem.GetPrice(false, index, true);
    if (ShouldPlayStarAnimation(starPrice) && itemPopulator) {
        PlayStarAnimation(index);
        // Moves the mark that ShouldPlayStarAnimation compares with up to this price, so that the
        // same unlock is not celebrated again.
        SetLastAnimatedStars(starPrice);
    }
    // Changed after the report above, which still needs the index of the item being left.
    currentSelectedItemIndex = index;
    if (FrontendWeaponsDiscreteScrollPips* pips = selectScrollPips.get())
        pips->OnSelectionChange(activeItem.PositionOf(index));
    UpdateSelectionArrows(index, activeItem.GetNumSelectionItems());
}

void FrontendWeaponsMediator::UpdateSelectionArrows(int index, int numItems) {
    // Arrows go by place in the list, not by item index. With 4 items, position 0 shows just the
    // upper arrow, 3 just the lower and 1 both. With one item or none, position 0 hides both.
    const int position = activeItem.PositionOf(index);
    if (FrontendWeaponsItemArrows* lower = lowerSelectionArrow.get()) lower->object().set_active(position > 0);
    if (FrontendWeaponsItemArrows* upper = upperSelectionArrow.get())
        upper->object().set_active(position < numItems - 1);
}

bool FrontendWeaponsMediator::GetActiveItemGroup(std::string& tag) const {
    // The return value is constant and says nothing about whether a weapon is set; tag receives
    // the name as it stands.
    tag = activeItem.weaponName;
    return true;
}

// ---- Time on an item and the star-unlock animation ---------------------------------------------

void FrontendWeaponsMediator::ReportTimeOnCurrentItem() {
    // The identifier is read only when there is something to report.
    if (WeaponsPageNow() - currentWeaponSelectTime <= 2.f) return;
    TimeOnCurrentWeaponAnalytics(activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false));
}

// Takes the identifier ready-made because a caller may already have switched activeItem to the
// next weapon.
void FrontendWeaponsMediator::TimeOnCurrentWeaponAnalytics(std::string_view identifier) {
    const float elapsed = WeaponsPageNow() - currentWeaponSelectTime;
    // Exactly 2 seconds is still dropped, which keeps items passed while scrolling out of the
    // figures.
    if (elapsed <= 2.f) return;
    MenuItemAnalyticsEvent::SubmitTimeOnItem(identifier, elapsed, GetPlayer());
}

// Looked up on first need and kept. While the lookup yields null it is tried again on the next
// call, and the callers treat null as no animation.
FrontendStarRewardMediator* FrontendWeaponsMediator::StarMediator() {
    if (!starMediator)
        starMediator = eng::Ref<FrontendStarRewardMediator>(FrontendStarRewardMediator::GetFromCustomisationCentral());
    return starMediator.get();
}

bool FrontendWeaponsMediator::ShouldPlayStarAnimation(int starPrice) {
    FrontendStarRewardMediator* stars = StarMediator();
    // The price must lie above the last animated total and within the player's stars. With a last
    // total of 10 and 20 stars, a price of 15 plays, 10 does not because it was covered before,
    // and 25 does not because it is still out of reach.
    return stars && stars->LastStarTotalAnimated < starPrice && LevelProgressionData::GetTotalStarCount() >= starPrice;
}

void FrontendWeaponsMediator::PlayStarAnimation(int index) {
    FrontendUtils::PlayParticleEffect(starUnlockFX.get());
    FrontendWeaponsItemPopulator* grid = itemPopulator.get();
    // The grid is asked by position, since an item's index and its place in the list can differ.
    // The particles above play even when no tween is found.
    starUnlockTween = grid ? grid->GetStarUnlockForCentredElement(activeItem.PositionOf(index)) : nullptr;
    if (!starUnlockTween) return;
    starUnlockTween->object().set_active(true);
    // Rewound first, so a tween that has already run plays from its start again.
    starUnlockTween->reset_to_beginning();
    starUnlockTween->play_forward();
}

void FrontendWeaponsMediator::SetLastAnimatedStars(int starPrice) {
    if (FrontendStarRewardMediator* stars = StarMediator()) stars->SetLastStarTotal(starPrice);
}

// ---- Prompts -----------------------------------------------------------------------------------

void FrontendWeaponsMediator::PromptItem(std::string_view itemReference) {
    // Comes before the lookup, so a reference that can't be resolved still opens the page, just
    // without a prompted item.
    OpenWeaponsPageThrough(world(), "Button_JumpToWeapons", false);
    suppressIGM = true;
    std::string tag;
    bool isWeapon = false, isAmmo = false;
    int level = -1;
    if (!DoItemReferenceLookUp(tag, itemReference, isWeapon, isAmmo, level)) return;
    if (isMenuActive) {
        MoveToCenter(tag);
    } else {
        if (isWeapon) {
            // On a closed page the weapon is set directly instead of through the ribbon. The order
            // matches UpdateCenterElement: old identifier, switch, report, new start time.
            if (tag != activeItem.weaponName) {
                const std::string identifier = activeItem.GetAnalyticsIdentifier(currentSelectedItemIndex, false);
                activeItem.SetWeaponIfDifferent(tag);
                if (currentSelectedItemIndex >= 0) TimeOnCurrentWeaponAnalytics(identifier);
                currentWeaponSelectTime = WeaponsPageNow();
            }
            if (FrontendWeaponsDiscreteScrollPips* pips = selectScrollPips.get())
                pips->OnSelectionTypeChange(activeItem.GetNumSelectionItems());
        }
        // level starts at -1, which is also the index of a closed page, so a lookup that leaves it
        // alone causes no change here.
        UpdateCenterSelectionItem(level);
    }
    // Kept for OnWeaponMenuActivate, which centres this tag in place of the equipped weapon.
    promptedItem = tag;
    promptedItemLevel = level;
}

void FrontendWeaponsMediator::PromptItem(std::string_view tag, int level, bool instantTransition) {
    // The queue keeps the tag as it was passed in, while promptedItem below holds the form
    // returned by CatalogueWeaponTag. The empty third value marks a prompt without an attachment.
    prompts.push_back({std::string(tag), level, {}, instantTransition});
    OpenWeaponsPageThrough(world(), "Button_JumpToWeapons", instantTransition);
    suppressIGM = true;
    promptedItem = CatalogueWeaponTag(tag);
    promptedItemLevel = level;
    UpdateCenterElement(promptedItem);
    UpdateCenterSelectionItem(level);
}

void FrontendWeaponsMediator::PromptAttachment(std::string_view tag, int level, std::string_view attachmentID,
                                               bool instantTransition) {
    prompts.push_back({std::string(tag), level, std::string(attachmentID), instantTransition});
    suppressIGM = true;
    promptedItem = CatalogueWeaponTag(tag);
    promptedItemLevel = level;
    UpdateCenterElement(promptedItem);
    // Written directly, not through UpdateCenterSelectionItem, so no star animation plays and the
    // pips and arrows are not moved here.
    currentSelectedItemIndex = level;
    promptedAttachment = std::string(attachmentID);
    // Opened after the prompted fields are filled, so code that reads them on opening finds the
    // new values; the attachment is then selected on top.
    OpenWeaponsPageThrough(world(), "Button_JumpToWeaponsCustomiser", instantTransition);
    SetSelectedWeaponAttachment(attachmentID);
}

// ---- Prices, sounds, equipping and the tutorial ------------------------------------------------

void FrontendWeaponsMediator::UpdatePriceValues(int /*currentItemIndex*/) {
    // The flags choose the currency: first true for coins, last true for stars, both false for
    // gold. The index comes from the field, not from the argument.
    reference_GoldPrice = GetMoneyPrice(false, currentSelectedItemIndex, false);
    reference_CoinPrice = GetMoneyPrice(true, currentSelectedItemIndex, false);
    reference_StarPrice = GetMoneyPrice(false, currentSelectedItemIndex, true);
    reference_PlayerStars = LevelProgressionData::GetTotalStarCount();
}

void FrontendWeaponsMediator::QueuePurchaseSound(int itemIndex, bool isAmmo, float delay) {
    eng::AudioClip* clip = LoadWeaponsShopClip(activeItem.GetPurchaseAudioName(itemIndex, isAmmo));
    if (!clip) return;
    // A second purchase before the first clip has played replaces it.
    cancel_invoke("PlayPurchaseItemSound");
    // invoke carries just a method name and a delay, so the clip waits in this field until the
    // call comes.
    purchaseAudioClip = clip;
    invoke("PlayPurchaseItemSound", delay);
}

void FrontendWeaponsMediator::PlayPurchaseItemSound() {
    eng::ui::play_sound(purchaseAudioClip);
    // Dropped after playing, so the field is set only while a sound is pending.
    purchaseAudioClip = nullptr;
}

void FrontendWeaponsMediator::PlayEquipWeaponSound() {
    eng::ui::play_sound(equipAudioClip);
    equipAudioClip = nullptr;
}

void FrontendWeaponsMediator::PlayPurchaseEffect() { FrontendUtils::PlayParticleEffect(purchaseSuccessFX.get()); }

void FrontendWeaponsMediator::RegenerateGrid() {
    if (FrontendWeaponsItemPopulator* grid = itemPopulator.get()) {
        grid->RegeneratePrices();
        grid->RegenerateStats();
    }
}

void FrontendWeaponsMediator::OnEquipCurrent(int itemIndex, float equipAudioDelay) {
    // Equipping comes first so that the grid refresh at the end sees the new state.
    if (CustomisationPlayer* player = GetPlayer()) player->EquipWeapon(activeItem.weaponName, itemIndex);
    if (eng::AudioClip* clip = LoadWeaponsShopClip(activeItem.GetEquipAudioName(itemIndex))) {
        // Two equips within the delay give one sound, that of the later item.
        cancel_invoke("PlayEquipWeaponSound");
        equipAudioClip = clip;
        invoke("PlayEquipWeaponSound", equipAudioDelay);
    }
    RegenerateGrid();
}

void FrontendWeaponsMediator::RefreshTutorialReference() {
    // With no tutorial object set this does nothing, so it can run after each grid population.
    TriggerWeaponPurchaseTutorial(tutorialCompleteObject.get());
}

// Finds the level 0 row, then either finishes the step, because the upgrade is owned or can't be
// paid for, or hands over to the row. Finishing means pressing the given object, so a player
// without enough money is not left stuck in the tutorial.
void FrontendWeaponsMediator::TriggerWeaponPurchaseTutorial(eng::Object* onWeaponPurchaseTutorial) {
    if (!onWeaponPurchaseTutorial) return;
    FrontendWeaponsRow* base = nullptr;
    for (const eng::Ref<FrontendWeaponsRow>& r : weaponRowElements)
        if (FrontendWeaponsRow* row = r.get(); row && row->GetWeaponLevel() == 0) {
            base = row;
            break;
        }
    // Rows may not have registered yet. Nothing is pressed, so the step stays open for the next
    // time the grid is populated.
    if (!base) return;
    CustomisationPlayer* player = GetPlayer();
    if (player && player->IsWeaponUpgradeOwned(base->GetWeaponName(), 0)) {
        world().send_message(onWeaponPurchaseTutorial, "OnClick");  // the step is done
        return;
    }
    const int coins = GetMoneyPrice(true, 0, false);
    const int gold = GetMoneyPrice(false, 0, false);
    // A negative price means the currency doesn't apply. With coins at -1, gold at 50 and 60 gold
    // in hand, the gold half decides and the answer is yes; without the >= 0 tests, -1 would count
    // as affordable on any balance.
    const bool affordable = player && ((coins >= 0 && player->GetCurrentCoins() >= coins) ||
                                       (gold >= 0 && player->GetCurrentGold() >= gold));
    if (affordable)
        base->TriggerWeaponPurchaseTutorial(onWeaponPurchaseTutorial);
    else
        world().send_message(onWeaponPurchaseTutorial, "OnClick");  // the step is skipped
}

// Fetches the star mediator early; should it not be there yet, later calls try again.
void FrontendWeaponsMediator::on_start() { StarMediator(); }

void FrontendWeaponsMediator::on_destroy() {
    ClearLookupCache();
    // The grid may outlive this mediator, and its callback would then run on a destroyed object.
    if (FrontendWeaponsItemPopulator* grid = itemPopulator.get()) grid->gridPopulated = {};
}

bool FrontendWeaponsMediator::IsWeaponEquipped(std::string_view tag, int level) {
    // A bundle never counts as equipped. The test asks activeItem, not tag, so a level passed here
    // is read as an index into the weapon being shown.
    if (level >= 0 && activeItem.IsBundle(level)) return false;
    CustomisationPlayer* player = GetPlayer();
    if (!player) return false;
    // A negative level asks whether the weapon is equipped at all, which is what a ribbon cell
    // needs; otherwise the exact level has to match.
    return level < 0 ? player->IsWeaponEquipped(tag) : player->IsWeaponEquipped(tag, level);
}

// The sound methods are listed because invoke and cancel_invoke name them by string. A rename has
// to change the string here and at those calls together.
void FrontendWeaponsMediator::describe(eng::TypeBuilder<FrontendWeaponsMediator>& b) {
    b.field("purchaseSuccessFX", &FrontendWeaponsMediator::purchaseSuccessFX)
        .field("starUnlockFX", &FrontendWeaponsMediator::starUnlockFX)
        .field("purchaseBlockCollider", &FrontendWeaponsMediator::purchaseBlockCollider)
        .field("iconAtlas", &FrontendWeaponsMediator::iconAtlas)
        .method("PlayPurchaseItemSound", &FrontendWeaponsMediator::PlayPurchaseItemSound)
        .method("PlayEquipWeaponSound", &FrontendWeaponsMediator::PlayEquipWeaponSound)
        .method("PlayPurchaseEffect", &FrontendWeaponsMediator::PlayPurchaseEffect);
}

}  // namespace qs
