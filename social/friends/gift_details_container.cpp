/*
 * Answers the gift panel's questions by joining two sources on the slot index: the catalogue gives
 * each gift's text and icon, the hub tells whether it can be claimed. Both are looked up once, on
 * waking, and are not sought again if absent then; the getters then return empty text or false.
 * Claim outcomes travel the other way, from the hub's events through this component to the state
 * machine.
 */
#include "social/friends/gift_details_container.hpp"

#include "catalogue/customisation_mgr.hpp"
#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/types/types.hpp"
#include "social/friends/friend_tracker_proxy.hpp"

namespace qs {

namespace {
// An amount reads glyph, number, end mark: 1500 cash becomes "{1,500[-]" in a culture that groups
// by commas.
constexpr const char* kCashGlyph = "{";
constexpr const char* kGoldGlyph = "^";
constexpr const char* kColourEnd = "[-]";
}  // namespace

void GiftDetailsContainer::on_create() {
    cMgr = eng::Ref<CustomisationMgr>(CustomisationMgr::GetFromCustomisationCentral());
    if (FriendTrackerProxy* hub = FriendTrackerProxy::Instance()) {
        // Keeps the hub it subscribed to, so that on_destroy unsubscribes from that one rather
        // than from whatever Instance() returns by then.
        hub_ = eng::Ref<FriendTrackerProxy>(hub);
        hub->OnGiftClaimSuccess.add(eng::Delegate<void(int)>::bind(this, &GiftDetailsContainer::GiftClaimSucceeded));
        hub->OnGiftClaimFail.add(eng::Delegate<void(int)>::bind(this, &GiftDetailsContainer::GiftClaimFailed));
    }
}

void GiftDetailsContainer::on_destroy() {
    FriendTrackerProxy* hub = hub_.get();
    if (!hub) return;
    // Rebuilt from the same object and method, these delegates match the ones added on waking;
    // left in place, they would have the hub call into a destroyed panel.
    hub->OnGiftClaimSuccess.remove(eng::Delegate<void(int)>::bind(this, &GiftDetailsContainer::GiftClaimSucceeded));
    hub->OnGiftClaimFail.remove(eng::Delegate<void(int)>::bind(this, &GiftDetailsContainer::GiftClaimFailed));
}

std::string GiftDetailsContainer::GetDescriptionString(int whichGift) const {
    const CustomisationMgr* catalogue = cMgr.get();
    const std::shared_ptr<catalogue::GiftItem> gift = catalogue ? catalogue->GetGiftByIndex(whichGift) : nullptr;
    if (!gift) return {};
    switch (gift->category) {
        case catalogue::GiftCategory::Cash:
            return kCashGlyph + LocaleManager::CurrentCulture().format(gift->amount, "n0") + kColourEnd;
        case catalogue::GiftCategory::Gold:
            return kGoldGlyph + LocaleManager::CurrentCulture().format(gift->amount, "n0") + kColourEnd;
        case catalogue::GiftCategory::Perk: {
            std::shared_ptr<catalogue::ConsumableType> consumable;
            std::shared_ptr<catalogue::ConsumableGroup> group;
            // A perk needs a known consumable; its name is looked up by key, so a localisationKey
            // of "Bomb" would fetch "BombShortName".
            if (!catalogue->FindConsumableTypeAndGroup(gift->specificID, consumable, group) || !consumable) return {};
            return Localization::Localize(consumable->localisationKey + "ShortName");
        }
    }
    // A category outside the three has no text, though GetIcon still returns its icon.
    return {};
}

std::string GiftDetailsContainer::GetIcon(int whichGift) const {
    const CustomisationMgr* catalogue = cMgr.get();
    const std::shared_ptr<catalogue::GiftItem> gift = catalogue ? catalogue->GetGiftByIndex(whichGift) : nullptr;
    return gift ? gift->icon : std::string();
}

// Passes the slot on unchecked, since the hub answers false outside 0 to 2.
bool GiftDetailsContainer::GiftAvailable(int whichGift) const {
    const FriendTrackerProxy* hub = hub_.get();
    return hub && hub->GiftAvailable(whichGift);
}

bool GiftDetailsContainer::GiftClaiming(int whichGift) const {
    const FriendTrackerProxy* hub = hub_.get();
    return hub && hub->GiftClaiming(whichGift);
}

bool GiftDetailsContainer::IsRequestingLocalPlayerProgress() const {
    const FriendTrackerProxy* hub = hub_.get();
    return hub && hub->IsRequestingLocalPlayerProgress();
}

void GiftDetailsContainer::RequestLocalPlayerProgress() {
    if (FriendTrackerProxy* hub = hub_.get()) hub->LoadLocalPlayerProgress();
}

// The state machine hears only that some claim ended; which slot it was is dropped here.
void GiftDetailsContainer::GiftClaimSucceeded(int) { SendFsmEvent(ClaimSucceededEvent); }
void GiftDetailsContainer::GiftClaimFailed(int) { SendFsmEvent(ClaimFailedEvent); }

void GiftDetailsContainer::SendFsmEvent(const char* event) {
    if (eng::fsm::Fsm* machine = fsm.get()) machine->send_event(event);
}

void GiftDetailsContainer::describe(eng::TypeBuilder<GiftDetailsContainer>& b) {
    using G = GiftDetailsContainer;
    // The getters compute on every read and cache nothing, so a reader sees the hub's current
    // state and must read again after a claim.
    b.field("fsm", &G::fsm)
        .property("Gift1Description", [](const G& g) { return g.GetDescriptionString(0); })
        .property("Gift2Description", [](const G& g) { return g.GetDescriptionString(1); })
        .property("Gift3Description", [](const G& g) { return g.GetDescriptionString(2); })
        .property("Gift1Icon", [](const G& g) { return g.GetIcon(0); })
        .property("Gift2Icon", [](const G& g) { return g.GetIcon(1); })
        .property("Gift3Icon", [](const G& g) { return g.GetIcon(2); })
        .property("Gift1Available", [](const G& g) { return g.GiftAvailable(0); })
        .property("Gift2Available", [](const G& g) { return g.GiftAvailable(1); })
        .property("Gift3Available", [](const G& g) { return g.GiftAvailable(2); })
        .property("Gift1Claiming", [](const G& g) { return g.GiftClaiming(0); })
        .property("Gift2Claiming", [](const G& g) { return g.GiftClaiming(1); })
        .property("Gift3Claiming", [](const G& g) { return g.GiftClaiming(2); })
        .property("IsRequestingLocalPlayerProgress", &G::IsRequestingLocalPlayerProgress)
        .method("RequestLocalPlayerProgress", &G::RequestLocalPlayerProgress);
}

}  // namespace qs
