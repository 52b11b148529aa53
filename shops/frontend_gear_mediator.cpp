/*
 * Keeps the gear shop's centred item, named by currentGear and currentGearType, and carries out
 * what the shop does with it. Price and text queries look the item up in the catalogue, and
 * entries in discounts lower its price until a delivery removes them. Purchases, gifts and value
 * packs all end in DeliverAs, which gives the gear to the profile and then refreshes the owned
 * flag, the padlock and the panels. The profile decides what is owned or equipped; isGearOwned and
 * isGearEquipped are copies read back from it.
 */
#include "shops/frontend_gear_mediator.hpp"

#include <fmt/format.h>

#include <any>
#include <cmath>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/purchase_stat_type.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/int_conversions.hpp"
#include "core/event_distributor.hpp"
#include "core/gameplay_event.hpp"
#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_widgets.hpp"
#include "social/network/facebook_proxy.hpp"
#include "social/network/open_graph.hpp"

namespace qs {

namespace {
// Held per engine through engine_local, so one engine's mediator is not handed out in another.
struct GearMediatorCache {
    eng::Ref<FrontendGearMediator> gear;
};

// Used for the log line in GetMoneyPrice. A value outside the enumeration gives an empty name.
std::string_view GearTypeLogName(GearType type) {
    switch (type) {
        case GearType::Clothing: return "Clothing";
        case GearType::Accessories: return "Accessories";
        case GearType::Tattoos: return "Tattoos";
    }
    return "";
}

}  // namespace

// Searches the world by object name only while the cached reference is empty. A failed search
// stores an empty reference, so the next call searches again; callers have to expect null.
FrontendGearMediator* FrontendGearMediator::GetFromCustomisationCentral() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Ref<FrontendGearMediator>& cached = eng::engine_local<GearMediatorCache>().gear;
    if (FrontendGearMediator* live = cached.get()) return live;
    eng::Object* central = engine->world().find(ObjectName);
    FrontendGearMediator* found = central ? central->get<FrontendGearMediator>() : nullptr;
    cached = eng::Ref<FrontendGearMediator>(found);
    return found;
}

CustomisationMgr* FrontendGearMediator::GetCustomisationMgr() {
    // The catalogue may wake after this component; it is taken again once it is there.
    if (!customisationMgr) customisationMgr = CustomisationMgr::GetFromCustomisationCentral();
    return customisationMgr;
}

// A null is not kept as an answer: the next call asks again, so a profile that appears later is
// still picked up.
CustomisationPlayer* FrontendGearMediator::GetPlayer() {
    if (!playerInstanceState) playerInstanceState = CustomisationPlayer::GetPersistentInstance();
    return playerInstanceState;
}

void FrontendGearMediator::on_start() {
    GetCustomisationMgr();
    GetPlayer();
    // A mediator that is already set is kept; the lookup only fills a gap.
    if (!starMediator)
        starMediator = eng::Ref<FrontendStarRewardMediator>(FrontendStarRewardMediator::GetFromCustomisationCentral());
}

void FrontendGearMediator::on_destroy() {
    // The engine may already be gone during teardown, and engine_local needs one. The cache is
    // cleared only if it names this component, so another mediator's entry survives.
    if (eng::Engine::current_or_null()) {
        eng::Ref<FrontendGearMediator>& cached = eng::engine_local<GearMediatorCache>().gear;
        if (cached.get() == this) cached = {};
    }
}

// ---- Items and prices ------------------------------------------------------------------------

bool FrontendGearMediator::DoItemReferenceLookUp(std::string_view itemReference,
                                                 std::shared_ptr<catalogue::GearItem>& item, GearType& gearType) const {
    // Both outputs are set before any exit, so callers may pass an uninitialised type.
    item = nullptr;
    gearType = GearType::Clothing;
    // The const_cast is needed because GetCustomisationMgr stores the catalogue on first use.
    CustomisationMgr* mgr = const_cast<FrontendGearMediator*>(this)->GetCustomisationMgr();
    if (!mgr || !mgr->FindGearItemAndType(itemReference, gearType, item) || !item) {
        // The failed lookup may have written to the outputs, so they are reset: false comes with
        // Clothing and a null item.
        gearType = GearType::Clothing;
        item = nullptr;
        return false;
    }
    return true;
}

