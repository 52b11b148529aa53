/*
 * Keeps the supplies shop's state between the catalogue, the profile and the page's views. The
 * catalogue's groups are fetched at start, and an item index counts through those groups, skipping
 * what this shop does not sell; prices, purchases and timing all go through that index. A purchase
 * pays first, then delivers by tag, the same delivery that gifts use, and then has the prices
 * redrawn. References from messages are turned into tags before they are gifted, discounted or
 * prompted. The views register in whatever order they start, and a small sentry passes on the
 * panel's opening, closing and exit.
 */
#include "shops/frontend_consumables_mediator.hpp"

#include <algorithm>
#include <any>
#include <cctype>
#include <charconv>
#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_views.hpp"

namespace qs {

namespace {
using catalogue::ConsumedEffect;

constexpr std::string_view kSuppliesPromptButton = "Button_JumpToSupplies";
// What follows one of these prefixes is read as a number: "HEALTH_50" asks for a health supply
// whose modifier is 50.
constexpr std::string_view kSuppliesAmmoPrefix = "EQUIPPED_AMMO_";
constexpr std::string_view kSuppliesHealthPrefix = "HEALTH_";
constexpr std::string_view kSuppliesStaminaPrefix = "STAMINA_";

// Keeps a discount between nothing and the whole price: 1.5 becomes 1, -0.2 becomes 0, and NaN or
// infinity becomes 0. A reduction can therefore neither raise a price nor push it below zero.
float SuppliesSaneFraction(float fraction) { return std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f; }

float SuppliesNow() { return eng::Engine::current().clock().real_time_since_startup(); }

// Leaves out what the one-shot or endless shop offers, and the three bonus slots named here.
bool SoldInSuppliesShop(const catalogue::ConsumableType& c) {
    using Shop = catalogue::ConsumableType::Shop;
    if (c.IsAvailableForShop(Shop::OneShot) || c.IsAvailableForShop(Shop::Endless)) return false;
    return c.slot != "Bonus_Cash01" && c.slot != "Bonus_XP01" && c.slot != "Bonus_Gold01";
}
}  // namespace

FrontendConsumablesMediator* FrontendConsumablesMediator::GetFromCustomisationCentral() {
    // Tolerates a missing engine, object or component by returning null, so callers have to check
    // the result.
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* o = engine ? engine->world().find(ObjectName) : nullptr;
    return o ? o->get<FrontendConsumablesMediator>() : nullptr;
}

void FrontendConsumablesMediator::on_start() {
    Player();
    FetchGroups();
}

CustomisationMgr* FrontendConsumablesMediator::GetCustomisationMgr() {
    // A found manager is kept; while there is none, each call looks again.
    if (!customisationMgr) customisationMgr = CustomisationMgr::GetFromCustomisationCentral();
    return customisationMgr;
}

CustomisationPlayer* FrontendConsumablesMediator::Player() {
    if (!playerInstanceState) playerInstanceState = CustomisationPlayer::GetPersistentInstance();
    return playerInstanceState;
}

void FrontendConsumablesMediator::FetchGroups() {
    // Without a manager the list keeps what it had, which at start is nothing, so the shop then
    // has no items.
    if (CustomisationMgr* mgr = GetCustomisationMgr()) allGroups = mgr->FindAllPermanentConsumables();
}

// ---- The list ------------------------------------------------------------------------------

bool FrontendConsumablesMediator::GetConsumableInfo(int index, std::shared_ptr<catalogue::ConsumableGroup>& group,
                                                    std::shared_ptr<catalogue::ConsumableType>& type) const {
    // Cleared before any test, so a failed lookup cannot leave a caller holding an earlier item.
    group.reset();
    type.reset();
    if (index < 0) return false;
    int n = 0;
    for (const auto& g : allGroups) {
        // These filters must stay the same as those in GetNumItems; if they differ, indexes below
        // the count could name nothing or items could be out of reach.
        if (!g || g->effect == ConsumedEffect::Ammo) continue;
        for (const auto& c : g->consumables) {
            if (!c || !SoldInSuppliesShop(*c)) continue;
            // Counts just the items that pass the filters, across group borders. If the first
            // group sells two and the second three, index 2 is the second group's first sold item.
            if (n++ != index) continue;
            group = g;
            type = c;
            return true;
        }
    }
    return false;
}

int FrontendConsumablesMediator::GetNumItems() const {
    int n = 0;
    for (const auto& g : allGroups)
        if (g && g->effect != ConsumedEffect::Ammo)
            for (const auto& c : g->consumables)
                if (c && SoldInSuppliesShop(*c)) ++n;
    return n;
}

bool FrontendConsumablesMediator::CanBeBought(int itemIndex) {
    std::shared_ptr<catalogue::ConsumableGroup> group;
    std::shared_ptr<catalogue::ConsumableType> type;
    CustomisationPlayer* player = Player();
    // The lookup has to come first in this chain, because it fills the group and type that the
    // profile is then asked about.
    return GetConsumableInfo(itemIndex, group, type) && player && player->CanItemBeBought(group->effect, type.get());
}

int FrontendConsumablesMediator::GetMoneyPrice(bool isCoins, int itemIndex, bool isStars) {
    std::shared_ptr<catalogue::ConsumableGroup> group;
    std::shared_ptr<catalogue::ConsumableType> type;
    // A negative result means there is no price to pay, and RequestPurchase refuses it.
    if (!GetConsumableInfo(itemIndex, group, type)) return -1;
    // An upgrade the profile has already found costs nothing in whichever currency is asked for.
    if (CustomisationPlayer* player = Player(); player && player->HasFoundUpgrade(type.get())) return 0;
    // Star prices are returned as they stand; the discounts cover coins and gold.
    if (isStars) return type->starPrice;
    const int base = isCoins ? type->coinPrice : type->goldPrice;
    // A negative base is passed on before the discount arithmetic, so it stays recognisable as no
    // price.
    if (base < 0) return base;
    int reduction = 0;
    // The reduction is assigned, not summed, so several entries for one tag do not add up. It is
    // rounded down in whole units: a base of 150 at 0.25 gives 37.5, so 37 comes off and 113 is
    // left.
    for (const Discount& d : discounts)
        if (d.uniqueTag == type->uniqueTag)
            reduction =
                catalogue::FloorToInt(SuppliesSaneFraction(isCoins ? d.coinDiscount : d.goldDiscount) * float(base));
    return base - reduction;
}

bool FrontendConsumablesMediator::IsDiscounted(std::string_view uniqueTag, int& coinDiscount, int& goldDiscount) const {
    // Both results are zeroed first, so they are defined even when the answer is false.
    coinDiscount = goldDiscount = 0;
    for (const Discount& d : discounts) {
        if (d.uniqueTag != uniqueTag) continue;
        // Fractions become whole percentages with the rest cut off: 0.25 gives 25 and 0.125 gives
        // 12.
        coinDiscount = catalogue::TruncateToInt(SuppliesSaneFraction(d.coinDiscount) * 100.0f);
        goldDiscount = catalogue::TruncateToInt(SuppliesSaneFraction(d.goldDiscount) * 100.0f);
        return true;
    }
    return false;
}

bool FrontendConsumablesMediator::IsDiscounted(std::string_view uniqueTag) const {
    return std::any_of(discounts.begin(), discounts.end(), [&](const Discount& d) { return d.uniqueTag == uniqueTag; });
}

// ---- Buying --------------------------------------------------------------------------------

FrontendConsumablesMediator::PurchaseResult FrontendConsumablesMediator::RequestPurchase(bool isCoins, int itemIndex,
                                                                                         float purchaseAudioDelay,
                                                                                         bool isStars) {
    std::shared_ptr<catalogue::ConsumableGroup> group;
    std::shared_ptr<catalogue::ConsumableType> type;
    CustomisationPlayer* player = Player();
    if (!player || !GetConsumableInfo(itemIndex, group, type) || !CanBeBought(itemIndex))
        return PurchaseResult::Failure;
    // Taken once, before the discount is cleared, so the payment, a refund and the analytics all
    // use the same discounted figure.
    const int price = GetMoneyPrice(isCoins, itemIndex, isStars);
    // AttemptPurchase would credit a negative price, or pass any star total against one.
    if (price < 0 || !player->AttemptPurchase(price, isCoins, isStars)) return PurchaseResult::Failure;
    std::string analyticsId;
    if (!DeliverConsumable(type->uniqueTag, type->purchaseXPBonus, analyticsId)) {
        // Nothing was delivered, so nothing stays paid.
        if (!isStars) isCoins ? player->AddCoin(price) : player->AddGold(price);
        return PurchaseResult::Failure;
    }
    PlayPurchaseEffect();
    if (!type->purchaseAudio.empty())
        if (eng::AudioClip* clip = eng::Resources::load<eng::AudioClip>(type->purchaseAudio)) {
            // The clip waits in a field because the delayed call carries no argument. Cancelling
            // the pending call first means that a second purchase within the delay replaces the
            // earlier sound, so the new clip is not played at the old call's time.
            cancel_invoke("PlayPurchaseItemSound");
            purchaseAudioClip = clip;
            invoke("PlayPurchaseItemSound", purchaseAudioDelay);
        }
    // A discount is spent by one purchase. Delivery has already had the prices redrawn, but with
    // the discount still in the list, so they are redrawn once more after it is gone.
    if (ClearDiscount(type->uniqueTag)) OnPriceOwnershipChange();
    if (EventDistributor* bus = EventDistributor::Instance())
        bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Purchase,
                                                          std::any(GameplayEvent::PurchasedThing::Supplies), 0));
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Supply_Any, analyticsId, 1, isCoins, price,
                                          OriginType::Shop, false);
    return PurchaseResult::Success;
}

