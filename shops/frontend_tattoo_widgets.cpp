/*
 * Drives the tattoo page: the shown tattoo, its perk slots with their count-downs, and the perk
 * offers. A tag selects the catalogue tattoo and the player's record of it; a slot index then
 * takes the upgrade from that record and hands it to the count-down. On the shop side an index
 * selects a perk across the catalogue's tattoo groups, and the container passes the chosen tattoo
 * and slot on to each offer and its purchase button. Times are held as ticks and split up only for
 * display. Lookups that find nothing give empty texts or neutral values.
 */
#include "shops/frontend_tattoo_widgets.hpp"

#include <fmt/format.h>

#include <cmath>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_tattoo_perk_purchase_button.hpp"

namespace qs {

namespace {

constexpr int64_t kTattooTicksPerSecond = eng::DateTime::kTicksPerSecond;
// Typed as 64-bit so that the products and the divisions below stay in the width of the tick
// count.
constexpr int64_t kTattooTicksPerMinute = 60 * kTattooTicksPerSecond;
constexpr int64_t kTattooTicksPerHour = 60 * kTattooTicksPerMinute;

// Going through double loses low digits only for values far beyond the int range, which are
// clamped anyway.
int TattooSaturatedInt(int64_t value) { return catalogue::SaturatedInt(double(value)); }

// Searches the persistent profile; an empty tag finds nothing, even if a record has an empty tag
// itself.
std::shared_ptr<profile::OwnedTattooItem> FindOwnedTattoo(std::string_view tag) {
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (!player || tag.empty()) return nullptr;
    std::shared_ptr<profile::OwnedTattooItem> found;
    // The last record of the tag, the one the profile's purchases fill.
    for (const auto& t : player->ownedTattoos())
        if (t && t->uniqueTag == tag) found = t;
    return found;
}

}  // namespace

// ---- TattooSpan --------------------------------------------------------------------------------

TattooSpan TattooSpan::OfMinutes(float minutes) {
    // Computed in double so that fractions of a minute survive: 1.5 minutes becomes 90 seconds of
    // ticks. NaN gives a zero span. The limits of 9.2e18 lie just inside the 64-bit range, because
    // rounding a value outside it has no defined result.
    const double ticks = double(minutes) * double(kTattooTicksPerMinute);
    if (std::isnan(ticks)) return {};
    if (ticks >= 9.2e18) return {INT64_MAX};
    if (ticks <= -9.2e18) return {INT64_MIN};
    return {int64_t(std::llround(ticks))};
}

TattooSpan TattooSpan::Between(const eng::DateTime& later, const eng::DateTime& earlier) {
    // Far dates of a damaged save would overflow the difference.
    int64_t diff = 0;
    // A subtraction can overflow only when the operands have opposite signs, so comparing them
    // tells which end of the range to use. The result is negative when the first date is the
    // earlier one.
    if (__builtin_sub_overflow(later.ticks, earlier.ticks, &diff))
        diff = later.ticks > earlier.ticks ? INT64_MAX : INT64_MIN;
    return {diff};
}

// The parts divide toward zero. For a span of 93784 seconds Days is 1, HoursComponent 2, Minutes 3
// and Seconds 4, while WholeHours is 26. HoursComponent goes together with Days; WholeHours stands
// without it. The whole counts are saturated, and the others need no clamp because the remainder
// is already small.
int TattooSpan::Days() const { return TattooSaturatedInt(ticks / eng::DateTime::kTicksPerDay); }
int TattooSpan::HoursComponent() const { return int((ticks / kTattooTicksPerHour) % 24); }
int TattooSpan::Minutes() const { return int((ticks / kTattooTicksPerMinute) % 60); }
int TattooSpan::Seconds() const { return int((ticks / kTattooTicksPerSecond) % 60); }
int TattooSpan::WholeHours() const { return TattooSaturatedInt(ticks / kTattooTicksPerHour); }
int TattooSpan::WholeSeconds() const { return TattooSaturatedInt(ticks / kTattooTicksPerSecond); }
// Keeps the fraction of a second that WholeSeconds drops, which matters when comparing against a
// limit.
double TattooSpan::TotalSeconds() const { return double(ticks) / double(kTattooTicksPerSecond); }

// Two digits are a minimum width, so 100 hours print as 100:00:00. The 93784 seconds above read
// 26:03:04.
std::string TattooSpan::Text() const { return fmt::format("{:02}:{:02}:{:02}", WholeHours(), Minutes(), Seconds()); }

// ---- Tattoo ------------------------------------------------------------------------------------

void Tattoo::on_create() {
    // Registers the panel with the gear mediator; without a mediator this step is skipped.
    if (FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral())
        gear->RegisterTatooPanel(this);
}

void Tattoo::SetTattooItem(std::string_view tattooID) {
    // Cleared first because the lookup runs only when there is a catalogue; otherwise the previous
    // tattoo would stay on show. The owned record is searched separately in the profile and
    // becomes null when the player does not have the tattoo.
    tattooItem.reset();
    if (CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral())
        catalogue->FindGearItem(GearType::Tattoos, tattooID, tattooItem);
    owningTattoo = FindOwnedTattoo(tattooID);
}

// The slot count comes from the catalogue and so is known for a tattoo the player does not own;
// the filled count needs the owned record.
int Tattoo::Slots() const { return tattooItem ? tattooItem->maxSlots : 0; }
int Tattoo::PerkCount() const { return owningTattoo ? owningTattoo->GetSlotsFilled() : 0; }

bool Tattoo::HasPerkEquipped(std::string_view perkId) const {
    return owningTattoo && owningTattoo->HasUpgradeEquipped(perkId);
}

std::shared_ptr<profile::TimeBasedUpgrade> Tattoo::GetUpgradeForSlot(int index) const {
    return owningTattoo ? owningTattoo->GetUpgradeAtIndex(index) : nullptr;
}

std::shared_ptr<catalogue::ConsumableType> Tattoo::DefaultPerk() const {
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (!tattooItem || defaultPerkIndex < 0 || size_t(defaultPerkIndex) >= tattooItem->defaultPerks.size())
        return nullptr;
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    std::shared_ptr<catalogue::ConsumableType> perk;
    if (catalogue) catalogue->FindConsumableType(tattooItem->defaultPerks[size_t(defaultPerkIndex)], perk);
    return perk;
}

std::string Tattoo::DefaultPerkName() const {
    auto perk = DefaultPerk();
    return perk ? perk->name() : std::string();
}

std::string Tattoo::DefaultPerkSprite() const {
    auto perk = DefaultPerk();
    return perk ? perk->hudIconName : std::string();
}

std::string Tattoo::DefaultPerkTime() const {
    auto perk = DefaultPerk();
    // This is the full lifetime from the catalogue, not time left: a 90-minute perk reads
    // 01:30:00.
    return perk ? TattooSpan::OfMinutes(perk->lifetimeMinutes).Text() : std::string();
}

void Tattoo::describe(eng::TypeBuilder<Tattoo>& b) {
    using T = Tattoo;
    // Writing DefaultPerkIndex only stores the number. The default perk is looked up again on each
    // read of its name, sprite or time, so no refresh call is needed.
    b.field("defaultPerkIndex", &T::defaultPerkIndex)
        .method("SetTattooItem", [](T& t, const eng::Value& tag) { t.SetTattooItem(tag.as_string()); })
        .property("IsOwned", &T::IsOwned)
        .property("Slots", &T::Slots)
        .property("PerkCount", &T::PerkCount)
        .property(
            "DefaultPerkIndex", [](const T& t) { return t.defaultPerkIndex; },
            [](T& t, int index) { t.defaultPerkIndex = index; })
        .property("DefaultPerkName", &T::DefaultPerkName)
        .property("DefaultPerkSprite", &T::DefaultPerkSprite)
        .property("DefaultPerkTime", &T::DefaultPerkTime);
}

// ---- TattooTimeRemaining -----------------------------------------------------------------------

void TattooTimeRemaining::on_create() { label = object().get<eng::ui::Label>(); }

void TattooTimeRemaining::SetOwningUpgrade(std::shared_ptr<profile::TimeBasedUpgrade> upgrade) {
    owningUpgrade = std::move(upgrade);
    // The old timer is cancelled before anything else, so a change of upgrade never leaves two
    // timers running, and passing null ends the count-down.
    cancel_invoke(UpdateMethod);
    if (!owningUpgrade) return;
    // Updated at once because the repeating timer first fires a second later; until then the text
    // of the previous upgrade would remain.
    UpdateTimerString();
    invoke_repeating(UpdateMethod, 1, 1);
}

int TattooTimeRemaining::TimerSeconds() const {
    if (!owningUpgrade) return 0;
    // Worked out from the clock on each call, so it does not depend on when the text was last
    // refreshed.
    return TattooSpan::Between(owningUpgrade->expireTime, UtcNow()).WholeSeconds();
}

void TattooTimeRemaining::UpdateTimerString() {
    if (!owningUpgrade) {
        timerString.clear();
        return;
    }
    const TattooSpan remaining = TattooSpan::Between(owningUpgrade->expireTime, UtcNow());
    // Only a span below zero counts as expired; exactly zero still prints 00:00:00. The last text
    // stays in place, and the timer is not cancelled here, so the event can go out again on later
    // ticks until SetOwningUpgrade replaces or stops it.
    if (remaining.ticks < 0) {
        if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(ExpiredEvent);
        return;
    }
    // Stored before the label check, so the TimerString property works on an object that has no
    // label.
    timerString = remaining.Text();
    if (!label) return;
    label->set_text(timerString);
    static constexpr eng::Color kEndingColour{1, 0, 0, 1};
    static constexpr eng::Color kRunningColour{0, 0.745f, 1, 1};
    // Compared with the fraction included: at 10.5 seconds the text already reads 00:00:10 but the
    // colour is still the running one, and it changes once 10.0 is reached.
    label->set_effect_color(remaining.TotalSeconds() <= 10 ? kEndingColour : kRunningColour);
    label->mark_as_changed();
}

void TattooTimeRemaining::describe(eng::TypeBuilder<TattooTimeRemaining>& b) {
    using T = TattooTimeRemaining;
    // The method is registered under the same constant that starts and cancels the timer, which
    // keeps the names in step.
    b.field("fsm", &T::fsm)
        .method(UpdateMethod, &T::UpdateTimerString)
        .property("TimerString", [](const T& t) { return t.timerString; })
        .property("TimerSeconds", &T::TimerSeconds);
}

// ---- TattooSlot --------------------------------------------------------------------------------

void TattooSlot::SetSlotIndex(int index) {
    // The upgrade is read from the tattoo at this moment, so the tattoo must have its item set
    // first. Without a linked tattoo only the number changes and the slot keeps its upgrade.
    slotIndex = index;
    if (const Tattoo* tattoo = OwningTattoo.get()) SetOwningUpgrade(tattoo->GetUpgradeForSlot(index));
}

// Null is valid and means an empty slot; it is still passed to the count-down, which then stops
// its timer. The label shares the upgrade with the slot, so both see the same expiry time.
void TattooSlot::SetOwningUpgrade(std::shared_ptr<profile::TimeBasedUpgrade> upgrade) {
    upgradeInSlot = std::move(upgrade);
    if (upgradeInSlot) upgradeInSlot->Init();
    if (TattooTimeRemaining* label = timeRemainingLabel.get()) label->SetOwningUpgrade(upgradeInSlot);
}

std::string TattooSlot::Sprite() const { return upgradeInSlot ? upgradeInSlot->Sprite() : std::string(); }
std::string TattooSlot::LocalizationKey() const {
    return upgradeInSlot ? upgradeInSlot->LocalizationKey() : std::string();
}

TattooSpan TattooSlot::Remaining() const {
    return upgradeInSlot ? TattooSpan::Between(upgradeInSlot->expireTime, UtcNow()) : TattooSpan{};
}

TattooSpan TattooSlot::Total() const {
    // The catalogue keeps a lifetime in minutes only.
    if (!upgradeInSlot || !upgradeInSlot->actualType) return {};
    return TattooSpan::OfMinutes(upgradeInSlot->actualType->lifetimeMinutes);
}

float TattooSlot::TimeRemainingFill() const {
    const TattooSpan total = Total();
    // Guards the division. With 15 minutes left of 60 the fill is 0.25; the value is not clamped,
    // so it goes below 0 after expiry.
    if (total.ticks <= 0) return 0;
    return float(double(Remaining().ticks) / double(total.ticks));
}

bool TattooSlot::IsEndless() const { return upgradeInSlot && upgradeInSlot->IsEndless(); }
bool TattooSlot::IsTower() const { return upgradeInSlot && upgradeInSlot->IsTower(); }

void TattooSlot::describe(eng::TypeBuilder<TattooSlot>& b) {
    using T = TattooSlot;
    // Writing SlotIndex goes through SetSlotIndex and so reloads the upgrade. Hours here are the
    // part beyond whole days: 36 hours read as 1 day and 12 hours.
    b.field("OwningTattoo", &T::OwningTattoo)
        .field("timeRemainingLabel", &T::timeRemainingLabel)
        .property(
            "SlotIndex", [](const T& t) { return t.slotIndex; }, [](T& t, int index) { t.SetSlotIndex(index); })
        .property("IsEmpty", &T::IsEmpty)
        .property("Sprite", &T::Sprite)
        .property("LocalizationKey", &T::LocalizationKey)
        .property("RemainingTimeDays", [](const T& t) { return t.Remaining().Days(); })
        .property("RemainingTimeHours", [](const T& t) { return t.Remaining().HoursComponent(); })
        .property("RemainingTimeMinutes", [](const T& t) { return t.Remaining().Minutes(); })
        .property("RemainingTimeSeconds", [](const T& t) { return t.Remaining().Seconds(); })
        .property("TotalTimeDays", [](const T& t) { return t.Total().Days(); })
        .property("TotalTimeHours", [](const T& t) { return t.Total().HoursComponent(); })
        .property("TotalTimeMinutes", [](const T& t) { return t.Total().Minutes(); })
        .property("TotalTimeSeconds", [](const T& t) { return t.Total().Seconds(); })
        .property("TimeRemainingFill", &T::TimeRemainingFill)
        .property("IsEndless", &T::IsEndless)
        .property("IsTower", &T::IsTower);
}

// ---- TattooPerk --------------------------------------------------------------------------------

void TattooPerk::SetPerkIndex(int n) {
    perkIndex = n;
    // Type and group are cleared together, so an index past the last perk or below 0 leaves an
    // offer with neither.
    internalType.reset();
    group_.reset();
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (catalogue && n >= 0) {
        // Treats the groups as one continuous list, where count is the number of perks in the
        // groups already passed. With groups of 3 and 4 perks, index 5 fails 5 < 3, then passes 5
        // < 3 + 4 and takes element 5 - 3 = 2 of the second group.
        int count = 0;
        for (const auto& group : catalogue->FindAllTattooConsumables()) {
            const auto size = int(group->consumables.size());
            if (n < count + size) {
                internalType = group->consumables[size_t(n - count)];
                break;
            }
            count += size;
        }
    }
    // The group is found by the perk's tag through the catalogue's own search. The catalogue needs
    // no further check, because a type can only have been set when there is one.
    if (internalType) {
        std::shared_ptr<ConsumableType> found;
        catalogue->FindConsumableTypeAndGroup(internalType->uniqueTag, found, group_);
    }
    // Runs even when no perk was found, so the button does not keep the currency of the previous
    // one.
    UpdateButton();
}

void TattooPerk::UpdateButton() {
    TattooPerkPurchaseButton* button = purchaseButton.get();
    if (!button) return;
    // The button reads price, group and item through this offer, but the currency is a copied
    // flag, so it has to be sent again whenever the type changes.
    button->RegisterParentPerk(this);
    button->SetInfo(IsCoins());
}

// Kept on the offer and also copied to the button, which uses its own copy when it buys.
void TattooPerk::SetTattooAndIndex(std::string_view tattooID, int slotIndex) {
    currentTattoo = std::string(tattooID);
    selectedSlot = slotIndex;
    if (TattooPerkPurchaseButton* button = purchaseButton.get()) button->SelectTattooAndSlot(tattooID, slotIndex);
}

std::string TattooPerk::LocalizationKey() const { return internalType ? internalType->localisationKey : std::string(); }
std::string TattooPerk::Name() const { return internalType ? internalType->name() : std::string(); }
std::string TattooPerk::Sprite() const { return internalType ? internalType->hudIconName : std::string(); }
// A coin price of -1 means not sold for coins. A perk with both prices is therefore sold for
// coins, and one with coin price -1 and gold price 3 for gold.
bool TattooPerk::IsCoins() const { return !internalType || internalType->coinPrice != -1; }

int TattooPerk::Price() const {
    if (!internalType) return -1;
    // Uses the same currency test that UpdateButton sends to the button, so the shown price and
    // the charged currency agree.
    return IsCoins() ? internalType->coinPrice : internalType->goldPrice;
}

std::string TattooPerk::PriceString() const {
    if (!internalType) return {};
    return std::string(IsCoins() ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
           FrontendUtils::FormatAmount(Price()) + "[-]";
}

int TattooPerk::StarPrice() const { return internalType ? internalType->starPrice : -1; }
bool TattooPerk::IsStarLocked() const {
    // A star total equal to the price unlocks the perk: with a price of 20, 19 stars are locked
    // and 20 are not.
    return internalType && LevelProgressionData::GetTotalStarCount() < internalType->starPrice;
}

TattooSpan TattooPerk::Total() const {
    return internalType ? TattooSpan::OfMinutes(internalType->lifetimeMinutes) : TattooSpan{};
}
std::string TattooPerk::TotalTime() const { return internalType ? Total().Text() : std::string(); }

bool TattooPerk::IsEquippedOnCurrentTattoo() const {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    // Asks about the tattoo the mediator currently shows, not the one stored in currentTattoo.
    return internalType && gear && gear->IsPerkEquippedOnCurrentTattoo(internalType->uniqueTag);
}

bool TattooPerk::IsEndless() const {
    return internalType && internalType->IsAvailableForMode(ConsumableType::Mode::Endless);
}
bool TattooPerk::IsTower() const {
    return internalType && internalType->IsAvailableForMode(ConsumableType::Mode::Tower);
}

void TattooPerk::describe(eng::TypeBuilder<TattooPerk>& b) {
    using T = TattooPerk;
    // Writing PerkIndex runs the whole lookup and updates the button. TotalTimeHours is the whole
    // total here, unlike in the slot: 36 hours give 1 day and 36 hours.
    b.field("purchaseButton", &T::purchaseButton)
        .property(
            "PerkIndex", [](const T& t) { return t.perkIndex; }, [](T& t, int index) { t.SetPerkIndex(index); })
        .property("LocalizationKey", &T::LocalizationKey)
        .property("Name", &T::Name)
        .property("Sprite", &T::Sprite)
        .property("IsCoins", &T::IsCoins)
        .property("Price", &T::Price)
        .property("PriceString", &T::PriceString)
        .property("StarPrice", &T::StarPrice)
        .property("IsStarLocked", &T::IsStarLocked)
        .property("TotalTimeDays", [](const T& t) { return t.Total().Days(); })
        .property("TotalTimeHours", [](const T& t) { return t.Total().WholeHours(); })
        .property("TotalTimeMinutes", [](const T& t) { return t.Total().Minutes(); })
        .property("TotalTimeSeconds", [](const T& t) { return t.Total().Seconds(); })
        .property("TotalTime", &T::TotalTime)
        .property("IsEquippedOnCurrentTattoo", &T::IsEquippedOnCurrentTattoo)
        .property("IsEndless", &T::IsEndless)
        .property("IsTower", &T::IsTower);
}

// ---- TattooPerkContainer -----------------------------------------------------------------------

void TattooPerkContainer::on_create() {
    FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral();
    // Kept for RefreshPerksForSlot, which looks the mediator up again if this reference is empty.
    mediator = eng::Ref<FrontendGearMediator>(gear);
    if (gear) gear->RegisterPerksContainer(this);
}

void TattooPerkContainer::FinishRefreshingPerks() {
    // Rebuilt from nothing, so a repeated call adds no duplicates. It must run before
    // RefreshPerks, which does nothing on an empty list.
    allTattooPerks.clear();
    for (TattooPerk* perk : object().get_all_in_children<TattooPerk>())
        allTattooPerks.push_back(eng::Ref<TattooPerk>(perk));
}

void TattooPerkContainer::RefreshPerks(std::string_view tattooID, int slotIndex) {
    for (const eng::Ref<TattooPerk>& perk : allTattooPerks)
        if (TattooPerk* p = perk.get()) p->SetTattooAndIndex(tattooID, slotIndex);
}

void TattooPerkContainer::RefreshPerksForSlot(int slotIndex) {
    FrontendGearMediator* gear = mediator.get();
    if (!gear) gear = FrontendGearMediator::GetFromCustomisationCentral();
    // The tattoo tag comes from the mediator, since the message brings only the slot.
    if (gear) RefreshPerks(gear->GetCurrentGearID(), slotIndex);
}

int TattooPerkContainer::TotalPerks() const {
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    // Counts over the same group list that SetPerkIndex walks, so the length of the list and the
    // perk indices have one source.
    return catalogue ? CustomisationMgr::GetConsumableCount(catalogue->FindAllTattooConsumables()) : 0;
}

void TattooPerkContainer::describe(eng::TypeBuilder<TattooPerkContainer>& b) {
    using T = TattooPerkContainer;
    // The scene's RefreshPerks is bound to RefreshPerksForSlot and takes only a slot, not the
    // two-argument method of the same name.
    b.method("FinishRefreshingPerks", &T::FinishRefreshingPerks)
        .method("RefreshPerks", [](T& t, const eng::Value& slot) { t.RefreshPerksForSlot(int(slot.as_int())); })
        .property("TotalPerks", &T::TotalPerks);
}

}  // namespace qs