// Finds the item by type and tag together. Null covers a missing catalogue, an empty tag and an
// unknown tag, so callers need just one test.
std::shared_ptr<catalogue::GearItem> FrontendGearMediator::CurrentItem() const {
    std::shared_ptr<catalogue::GearItem> item;
    CustomisationMgr* mgr = const_cast<FrontendGearMediator*>(this)->GetCustomisationMgr();
    if (!mgr || currentGear.empty() || !mgr->FindGearItem(currentGearType, currentGear, item)) return nullptr;
    return item;
}

float FrontendGearMediator::SanitisedFraction(float fraction) {
    // Has to come before the comparisons: NaN is neither below 0 nor above 1 and would pass
    // through them. An infinite fraction becomes 0, no discount, and not 1.
    if (!std::isfinite(fraction)) return 0;
    return fraction < 0 ? 0.f : fraction > 1 ? 1.f : fraction;
}

// Gives the price in the chosen currency, where stars take precedence over isCoins and are not
// discounted. A negative result means that there is no such item or that it is not sold that way,
// and RequestPurchase refuses it.
int FrontendGearMediator::GetMoneyPrice(bool isCoins, bool isStars) {
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    if (!item) {
        eng::Log::info(fmt::format("Trying to find item: {} gear: {}", GearTypeLogName(currentGearType), currentGear));
        return -1;
    }
    if (isStars) return item->starPrice;
    const int base = isCoins ? item->coinPrice : item->goldPrice;
    if (base < 0) return base;
    // The first entry that matches both type and tag decides; later entries for the same item are
    // not added to it.
    for (const Discount& d : discounts) {
        if (d.gearType != currentGearType || d.gearName != currentGear) continue;
        const float fraction = SanitisedFraction(isCoins ? d.coinDiscount : d.goldDiscount);
        // The part taken off is rounded up: 250 at 0.25 gives 62.5, rounded to 63, and leaves 187.
        // A fraction of 1 leaves 0, which is lifted to 1.
        const int result = base - catalogue::CeilToInt(fraction * float(base));
        return result <= 1 ? 1 : result;
    }
    return base;
}

// True means that an entry exists, even if both percentages are 0. They are cut, not rounded, so
// 0.125 is reported as 12.
bool FrontendGearMediator::IsDiscounted(std::string_view tag, int& coinsPercent, int& goldPercent) const {
    coinsPercent = 0;
    goldPercent = 0;
    for (const Discount& d : discounts) {
        if (d.gearName != tag) continue;
        coinsPercent = catalogue::TruncateToInt(SanitisedFraction(d.coinDiscount) * 100.f);
        goldPercent = catalogue::TruncateToInt(SanitisedFraction(d.goldDiscount) * 100.f);
        return true;
    }
    return false;
}

// The reference is to the cache itself, so its text changes when another item is centred and the
// cache refreshed; copy it to keep it.
const std::string& FrontendGearMediator::GetCurrentDisplayName() {
    RefreshTextCache();
    return displayNameCache_;
}

const std::string& FrontendGearMediator::GetCurrentDescription() {
    RefreshTextCache();
    return descriptionCache_;
}

void FrontendGearMediator::RefreshTextCache() {
    // Widgets read these every frame: the catalogue's texts are looked up once per item shown.
    if (textCacheValid_ && textCacheGearType_ == currentGearType && textCacheTag_ == currentGear) return;
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    displayNameCache_ = item ? item->name() : std::string();
    descriptionCache_ = item ? item->description() : std::string();
    // Tag and type together form the cache key, as they do in the lookup by CurrentItem.
    textCacheTag_ = currentGear;
    textCacheGearType_ = currentGearType;
    textCacheValid_ = true;
}

// Places the item's defence between 1, which gives 0, and the catalogue's maximum, which gives 1:
// a defence of 1.5 against a maximum of 3 gives 0.5 / 2 = 0.25. Stats other than armour give 0.
float FrontendGearMediator::GetCurrentGearStatRatio(GearStatEnum stat) {
    if (stat != GearStatEnum::Armour) return 0;
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    CustomisationMgr* mgr = GetCustomisationMgr();
    if (!item || !mgr) return 0;
    const float maxDefence = mgr->GetMaxGearDefence();
    // Keeps the divisor above 0. Written as a negation so that a NaN maximum is turned away too.
    if (!(maxDefence > 1)) return 0;
    return (item->defence - 1) / (maxDefence - 1);
}

int FrontendGearMediator::GetCurrentTattooBonus() {
    if (currentGearType != GearType::Tattoos) return 0;
    CustomisationMgr* mgr = GetCustomisationMgr();
    return mgr ? mgr->GetTattooMoneyBonus(currentGear) : 0;
}