bool FrontendConsumablesMediator::DeliverConsumable(std::string_view consumableTag, float purchaseXPBonus,
                                                    std::string& analyticsId) {
    // Set before anything can fail, so a refused delivery hands back "-1" and not the caller's old
    // text.
    analyticsId = "-1";
    bool delivered = false;
    CustomisationMgr* mgr = GetCustomisationMgr();
    CustomisationPlayer* player = Player();
    std::shared_ptr<catalogue::ConsumableType> type;
    ConsumedEffect effect = ConsumedEffect::Ammo;
    int position = -1;
    // The order matters: the first lookup fills the type, the second replaces the placeholder
    // effect, and both are needed by the profile. AcceptBoughtConsumable comes last, so the
    // profile is not asked to take a supply that the catalogue does not know.
    if (mgr && player && mgr->FindConsumableType(consumableTag, type) && type &&
        mgr->FindConsumableTypePos(effect, position, consumableTag) &&
        player->AcceptBoughtConsumable(effect, type.get())) {
        player->ApplyXPPurchaseBonus(purchaseXPBonus);
        analyticsId = type->swrveID;
        delivered = true;
    }
    // Runs after a refusal too, so the shown prices follow the profile either way.
    OnPriceOwnershipChange();
    return delivered;
}

bool FrontendConsumablesMediator::ClearDiscount(std::string_view consumableTag) {
    const size_t before = discounts.size();
    // Removes every entry with the tag; the change in size tells the caller whether there was one.
    std::erase_if(discounts, [&](const Discount& d) { return d.uniqueTag == consumableTag; });
    return discounts.size() != before;
}

