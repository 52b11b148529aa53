// The gear page as the mediator runs it: opening and closing, the class buttons, the centred
// item and what is shown for it, the time spent on an item, prompts and the frame.
#include <string>

#include "analytics/analytics_submitter.hpp"
#include "analytics/menu_item_event.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_gear_widgets.hpp"

namespace qs {

namespace {
// Both ends of the time on an item are read from this one clock, so their difference is in real
// seconds.
float GearPageNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// Takes null, so callers can pass lookup results unchecked. An unchanged state is not written
// again, because the display methods run repeatedly for the same item.
void SetGearSubPanel(eng::Object* panel, bool active) {
    if (panel && panel->active_self() != active) panel->set_active(active);
}

// Activates the object, and its children too when every one of them is inactive.
void ActivateGearPagePanel(eng::Object* panel) {
    // One active child is enough to leave the children as they are, so an arrangement already on
    // show survives. Only a panel that would come up blank has all of them switched on, after
    // which the caller picks which to keep.
    if (!panel) return;
    if (!panel->active_self()) panel->set_active(true);
    for (eng::Object* child : panel->children())
        if (child->active_self()) return;
    for (eng::Object* child : panel->children()) child->set_active(true);
}

// Accessories share the general gear button with any value outside the enum. PromptItem presses
// the same button when it cannot find an item.
std::string_view GearJumpButtonName(GearType type) {
    switch (type) {
        case GearType::Clothing: return "Button_JumpToClothing";
        case GearType::Tattoos: return "Button_JumpToTattoos";
        case GearType::Accessories: break;
    }
    return "Button_JumpToGear";
}
}  // namespace

// The first entry of the current type wins. The result is null when no strip is listed for that
// type or the listed one is gone, so every caller has to test it.
FrontendGearSelectionPopulator* FrontendGearMediator::CurrentPopulator() const {
    for (const GearPopulator& p : populators)
        if (p.gearType == currentGearType) return p.populator.get();
    return nullptr;
}

// ---- Opening, closing and the frame --------------------------------------------------------------

void FrontendGearMediator::OnGearMenuActivate() {
    // With no item centred this asks for the equipped or default one. If the strip is not there
    // yet the request is dropped, which is why the flag below makes on_update ask again.
    if (currentGear.empty()) OnClassButtonClick(currentGearType);
    isUpdatingChildrenAfterActivation = true;
    isMenuActive = true;
}

void FrontendGearMediator::OnGearMenuDeactivate() {
    isMenuActive = false;
    // Has to come before currentGear is cleared, since the report finds its item through that tag.
    ReportTimeOnCurrentGear();
    if (eng::Object* shown = pedastalObject.get()) {
        // The reference is emptied together with the object, so a second closing finds nothing to
        // destroy. The padlock is hidden only when something stood on the pedestal.
        world().destroy(shown);
        pedastalObject = {};
        if (eng::Object* pedestal = gearPedastal.get())
            if (eng::Object* padlock = pedestal->find_child("PADLOCK")) padlock->set_active(false);
    }
    // An empty tag makes the next opening start afresh: OnClassButtonClick no longer returns
    // early, and UpdateCenterElement accepts even the item that was centred before.
    currentGear.clear();
    // Undoes the previews: the menu character wears what is equipped again.
    if (CustomisationPlayer* player = GetPlayer()) {
        player->ConfigCharacterEquippedGears(player->GetFrontendCharacterName());
        player->AssembleFrontendCharacter();
    }
}

void FrontendGearMediator::on_update() {
    // Browsing needs an open page and a ribbon strip. The two queued panel updates further down
    // stand outside this test, so a panel that starts while the page is closed is still served.
    if (isMenuActive && isInfiniteRibbon) {
        // This block repeats each frame until the current type has a strip, because the flag is
        // cleared only once one is found.
        if (isUpdatingChildrenAfterActivation) {
            DisplayPriceDialogueIfRequired();
            DisplayEquipbuttonIfRequired();
            DisplayInfoPanelIfRequired();
            if (eng::Object* clothes = theClothesButton.get()) world().broadcast_message(clothes, "OnClick");
            if (FrontendGearSelectionPopulator* strip = CurrentPopulator()) {
                OnClassButtonClick(currentGearType);
                // Ends the glide at once, so the page opens on the item instead of scrolling to
                // it.
                strip->ForceSpringPanelToFinish();
                isUpdatingChildrenAfterActivation = false;
            }
        }
        // An item becomes current only when the strip has come to rest. Cells that pass the centre
        // during a scroll cause no price lookups, previews or time reports.
        if (FrontendGearSelectionPopulator* strip = CurrentPopulator();
            strip && strip->IsSettled() && strip->GetCenteredElementTag(centredTagScratch_))
            UpdateCenterElement(centredTagScratch_);
        // A prompt waits until the strip can name a centred cell, which shows that it has cells to
        // move. The move is then requested once, and the settled check above adopts the prompted
        // item on a later frame.
        if (FrontendGearSelectionPopulator* strip = CurrentPopulator();
            isPromptItem && strip && strip->GetCenteredElementTag(centredTagScratch_)) {
            MoveToCenter(whichPromptItem);
            isPromptItem = false;
        }
    }
    // However many widgets queue an update in a frame, the panel is refreshed once. The price
    // panel works the same way.
    if (isInfoPanelUpdate) {
        DisplayInfoPanelIfRequired();
        isInfoPanelUpdate = false;
    }
    if (isPricePanelUpdate) {
        DisplayPriceDialogueIfRequired();
        isPricePanelUpdate = false;
    }
}

// ---- Browsing --------------------------------------------------------------------------------------

void FrontendGearMediator::OnClassButtonClick(GearType gearType) {
    // Clicking the class already shown does nothing while an item is centred. With currentGear
    // empty the call goes through, which the opening of the page relies on.
    if (gearType == currentGearType && !currentGear.empty()) return;
    currentGearType = gearType;
    CustomisationPlayer* player = GetPlayer();
    const std::vector<std::string> equipped =
        player ? player->GetEquippedGearTags(gearType) : std::vector<std::string>{};
    if (!equipped.empty()) {
        // The list may hold empty tags, and the first filled one is taken: with "", "a" and "b"
        // the strip moves to "a".
        for (const std::string& tag : equipped)
            if (!tag.empty()) {
                MoveToCenter(tag);
                return;
            }
        // Reached when every listed tag is empty. The default item below is for a list with no
        // entries at all.
        return;
    }
    CustomisationMgr* mgr = GetCustomisationMgr();
    const std::string fallback = mgr ? mgr->GetDefaultGearItemName(gearType) : std::string();
    if (!fallback.empty()) MoveToCenter(fallback);
}

// Only starts the movement. currentGear does not change here but in UpdateCenterElement, once the
// strip has settled, so code after this call still sees the earlier item.
void FrontendGearMediator::MoveToCenter(std::string_view tag) {
    if (FrontendGearSelectionPopulator* strip = CurrentPopulator()) strip->MoveElementToCenter(tag);
}

void FrontendGearMediator::UpdateCenterElement(std::string_view tag) {
    // Checked here as well as in on_update, so a direct call cannot select an item in mid-scroll.
    // Without a strip the tag is accepted.
    if (FrontendGearSelectionPopulator* strip = CurrentPopulator(); strip && !strip->IsSettled()) return;
    // on_update calls this each frame while the strip rests, and this test keeps the work below to
    // real changes.
    if (tag == currentGear) return;
    // The outgoing item is reported first, because the next two lines overwrite the start time and
    // the tag that the report uses.
    ReportTimeOnCurrentGear();
    currentGearSelectTime = GearPageNow();
    currentGear = std::string(tag);
    CustomisationPlayer* player = GetPlayer();
    isGearOwned = player && player->IsGearOwned(currentGear, currentGearType);
    // The display and value methods read currentGear rather than take a tag, so they must follow
    // its assignment.
    DisplayPriceDialogueIfRequired();
    DisplayEquipbuttonIfRequired();
    DisplayInfoPanelIfRequired();
    UpdateShieldValues();
    UpdatePriceValues();
    isGearEquipped = player && player->IsGearEquipped(currentGear, currentGearType);
    if (currentGearType == GearType::Tattoos)
        if (eng::Behaviour* panel = tattooPanel.get())
            world().send_message(&panel->object(), "SetTattooItem", currentGear);
    // Sent after the prices, ownership and shield values are renewed, so a state that reads them
    // on this event gets the new item's.
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("TriggerItemDataRefresh");
    // Puts the centred item on the menu character as a preview. OnGearMenuDeactivate brings back
    // the equipped gear.
    if (player) player->UpdateFrontendCharacterDatabase(currentGear, currentGearType);
}

// ---- What is shown ---------------------------------------------------------------------------------

void FrontendGearMediator::UpdateShieldValues() {
    // The remaining durability comes from the player's own copy and counts as 0 for an item not
    // owned, while the maximum and the protection come from the catalogue.
    CustomisationPlayer* player = GetPlayer();
    currentGearDurability = player && player->IsGearOwned(currentGear, currentGearType)
                                ? player->GetSpecificVestDurability(currentGear)
                                : 0;
    if (std::shared_ptr<catalogue::GearItem> item = CurrentItem()) {
        currentGearDurabilityMax = item->durability;
        currentGearShieldProtection = item->shieldProtection;
    }
}

// Copies the query results into the fields that describe publishes, so the page reads plain
// values. With both flags false the price is in gold.
void FrontendGearMediator::UpdatePriceValues() {
    reference_GoldPrice = GetMoneyPrice(false, false);
    reference_CoinPrice = GetMoneyPrice(true, false);
    reference_StarPrice = GetMoneyPrice(false, true);
    reference_TattooPrice = GetCurrentTattooBonus();
    reference_ShouldPlayStarAnimation = ShouldDisplayStarAnimation(reference_StarPrice);
    reference_PlayerStars = LevelProgressionData::GetTotalStarCount();
}

// Asking also records the answer, so each star price is celebrated once. With 25 stars, a price of
// 20 and a last animated total of 10 it stores 20 and returns true. The next call finds 20 >= 20
// and returns false, as would any lower price.
bool FrontendGearMediator::ShouldDisplayStarAnimation(int starPrice) {
    FrontendStarRewardMediator* stars = starMediator.get();
    if (!stars || reference_PlayerStars < starPrice || stars->LastStarTotalAnimated >= starPrice) return false;
    stars->SetLastStarTotal(starPrice);
    return true;
}

void FrontendGearMediator::DisplayPriceDialogueIfRequired() {
    eng::Object* dialogue = priceDialogue.get();
    if (!dialogue) return;
    if (!dialogue->active_self()) dialogue->set_active(true);
    // The dialogue itself is always shown; only its discount badge depends on the item.
    eng::Object* discounted = dialogue->find_child("DISCOUNTED");
    if (!discounted) return;
    int coins = 0, gold = 0;
    if (!IsDiscounted(currentGear, coins, gold)) {
        SetGearSubPanel(discounted, false);
        return;
    }
    SetGearSubPanel(discounted, true);
    // The badge has room for one figure and coins take precedence: 25 for coins and 10 for gold
    // shows 25%, while 0 and 10 shows 10%.
    if (eng::Object* labelObject = discounted->find_child("Label"))
        if (eng::ui::Label* label = labelObject->get<eng::ui::Label>())
            label->set_text(std::to_string(coins != 0 ? coins : gold) + "%\n OFF!");
}

void FrontendGearMediator::DisplayEquipbuttonIfRequired() {
    FrontendGearEquipButton* button = equipButton.get();
    if (!button) return;
    CustomisationPlayer* player = GetPlayer();
    // The profile is asked directly instead of using isGearOwned and isGearEquipped, since
    // UpdateCenterElement calls this before it renews the second of them.
    const bool show = player && !currentGear.empty() && player->IsGearOwned(currentGear, currentGearType) &&
                      !player->IsGearEquipped(currentGear, currentGearType);
    SetGearSubPanel(&button->object(), show);
}

void FrontendGearMediator::DisplayInfoPanelIfRequired() {
    FrontendGearInfoPanel* panel = infoPanel.get();
    if (!panel) return;
    // A tattoo without a bonus has no information to show, so the whole panel is hidden.
    if (currentGearType == GearType::Tattoos && GetCurrentTattooBonus() == 0) {
        SetGearSubPanel(&panel->object(), false);
        return;
    }
    // Has to precede the three lines below, because it may switch every child on. They then leave
    // active just the sub-panel that matches the current type.
    ActivateGearPagePanel(&panel->object());
    SetGearSubPanel(panel->GetClothingSubPanel(), currentGearType == GearType::Clothing);
    SetGearSubPanel(panel->GetAccessorySubPanel(), currentGearType == GearType::Accessories);
    SetGearSubPanel(panel->GetTattooSubPanel(), currentGearType == GearType::Tattoos);
}

// ---- Time on an item ---------------------------------------------------------------------------------

void FrontendGearMediator::ReportTimeOnCurrentGear() {
    if (currentGear.empty()) return;
    if (std::shared_ptr<catalogue::GearItem> item = CurrentItem()) TimeOnCurrentGearAnalytics(item->swrveID);
}

void FrontendGearMediator::TimeOnCurrentGearAnalytics(std::string_view analyticsId) {
    const float elapsed = GearPageNow() - currentGearSelectTime;
    // Short stops while browsing are not reported: exactly 2 seconds is dropped, 2.5 is sent.
    if (elapsed <= 2.f) return;
    MenuItemAnalyticsEvent::SubmitTimeOnItem(analyticsId, elapsed, GetPlayer());
}

// ---- Prompts -------------------------------------------------------------------------------------------

void FrontendGearMediator::PromptItem(std::string_view itemReference) {
    // Stays set until UnsuppressIGM is called, even when the item is not found.
    suppressIGM = true;
    std::shared_ptr<catalogue::GearItem> item;
    GearType type;
    if (!DoItemReferenceLookUp(itemReference, item, type)) {
        if (eng::Object* gear = world().find("Button_JumpToGear")) world().send_message(gear, "OnClick");
        return;
    }
    currentGearType = type;
    if (eng::Object* jump = world().find(GearJumpButtonName(type))) world().send_message(jump, "OnClick");
    // The move is left to on_update, since the button press may only now be opening the page. A
    // second prompt before then replaces the first. The unique tag is stored because the strip
    // matches its cells by it, not by the reference passed in.
    isPromptItem = true;
    whichPromptItem = item->uniqueTag;
}

void FrontendGearMediator::PromptVest(std::string_view itemReference, bool instantTransition) {
    // Queued before the lookup, so a reference the catalogue does not know is recorded too.
    prompts.push_back({std::string(itemReference), instantTransition});
    std::shared_ptr<catalogue::GearItem> item;
    GearType type;
    if (!DoItemReferenceLookUp(itemReference, item, type)) return;
    currentGearType = type;
    if (eng::Object* jump = world().find("Button_JumpToClothing")) {
        // The normal route presses the button. The instant one sends an event to the button's own
        // state machine, and does nothing if the button has none.
        if (!instantTransition)
            world().send_message(jump, "OnClick");
        else if (eng::fsm::Fsm* machine = jump->get<eng::fsm::Fsm>())
            machine->send_event("InstantTransition");
    }
    isPromptItem = true;
    whichPromptItem = item->uniqueTag;
}

void FrontendGearMediator::describe(eng::TypeBuilder<FrontendGearMediator>& b) {
    using M = FrontendGearMediator;
    // The quoted names are the ones outside users bind to, so a member can be renamed freely but
    // its string cannot. Entries added as properties have only a getter and are read-only from
    // outside.
    b.field("iconAtlas", &M::iconAtlas)
        .field("gearPedastal", &M::gearPedastal)
        .field("priceDialogue", &M::priceDialogue)
        .field("theClothesButton", &M::theClothesButton)
        .field("starLockPanel", &M::starLockPanel)
        .field("purchaseSuccessFX", &M::purchaseSuccessFX)
        .field("starUnlockTween", &M::starUnlockTween)
        .field("starUnlockFX", &M::starUnlockFX)
        .field("fsm", &M::fsm)
        .property("isGearOwned", [](const M& m) { return m.isGearOwned; })
        .property("isGearEquipped", [](const M& m) { return m.isGearEquipped; })
        .property("currentGearDurability", [](const M& m) { return m.currentGearDurability; })
        .property("currentGearDurabilityMax", [](const M& m) { return m.currentGearDurabilityMax; })
        .property("currentGearShieldProtection", [](const M& m) { return m.currentGearShieldProtection; })
        .property("reference_GoldPrice", [](const M& m) { return m.reference_GoldPrice; })
        .property("reference_CoinPrice", [](const M& m) { return m.reference_CoinPrice; })
        .property("reference_StarPrice", [](const M& m) { return m.reference_StarPrice; })
        .property("reference_TattooPrice", [](const M& m) { return m.reference_TattooPrice; })
        .property("reference_ShouldPlayStarAnimation", [](const M& m) { return m.reference_ShouldPlayStarAnimation; })
        .property("reference_PlayerStars", [](const M& m) { return m.reference_PlayerStars; })
        .property("IsMenuActive", [](const M& m) { return m.isMenuActive; })
        // The page shows the strip of the type a prompt or a class button chose.
        .property("currentGearType", [](const M& m) { return int(m.currentGearType); })
        .property("IsComingSoon",
                  [](const M& m) {
                      // Worked out from the catalogue on each read, and false when no item is
                      // centred.
                      const std::shared_ptr<catalogue::GearItem> item = m.CurrentItem();
                      return item && item->comingSoon;
                  })
        .method("PlayPurchaseEffect", &M::PlayPurchaseEffect)
        .method("PlayStarAnimation", &M::PlayStarAnimation)
        .method("ClearDiscounts", &M::ClearDiscounts)
        .method("SelectTattooSlot", [](M& m, const eng::Value& slot) { m.SetSelectTattooSlot(int(slot.as_int())); });
}

}  // namespace qs