// The tag is looked up under the type now shown, so a tag of another gear type needs
// currentGearType changed first.
bool FrontendGearMediator::IsGearOwned(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && player->IsGearOwned(tag, currentGearType);
}

bool FrontendGearMediator::IsGearEquipped(std::string_view tag) {
    CustomisationPlayer* player = GetPlayer();
    return player && player->IsGearEquipped(tag, currentGearType);
}

bool FrontendGearMediator::IsPerkEquippedOnCurrentTattoo(std::string_view perkTag) {
    CustomisationPlayer* player = GetPlayer();
    if (currentGearType != GearType::Tattoos || currentGear.empty() || !player) return false;
    // Tags are compared without regard to ASCII case, and the first owned tattoo that matches
    // decides. A centred tattoo that is not owned has no perks equipped.
    for (const auto& tattoo : player->ownedTattoos())
        if (tattoo && catalogue::EqualsIgnoreCaseAscii(tattoo->uniqueTag, currentGear))
            return tattoo->HasUpgradeEquipped(perkTag);
    return false;
}

bool FrontendGearMediator::IsComingSoon() {
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    return item && item->comingSoon;
}

// ---- The shop interface ------------------------------------------------------------------------

void FrontendGearMediator::GiftItem(std::string_view itemReference) {
    std::shared_ptr<catalogue::GearItem> item;
    GearType type;
    if (!DoItemReferenceLookUp(itemReference, item, type)) return;
    // Goes to DeliverAs with the item's own type, which need not be the type shown, and leaves
    // currentGear alone. The 0 is the experience bonus: a gift earns none.
    DeliverAs(type, item->uniqueTag, item->partTag, 0, item->durability, item->shieldProtection, item->maxSlots,
              item->defaultPerks);
}

void FrontendGearMediator::ApplyDiscount(std::string_view itemReference, float goldDiscount, float coinDiscount) {
    std::shared_ptr<catalogue::GearItem> item;
    GearType type;
    if (!DoItemReferenceLookUp(itemReference, item, type)) return;
    // Stored under the catalogue's tag and not the reference passed in, because GetMoneyPrice
    // compares with currentGear. An earlier entry for the same item keeps precedence.
    discounts.push_back({item->uniqueTag, type, SanitisedFraction(goldDiscount), SanitisedFraction(coinDiscount)});
}

// A discount is worth offering only on an item that exists and is not yet owned.
bool FrontendGearMediator::IsDiscountValid(std::string_view itemReference) {
    std::shared_ptr<catalogue::GearItem> item;
    GearType type;
    CustomisationPlayer* player = GetPlayer();
    return DoItemReferenceLookUp(itemReference, item, type) && player && !player->IsGearOwned(item->uniqueTag, type);
}

// ---- Purchase and delivery ---------------------------------------------------------------------

bool FrontendGearMediator::RequestPurchase(bool isCoins, bool isStars) {
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    CustomisationPlayer* player = GetPlayer();
    if (!item || !player) return false;
    // The profile would refuse to deliver it, and the money would be gone.
    if (player->IsGearOwned(currentGear, currentGearType)) return false;
    // Taken before delivery, because DeliverAs erases the item's discount. The same figure is
    // charged and later reported to analytics.
    const int price = GetMoneyPrice(isCoins, isStars);
    if (price < 0) return false;
    // The last step that can refuse. Every check that might stop the sale stands above it, so that
    // no money is taken for a sale that is then called off.
    if (!player->AttemptPurchase(price, isCoins, isStars)) return false;
    PlayPurchaseEffect();
    // The item record outlives the delivery even if the catalogue changes under it.
    const std::string tag = currentGear;
    // Copied along with the tag, so the event and the analytics name the type that was paid for
    // even if the centred item changes during delivery.
    const GearType type = currentGearType;
    DeliverGear(tag, item->partTag, item->purchaseXPBonus, item->durability, item->shieldProtection, item->maxSlots,
                item->defaultPerks);
    NotifyEventDistributor(type);
    AnimateGearEquip(item->equipAnimName);
    UpdateShieldValues();
    // Read back before the state machine gets its event, so that its states find the flag up to
    // date.
    isGearEquipped = player->IsGearEquipped(currentGear, currentGearType);
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event("TriggerGearPurchase");
    // Types other than tattoos and accessories are counted as vests.
    const PurchaseStatType statType = type == GearType::Tattoos       ? PurchaseStatType::Tattoo_Any
                                      : type == GearType::Accessories ? PurchaseStatType::Accessory_Any
                                                                      : PurchaseStatType::Vest_Any;
    AnalyticsSubmitter::SubmitAnyPurchase(statType, item->swrveID, 1, isCoins, price, OriginType::Shop, false);
    // A type without a story counterpart maps to Unknown and posts nothing, and neither does a
    // player who is not logged in.
    const OpenGraphShopItemType storyType = OpenGraphShopItemTypeExtensions::ToOpenGraphShopItemType(type);
    if (FacebookProxy::IsLoggedIn() && storyType != OpenGraphShopItemType::Unknown)
        OpenGraphShopItem(item->swrveID, storyType).Buy(false, {});
    return true;
}