void FrontendConsumablesMediator::PlayPurchaseItemSound() {
    eng::ui::play_sound(purchaseAudioClip);
    // Dropped once played, so the field holds a clip just while a sound is waiting.
    purchaseAudioClip = nullptr;
}

void FrontendConsumablesMediator::PlayPurchaseEffect() { FrontendUtils::PlayParticleEffect(purchaseSuccessFX.get()); }

// ---- References and the messages' interface ------------------------------------------------

bool FrontendConsumablesMediator::ParseReferenceNumber(std::string_view text, int& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Spaces at both ends are gone by now, and a text of nothing but spaces has become empty.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes only a minus sign
    // Refuses an empty text, a lone "+", and doubled signs such as "++5" and "+-5"; without this
    // the last would be read as -5, since the plus has been skipped.
    if (first == last || *first == '+' || (*first == '-' && text.front() == '+')) return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed);
    // The whole text must be used up, so "12a" fails, as does a number too large for int. The
    // caller's value is left untouched on failure.
    if (error != std::errc() || end != last) return false;
    value = parsed;
    return true;
}

bool FrontendConsumablesMediator::DoItemReferenceLookUp(std::string& itemUniqueTag, std::string_view itemReference) {
    // Cleared at once, so the early failures below leave an empty tag.
    itemUniqueTag.clear();
    CustomisationMgr* mgr = GetCustomisationMgr();
    if (!mgr) return false;
    catalogue::TestConsumable test;
    if (itemReference.starts_with(kSuppliesAmmoPrefix)) {
        CustomisationPlayer* player = Player();
        if (!player) return false;
        int floors = -1;
        // Ammo without a readable number is still looked up, with -1 floors, whereas health and
        // stamina references fail without one.
        if (!ParseReferenceNumber(itemReference.substr(kSuppliesAmmoPrefix.size()), floors)) floors = -1;
        test.effect = ConsumedEffect::Ammo;
        // The reference follows the weapon equipped at the time of the call, so the same text can
        // name different ammo later.
        test.weaponName = player->GetEquippedWeaponTag();
        test.inner.lifetimeFloors = floors;
        return mgr->ReverseLookUpUniqueTag(itemUniqueTag, test, true, true, true, false);
    }
    const bool health = itemReference.starts_with(kSuppliesHealthPrefix);
    if (!health && !itemReference.starts_with(kSuppliesStaminaPrefix)) return false;
    const std::string_view prefix = health ? kSuppliesHealthPrefix : kSuppliesStaminaPrefix;
    int value = 0;
    // "STAMINA_20" goes on with 20 as the modifier to look for; "STAMINA_" or "STAMINA_x" names
    // nothing.
    if (!ParseReferenceNumber(itemReference.substr(prefix.size()), value)) return false;
    test.effect = health ? ConsumedEffect::Health : ConsumedEffect::Stamina;
    test.inner.modifierValue = value;
    return mgr->ReverseLookUpUniqueTag(itemUniqueTag, test, true, false, false, true);
}

