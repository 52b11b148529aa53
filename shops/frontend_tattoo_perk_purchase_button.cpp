/*
 * Sells the perk of the linked offer into one slot of a tattoo the player owns. The chosen tattoo
 * and slot must be set before the trigger runs; price, group and item are read through the offer
 * at the time of the call. The trigger checks ownership first, then runs the inherited purchase,
 * and only after a success submits the report and reschedules the reminder. The state machine gets
 * a success or failure event either way.
 */
#include "shops/frontend_tattoo_perk_purchase_button.hpp"

#include <algorithm>

#include "analytics/events/tattoo_perk_events.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_notifications.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_tattoo_widgets.hpp"

namespace qs {

int TattooPerkPurchaseButton::GetPrice() {
    // Without an offer the price is -1, the same value the offer itself gives when it has no perk.
    const TattooPerk* perk = parentPerk.get();
    return perk ? perk->Price() : -1;
}

const TattooPerkPurchaseButton::ConsumableGroup* TattooPerkPurchaseButton::GetGroup() {
    const TattooPerk* perk = parentPerk.get();
    return perk ? perk->Group() : nullptr;
}

const TattooPerkPurchaseButton::ConsumableType* TattooPerkPurchaseButton::GetItem() {
    const TattooPerk* perk = parentPerk.get();
    return perk ? perk->InternalType() : nullptr;
}

void TattooPerkPurchaseButton::ApplyPurchase(const ConsumableType* consumableType, bool& success) {
    CustomisationPlayer* profile = player.get();
    const ConsumableGroup* group = GetGroup();
    // Success is false without a profile or a group; otherwise it is the profile's own answer. The
    // group supplies the effect, and the slot and tattoo are those last selected.
    success =
        profile && group && profile->AcceptBoughtTattooConsumable(group->effect, consumableType, slotIndex, tattooID);
}

bool TattooPerkPurchaseButton::IsSlotOnOwnedTattoo() {
    CustomisationPlayer* profile = player.get();
    // The profile found here is stored back into player, because ApplyPurchase and
    // CollectAnalytics read that field and have no fallback of their own.
    if (!profile) profile = CustomisationPlayer::GetPersistentInstance();
    player = eng::Ref<CustomisationPlayer>(profile);
    if (!profile || slotIndex < 0) return false;
    std::shared_ptr<profile::OwnedTattooItem> tattoo;
    // The last record of the tag, as the profile's purchase takes it.
    for (const auto& t : profile->ownedTattoos())
        if (t && t->uniqueTag == tattooID) tattoo = t;
    // Slots count from 0, so a tattoo with 3 slots accepts indices 0 to 2.
    return tattoo && slotIndex < tattoo->Slots();
}

void TattooPerkPurchaseButton::CollectAnalytics() {
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    std::shared_ptr<catalogue::GearItem> tattoo;
    // A tattoo the catalogue does not know is not reported, since the event needs its identifier.
    if (!catalogue || !catalogue->FindGearItem(GearType::Tattoos, tattooID, tattoo)) return;
    namespace AA = AnalyticsAttributes;
    const ConsumableType* perk = GetItem();
    CustomisationPlayer* profile = player.get();
    const FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    // The slot is reported counting from 1, so slotIndex 0 is sent as 1. The remaining slots are
    // read after the purchase, and the menu time is 0 without a gear mediator.
    AnalyticsSubmitter::Submit(PurchasedTattooPerkAnalyticsEvent(
        AA::SessionID::CurrentID(), AA::TattooPerkPurchased(perk ? perk->swrveID : std::string()),
        AA::TattooBoughtPerkFor(tattoo->swrveID), AA::TattooSlotFilled(slotIndex + 1),
        AA::TattooPerkSlotsRemaining(profile ? profile->GetRemainingSlotsOnTattoo(tattooID) : 0),
        AA::TimeSpentInMenu(TimeSpanFromSeconds(gear ? UtcNow().seconds_since(gear->timeEnteredTattoos) : 0.0))));
}

// Replaces a pending reminder under the same key, so the latest perk bought decides the time. The
// delay is in seconds: a 30-minute perk gives (30 - 2) * 60 = 1680, while a 1-minute perk gives
// -60, raised to 0.
void TattooPerkPurchaseButton::ScheduleReminder() {
    FrontendLocalNotificationManager* notifications = FrontendLocalNotificationManager::Instance();
    const ConsumableType* perk = GetItem();
    if (!notifications || !perk) return;
    if (notifications->HasNotification(NotificationKey)) notifications->ClearNotification(NotificationKey);
    // A perk shorter than the two minutes of warning is announced at once.
    notifications->CreateNotification(NotificationKey, std::max(0.0f, (perk->lifetimeMinutes - 2.0f) * 60.0f));
}

void TattooPerkPurchaseButton::Trigger() {
    delay.Reset();
    // Checked first: the profile would refuse it only after the charge, and the player is not
    // short of money, so no failure panel either.
    const bool bought = IsSlotOnOwnedTattoo() && DoPurchase();
    if (bought) {
        CollectAnalytics();
        ScheduleReminder();
    }
    // A refused slot and a failed purchase send the same event, so the state machine cannot tell
    // them apart.
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(bought ? SuccessEvent : FailureEvent);
}

void TattooPerkPurchaseButton::describe(eng::TypeBuilder<TattooPerkPurchaseButton>& b) {
    using T = TattooPerkPurchaseButton;
    b.base<FrontendBasePerkPurchaseButton>()
        .field("parentPerk", &T::parentPerk)
        .method("OnClick", &T::OnClick)
        .method("Trigger", &T::Trigger)
        .method("SetInfo", [](T& t, const eng::Value& coins) { t.SetInfo(coins.as_bool()); });
}

}  // namespace qs
