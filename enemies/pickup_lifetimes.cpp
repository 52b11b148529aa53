/*
 * Decides when a carried pickup stops being valid, by listening to strike, death and smart bomb
 * events. A rule subscribes when made, changes a counter or a flag when its event arrives, and
 * reports the outcome through IsValid. Reset moves it to a new carrier by dropping the old
 * subscription, making a new one and restoring validity. Handlers capture weak pointers, so an
 * event that outlives a rule finds nothing to call.
 */
#include "enemies/pickup_lifetimes.hpp"

#include <algorithm>
#include <cmath>

#include "combat/attack_parameters.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "enemies/smart_bomb_controller.hpp"
#include "engine/types/types.hpp"
#include "goals/score_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// ---------------------------------------------------------------------------------------------
// Wear

IPickupLifetimePtr PickupLifetimeDef_AttackExecuted::Create(eng::Object* owner) const {
    // The object must be owned by a shared_ptr before Bind, whose weak_from_this would otherwise
    // give an empty pointer and leave the handlers without effect.
    auto life = std::make_shared<PickupLifetime_AttackExecuted>(this);
    life->player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    life->Bind(owner);
    return life;
}

void PickupLifetime_AttackExecuted::Bind(eng::Object* owner) {
    if (!owner) return;
    CombatStrikeController* strikes = owner->get_or_add<CombatStrikeController>();
    strikeController = eng::Ref<CombatStrikeController>(strikes);
    std::weak_ptr<PickupLifetime_AttackExecuted> self = weak_from_this();
    impacted_ = [self](CombatContactPtr contact) {
        if (auto life = self.lock()) life->OnStrikeImpacted(std::move(contact));
    };
    missed_ = [](CombatContactPtr) {};  // a miss wears nothing
    strikes->StrikeImpacted.add(impacted_);
    strikes->StrikeMissed.add(missed_);
}

// Counts one use per strike reported, however many of its tags match. The attacker must carry
// CharacterTag and the attack at least one listed tag; an empty AttackTags list counts nothing.
void PickupLifetime_AttackExecuted::OnStrikeImpacted(CombatContactPtr contact) {
    if (!contact || !def) return;
    const eng::Object* attacker = contact->Attacker.get();
    if (!attacker || !attacker->compare_tag(def->CharacterTag)) return;
    const CombatAttack* attack = contact->Attack();
    const AttackParameters* params = attack ? attack->AttackParameters : nullptr;
    if (!params) return;
    const bool listed = std::any_of(def->AttackTags.begin(), def->AttackTags.end(), [&](const auto& wanted) {
        return wanted && std::any_of(params->TagsNew.begin(), params->TagsNew.end(),
                                     [&](const auto& tag) { return tag.get() == wanted.get(); });
    });
    if (listed) ++currentNumAttack;
}

void PickupLifetime_AttackExecuted::TearDown() {
    if (CombatStrikeController* strikes = strikeController.get()) {
        strikes->StrikeImpacted.remove(impacted_);
        strikes->StrikeMissed.remove(missed_);
    }
    strikeController = nullptr;
}

// The old carrier is let go first, or its strikes would go on counting against the new one.
// isPlayer is set only here, so the durability multiplier does not apply to a rule fresh from
// Create.
void PickupLifetime_AttackExecuted::Reset(eng::Object* owner) {
    TearDown();
    Bind(owner);
    currentNumAttack = 0;
    isPlayer = owner && owner->get<PlayerController>() != nullptr;
}

bool PickupLifetime_AttackExecuted::IsValid() const {
    if (!def) return true;
    int limit = def->MaxNumAttack;
    // With MaxNumAttack 5 and a multiplier of 1.5 the product 7.5 is cut to 7: the rule is valid
    // after 6 counted strikes and invalid at the 7th. Carriers other than the player use
    // MaxNumAttack as it is.
    if (CustomisationPlayer* profile = player.get(); isPlayer && profile)
        limit = int(float(def->MaxNumAttack) * profile->GetDurabilityMultiplier());
    return currentNumAttack < limit;
}

