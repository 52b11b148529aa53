#pragma once
// The designer assets that describe attacks and choose them, and the listener interfaces an
// attack start notifies.
//
// Selectors fill a list of candidates; callers walk it whole and pick one. Conditions of a
// conditional selector are asked while the list is filled.
#include <memory>
#include <vector>

#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "combat/facing.hpp"
#include "combat/interface_ref.hpp"
#include "combat/reaction_interfaces.hpp"
#include "core/scheduled_action.hpp"
#include "core/time_counter.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackParameters;
class AttackSelectionContext;
using AttackSelectionContextPtr = std::shared_ptr<AttackSelectionContext>;

class AttackSelectorInterface {
public:
    virtual ~AttackSelectorInterface() = default;
    // Appends the attacks this selector offers for the question, in its order.
    virtual void SelectAttack(const AttackSelectionContextPtr& context, std::vector<AttackParameters*>& out) = 0;
    virtual bool HasAttacks() = 0;
};

// The question put to a selector. Its Attack is a probe from the attacker to the victim (no
// parameters, damage 0), so combat conditions can ask about both.
class AttackSelectionContext final : public CombatContextInterface {
public:
    AttackSelectionContext(qs::AttackHeight height, qs::AttackDirection direction, eng::Ref<eng::Object> attacker,
                           eng::Ref<eng::Object> victim);
    static AttackSelectionContextPtr Make(qs::AttackHeight height, qs::AttackDirection direction,
                                          eng::Ref<eng::Object> attacker, eng::Ref<eng::Object> victim) {
        return std::make_shared<AttackSelectionContext>(height, direction, attacker, victim);
    }

    qs::AttackHeight AttackHeight;
    qs::AttackDirection AttackDirection;

    CombatAttack* Attack() const override { return probe_.get(); }
    eng::Ref<eng::Object> Victim() const override { return victim_; }

private:
    CombatAttackPtr probe_;
    eng::Ref<eng::Object> victim_;
};

// One attack. As a selector it offers only itself; as a reaction it is a counter-attack: the
// struck fighter attacks back with it, and the contact does not count as a hit.
class AttackParameters : public eng::Asset,
                         public AttackSelectorInterface,
                         public ReactionInterface,
                         public ReactionSelectorInterface {
public:
    eng::AssetRef<eng::Asset> CameraRollEffect;      // camera-roll parameters used when a player strike lands
    eng::AssetRef<eng::Asset> CameraShakeEffect;     // camera-shake parameters
    eng::AssetRef<eng::Asset> CameraTrackingEffect;  // camera-tracking parameters
    qs::AttackHeight Height = qs::AttackHeight::Unknown;
    qs::AttackDirection Direction = qs::AttackDirection::InBetween;
    eng::AssetRef<eng::AnimationClip> AnimationToPlay;
    float AnimationBlendTime = 0;
    InterfaceRef<GameObjectConditionInterface> HoldAnimCondition;  // asked when the animation ends
    eng::AssetRef<eng::AnimationClip> HoldAnimation;               // played then, instead of finishing
    float BreakOutTime = 0;            // from then on another attack or a block may cut in; < 0 never
    float ReverseBreakOutTime = 0.1f;  // from then on an attack the other way may cut in; < 0 never
    TimeWindow DelayReactionWindow;    // reactions to the own victim's counter-hits are held back
    std::vector<StrikeData> Strikes;
    float Damage = 1;
    float ScoreOnHit = 1;
    std::vector<eng::AssetRef<AttackTag>> TagsNew;
    std::vector<ScheduledCombatAction> Actions2;
    float AttackRange = 3;  // enemies close to this before they attack

    bool HasTag(const AttackTag* tag) const;

    void SelectAttack(const AttackSelectionContextPtr& context, std::vector<AttackParameters*>& out) override;
    bool HasAttacks() override { return true; }
    bool Impacted() override { return false; }
    void Play(const CombatContactPtr& contact) override;
    ReactionInterface* SelectReaction(const CombatContactPtr&) override { return this; }

    static void describe(eng::TypeBuilder<AttackParameters>& b);
};

class AttackWithWindupParameters : public AttackParameters {
public:
    eng::AssetRef<eng::AnimationClip> WindupAnimation;

    static void describe(eng::TypeBuilder<AttackWithWindupParameters>& b);
};

// Offers those of its attacks whose height and direction fit the question (Unknown on either
// side fits anything).
class AttackList : public eng::Asset, public AttackSelectorInterface {
public:
    std::vector<eng::AssetRef<AttackParameters>> Attacks;

    static bool Fits(const AttackParameters& attack, qs::AttackHeight height, qs::AttackDirection direction);

    void SelectAttack(const AttackSelectionContextPtr& context, std::vector<AttackParameters*>& out) override;
    // Has at least one entry, whether or not any would fit.
    bool HasAttacks() override;

    static void describe(eng::TypeBuilder<AttackList>& b);
};

// Offers, entry by entry, what the selector of each entry whose condition holds offers. An entry
// without both its condition and its selector offers nothing.
class AttackSelector_Conditional : public eng::Asset, public AttackSelectorInterface {
public:
    struct ConditionalAttack {
        InterfaceRef<CombatConditionInterface> Condition;
        InterfaceRef<AttackSelectorInterface> Attack;
        static void describe(eng::TypeBuilder<ConditionalAttack>& b);
    };

    std::vector<ConditionalAttack> Attacks;

    void SelectAttack(const AttackSelectionContextPtr& context, std::vector<AttackParameters*>& out) override;
    // Some entry's selector has attacks; no condition is asked.
    bool HasAttacks() override;

    static void describe(eng::TypeBuilder<AttackSelector_Conditional>& b);
};

// Components of an attacker told about its own attacks.
class AttackListener {
public:
    virtual ~AttackListener() = default;
    virtual void AttackStartedByMe(const CombatAttackPtr& attack) = 0;
    virtual void WindupStartedByMe(const CombatAttackPtr& attack) = 0;
};

// Components of a target told about attacks started against it.
class AttackTargetListener {
public:
    virtual ~AttackTargetListener() = default;
    virtual void AttackStartedOnMe(const CombatAttackPtr& attack) = 0;
};

}  // namespace qs

QS_DECLARE_INTERFACE_REF(qs::AttackSelectorInterface)
