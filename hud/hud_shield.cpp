/*
 * Mirrors the vest of the object tagged Player onto a fill sprite. Creation finds the receiver,
 * subscribes to its damage event and draws the present state in silence; later hits arrive through
 * DamageTaken with sound and effect. Without a receiver nothing is subscribed.
 */
#include "hud/hud_shield.hpp"

#include <algorithm>

#include "combat/player_strike_receiver.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

namespace {
using ShieldVestDamagedHandler = eng::Event<int, int>::Handler;
}  // namespace

// One charge fills 0.32 and two fill 0.64, while three fill the whole bar rather than 0.96. Other
// counts give an empty bar.
float HUDShieldNotifier::FillFor(int vestHealth) {
    switch (vestHealth) {
        case 3: return 1.0f;
        case 2: return 0.64f;
        case 1: return 0.32f;
        default: return 0.0f;
    }
}

void HUDShieldNotifier::on_create() {
    eng::Object* hero = world().find_with_tag("Player");
    PlayerStrikeReceiver* receiver = hero ? hero->get<PlayerStrikeReceiver>() : nullptr;
    if (!receiver) return;
    watchedStrikeReceiver = eng::Ref<PlayerStrikeReceiver>(receiver);
    receiver->VestDamaged.add(ShieldVestDamagedHandler::bind(this, &HUDShieldNotifier::DamageTaken));
    targetShieldBar_FilledSprite = eng::Ref<eng::ui::Sprite>(object().get<eng::ui::Sprite>());
    int charges = 0, durability = 0;
    receiver->GetLiveVestCondition(charges, durability);
    NotifyVestValue(charges, durability, false);
}

void HUDShieldNotifier::on_destroy() {
    // The reference reads null when the receiver was destroyed first, and then there is nothing to
    // unsubscribe from.
    if (PlayerStrikeReceiver* receiver = watchedStrikeReceiver.get())
        receiver->VestDamaged.remove(ShieldVestDamagedHandler::bind(this, &HUDShieldNotifier::DamageTaken));
    watchedStrikeReceiver = {};
}

void HUDShieldNotifier::DamageTaken(int vestHealth, int vestDurability) {
    NotifyVestValue(vestHealth, vestDurability, true);
}

void HUDShieldNotifier::NotifyVestValue(int vestHealth, int, bool audioandFxRequired) {
    if (eng::ui::Sprite* bar = targetShieldBar_FilledSprite.get()) bar->set_fill_amount(FillFor(vestHealth));
    if (vestHealth < 0 || !audioandFxRequired || damageTakenClips.empty()) return;
    // Negative health has already returned, so the cast cannot wrap. Counts past the end share the
    // last clip: with two clips, health 3 plays index 1.
    const size_t clip = std::min(size_t(vestHealth), damageTakenClips.size() - 1);
    FrontendUtils::PlayAdditionalOneShotSound(damageTakenClips[clip].get());
    // Anchors are not clamped as the clips are: a count without its own anchor plays the sound and
    // shows no effect.
    if (size_t(vestHealth) >= pfxAnchors.size() || !pfxPrefab) return;
    if (eng::Object* anchor = pfxAnchors[size_t(vestHealth)].get())
        eng::instantiate(world(), *pfxPrefab, anchor->position(), anchor->rotation(), anchor);
}

void HUDShieldNotifier::describe(eng::TypeBuilder<HUDShieldNotifier>& b) {
    b.field("watchedStrikeReceiver", &HUDShieldNotifier::watchedStrikeReceiver)
        .field("targetShieldBar_FilledSprite", &HUDShieldNotifier::targetShieldBar_FilledSprite)
        .field("damageTakenClips", &HUDShieldNotifier::damageTakenClips)
        .field("pfxAnchors", &HUDShieldNotifier::pfxAnchors)
        .field("pfxPrefab", &HUDShieldNotifier::pfxPrefab);
}

}  // namespace qs
