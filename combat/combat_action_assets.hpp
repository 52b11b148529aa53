#pragma once
// Authored actions and conditions that know combat: what a strike did, moving the attacker
// against its victim, chaining an attack or a reaction, an effect shown on the victim, and the
// start of an evade.
#include "combat/combat_reactions.hpp"
#include "core/action_interfaces.hpp"
#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class Template;
}  // namespace eng

namespace qs {

class AttackParameters;
class AudioCue;
class CombatTargetName;
class EffectTag;

// A contact (or reaction) asks about itself; an attack about any of its contacts.
class AttackCausedDeath : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

class AttackEvaded : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

class AttackImpacted : public eng::Asset, public CombatConditionInterface {
public:
    bool IsValid(CombatContext context) override;
};

class VictimInterrupted : public eng::Asset, public CombatConditionInterface {
public:
    bool Interrupted = true;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<VictimInterrupted>& b);
};

// Whether the victim faces its attacker (or, with Away, does not). No facing: false.
class VictimIsFacingAttacker : public eng::Asset, public CombatConditionInterface {
public:
    bool Away = false;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<VictimIsFacingAttacker>& b);
};

// Strikes the victim received in the last Duration real seconds. A victim without a strike
// tracker is a content fault and throws.
class HitsReceivedCount : public eng::Asset, public CombatConditionInterface {
public:
    int HitCount = 1;
    float Duration = 1;
    bool IsValid(CombatContext context) override;
    static void describe(eng::TypeBuilder<HitsReceivedCount>& b);
};

// Tells the acting enemy that its attack run is over.
class AttackCompleted : public eng::Asset, public GameObjectActionInterface {
public:
    ActionRoutine Run(GameObjectContext context) override;
};

class AttackerEffectOnVictim : public eng::Asset, public CombatActionInterface {
public:
    eng::AssetRef<EffectTag> Tag;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<AttackerEffectOnVictim>& b);
};

// Glides the attacker to DistanceFromVictim beside the victim, then keeps it there until the
// owner finishes; the victim is spared the position monitor's pushing meanwhile.
class AttackerAttachToTarget : public eng::Asset, public CombatActionInterface {
public:
    float InitialBlendTime = 0.1f;
    float MaxTravelDistance = 1;
    float DistanceFromVictim = 0.5f;
    ActionRoutine Run(CombatContext context) override;
    void Finish(CombatContext context, bool interrupted) override;
    static void describe(eng::TypeBuilder<AttackerAttachToTarget>& b);
};

// A short, capped nudge towards the victim.
class AttackerScaledMovement : public eng::Asset, public CombatActionInterface {
public:
    float Duration = 0.1f;
    float DistanceFromVictim = 1;
    float TravelDistance = 0.1f;
    float MaxDistanceFromVictim = 2;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<AttackerScaledMovement>& b);
};

// Starts an attack without asking; ByVictim turns it into the victim's counter-attack.
class PerformAttack : public eng::Asset, public CombatActionInterface {
public:
    eng::AssetRef<AttackParameters> Attack;
    bool ByVictim = false;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<PerformAttack>& b);
};

// Makes the target react at once (no delayed-reaction window).
class PerformReaction : public eng::Asset, public CombatActionInterface {
public:
    enum class TargetType : int { Victim = 0, Attacker = 1 };
    eng::AssetRef<ReactionParameters> Reaction;
    TargetType Target = TargetType::Victim;
    eng::AssetRef<CombatTargetName> OnTargetsPartner;
    ActionRoutine Run(CombatContext context) override;
    static void describe(eng::TypeBuilder<PerformReaction>& b);
};

class EvadeStarted : public eng::Asset, public GameObjectActionInterface {
public:
    SocketData SkillEvadeSocket;
    eng::TemplateRef SkillEvadeEffect;
    eng::AssetRef<AudioCue> SkillEvadeAudioCue;
    ActionRoutine Run(GameObjectContext context) override;
    static void describe(eng::TypeBuilder<EvadeStarted>& b);
};

void register_combat_action_asset_types();

}  // namespace qs