std::string FrontendConsumablesMediator::ResolveReference(std::string_view itemReference) {
    std::string tag;
    const bool referenceForm = itemReference.starts_with(kSuppliesAmmoPrefix) ||
                               itemReference.starts_with(kSuppliesHealthPrefix) ||
                               itemReference.starts_with(kSuppliesStaminaPrefix);
    // A text in reference form is not handed back as a tag when its lookup fails. The empty result
    // is what callers test to stop.
    if (referenceForm) {
        DoItemReferenceLookUp(tag, itemReference);
        return tag;  // empty when the form names nothing
    }
    return std::string(itemReference);
}

void FrontendConsumablesMediator::GiftItem(std::string_view itemReference) {
    const std::string tag = ResolveReference(itemReference);
    std::string analyticsId;
    // A gift uses the delivery half of a purchase: nothing is paid, the XP bonus is zero and the
    // analytics id is dropped.
    if (!tag.empty()) DeliverConsumable(tag, 0, analyticsId);
}

void FrontendConsumablesMediator::ApplyDiscount(std::string_view itemReference, float goldDiscount,
                                                float coinDiscount) {
    std::string tag = ResolveReference(itemReference);
    if (tag.empty()) return;
    // The values follow the field order of Discount, gold before coin; swapping them would compile
    // and exchange the two discounts. A new entry is appended even if the tag already has one.
    discounts.push_back({std::move(tag), SuppliesSaneFraction(goldDiscount), SuppliesSaneFraction(coinDiscount)});
}

bool FrontendConsumablesMediator::IsDiscountValid(std::string_view itemReference) {
    const std::string tag = ResolveReference(itemReference);
    CustomisationMgr* mgr = GetCustomisationMgr();
    CustomisationPlayer* player = Player();
    std::shared_ptr<catalogue::ConsumableType> type;
    ConsumedEffect effect = ConsumedEffect::Ammo;
    int position = -1;
    // Searches the catalogue by tag and not the shop's list, so a supply the list leaves out, such
    // as ammo, is judged as well. The second lookup supplies the effect that the profile check
    // needs.
    return !tag.empty() && mgr && player && mgr->FindConsumableType(tag, type) && type &&
           mgr->FindConsumableTypePos(effect, position, tag) && player->CanItemBeBought(effect, type.get());
}

