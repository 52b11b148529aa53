/*
 * Sells stamina in two ways and feeds the labels around it. FrontendStaminaPerk is an item that
 * ApplyItemIndex binds to one perk of the catalogue's stamina group; its prices, texts, locks and
 * Buy all answer from that binding, and the purchase button that sells it does the charging.
 * FrontendTenStaminaBuyButton has no item: it takes the price from the map data, charges the
 * profile and adds the stamina itself. The remaining types count the group's perks, show the
 * refill price and show the time left until there is enough health to play.
 */
#include "shops/frontend_stamina_perk.hpp"

#include <fmt/format.h>

#include <any>
#include <cstdlib>

#include "analytics/analytics_submitter.hpp"
#include "analytics/purchase_stat_type.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "combat/player_health_regen.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_discount_container.hpp"

namespace qs {

namespace {

// Answers null alike for no catalogue, no group list, a list too short and an empty slot, so
// callers need one test. The pointer is borrowed from the catalogue's shared ownership and is
// meant for immediate use.
const catalogue::ConsumableGroup* StaminaPerkGroupAt(const CustomisationMgr* catalogue) {
    if (!catalogue || !catalogue->allConsumableGroups) return nullptr;
    const auto& groups = *catalogue->allConsumableGroups;
    const size_t index = size_t(FrontendStaminaPerk::StaminaGroupIndex);
    return index < groups.size() ? groups[index].get() : nullptr;
}

}  // namespace

// ---- FrontendStaminaPerk

void FrontendStaminaPerk::FetchServices() {
    mData = eng::Ref<CustomisationMapData>(CustomisationMapData::GetPersistentInstance());
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendStaminaPerk::on_create() { FetchServices(); }

void FrontendStaminaPerk::ApplyItemIndex(int index) {
    if (!player) FetchServices();
    // The old binding goes first, so each early return below leaves the perk unbound rather than
    // still selling the previous one. Group and perk are set together at the end, never one alone.
    perkGroup.reset();
    perkType.reset();
    CustomisationMgr* catalogue = CustomisationMgr::GetFromCustomisationCentral();
    if (!catalogue || !catalogue->allConsumableGroups) return;
    const auto& groups = *catalogue->allConsumableGroups;
    if (size_t(StaminaGroupIndex) >= groups.size() || !groups[size_t(StaminaGroupIndex)]) {
        eng::Log::warning(fmt::format("FrontendStaminaPerk: the catalogue has {} consumable groups, no group {}; "
                                      "nothing bound",
                                      groups.size(), StaminaGroupIndex),
                          &object());
        return;
    }
    std::shared_ptr<const catalogue::ConsumableGroup> group = groups[size_t(StaminaGroupIndex)];
    const auto& perks = group->consumables;
    // Indices count from 0: with 3 perks, 2 binds and 3 is refused. The range tests must stay
    // ahead of the null test, which already reads the entry.
    if (index < 0 || size_t(index) >= perks.size() || !perks[size_t(index)]) {
        eng::Log::warning(fmt::format("FrontendStaminaPerk: index {} is not in the stamina group's {} perks; "
                                      "nothing bound",
                                      index, perks.size()),
                          &object());
        return;
    }
    perkGroup = std::move(group);
    // perks refers into the group object, which perkGroup now keeps alive, so it is still valid
    // after the move above.
    perkType = perks[size_t(index)];
}

// A coinPrice of -1 means the perk is not sold for coins, and the gold price is used. Coins 120
// and gold 5 give 120; coins -1 and gold 5 give 5; -1 for both gives -1. TypeOfCurrency makes the
// same test and has to stay in step, or the amount would be charged in the wrong currency.
int FrontendStaminaPerk::BasePrice() const {
    if (!perkType) return -1;
    return perkType->coinPrice == -1 ? perkType->goldPrice : perkType->coinPrice;
}

bool FrontendStaminaPerk::IsPurchasable() const {
    if (!perkType || !perkGroup || perkGroup->effect != catalogue::ConsumedEffect::Stamina) return false;
    // A negative base is a perk sold in neither currency.
    if (BasePrice() < 0) return false;
    // Stamina bought when full would be wasted, so the perk is not for sale then, nor when there
    // is no stamina bridge to ask.
    StaminaBridge* stamina = StaminaBridge::Instance();
    return stamina && !stamina->AtFullStamina();
}

std::string FrontendStaminaPerk::Sprite() const { return perkType ? perkType->hudIconName : std::string(); }

std::string FrontendStaminaPerk::Name() const {
    // Built from the group's icon name, so all perks of one group share this key; the description
    // key comes from the perk itself.
    return perkGroup && perkType ? perkGroup->buttonIconName + "Name" : std::string();
}

std::string FrontendStaminaPerk::Description() const {
    return perkType ? perkType->localisationKey + "Description" : std::string();
}

// Answers -1 when nothing is bound or the perk has no price, 0 when the profile already holds it,
// and otherwise at least 1.
float FrontendStaminaPerk::Price() const {
    if (!perkType) return -1;
    const CustomisationPlayer* profile = player.get();
    if (profile && profile->HasFoundUpgrade(perkType.get())) return 0;
    const int base = BasePrice();
    if (base < 0) return -1;
    // In single precision, as the other perk prices: 0.25 x 120 is exactly 30.
    const int price = base - catalogue::CeilToInt(Discount() * static_cast<float>(base));
    // The discount is rounded up in the player's favour: base 5 at 0.5 takes off 3 and leaves 2.
    // The floor then keeps a discount from making a perk free: base 120 at 1.0 leaves 0, which
    // becomes 1. A base of 0 is raised to 1 as well.
    return price <= 1 ? 1.0f : static_cast<float>(price);
}

// The base price before any discount, and without Price's floor of 1. A held perk is still 0, so
// both prices agree on it.
float FrontendStaminaPerk::OriginalPrice() const {
    if (!perkType) return -1;
    const CustomisationPlayer* profile = player.get();
    if (profile && profile->HasFoundUpgrade(perkType.get())) return 0;
    return static_cast<float>(BasePrice());
}

float FrontendStaminaPerk::StarPrice() const { return perkType ? static_cast<float>(perkType->starPrice) : -1.0f; }

bool FrontendStaminaPerk::StarLocked() const {
    // Reaching the star price is enough: at a starPrice of 30, 29 stars are locked and 30 are not.
    // An unbound perk counts as unlocked.
    return perkType && LevelProgressionData::GetTotalStarCount() < perkType->starPrice;
}

// Uses the purchase button's codes, 0 for coins and 1 for gold. An unbound perk answers 0 and is
// stopped by its price of -1 instead.
int FrontendStaminaPerk::TypeOfCurrency() const { return perkType && perkType->coinPrice == -1 ? 1 : 0; }

// The fraction of the base price taken off, 0.25 for a quarter. Without a profile, a perk or a
// discount container it is 0, which means full price.
float FrontendStaminaPerk::Discount() const {
    CustomisationPlayer* profile = player.get();
    if (!profile || !perkType) return 0;
    const auto container = profile->GetPerkDiscountContainer();
    return container ? container->GetDiscountModifier(perkType.get()) : 0.0f;
}

bool FrontendStaminaPerk::HasDiscount() const {
    CustomisationPlayer* profile = player.get();
    if (!profile || !perkType) return false;
    const auto container = profile->GetPerkDiscountContainer();
    return container && container->HasDiscount(perkType.get());
}

bool FrontendStaminaPerk::Buy() {
    CustomisationPlayer* profile = player.get();
    if (!profile || !perkType || !perkGroup) return false;
    // The grant comes before the event and the analytics, so a refused perk is not reported as
    // sold. The false answer makes FrontendPurchaseButton give the money back.
    if (!profile->AcceptBoughtConsumable(perkGroup->effect, perkType.get())) return false;
    // Without a distributor only the event is skipped; the sale stands.
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Purchase,
                                                          std::any(GameplayEvent::PurchasedThing::Supplies), 0));
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Supply_Any, perkType->swrveID, 1, TypeOfCurrency() == 0,
                                          catalogue::TruncateToInt(Price()), OriginType::Shop, false);
    return true;
}

