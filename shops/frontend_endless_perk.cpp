/*
 * Shows and sells one perk whose consumables are bought level by level. Binding a group, by index
 * or as the ammunition perk, resets activePerkLevel, hands the perk to its purchase button and
 * tells that button which currency applies. The price, text, lock and star queries resolve a level
 * through LevelAt, which falls back to the last level, and ask the player profile about discounts
 * and found upgrades. After a purchase DoPurchase moves activePerkLevel on, possibly one past the
 * last level, which ActiveLevelOutsideLevels detects.
 */
#include "shops/frontend_endless_perk.hpp"

#include <cmath>

#include "catalogue/customisation_map_data.hpp"
#include "catalogue/int_conversions.hpp"
#include "catalogue/texts.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_endless_perk_purchase_button.hpp"

namespace qs {

namespace {
// The prefix alone tells the currencies apart, so a caller picks coins or gold by picking the
// function; the amount is formatted alike in both.
std::string EndlessPerkCoinText(int amount) {
    return std::string(FrontendUtils::CashPrefix) + FrontendUtils::FormatAmount(amount) + "[-]";
}
std::string EndlessPerkGoldText(int amount) {
    return std::string(FrontendUtils::GoldPrefix) + FrontendUtils::FormatAmount(amount) + "[-]";
}
}  // namespace

// Called from on_start and again by SetPerkIndex and SetOneShotAmmo, so a perk bound before its
// on_start still has its services. Either reference may come out empty, which is why the methods
// below test player and mData.
void FrontendEndlessPerk::FetchServices() {
    mData = eng::Ref<CustomisationMapData>(CustomisationMapData::GetPersistentInstance());
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
}

void FrontendEndlessPerk::on_start() { FetchServices(); }

// Shares ownership of the group and starts at its first level. The reset belongs to the binding,
// since a level left over from a longer group could lie outside the new one.
void FrontendEndlessPerk::BindGroup(std::shared_ptr<ConsumableGroup> group) {
    perkGroup = std::move(group);
    activePerkLevel = 0;
}

void FrontendEndlessPerk::SetPerkIndex(int perkGroupIndex) {
    FetchServices();
    CustomisationMapData* map = mData.get();
    if (!map) return;
    const auto& groups = map->GetAllEndlessPerks();
    // A bad index, like a missing map above, leaves the earlier group and level bound and the
    // button untouched.
    if (perkGroupIndex < 0 || perkGroupIndex >= int(groups.size())) return;
    BindGroup(groups[size_t(perkGroupIndex)]);
    if (const CustomisationPlayer* profile = player.get(); profile && perkGroup) {
        const auto& levels = perkGroup->consumables;
        // BindGroup has set the level to 0, which stands if no temporary upgrade is held.
        // Otherwise the scan stops at the first level held and selects the one after it: with
        // level 1 held, activePerkLevel becomes 2. With the last of three levels held it becomes
        // 3, outside the group, and nothing is left to buy.
        for (size_t i = 0; i < levels.size(); ++i) {
            if (profile->HasTemporaryUpgrade(perkGroup->effect, levels[i].get())) {
                activePerkLevel = int(i) + 1;
                break;
            }
        }
    }
    if (FrontendEndlessPerkPurchaseButton* button = purchaseButton.get()) button->RegisterParentPerk(this);
    // Comes after the level is settled, because the button's currency is derived from
    // activePerkLevel.
    UpdateButton();
}

// Makes no search for a held level as SetPerkIndex does: the level stays at the 0 set by
// BindGroup. The price later comes from the equipped weapon, through BasePrice, and not from this
// group's records.
void FrontendEndlessPerk::SetOneShotAmmo() {
    FetchServices();
    CustomisationMapData* map = mData.get();
    if (!map) return;
    BindGroup(map->GetOneShotAmmoPerk());
    if (FrontendEndlessPerkPurchaseButton* button = purchaseButton.get()) button->RegisterParentPerk(this);
    UpdateButton();
}

// Currency is a matter of the single level, so the button has to be told again whenever the level
// changes.
void FrontendEndlessPerk::UpdateButton() {
    if (FrontendEndlessPerkPurchaseButton* button = purchaseButton.get()) button->SetInfo(GetIsCoins(activePerkLevel));
}

void FrontendEndlessPerk::DoPurchase() {
    // Ammunition can be bought repeatedly at the same level. For other effects the level is not
    // capped: after the last of three it is 3, the button's Trigger then refuses, and LevelAt
    // keeps showing the last level.
    if (!IsEffect(ConsumedEffect::Ammo)) ++activePerkLevel;
    UpdateButton();
}

// Null stands for both no group and an empty one, so a caller that gets a group may use
// levels.back() without a further test.
const FrontendEndlessPerk::ConsumableGroup* FrontendEndlessPerk::Group() const {
    const ConsumableGroup* group = perkGroup.get();
    return group && !group->consumables.empty() ? group : nullptr;
}

// With three levels, both 3 and -1 give level 2. The pointer belongs to the bound group, so it
// must not be kept across a new binding.
const FrontendEndlessPerk::ConsumableType* FrontendEndlessPerk::LevelAt(int level) const {
    const ConsumableGroup* group = Group();
    if (!group) return nullptr;
    const auto& levels = group->consumables;
    if (level < 0 || level >= int(levels.size())) return levels.back().get();
    return levels[size_t(level)].get();
}

const FrontendEndlessPerk::ConsumableType* FrontendEndlessPerk::GetConsumableType() const {
    return LevelAt(activePerkLevel);
}

bool FrontendEndlessPerk::IsEffect(ConsumedEffect effect) const {
    const ConsumableGroup* group = Group();
    return group && group->effect == effect;
}

// LevelAt hides an out-of-range level behind the last one, so code that must know whether
// something is left to buy asks here. Having no group counts as outside.
bool FrontendEndlessPerk::ActiveLevelOutsideLevels() const {
    const ConsumableGroup* group = Group();
    return !group || activePerkLevel < 0 || activePerkLevel >= int(group->consumables.size());
}

// ---- Prices ----------------------------------------------------------------------------------

int FrontendEndlessPerk::BasePrice(const ConsumableType* type) const {
    if (!type) return -1;
    // Ammunition is priced by the equipped weapon's tag and level. Without a profile or map the
    // result is -1, which DiscountedPrice passes through unchanged.
    if (IsEffect(ConsumedEffect::Ammo)) {
        CustomisationPlayer* profile = player.get();
        const CustomisationMapData* map = mData.get();
        if (!profile || !map) return -1;
        return map->GetSingleAmmoCost(profile->GetEquippedWeaponTag(), profile->GetEquippedWeaponLevel());
    }
    // A coinPrice of -1 selects gold: with -1 coins and 40 gold the price is 40, and with -1 in
    // both it stays -1, not sold.
    return type->coinPrice == -1 ? type->goldPrice : type->coinPrice;
}

// 0 means no discount, and also a missing profile, level or discount container, so callers can use
// the result without a test.
float FrontendEndlessPerk::DiscountFraction(const ConsumableType* type) const {
    CustomisationPlayer* profile = player.get();
    if (!profile || !type) return 0;
    const auto container = profile->GetPerkDiscountContainer();
    return container ? container->GetDiscountModifier(type) : 0;
}

int FrontendEndlessPerk::DiscountedPrice(int base, float fraction) {
    // A negative base is a perk not sold; lifting it to 1 would sell it.
    if (base < 0) return base;
    // In single precision: 0.2 x 120 is exactly 24 as a float, just above it as a double.
    const float taken = fraction * static_cast<float>(base);
    // The part taken off is rounded up, in the buyer's favour: 99 at 0.25 gives 24.75, rounded to
    // 25, and leaves 74. A discount of the whole price leaves 0, which the next line lifts to 1.
    const int price = base - catalogue::CeilToInt(taken);
    return price <= 1 ? 1 : price;
}

int FrontendEndlessPerk::GetPrice(int level) const {
    const ConsumableType* type = LevelAt(level);
    if (!type) return 0;
    // This effect is charged at its original price, with no discount. GetPriceString takes the
    // same turn, so that the figure and the text agree.
    if (IsEffect(ConsumedEffect::Modifier_Endless_Start)) return GetOriginalPrice(level);
    const float fraction = DiscountFraction(type);
    const CustomisationPlayer* profile = player.get();
    // A found upgrade has to be caught before DiscountedPrice, which does not go below 1 for a
    // level that is sold.
    if (profile && profile->HasFoundUpgrade(type)) return 0;
    return DiscountedPrice(BasePrice(type), fraction);
}

// Leaves out only the discount: a found upgrade still costs 0 here, and a negative result still
// means not sold.
int FrontendEndlessPerk::GetOriginalPrice(int level) const {
    const ConsumableType* type = LevelAt(level);
    if (!type) return 0;
    const CustomisationPlayer* profile = player.get();
    if (profile && profile->HasFoundUpgrade(type)) return 0;
    return BasePrice(type);
}

// Follows the same steps as GetPrice, so a change to one needs the same change in the other. An
// empty string means there is no level to price.
std::string FrontendEndlessPerk::GetPriceString(int level) const {
    const ConsumableType* type = LevelAt(level);
    if (!type) return {};
    if (IsEffect(ConsumedEffect::Modifier_Endless_Start)) return GetOriginalPriceString(level);
    const CustomisationPlayer* profile = player.get();
    if (profile && profile->HasFoundUpgrade(type)) return catalogue::LocalisedText("Free");
    const int price = DiscountedPrice(BasePrice(type), DiscountFraction(type));
    // Ammunition is kept out of the gold test because BasePrice does not take its price from
    // coinPrice.
    if (!IsEffect(ConsumedEffect::Ammo) && type->coinPrice == -1) return EndlessPerkGoldText(price);
    return EndlessPerkCoinText(price);
}

std::string FrontendEndlessPerk::GetOriginalPriceString(int level) const {
    const ConsumableType* type = LevelAt(level);
    if (!type) return {};
    const CustomisationPlayer* profile = player.get();
    if (profile && profile->HasFoundUpgrade(type)) return catalogue::LocalisedText("Free");
    const int base = BasePrice(type);
    if (!IsEffect(ConsumedEffect::Ammo) && type->coinPrice == -1) return EndlessPerkGoldText(base);
    return EndlessPerkCoinText(base);
}

int FrontendEndlessPerk::GetPercentageDiscount(int level) const {
    // The percentage is cut, not rounded: 0.125 gives 12. A missing level reaches DiscountFraction
    // as null and gives 0.
    return catalogue::TruncateToInt(DiscountFraction(LevelAt(level)) * 100.0f);
}

// Asks the container itself, since the percentage is cut to 0 for a discount below one per cent.
bool FrontendEndlessPerk::HasDiscount(int level) const {
    const ConsumableType* type = LevelAt(level);
    CustomisationPlayer* profile = player.get();
    if (!type || !profile) return false;
    const auto container = profile->GetPerkDiscountContainer();
    return container && container->HasDiscount(type);
}

bool FrontendEndlessPerk::GetIsCoins(int level) const {
    const ConsumableType* type = LevelAt(level);
    return type && type->coinPrice != -1;
}

// ---- Locks and figures -------------------------------------------------------------------------

float FrontendEndlessPerk::GetModifier(int level) const {
    // A non-null type can only come from a bound group, which is why perkGroup is used below
    // without a test of its own.
    const ConsumableType* type = LevelAt(level);
    const CustomisationPlayer* profile = player.get();
    if (!type || !profile) return 0;
    return profile->GetUpgradeModifier(perkGroup->effect, type);
}

bool FrontendEndlessPerk::IsLocked(int level) const {
    // Only this effect can be locked by progress. Its modifier is compared with the highest
    // endless level: a modifier of 10 is locked at 9 and open at 10.
    if (!IsEffect(ConsumedEffect::Modifier_Endless_Start)) return false;
    const CustomisationPlayer* profile = player.get();
    if (!profile || !LevelAt(level)) return false;
    return GetModifier(level) > static_cast<float>(profile->EndlessHighestLevel());
}

// Reaching the price is enough: a star price of 30 is locked at 29 stars and open at 30.
bool FrontendEndlessPerk::IsStarLocked(int level) const {
    const ConsumableType* type = LevelAt(level);
    return type && LevelProgressionData::GetTotalStarCount() < type->starPrice;
}

int FrontendEndlessPerk::GetStarPrice(int level) const {
    const ConsumableType* type = LevelAt(level);
    if (!type) return 0;
    return IsEffect(ConsumedEffect::Ammo) ? -1 : type->starPrice;
}

bool FrontendEndlessPerk::CanPlayStarAnimation(int level) const {
    const ConsumableType* type = LevelAt(level);
    const FrontendStarRewardMediator* stars = FrontendStarRewardMediator::GetFromCustomisationCentral();
    if (!type || !stars) return false;
    // The star price must lie above the last total animated and within the stars now held: with 20
    // animated and 35 held, a price of 30 qualifies, while 15 and 40 do not.
    return stars->LastStarTotalAnimated < type->starPrice && !IsStarLocked(level);
}

void FrontendEndlessPerk::SetPlayedStarAnimation(int level) {
    // Passing this check also proves that LevelAt gives a level, which the call below
    // dereferences.
    if (!CanPlayStarAnimation(level)) return;
    if (FrontendStarRewardMediator* stars = FrontendStarRewardMediator::GetFromCustomisationCentral())
        stars->SetLastStarTotal(LevelAt(level)->starPrice);
}

bool FrontendEndlessPerk::HasWeapon() const {
    CustomisationPlayer* profile = player.get();
    return profile && profile->HasEquippedWeapon();
}

bool FrontendEndlessPerk::IsAvailable() const {
    if (IsEffect(ConsumedEffect::Ammo)) return HasWeapon();
    // A negative durability counts as no vest. A durability of 0 still makes the perk available.
    if (IsEffect(ConsumedEffect::Modifier_Shield)) {
        CustomisationPlayer* profile = player.get();
        return profile && profile->GetEquippedVestDurability() >= 0;
    }
    return true;
}

bool FrontendEndlessPerk::IsAmmoMaxed() const {
    CustomisationPlayer* profile = player.get();
    if (!profile) return false;
    return profile->GetEquippedWeaponStats().maxClip == profile->GetEquippedWeaponAmmo();
}

bool FrontendEndlessPerk::IsPerkLevelMaxed() const {
    if (!Group()) return false;
    // Without a local player, or without the component asked for, vest and health count as not
    // full.
    PlayerController* local = PlayerController::LocalPlayer();
    if (IsEffect(ConsumedEffect::Modifier_Shield)) {
        const PlayerStrikeReceiver* receiver = local ? local->object().get<PlayerStrikeReceiver>() : nullptr;
        return receiver && receiver->IsVestFullOrNotPresent();
    }
    if (IsEffect(ConsumedEffect::Health)) {
        const CombatHealth* health = local ? local->object().get<CombatHealth>() : nullptr;
        return health && health->HealthMaxed();
    }
    if (IsEffect(ConsumedEffect::Ammo)) return IsAmmoMaxed();
    // Other perks count as maxed once a level is held or bought, since that is what moves
    // activePerkLevel off 0.
    return activePerkLevel > 0;
}

std::string FrontendEndlessPerk::Icon() const {
    const ConsumableType* type = LevelAt(activePerkLevel);
    return type ? type->hudIconName : std::string();
}

std::string FrontendEndlessPerk::Text() const {
    const ConsumableType* type = LevelAt(activePerkLevel);
    return type ? type->localisationKey : std::string();
}

int FrontendEndlessPerk::NumWavesAvailable() const {
    // Once the active level has run past the end, the last level's figure is used whatever
    // DisplayPerkIndex says; -1 is the way to ask LevelAt for it.
    const ConsumableType* type = ActiveLevelOutsideLevels() ? LevelAt(-1) : LevelAt(DisplayPerkIndex);
    return type ? type->lifetimeWaves : 0;
}

int FrontendEndlessPerk::NumLevels() const {
    const ConsumableGroup* group = Group();
    return group ? int(group->consumables.size()) : 0;
}

// Takes no account of the vest, unlike IsAvailable, and is false without a group, where
// IsAvailable is true.
bool FrontendEndlessPerk::IsPurchasable() const {
    if (!Group()) return false;
    return !IsEffect(ConsumedEffect::Ammo) || HasWeapon();
}

void FrontendEndlessPerk::describe(eng::TypeBuilder<FrontendEndlessPerk>& b) {
    using P = FrontendEndlessPerk;
    // Price, discount and currency follow activePerkLevel, while modifier, locks and star figures
    // follow DisplayPerkIndex. PerkIndex is for writing: reading it gives an empty value. Writing
    // ShouldPlayStarAnimation calls SetPlayedStarAnimation whichever bool is written.
    b.field("purchaseButton", &P::purchaseButton)
        .field("DisplayPerkIndex", &P::DisplayPerkIndex)
        .property(
            "PerkIndex", [](const P&) { return eng::Value(); }, [](P& p, int index) { p.SetPerkIndex(index); })
        .property("activePerkLevel", [](const P& p) { return p.activePerkLevel; })
        .property("Icon", &P::Icon)
        .property("Text", &P::Text)
        .property("PriceString", [](const P& p) { return p.GetPriceString(p.activePerkLevel); })
        .property("OriginalPriceString", [](const P& p) { return p.GetOriginalPriceString(p.activePerkLevel); })
        .property("Price", [](const P& p) { return p.GetPrice(p.activePerkLevel); })
        .property("OriginalPrice", [](const P& p) { return p.GetOriginalPrice(p.activePerkLevel); })
        .property("Discount", [](const P& p) { return p.GetPercentageDiscount(p.activePerkLevel); })
        .property("IsDiscounted", [](const P& p) { return p.HasDiscount(p.activePerkLevel); })
        .property("IsCoins", [](const P& p) { return p.GetIsCoins(p.activePerkLevel); })
        .property("Modifier", [](const P& p) { return p.GetModifier(p.DisplayPerkIndex); })
        .property("Locked", [](const P& p) { return p.IsLocked(p.DisplayPerkIndex); })
        .property("StarLocked", [](const P& p) { return p.IsStarLocked(p.DisplayPerkIndex); })
        .property("StarPrice", [](const P& p) { return p.GetStarPrice(p.DisplayPerkIndex); })
        .property(
            "ShouldPlayStarAnimation", [](const P& p) { return p.CanPlayStarAnimation(p.DisplayPerkIndex); },
            [](P& p, bool) { p.SetPlayedStarAnimation(p.DisplayPerkIndex); })
        .property("NumWavesAvailable", &P::NumWavesAvailable)
        .property("NumLevels", &P::NumLevels)
        .property("IsSingleLevel", [](const P& p) { return p.Group() != nullptr; })
        .property("IsTriggered", [](const P& p) { return p.IsEffect(ConsumedEffect::Multiplier_Defense_Triggered); })
        .property("IsRefill",
                  [](const P& p) {
                      // The same three effects that IsPerkLevelMaxed judges by current ammunition,
                      // health or vest instead of by level.
                      return p.IsEffect(ConsumedEffect::Ammo) || p.IsEffect(ConsumedEffect::Health) ||
                             p.IsEffect(ConsumedEffect::Modifier_Shield);
                  })
        .property("Available", &P::IsAvailable)
        .property("IsPurchasable", &P::IsPurchasable)
        .property("IsPerkLevelMaxed", &P::IsPerkLevelMaxed)
        .method("SetOneShotAmmo", &P::SetOneShotAmmo)
        .method("UpdateButton", &P::UpdateButton)
        .method("RegeneratePrices", &P::RegeneratePrices);
}

}  // namespace qs