void FrontendConsumablesMediator::PromptItem(std::string_view itemReference) {
    if (eng::Object* button = world().find(kSuppliesPromptButton)) world().send_message(button, "OnClick");
    // The tag is stored and the messages are held back even if the button is not in the scene. The
    // hold lasts until UnsuppressIGM is called.
    promptedItem = ResolveReference(itemReference);
    suppressIGM = true;
}

// ---- The panel and the time on an item -----------------------------------------------------

void FrontendConsumablesMediator::OnConsumablesMenuActivate() {
    // -1 means that no item is being timed, so the first selection after opening starts the clock
    // without reporting anything.
    currentItemIndex = -1;
    wantsRegenerate = true;
}

void FrontendConsumablesMediator::OnConsumablesMenuDeactivate() {
    // Reported before the index is reset, because the report finds its item through
    // currentItemIndex.
    if (currentItemIndex >= 0) TimeOnCurrentItemAnalytics();
    currentItemIndex = -1;
}

void FrontendConsumablesMediator::UpdateCenterSelectionItem(int itemIndex) {
    if (FrontendConsumablesDiscreteScrollPips* pips = mySelectScrollPips.get()) pips->OnSelectionChange(itemIndex);
    // Selecting the same item again keeps its start time, so its time runs on. On a change, the
    // old item must be reported before its index and start time are overwritten.
    if (itemIndex != currentItemIndex) {
        if (currentItemIndex >= 0) TimeOnCurrentItemAnalytics();
        currentItemSelectTime = SuppliesNow();
        currentItemIndex = itemIndex;
    }
    // Uses the grid's own count when one is registered, and the full shop list otherwise.
    const FrontendConsumablesItemPopulator* grid = myItemPopulator.get();
    UpdateSelectionArrows(itemIndex, grid ? grid->GetNumItems() : GetNumItems());
}

void FrontendConsumablesMediator::UpdateSelectionArrows(int itemIndex, int numItems) {
    // The lower arrow goes out on the first item and the upper on the last. With five items, index
    // 0 shows just the upper arrow and index 4 just the lower; with one item or none, index 0
    // shows neither.
    if (FrontendConsumablesItemArrows* lower = lowerSelectionArrow.get()) lower->object().set_active(itemIndex > 0);
    if (FrontendConsumablesItemArrows* upper = upperSelectionArrow.get())
        upper->object().set_active(itemIndex < numItems - 1);
}

void FrontendConsumablesMediator::UpdateSelectionMenu(int numItems) {
    FrontendConsumablesDiscreteScrollPips* pips = mySelectScrollPips.get();
    if (!pips) return;
    pips->OnSelectionTypeChange(numItems);
    // The time on the old item is closed before the selection returns to the first one. Without
    // pips the method has already returned, and the timing goes on unchanged.
    if (currentItemIndex >= 0) TimeOnCurrentItemAnalytics();
    currentItemIndex = 0;
    currentItemSelectTime = SuppliesNow();
}

// ---- The views -----------------------------------------------------------------------------

void FrontendConsumablesMediator::OnPriceOwnershipChange() {
    if (FrontendConsumablesItemPopulator* grid = myItemPopulator.get())
        grid->RegeneratePrices();
    else
        wantsRegenerate = true;
}

void FrontendConsumablesMediator::Register(FrontendConsumablesItemPopulator* itemPopulator) {
    // Grid and pips may register in either order: BuildPipsForGrid does nothing until both are
    // known, and the later registration completes the work.
    myItemPopulator = eng::Ref<FrontendConsumablesItemPopulator>(itemPopulator);
    // Pips that started first are built now, or they would stay empty.
    BuildPipsForGrid();
}

void FrontendConsumablesMediator::Register(FrontendConsumablesDiscreteScrollPips* inSelectScrollPips) {
    mySelectScrollPips = eng::Ref<FrontendConsumablesDiscreteScrollPips>(inSelectScrollPips);
    BuildPipsForGrid();
}