void FrontendStaminaPerk::describe(eng::TypeBuilder<FrontendStaminaPerk>& b) {
    using P = FrontendStaminaPerk;
    b.base<FrontendItem>()
        .field("staminaPerksIndex", &P::staminaPerksIndex)
        .property("IsPurchasable", &P::IsPurchasable)
        .property("Price", &P::Price)
        .property("OriginalPrice", &P::OriginalPrice)
        .property("StarPrice", &P::StarPrice)
        .property("StarLocked", &P::StarLocked)
        .property("TypeOfCurrency", &P::TypeOfCurrency);
}

// ---- FrontendBoostGUIInfo

int FrontendBoostGUIInfo::staminaPerksCount() {
    // Counts the same group that ApplyItemIndex binds from, so an index in range runs from 0 to
    // one less than this. No catalogue or no such group gives 0.
    const catalogue::ConsumableGroup* group = StaminaPerkGroupAt(CustomisationMgr::GetFromCustomisationCentral());
    return group ? int(group->consumables.size()) : 0;
}

void FrontendBoostGUIInfo::describe(eng::TypeBuilder<FrontendBoostGUIInfo>& b) {
    // The count is static and takes no object, so a lambda gives it the form of a property.
    b.field("staminaPerksIndex", &FrontendBoostGUIInfo::staminaPerksIndex)
        .property("staminaPerksCount", [](const FrontendBoostGUIInfo&) { return staminaPerksCount(); });
}