void PickupLifetimeDef_AttackExecuted::describe(eng::TypeBuilder<PickupLifetimeDef_AttackExecuted>& b) {
    b.field("CharacterTag", &PickupLifetimeDef_AttackExecuted::CharacterTag)
        .field("AttackTags", &PickupLifetimeDef_AttackExecuted::AttackTags)
        .field("MaxNumAttack", &PickupLifetimeDef_AttackExecuted::MaxNumAttack);
}

// ---------------------------------------------------------------------------------------------
// Death

void PickupLifetime_Died::Bind(eng::Object* owner, const std::shared_ptr<PickupLifetime_Died>& self) {
    // Reset passes null, so the pointer given by Make stays in use for later carriers.
    if (self) self_ = self;
    if (!owner) return;
    CombatHealth* h = owner->get_or_add<CombatHealth>();
    health = eng::Ref<CombatHealth>(h);
    std::weak_ptr<PickupLifetime_Died> weak = self_;
    died_ = [weak](CombatHealth*) {
        if (auto life = weak.lock()) life->OnDied();
    };
    h->Died.add(died_);
}

void PickupLifetime_Died::TearDown() {
    if (CombatHealth* h = health.get()) h->Died.remove(died_);
    health = nullptr;
}

void PickupLifetime_Died::Reset(eng::Object* owner) {
    TearDown();
    Bind(owner, nullptr);
    valid = true;
}

std::shared_ptr<PickupLifetime_Died_Chance> PickupLifetime_Died_Chance::Make(const PickupLifetimeDef_Died_Chance* def,
                                                                             eng::Object* owner) {
    auto life = std::make_shared<PickupLifetime_Died_Chance>();
    life->def = def;
    life->Bind(owner, life);
    return life;
}

void PickupLifetime_Died_Chance::OnDied() { valid = PickupDrawValue() >= (def ? def->DefaultChance : 0.2f); }

IPickupLifetimePtr PickupLifetimeDef_Died_Chance::Create(eng::Object* owner) const {
    return PickupLifetime_Died_Chance::Make(this, owner);
}

void PickupLifetimeDef_Died_Chance::describe(eng::TypeBuilder<PickupLifetimeDef_Died_Chance>& b) {
    b.field("DefaultChance", &PickupLifetimeDef_Died_Chance::DefaultChance);
}

std::shared_ptr<PickupLifetime_Died_DataDriven> PickupLifetime_Died_DataDriven::Make(eng::Object* owner) {
    auto life = std::make_shared<PickupLifetime_Died_DataDriven>();
    life->owner = eng::Ref<eng::Object>(owner);
    // Kept apart from the object, so the kind survives the creator's destruction.
    life->ownerEnemyType = PickupEnemyType(owner);
    life->Bind(owner, life);
    return life;
}

// The live object's name is read first, and the stored kind is used once that object is gone. If
// there is no score manager the pickup stays valid.
void PickupLifetime_Died_DataDriven::OnDied() {
    const std::string type = owner.get() ? PickupEnemyType(owner.get()) : ownerEnemyType;
    ScoreManager* scores = ScoreManager::Instance();
    valid = !(scores && scores->GetDropResult(type));
}

// ---------------------------------------------------------------------------------------------
// Smart bomb

std::shared_ptr<PickupLifetime_SmartBomb> PickupLifetime_SmartBomb::Make(eng::Object* owner) {
    auto life = std::make_shared<PickupLifetime_SmartBomb>();
    // Set before Reset, which copies it into the handler; were it empty, a request would change
    // nothing.
    life->self_ = life;
    life->Reset(owner);
    return life;
}

void PickupLifetime_SmartBomb::TearDown() {
    if (!requested_.empty()) SmartBombController::SmartBombRequested().remove(requested_);
    requested_ = {};
    smController = nullptr;
}

void PickupLifetime_SmartBomb::Reset(eng::Object* owner) {
    valid = true;
    TearDown();
    // A carrier without a SmartBombController gets no subscription, so for it the rule stays
    // valid.
    SmartBombController* controller = owner ? owner->get<SmartBombController>() : nullptr;
    if (!controller) return;
    smController = eng::Ref<SmartBombController>(controller);
    std::weak_ptr<PickupLifetime_SmartBomb> weak = self_;
    requested_ = [weak](eng::Ref<eng::Object>) {
        if (auto life = weak.lock()) life->valid = false;
    };
    SmartBombController::SmartBombRequested().add(requested_);
}

}  // namespace qs