void FrontendConsumablesMediator::BuildPipsForGrid() {
    FrontendConsumablesDiscreteScrollPips* pips = mySelectScrollPips.get();
    const FrontendConsumablesItemPopulator* grid = myItemPopulator.get();
    if (!pips || !grid) return;
    const int centred = grid->GetCurrentItem();
    pips->OnRegister(grid->GetNumItems(), centred);
    // The item centred in the grid becomes the current one and its time starts now, with no report
    // for the index held before.
    currentItemIndex = centred;
    currentItemSelectTime = SuppliesNow();
}

void FrontendConsumablesMediator::Register(FrontendConsumablesItemArrows* inItemArrow) {
    if (!inItemArrow) return;
    (inItemArrow->isLeft ? lowerSelectionArrow : upperSelectionArrow) =
        eng::Ref<FrontendConsumablesItemArrows>(inItemArrow);
    // The parent's state is tested, not the arrow's, since UpdateSelectionArrows switches the
    // arrows themselves off. If the grid is missing or the parent inactive, the arrow waits for
    // the next selection update.
    const eng::Object* parent = inItemArrow->object().parent();
    if (const FrontendConsumablesItemPopulator* grid = myItemPopulator.get();
        grid && parent && parent->active_in_hierarchy())
        UpdateSelectionArrows(grid->GetCurrentItem(), grid->GetNumItems());
}

void FrontendConsumablesMediator::TimeOnCurrentItemAnalytics() {
    const float elapsed = SuppliesNow() - currentItemSelectTime;
    // Brief stops while scrolling are dropped: 1.5 s or exactly 2 s submits nothing, 3 s is
    // submitted.
    if (elapsed <= 2.f) return;
    std::shared_ptr<catalogue::ConsumableGroup> group;
    std::shared_ptr<catalogue::ConsumableType> type;
    // An index that names no item, such as -1, ends here without an event.
    if (!GetConsumableInfo(currentItemIndex, group, type)) return;
    MenuItemAnalyticsEvent::SubmitTimeOnItem(type->swrveID, elapsed, Player());
}

// RequestPurchase invokes PlayPurchaseItemSound by its name, so the name registered here and the
// one used there have to stay alike.
void FrontendConsumablesMediator::describe(eng::TypeBuilder<FrontendConsumablesMediator>& b) {
    b.field("purchaseSuccessFX", &FrontendConsumablesMediator::purchaseSuccessFX)
        .field("iconAtlas", &FrontendConsumablesMediator::iconAtlas)
        .field("buttonAtlas", &FrontendConsumablesMediator::buttonAtlas)
        .method("PlayPurchaseItemSound", &FrontendConsumablesMediator::PlayPurchaseItemSound)
        .method("PlayPurchaseEffect", &FrontendConsumablesMediator::PlayPurchaseEffect)
        .method("ClearDiscounts", &FrontendConsumablesMediator::ClearDiscounts);
}

// ---- The sentry ----------------------------------------------------------------------------

FrontendConsumablesMediator* FrontendConsumablesPanelSentry::Mediator() {
    // Looked up when the reference is empty, either unset or no longer leading to an object, so a
    // mediator that appears later is still found.
    if (!mediator.get())
        mediator = eng::Ref<FrontendConsumablesMediator>(FrontendConsumablesMediator::GetFromCustomisationCentral());
    return mediator.get();
}

void FrontendConsumablesPanelSentry::on_enable() {
    if (FrontendConsumablesMediator* m = Mediator()) m->OnConsumablesMenuActivate();
}

// Closing the panel ends the timing of the current item but leaves the discounts in place; they
// are cleared by DoMenuExit.
void FrontendConsumablesPanelSentry::on_disable() {
    if (FrontendConsumablesMediator* m = Mediator()) m->OnConsumablesMenuDeactivate();
}

void FrontendConsumablesPanelSentry::DoMenuExit() {
    if (FrontendConsumablesMediator* m = Mediator()) m->ClearDiscounts();
}

void FrontendConsumablesPanelSentry::describe(eng::TypeBuilder<FrontendConsumablesPanelSentry>& b) {
    b.field("mediator", &FrontendConsumablesPanelSentry::mediator)
        .method("DoMenuExit", &FrontendConsumablesPanelSentry::DoMenuExit);
}

}  // namespace qs