// ---- FrontendTenStaminaBuyButton

void FrontendTenStaminaBuyButton::on_update() {
    if (delay.IsTriggered()) Trigger();
}

void FrontendTenStaminaBuyButton::on_disable() {
    // A refill the player asked for is not lost when the screen closes under the delay.
    if (delay.IsSet()) Trigger();
}

// Each refusal sends the failed event and plays the sound. coins only chooses the panel and is
// ignored unless moneyShort is set.
void FrontendTenStaminaBuyButton::Refuse(bool moneyShort, bool coins) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(FailedEvent);
    if (eng::AudioClip* clip = purchaseFailureAudio.get()) eng::ui::play_sound(clip, volume, pitch);
    // The panels offer money, so they open only when money was what was missing.
    if (!moneyShort) return;
    if (coins)
        FrontendCoinFailurePanel::Display();
    else
        FrontendGoldFailurePanel::Display();
}

void FrontendTenStaminaBuyButton::Trigger() {
    // Cleared first, so an event below that switches this object off cannot make on_disable buy a
    // second refill.
    delay.Reset();
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    StaminaBridge* stamina = StaminaBridge::Instance();
    const std::shared_ptr<CustomisationMapData::Price> price = map ? map->GetTenStaminaPrice() : nullptr;
    // At full stamina the refill would be charged for nothing.
    if (!price || !profile || !stamina || stamina->AtFullStamina() || price->GetAmount() < 0) {
        // price may be the very thing that is missing, hence the test before IsCoins.
        Refuse(false, price && price->IsCoins());
        return;
    }
    const int amount = price->GetAmount();
    const bool coins = price->IsCoins();
    // Whatever could stop the refill has been checked above, because nothing after this charge
    // gives the money back.
    if (!profile->AttemptPurchase(amount, coins, false)) {
        Refuse(true, coins);
        return;
    }
    stamina->AddStamina(StaminaAmount);
    // map needs no test here: price is non-null only when map was. Without a tenStaminaItem the
    // sale is still reported, under an empty identifier.
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Supply_Any,
                                          map->tenStaminaItem ? map->tenStaminaItem->swrveID : std::string(),
                                          StaminaAmount, coins, amount, OriginType::IGM, false);
    // Cancelling the pending call leaves one sound for purchases in quick succession. With a delay
    // of 0.5, a second purchase 0.2 after the first gives a single sound at 0.7.
    cancel_invoke("PlayPurchaseItemSound");
    invoke("PlayPurchaseItemSound", purchaseSoundDelay);
    if (eng::ParticleSystem* effect = purchaseSuccessFX.get()) FrontendUtils::PlayParticleEffect(effect);
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(SucceededEvent);
    if (eng::AudioClip* clip = purchaseSuccessAudio.get()) eng::ui::play_sound(clip, volume, pitch);
}

// Trigger schedules this by its name as a string, so a rename has to reach both calls there and
// the entry in describe.
void FrontendTenStaminaBuyButton::PlayPurchaseItemSound() {
    if (eng::AudioClip* clip = purchaseAudio.get()) eng::ui::play_sound(clip);
}