// Delivers under currentGearType, so a caller must have set that type to match the tag, as
// DeliverValuePackItem does.
void FrontendGearMediator::DeliverGear(std::string_view gearTag, std::string_view bodySlot, float purchaseXPBonus,
                                       int durability, int shieldProtection, int slots,
                                       const std::vector<std::string>& defaultPerks) {
    DeliverAs(currentGearType, gearTag, bodySlot, purchaseXPBonus, durability, shieldProtection, slots, defaultPerks);
}

// The common end of purchases, gifts and value packs. It takes no payment and does not touch
// isGearEquipped; callers that need that flag read it back themselves.
void FrontendGearMediator::DeliverAs(GearType gearType, std::string_view gearTag, std::string_view bodySlot,
                                     float purchaseXPBonus, int durability, int shieldProtection, int slots,
                                     const std::vector<std::string>& defaultPerks) {
    CustomisationPlayer* player = GetPlayer();
    if (!player) return;
    // An owned copy, so the tag compared with the discounts below does not depend on the storage
    // behind the caller's view.
    const std::string tag(gearTag);
    bool accepted = false;
    if (gearType == GearType::Tattoos) {
        // Tattoos are delivered with slots and default perks, other gear with durability and
        // shield protection; the values that do not apply are dropped.
        accepted = player->AcceptBoughtTattoo(bodySlot, tag, slots, defaultPerks);
        if (eng::Behaviour* panel = tattooPanel.get())
            world().send_message(&panel->object(), "SetTattooItem", currentGear);
    } else {
        accepted = player->AcceptBoughtGear(tag, gearType, bodySlot, durability, shieldProtection);
    }
    // The bonus depends on the profile having taken the item, so a refused delivery earns nothing.
    if (accepted) player->ApplyXPPurchaseBonus(purchaseXPBonus);
    // Removes all entries for the item, whether or not it was accepted. Type and tag must both
    // match, so a like-named item of another type keeps its discount.
    std::erase_if(discounts, [&](const Discount& d) { return d.gearType == gearType && d.gearName == tag; });
    // What is shown is the centred item, whichever was delivered.
    isGearOwned = player->IsGearOwned(currentGear, currentGearType);
    if (eng::Object* pedestal = gearPedastal.get())
        if (eng::Object* padlock = pedestal->find_child("PADLOCK")) padlock->set_active(!isGearOwned);
    // These come after isGearOwned has been read back, so that the widgets are judged by the new
    // state.
    DisplayPriceDialogueIfRequired();
    DisplayEquipbuttonIfRequired();
    DisplayInfoPanelIfRequired();
}

// Makes the pack's item the centred one, then repeats the steps that follow payment in
// RequestPurchase, without the purchase effect, state machine event or analytics.
void FrontendGearMediator::DeliverValuePackItem(std::string_view gearTag, std::string_view bodySlot,
                                                float purchaseXPBonus, int durability, int shieldProtection, int slots,
                                                GearType gearType, const std::vector<std::string>& defaultPerks) {
    // Tag and type must both be set before CurrentItem and DeliverGear, which read them. They stay
    // changed even if the catalogue does not know the item and nothing is delivered.
    currentGear = std::string(gearTag);
    currentGearType = gearType;
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    if (!item) return;
    DeliverGear(gearTag, bodySlot, purchaseXPBonus, durability, shieldProtection, slots, defaultPerks);
    NotifyEventDistributor(gearType);
    AnimateGearEquip(item->equipAnimName);
    UpdateShieldValues();
    if (CustomisationPlayer* player = GetPlayer())
        isGearEquipped = player->IsGearEquipped(currentGear, currentGearType);
}

