/*
 * Chooses and plays hit reactions, and times the windows in which a fighter is busy reacting or
 * blocking. A selector yields a reaction, Play wraps it with its contact and hands it to the
 * victim's CombatController, and PlayReaction runs its actions, animation and timers. Reactions
 * and blocks both go through the fighter's CombatBreakoutController, so starting one restarts the
 * window of the other. Timers are started by method name and call back into the same component,
 * which is why each new action first cancels the pending ones.
 */
#include "combat/combat_reactions.hpp"

#include "combat/combat_animation.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "core/action_controller.hpp"
#include "core/rv_extensions.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

QS_DEFINE_INTERFACE_REF(qs::ReactionSelectorInterface)

namespace qs {

CombatAnimation* FindCombatAnimation(const eng::Object& fighter) { return fighter.get<CombatAnimation>(); }

namespace {
// Ping-pong counts as looping because it has no natural end either; PlayReaction then sets no
// finish time.
bool Loops(const eng::AnimationClip& clip) {
    return clip.wrap == eng::AnimWrap::Loop || clip.wrap == eng::AnimWrap::PingPong;
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void ReactionParameters::Play(const CombatContactPtr& contact) {
    // A missing contact or a victim that no longer resolves drops the reaction silently. The
    // controller is created on demand, so the victim need not have one beforehand.
    if (!contact) return;
    eng::Object* victim = contact->Victim().get();
    if (!victim) return;
    if (CombatController* controller = RVExtensions::GetOrCreateComponent<CombatController>(*victim))
        controller->RequestReaction(std::make_shared<CombatReaction>(this, contact));
}

void ReactionParameters::describe(eng::TypeBuilder<ReactionParameters>& b) {
    b.field("AnimationToPlay", &ReactionParameters::AnimationToPlay)
        .field("AnimationBlendTime", &ReactionParameters::AnimationBlendTime)
        .field("BreakoutTime", &ReactionParameters::BreakoutTime)
        .field("Additive", &ReactionParameters::Additive)
        .field("Actions2", &ReactionParameters::Actions2);
}

// Entries are tried in list order. A selector may itself be another list, or a ReactionParameters,
// which answers with itself.
ReactionInterface* ReactionParametersSelector_PriorityList::SelectReaction(const CombatContactPtr& contact) {
    for (size_t i = 0; i < Reactions.size(); ++i) {
        ReactionSelectorInterface* selector = Reactions[i].Reaction.get();
        // Checked before the condition, so an entry without a reaction never has its condition
        // evaluated.
        if (!selector) continue;  // invalid data: this entry cannot decide
        CombatConditionInterface* condition = Reactions[i].Condition.get();
        if (condition && !condition->IsValid(contact)) continue;
        return selector->SelectReaction(contact);
    }
    return nullptr;
}

void ReactionParametersSelector_PriorityList::ConditionalReaction::describe(eng::TypeBuilder<ConditionalReaction>& b) {
    b.field("Condition", &ConditionalReaction::Condition).field("Reaction", &ConditionalReaction::Reaction);
}

void ReactionParametersSelector_PriorityList::describe(eng::TypeBuilder<ReactionParametersSelector_PriorityList>& b) {
    b.field("Reactions", &ReactionParametersSelector_PriorityList::Reactions);
}

// ---------------------------------------------------------------------------------------------

bool CombatBreakoutController::CanReverseBreakout(const CombatAttack& newAttack,
                                                  const CombatAttack& currentAttack) const {
    // Only left and right can oppose each other; an attack with any other facing never counts as
    // reversed.
    auto definite = [](Facing f) { return f == Facing::Right || f == Facing::Left; };
    const bool opposite = definite(newAttack.AttackDirection) && definite(currentAttack.AttackDirection) &&
                          newAttack.AttackDirection != currentAttack.AttackDirection;
    // An idle fighter passes whatever the facings are. While active with the reverse flag set,
    // Right against Left passes and Right against Right does not.
    if (!m_IsActive) return true;
    return m_IsReverseBreakoutAllowed && opposite;
}

// Shared start of the timed forms. Pending timers go first, since a Deactivate left from the
// previous action would close the new window early. The reverse flag is left alone here, so a
// caller that needs it cleared does that itself.
void CombatBreakoutController::Restart(float breakoutTime) {
    cancel_invoke();
    m_IsActive = true;
    m_IsBreakoutAllowed = false;
    if (breakoutTime >= 0) invoke("AllowBreakout", breakoutTime);
}

void CombatBreakoutController::ScheduleAction(float duration, float breakoutTime, float reverseBreakoutTime) {
    Restart(breakoutTime);
    m_IsReverseBreakoutAllowed = false;
    // With duration 1, breakoutTime 0.6 and reverseBreakoutTime 0.3, an opposite attack may cut in
    // from 0.3 s, anything from 0.6 s, and the window closes at 1 s.
    if (reverseBreakoutTime >= 0) invoke("AllowReverseBreakout", reverseBreakoutTime);
    if (duration >= 0) invoke("Deactivate", duration);
}

void CombatBreakoutController::ScheduleAction(float duration, float breakoutTime) {
    Restart(breakoutTime);
    if (duration >= 0) invoke("Deactivate", duration);
}

void CombatBreakoutController::ScheduleAction(float breakoutTime) { Restart(breakoutTime); }

void CombatBreakoutController::ScheduleAction() {
    cancel_invoke();
    m_IsActive = true;
    m_IsBreakoutAllowed = true;
}

void CombatBreakoutController::CancelAction() {
    // Without this, a timer of the cancelled action could still change the flags later.
    cancel_invoke();
    m_IsActive = false;
}

// The method names registered here are the strings passed to invoke above; rename both together.
void CombatBreakoutController::describe(eng::TypeBuilder<CombatBreakoutController>& b) {
    b.property("IsActive", &CombatBreakoutController::IsActive)
        .method("AllowBreakout", &CombatBreakoutController::AllowBreakout)
        .method("AllowReverseBreakout", &CombatBreakoutController::AllowReverseBreakout)
        .method("Deactivate", &CombatBreakoutController::Deactivate);
}

// ---------------------------------------------------------------------------------------------

void CombatReactionController::on_create() {
    m_BreakoutController =
        eng::Ref<CombatBreakoutController>(RVExtensions::GetOrCreateComponent<CombatBreakoutController>(object()));
    m_ActionController = eng::Ref<ActionController>(RVExtensions::GetOrCreateComponent<ActionController>(object()));
}

// Looks the component up again when the reference is empty, so callers do not depend on on_create
// having run or on the first component still existing.
CombatBreakoutController* CombatReactionController::Breakout() {
    if (!m_BreakoutController)
        m_BreakoutController =
            eng::Ref<CombatBreakoutController>(RVExtensions::GetOrCreateComponent<CombatBreakoutController>(object()));
    return m_BreakoutController.get();
}

ActionController* CombatReactionController::Actions() {
    if (!m_ActionController)
        m_ActionController = eng::Ref<ActionController>(RVExtensions::GetOrCreateComponent<ActionController>(object()));
    return m_ActionController.get();
}

// Both tests are needed: the window may be active for an attack or a block, and a stored reaction
// may outlast its window.
bool CombatReactionController::IsReacting() const {
    const CombatBreakoutController* breakout = m_BreakoutController.get();
    return m_CurrentReaction && breakout && breakout->IsActive();
}

void CombatReactionController::Interrupt() {
    if (!IsReacting()) return;
    Breakout()->CancelAction();
    Actions()->FinishAllActions(true);
    m_CurrentReaction.reset();
}

void CombatReactionController::PlayReaction(const CombatReactionPtr& reaction) {
    if (!reaction || !reaction->ReactionParameters) return;
    const ReactionParameters& params = *reaction->ReactionParameters;
    // Held for the whole call: subscribers and actions may replace the caller's pointer.
    const CombatReactionPtr keep = reaction;

    // An additive reaction leaves the current reaction, its timers, its animation and the breakout
    // window untouched.
    if (params.Additive) {
        Actions()->ScheduleCombatActions(params.Actions2, keep);
        ReactionStarted.raise(keep);
        return;
    }

    // Stored before any action runs, so that the check below can notice a reaction started from
    // inside one. Old actions are finished before the new ones are scheduled, otherwise the new
    // ones would be finished too.
    m_CurrentReaction = keep;
    Actions()->FinishAllActions(true);
    Actions()->ScheduleCombatActions(params.Actions2, keep);
    // The nested call has already set its own timers and animation; going on would cancel them and
    // put this older reaction over the newer one.
    if (m_CurrentReaction != keep) return;  // an action started another reaction

    // Drops the FinishReaction timer of the reaction being replaced. If a 1 s reaction is replaced
    // after 0.4 s, that timer would end the new one 0.6 s in.
    cancel_invoke();
    Breakout()->CancelAction();
    StopAllAudio();

    eng::AnimationClip* clip = params.AnimationToPlay.get();
    // Stays -1 for a looping clip, which starts neither FinishReaction nor Deactivate, so the
    // reaction lasts until something replaces or interrupts it.
    float duration = -1;
    if (!clip) {
        // Invalid data: the reaction is timed as a non-looping clip of length 0.
        eng::Log::error("reaction \"" + params.path() + "\" has no AnimationToPlay; it ends at once", &object());
        duration = 0;
    } else if (!Loops(*clip)) {
        duration = clip->length;
        if (duration > 0) invoke("FinishReaction", duration);
    }

    if (clip)
        if (CombatAnimation* anim = FindCombatAnimation(object()))
            anim->CrossFadeCombatAnimation(clip, params.AnimationBlendTime);
    // For a 0.8 s clip with BreakoutTime 0.5, breakout opens at 0.5 s, and at 0.8 s the window
    // closes and FinishReaction is due.
    Breakout()->ScheduleAction(duration, params.BreakoutTime);

    ReactionStarted.raise(keep);
}

void CombatReactionController::FinishReaction() {
    // The local copy keeps the reaction alive through the event and the actions. Subscribers still
    // see it as CurrentReaction, because the member is cleared last. The actions are finished with
    // false here, where an interruption passes true.
    const CombatReactionPtr finished = m_CurrentReaction;
    ReactionFinished.raise(finished);
    if (finished) Actions()->FinishAllActions(false);
    m_CurrentReaction.reset();
}

void CombatReactionController::StopAllAudio() {
    // A fighter without CombatHealth is treated as alive, so its sources are stopped.
    if (const CombatHealth* health = object().get<CombatHealth>(); health && health->IsDead()) return;
    for (eng::Component* c : object().components())
        if (auto* source = dynamic_cast<eng::AudioSource*>(c)) source->stop();
}

void CombatReactionController::describe(eng::TypeBuilder<CombatReactionController>& b) {
    b.method("FinishReaction", &CombatReactionController::FinishReaction);
}

// ---------------------------------------------------------------------------------------------

void BlockParameters::describe(eng::TypeBuilder<BlockParameters>& b) {
    b.field("AnimationToPlay", &BlockParameters::AnimationToPlay);
}

void CombatBlockController::on_create() {
    m_BreakoutController =
        eng::Ref<CombatBreakoutController>(RVExtensions::GetOrCreateComponent<CombatBreakoutController>(object()));
}

CombatBreakoutController* CombatBlockController::Breakout() {
    if (!m_BreakoutController)
        m_BreakoutController =
            eng::Ref<CombatBreakoutController>(RVExtensions::GetOrCreateComponent<CombatBreakoutController>(object()));
    return m_BreakoutController.get();
}

void CombatBlockController::StartBlock(BlockParameters* blockParams) {
    // Removes the StopBlock timer of an earlier block. A second block 0.15 s after the first would
    // otherwise end after 0.05 s.
    cancel_invoke();
    m_CurrentBlock = blockParams;
    // This form takes a breakout time and sets no end; StopBlock closes the window.
    Breakout()->ScheduleAction(kBlockTime);
    if (blockParams)
        if (CombatAnimation* anim = FindCombatAnimation(object()))
            anim->PlayCombatAnimation(blockParams->AnimationToPlay.get());
    invoke("StopBlock", kBlockTime);
}

void CombatBlockController::StopBlock() {
    if (!IsBlocking()) return;
    Breakout()->CancelAction();
    m_CurrentBlock = nullptr;
}

void CombatBlockController::describe(eng::TypeBuilder<CombatBlockController>& b) {
    b.method("StopBlock", &CombatBlockController::StopBlock);
}

// ---------------------------------------------------------------------------------------------

void CombatDelayedReactionFlag::SetFlagWindow(const TimeWindow& window) {
    // An empty or reversed window starts no timer: with 0.3 to 0.3 the flag is never raised.
    if (!(window.StartTime < window.StopTime)) return;
    invoke("SetFlag", window.StartTime);
    invoke("UnsetFlag", window.StopTime);
}

void CombatDelayedReactionFlag::SetFlag() {
    // Changed before the event, so subscribers that read IsSet already get the new value.
    m_DelayReaction = true;
    FlagSet.raise();
}

void CombatDelayedReactionFlag::UnsetFlag() {
    m_DelayReaction = false;
    FlagUnset.raise();
}

void CombatDelayedReactionFlag::describe(eng::TypeBuilder<CombatDelayedReactionFlag>& b) {
    b.property("IsSet", &CombatDelayedReactionFlag::IsSet)
        .method("SetFlag", &CombatDelayedReactionFlag::SetFlag)
        .method("UnsetFlag", &CombatDelayedReactionFlag::UnsetFlag);
}

}  // namespace qs
