/*
 * Answers two questions from one shared lock. Targets lists a strike's victims: ShouldRetarget
 * first judges whether the current lock still fits the side, and if not, Retarget gathers tagged
 * enemies and ReselectLockedTarget promotes the nearest one. PrimaryTarget reads the same lock
 * without checking side or distance. Retarget and ReselectLockedTarget belong together in that
 * order, since the second chooses only from the list the first has filled.
 */
#include "combat/player_target_selector.hpp"

#include <algorithm>
#include <cmath>

#include "combat/character_tag.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {

using Fixed = CharacterTag::Fixed;

bool Has(const eng::Ref<eng::Object>& o, Fixed bits) { return CharacterTagExtensions::HasCharacterTag(o.get(), bits); }

// Removes one copy only; a second entry for the same enemy stays in the list.
void EraseFirst(std::vector<eng::Ref<eng::Object>>& list, const eng::Ref<eng::Object>& o) {
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
}

void KeepOnlyMultiTarget(std::vector<eng::Ref<eng::Object>>& list) {
    std::erase_if(list, [](const eng::Ref<eng::Object>& o) { return !Has(o, Fixed::MultiTarget); });
}

}  // namespace

void PlayerTargetSelectorMultitarget::NewTargets(Facing side, std::vector<eng::Ref<eng::Object>>& out) const {
    const eng::Object* player = AttackerTransform.get();
    if (side == Facing::Unknown || !player) return;
    const float px = player->position().x;
    for (eng::Object* enemy : eng::Engine::current().world().find_all_with_tag(TargetTag)) {
        if (CharacterTagExtensions::HasCharacterTag(enemy, Fixed::NotTargetable)) continue;
        // With no side decided each targetable enemy is taken once, and the position tests below
        // are skipped.
        if (side == Facing::Undecided) {
            out.push_back(enemy->ref());
            continue;
        }
        const float ex = enemy->position().x;
        if (std::fabs(ex - px) < kCloseDistance) out.push_back(enemy->ref());
        // An enemy at exactly the player's X counts as being on the right.
        const bool onSide = side == Facing::Left ? ex < px : ex >= px;
        if (onSide) out.push_back(enemy->ref());
    }
}

// Refills the list and records the side for later ShouldRetarget calls, but leaves
// MostRecentLockedTarget alone, so callers follow it with ReselectLockedTarget.
void PlayerTargetSelectorMultitarget::Retarget(Facing side) {
    LockedTargets.clear();
    LockedSearchDirection = side;
    candidates_.clear();
    NewTargets(side, candidates_);
    for (const eng::Ref<eng::Object>& c : candidates_)
        if (!Has(c, Fixed::NotTargetable)) LockedTargets.push_back(c);
}

void PlayerTargetSelectorMultitarget::ReselectLockedTarget() {
    MostRecentLockedTarget = {};
    const eng::Object* player = AttackerTransform.get();
    if (!player) return;
    const float px = player->position().x;
    float best = kMaxLockDistance;
    for (const eng::Ref<eng::Object>& t : LockedTargets) {
        const eng::Object* o = t.get();
        if (!o || Has(t, Fixed::MultiTarget) || Has(t, Fixed::NotTargetable)) continue;
        const float d = std::fabs(o->position().x - px);
        // The strict comparison keeps the earlier of two equally near enemies and shuts out one at
        // exactly kMaxLockDistance. With distances 3, 1.2 and 1.2 the second entry wins.
        if (d < best) {
            MostRecentLockedTarget = t;
            best = d;
        }
    }
    if (!MostRecentLockedTarget.get()) return;
    EraseFirst(LockedTargets, MostRecentLockedTarget);
    KeepOnlyMultiTarget(LockedTargets);
}

void PlayerTargetSelectorMultitarget::OnUnlockTarget() {
    LockedTargets.clear();
    MostRecentLockedTarget = {};
}

void PlayerTargetSelectorMultitarget::SwitchTargets() {
    // Copied before OnUnlockTarget clears the lock, because the old target has to be taken out of
    // the fresh list below.
    const eng::Ref<eng::Object> previous = MostRecentLockedTarget;
    OnUnlockTarget();
    Retarget(LockedSearchDirection);
    int count = 0;
    for (const eng::Ref<eng::Object>& t : LockedTargets)
        if (t.get() && !Has(t, Fixed::MultiTarget)) ++count;
    // The old target is dropped only when another entry can replace it; a lone enemy is simply
    // locked again. With A at distance 1 and B at 2, a lock on A moves to B, and the next call
    // moves it back to A.
    if (count > 1 && previous.get()) EraseFirst(LockedTargets, previous);
    ReselectLockedTarget();
}

// LockedSearchDirection is not changed here, so a Targets call for a left or right side other than
// the last one searched still replaces this lock.
void PlayerTargetSelectorMultitarget::SetLockOn(eng::Ref<eng::Object> enemy) {
    KeepOnlyMultiTarget(LockedTargets);
    MostRecentLockedTarget = enemy;
    LockedTargets.insert(LockedTargets.begin(), enemy);
}

eng::Ref<eng::Object> PlayerTargetSelectorMultitarget::PrimaryTarget(Facing) {
    if (MostRecentLockedTarget.get()) return MostRecentLockedTarget;
    if (!LockedTargets.empty()) return LockedTargets.front();
    // No previous target exists at this point, so this amounts to a plain search on the last side
    // used. The result may still be empty.
    SwitchTargets();
    return MostRecentLockedTarget;
}

bool PlayerTargetSelectorMultitarget::ShouldRetarget(Facing side) const {
    if (side == Facing::Left && LockedSearchDirection != Facing::Left) return true;
    if (side == Facing::Right && LockedSearchDirection != Facing::Right) return true;
    const eng::Object* target = MostRecentLockedTarget.get();
    if (!target || Has(MostRecentLockedTarget, Fixed::NotTargetable)) return true;
    const eng::Object* player = AttackerTransform.get();
    if (!player) return true;
    const float tx = target->position().x, px = player->position().x;
    if (side == Facing::Right && tx < px) return true;
    if (side == Facing::Left && tx > px) return true;
    // With the player at 0 and a search to the right, a lock at 1.2 is kept and one at 1.6 is
    // given up; exactly 1.5 is kept.
    return std::fabs(tx - px) > kRetargetDistance;
}

void PlayerTargetSelectorMultitarget::Targets(Facing side, std::vector<eng::Ref<eng::Object>>& out) {
    if (ShouldRetarget(side)) {
        OnUnlockTarget();
        Retarget(side);
        ReselectLockedTarget();
    }
    // Appended even when the lock is empty, so callers have to test the first entry added. Earlier
    // contents of out are kept.
    out.push_back(MostRecentLockedTarget);
    out.insert(out.end(), LockedTargets.begin(), LockedTargets.end());
}

}  // namespace qs