void FrontendGearMediator::NotifyEventDistributor(GearType gearType) {
    // Accessories send no purchase event, so the choice below is only between tattoo and clothing.
    if (gearType == GearType::Accessories) return;
    EventDistributor* bus = EventDistributor::Instance();
    if (!bus) return;
    const GameplayEvent::PurchasedThing thing =
        gearType == GearType::Tattoos ? GameplayEvent::PurchasedThing::Tattoo : GameplayEvent::PurchasedThing::Clothing;
    // The std::any holds a GameplayEvent::PurchasedThing, and a receiver has to cast to exactly
    // that type.
    bus->RecieveEvent(std::make_shared<GameplayEvent>(GameplayEvent::Type::Purchase, std::any(thing), 0));
}

void FrontendGearMediator::OnEquipCurrent() {
    std::shared_ptr<catalogue::GearItem> item = CurrentItem();
    CustomisationPlayer* player = GetPlayer();
    if (!item || !player) return;
    // The animation plays only if the profile accepts the change. The flag is read back in either
    // case, so it shows the real state after a refusal too.
    if (player->EquipGear(currentGear, currentGearType, item->partTag)) AnimateGearEquip(item->equipAnimName);
    isGearEquipped = player->IsGearEquipped(currentGear, currentGearType);
    DisplayEquipbuttonIfRequired();
    DisplayInfoPanelIfRequired();
}

// Purely visual: a missing profile, character, animation component or clip ends it quietly, and
// the equipping itself is unaffected.
void FrontendGearMediator::AnimateGearEquip(std::string_view animName) {
    CustomisationPlayer* player = GetPlayer();
    if (!player || animName.empty()) return;
    eng::Object* character = world().find(player->GetFrontendCharacterName());
    eng::Animation* animation = character ? character->get<eng::Animation>() : nullptr;
    if (!animation) return;
    eng::AnimationState* state = animation->state(animName);
    if (!state) return;
    // The layer is set before the fade starts, so the clip blends in on layer 1 from the outset.
    state->layer = 1;
    animation->cross_fade(animName, 0.2f);
}

void FrontendGearMediator::PlayPurchaseEffect() { FrontendUtils::PlayParticleEffect(purchaseSuccessFX.get()); }

void FrontendGearMediator::PlayStarAnimation() {
    FrontendUtils::PlayParticleEffect(starUnlockFX.get());
    eng::ui::Tween* tween = starUnlockTween.get();
    if (!tween) return;
    // The tween's object may be inactive, so it is switched on first. The rewind lets the
    // animation play in full when it is triggered again.
    if (!tween->object().active_self()) tween->object().set_active(true);
    tween->reset_to_beginning();
    tween->play_forward();
}

// ---- Registration ------------------------------------------------------------------------------

void FrontendGearMediator::RegisterTatooPanel(eng::Behaviour* panel) {
    // The current tag is sent at once, so a panel that registers after an item was centred need
    // not wait for the next change. Registering null clears the reference.
    tattooPanel = eng::Ref<eng::Behaviour>(panel);
    if (panel) world().send_message(&panel->object(), "SetTattooItem", currentGear);
}

void FrontendGearMediator::RegisterPerksContainer(eng::Behaviour* container) {
    perkContainer = eng::Ref<eng::Behaviour>(container);
}

void FrontendGearMediator::RegisterEquipButton(FrontendGearEquipButton* button) {
    equipButton = eng::Ref<FrontendGearEquipButton>(button);
}

void FrontendGearMediator::Register(FrontendGearInfoPanel* panel) {
    infoPanel = eng::Ref<FrontendGearInfoPanel>(panel);
}

// Keeps one populator for each gear type: registering again for a type replaces its entry and does
// not add a second.
void FrontendGearMediator::SetUsingInfiniteRibbon(FrontendGearSelectionPopulator* populator, GearType gearType) {
    isInfiniteRibbon = true;
    for (GearPopulator& p : populators)
        if (p.gearType == gearType) {
            p.populator = eng::Ref<FrontendGearSelectionPopulator>(populator);
            return;
        }
    populators.push_back({eng::Ref<FrontendGearSelectionPopulator>(populator), gearType});
}

void FrontendGearMediator::SetSelectTattooSlot(int slot) {
    // Stored before the message goes out, so a container that reads the slot here while refreshing
    // finds the new one.
    selectedTattooSlot = slot;
    eng::Behaviour* container = perkContainer.get();
    if (!container) return;
    // The container reads the tattoo from GetCurrentGearID; a message carries one value.
    world().send_message(&container->object(), "RefreshPerks", eng::Value(slot));
    timeEnteredTattoos = UtcNow();
}

}  // namespace qs