void FrontendTenStaminaBuyButton::describe(eng::TypeBuilder<FrontendTenStaminaBuyButton>& b) {
    using B = FrontendTenStaminaBuyButton;
    b.field("purchaseSuccessAudio", &B::purchaseSuccessAudio)
        .field("purchaseFailureAudio", &B::purchaseFailureAudio)
        .field("volume", &B::volume)
        .field("pitch", &B::pitch)
        .field("purchaseAudio", &B::purchaseAudio)
        .field("purchaseSoundDelay", &B::purchaseSoundDelay)
        .field("fsm", &B::fsm)
        .field("purchaseSuccessFX", &B::purchaseSuccessFX)
        .field("delay", &B::delay)
        .method("OnClick", &B::OnClick)
        .method("Trigger", &B::Trigger)
        .method("PlayPurchaseItemSound", &B::PlayPurchaseItemSound);
}

// ---- FrontendTenStaminaPriceLabel

void FrontendTenStaminaPriceLabel::on_start() {
    myLabel = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    const CustomisationMapData* map = CustomisationMapData::GetPersistentInstance();
    const std::shared_ptr<CustomisationMapData::Price> price = map ? map->GetTenStaminaPrice() : nullptr;
    // Without a price the label keeps the text it already has. The price is read only here, at the
    // start, so a later change of price does not reach the label.
    if (!price) return;
    myText = std::string(price->IsCoins() ? FrontendUtils::CashPrefix : FrontendUtils::GoldPrefix) +
             FrontendUtils::FormatAmount(price->GetAmount()) + "[-]";
    if (eng::ui::Label* shown = myLabel.get()) shown->set_text(myText);
}

void FrontendTenStaminaPriceLabel::describe(eng::TypeBuilder<FrontendTenStaminaPriceLabel>& b) {
    b.field("myLabel", &FrontendTenStaminaPriceLabel::myLabel).field("myText", &FrontendTenStaminaPriceLabel::myText);
}

// ---- FrontendHealthTimeRemainingValue

std::string FormatTimeSpan(long long seconds) {
    // The form is d.hh:mm:ss, with the days left out when there are none and a minus sign in front
    // of a negative span. 93784 gives "1.02:03:04", 3661 gives "01:01:01" and -5 gives
    // "-00:00:05".
    const bool negative = seconds < 0;
    // Through unsigned, so the most negative span has a magnitude too.
    unsigned long long left =
        negative ? 0ull - static_cast<unsigned long long>(seconds) : static_cast<unsigned long long>(seconds);
    // Each remainder must be taken before the division that discards it. For 93784: 4 seconds,
    // leaving 1563 minutes; 3 minutes, leaving 26 hours; 2 hours and 1 day.
    const unsigned long long secs = left % 60;
    left /= 60;
    const unsigned long long mins = left % 60;
    left /= 60;
    const unsigned long long hours = left % 24;
    const unsigned long long days = left / 24;
    const char* sign = negative ? "-" : "";
    if (days > 0) return fmt::format("{}{}.{:02}:{:02}:{:02}", sign, days, hours, mins, secs);
    return fmt::format("{}{:02}:{:02}:{:02}", sign, hours, mins, secs);
}

void FrontendHealthTimeRemainingValue::on_start() {
    // Both references are taken only here. If either is missing, on_update returns without
    // touching the text.
    phr = eng::Ref<PlayerHealthRegen>(PlayerHealthRegen::Instance());
    label = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
}

void FrontendHealthTimeRemainingValue::on_update() {
    eng::ui::Label* shown = label.get();
    const PlayerHealthRegen* regen = phr.get();
    if (!shown || !regen) return;
    // Short spans fit the string's own buffer, so the frames allocate nothing.
    std::string text = FormatTimeSpan(static_cast<long long>(regen->GetTimeToEnoughHealthToPlay().count()));
    // The label is set only when the formatted time differs from the one shown.
    if (shown->text() != text) shown->set_text(std::move(text));
}

void FrontendHealthTimeRemainingValue::describe(eng::TypeBuilder<FrontendHealthTimeRemainingValue>& b) {
    b.field("phr", &FrontendHealthTimeRemainingValue::phr).field("label", &FrontendHealthTimeRemainingValue::label);
}

}  // namespace qs
