#pragma once
// Hit reactions, the breakout window shared by attacks, reactions and blocks, blocks, and the
// flag raised while an attack holds reactions back.
#include <memory>
#include <vector>

#include "combat/combat_attack.hpp"
#include "combat/interface_ref.hpp"
#include "combat/reaction_interfaces.hpp"
#include "core/scheduled_action.hpp"
#include "core/time_counter.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ActionController;
class CombatAnimation;
class CombatBreakoutController;
class ReactionParameters;

// A hit reaction in progress: what to play and the contact that caused it.
class CombatReaction final : public CombatContextInterface, public CombatContactProvider {
public:
    CombatReaction(qs::ReactionParameters* parameters, CombatContactPtr contact)
        : ReactionParameters(parameters), contact_(std::move(contact)) {}

    qs::ReactionParameters* ReactionParameters;

    CombatAttack* Attack() const override { return contact_ ? contact_->Attack() : nullptr; }
    eng::Ref<eng::Object> Victim() const override { return contact_ ? contact_->Victim() : eng::Ref<eng::Object>(); }
    CombatContactPtr Contact() const override { return contact_; }

private:
    CombatContactPtr contact_;
};
using CombatReactionPtr = std::shared_ptr<CombatReaction>;

// A hit reaction: an animation, scripted actions and a breakout time. An additive one only runs
// its actions.
class ReactionParameters : public eng::Asset, public ReactionInterface, public ReactionSelectorInterface {
public:
    eng::AssetRef<eng::AnimationClip> AnimationToPlay;  // its length times the reaction unless it loops
    float AnimationBlendTime = 0;
    float BreakoutTime = 0;  // from then on the fighter may attack or block out of it; < 0 never
    bool Additive = false;
    std::vector<ScheduledCombatAction> Actions2;

    bool Impacted() override { return true; }
    // Asks the victim's combat controller for the reaction.
    void Play(const CombatContactPtr& contact) override;
    ReactionInterface* SelectReaction(const CombatContactPtr&) override { return this; }

    static void describe(eng::TypeBuilder<ReactionParameters>& b);
};

// The first entry without a condition, or whose condition holds, decides; later entries are not
// asked even when the deciding one answers none.
class ReactionParametersSelector_PriorityList : public eng::Asset, public ReactionSelectorInterface {
public:
    struct ConditionalReaction {
        InterfaceRef<CombatConditionInterface> Condition;  // absent: no condition
        InterfaceRef<ReactionSelectorInterface> Reaction;  // absent: the entry is skipped
        static void describe(eng::TypeBuilder<ConditionalReaction>& b);
    };

    std::vector<ConditionalReaction> Reactions;

    ReactionInterface* SelectReaction(const CombatContactPtr& contact) override;

    static void describe(eng::TypeBuilder<ReactionParametersSelector_PriorityList>& b);
};

// The action window of one fighter: while active the fighter is busy; the flags say from when the
// current action may be cut short (by anything, or by an attack made the other way).
class CombatBreakoutController : public eng::Behaviour {
public:
    bool IsActive() const { return m_IsActive; }
    bool IsBreakoutAllowed() const { return m_IsBreakoutAllowed; }
    bool IsReverseBreakoutAllowed() const { return m_IsReverseBreakoutAllowed; }
    bool CanBreakout() const { return !m_IsActive || m_IsBreakoutAllowed; }
    // Both attacks made in a definite facing, opposite ones, with the reverse window open (or
    // nothing running).
    bool CanReverseBreakout(const CombatAttack& newAttack, const CombatAttack& currentAttack) const;

    // Negative times: that timer is not started. The two-argument form keeps the reverse flag.
    void ScheduleAction(float duration, float breakoutTime, float reverseBreakoutTime);
    void ScheduleAction(float duration, float breakoutTime);
    void ScheduleAction(float breakoutTime);  // no end: active until cancelled
    void ScheduleAction();                    // breakout allowed at once
    // Inactive; the flags keep their values.
    void CancelAction();

    void AllowBreakout() { m_IsBreakoutAllowed = true; }
    void AllowReverseBreakout() { m_IsReverseBreakoutAllowed = true; }
    void Deactivate() { m_IsActive = false; }

    static void describe(eng::TypeBuilder<CombatBreakoutController>& b);

private:
    void Restart(float breakoutTime);

    bool m_IsActive = false;
    bool m_IsBreakoutAllowed = false;
    bool m_IsReverseBreakoutAllowed = false;
};

class CombatReactionController : public eng::Behaviour {
public:
    eng::Event<CombatReactionPtr> ReactionStarted;
    eng::Event<CombatReactionPtr> ReactionFinished;  // ran to its end (the reaction, or none)

    const CombatReactionPtr& CurrentReaction() const { return m_CurrentReaction; }
    bool IsReacting() const;
    // Only while reacting: the window closes and the actions finish interrupted, without an event.
    void Interrupt();
    void PlayReaction(const CombatReactionPtr& reaction);
    void FinishReaction();
    // Every audio source of the fighter stops, unless the fighter is dead.
    void StopAllAudio();

    void on_create() override;

    static void describe(eng::TypeBuilder<CombatReactionController>& b);

private:
    CombatBreakoutController* Breakout();
    ActionController* Actions();

    eng::Ref<CombatBreakoutController> m_BreakoutController;
    eng::Ref<ActionController> m_ActionController;
    CombatReactionPtr m_CurrentReaction;
};

class BlockParameters : public eng::Asset {
public:
    eng::AssetRef<eng::AnimationClip> AnimationToPlay;
    static void describe(eng::TypeBuilder<BlockParameters>& b);
};

// A block keeps the fighter busy for 0.2 s, breakout allowed after it, unless a new block
// restarts it.
class CombatBlockController : public eng::Behaviour {
public:
    static constexpr float kBlockTime = 0.2f;

    bool IsBlocking() const { return m_CurrentBlock != nullptr; }
    BlockParameters* CurrentBlock() const { return m_CurrentBlock; }
    void StartBlock(BlockParameters* blockParams);
    void StopBlock();
    void BlockThisAttack(const CombatAttackPtr&) {}

    void on_create() override;

    static void describe(eng::TypeBuilder<CombatBlockController>& b);

private:
    CombatBreakoutController* Breakout();

    eng::Ref<CombatBreakoutController> m_BreakoutController;
    BlockParameters* m_CurrentBlock = nullptr;
};

// Set while an attack's delayed-reaction window is open. Windows are not cancelled: an earlier
// attack's window still opens and closes on time.
class CombatDelayedReactionFlag : public eng::Behaviour {
public:
    eng::Event<> FlagSet;
    eng::Event<> FlagUnset;

    bool IsSet() const { return m_DelayReaction; }
    void SetFlagWindow(const TimeWindow& window);
    void SetFlag();
    void UnsetFlag();

    static void describe(eng::TypeBuilder<CombatDelayedReactionFlag>& b);

private:
    bool m_DelayReaction = false;
};

// The fighter's combat animation when it has one.
CombatAnimation* FindCombatAnimation(const eng::Object& fighter);

}  // namespace qs
