/*
 * Builds an enemy's behaviours from factory assets in on_create, starts them in on_start, and
 * swaps the active one when it reports that it has finished. The finish callback is the only thing
 * that drives a swap: it leads to OutOfAmmo or BehaviourComplete, which pass the replacement to
 * the EnemyController on the same object. The single component installs no callback and so never
 * swaps.
 */
#include "enemies/ai_behaviours_components.hpp"

#include "enemies/enemy_controller.hpp"
#include "engine/types/types.hpp"

namespace qs {

namespace {

// An unset factory gives a null behaviour, which is why the callers test each instance before
// using it.
AIBehaviourPtr BuildBehaviourFrom(const eng::AssetRef<BehaviourFactoryInterface>& factory, eng::Object& owner) {
    return factory ? factory->ConstructBehaviour(&owner) : nullptr;
}

// Does nothing when the object has no EnemyController.
void ChangeEnemyBehaviour(eng::Object& owner, AIBehaviourPtr behaviour) {
    if (EnemyController* enemy = owner.get<EnemyController>()) enemy->ChangeBehaviour(std::move(behaviour));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void AIBehaviourComponent_Single::on_create() { BehaviourInstance = BuildBehaviourFrom(SingleBehaviour, object()); }

void AIBehaviourComponent_Single::on_start() {
    if (BehaviourInstance) BehaviourInstance->Start();
}

// ---------------------------------------------------------------------------------------------

void AIBehaviourComponent_Ranged::on_create() {
    NoAmmoBehaviourInstance = BuildBehaviourFrom(NoAmmoBehaviour, object());
    RangedBehaviourInstance = BuildBehaviourFrom(RangedBehaviour, object());
    // Only the ranged behaviour gets a callback; once the no-ammo one has taken over, this
    // component makes no further change.
    if (RangedBehaviourInstance)
        RangedBehaviourInstance->SetFinishedBehaviour(
            eng::Delegate<void()>::bind(this, &AIBehaviourComponent_Ranged::OutOfAmmo));
}

void AIBehaviourComponent_Ranged::on_start() {
    if (RangedBehaviourInstance) RangedBehaviourInstance->Start();
}

void AIBehaviourComponent_Ranged::OutOfAmmo() { ChangeEnemyBehaviour(object(), NoAmmoBehaviourInstance); }

// ---------------------------------------------------------------------------------------------

void AIBehaviourComponent_Sequence::on_create() {
    BehaviourInstanceList.clear();
    // An unset entry still adds a null instance, so indices in BehaviourInstanceList match those
    // in BehaviourList.
    for (const eng::AssetRef<BehaviourFactoryInterface>& factory : BehaviourList)
        BehaviourInstanceList.push_back(BuildBehaviourFrom(factory, object()));
    CurrentBehaviourIndex = 0;
    completeHandler_ = eng::Delegate<void()>::bind(this, &AIBehaviourComponent_Sequence::BehaviourComplete);
    // Only the current behaviour holds the callback, so one that is waiting its turn cannot
    // advance the sequence.
    if (!BehaviourInstanceList.empty() && BehaviourInstanceList.front())
        BehaviourInstanceList.front()->SetFinishedBehaviour(completeHandler_);
}

// Every behaviour is started up front, not when its turn comes; BehaviourComplete only switches
// between them.
void AIBehaviourComponent_Sequence::on_start() {
    for (const AIBehaviourPtr& behaviour : BehaviourInstanceList)
        if (behaviour) behaviour->Start();
}

AIBehaviourPtr AIBehaviourComponent_Sequence::GetInitialBehaviour() {
    if (BehaviourInstanceList.empty())
        throw AIBehaviourSequenceError("Don't have initial behaviour for sequence " + object().name() +
                                       " (AIBehaviourComponent_Sequence)");
    return BehaviourInstanceList.front();
}

// With three looping entries, finishing index 2 gives 3 % 3 = 0 and the first takes over again.
// Without looping the index stays at 3 and the function returns before any change.
void AIBehaviourComponent_Sequence::BehaviourComplete() {
    const int count = int(BehaviourInstanceList.size());
    if (CurrentBehaviourIndex >= 0 && CurrentBehaviourIndex < count) {
        if (const AIBehaviourPtr& finished = BehaviourInstanceList[size_t(CurrentBehaviourIndex)])
            finished->SetFinishedBehaviour({});
    }
    ++CurrentBehaviourIndex;
    // The count test avoids a remainder by zero for an empty list.
    if (Looping && count > 0) CurrentBehaviourIndex %= count;
    if (CurrentBehaviourIndex < 0 || CurrentBehaviourIndex >= count) return;
    // A copy and not a reference, so the behaviour stays alive through the change even if the list
    // is altered meanwhile.
    const AIBehaviourPtr next = BehaviourInstanceList[size_t(CurrentBehaviourIndex)];
    ChangeEnemyBehaviour(object(), next);
    // In a looping list of one, next is the behaviour that has just finished, so this puts back
    // the callback taken off above.
    if (next) next->SetFinishedBehaviour(completeHandler_);
}

// ---------------------------------------------------------------------------------------------

void AIBehaviourComponent_Single::describe(eng::TypeBuilder<AIBehaviourComponent_Single>& b) {
    b.base<AIBehaviourComponent>().field("SingleBehaviour", &AIBehaviourComponent_Single::SingleBehaviour);
}

void AIBehaviourComponent_Ranged::describe(eng::TypeBuilder<AIBehaviourComponent_Ranged>& b) {
    b.base<AIBehaviourComponent>()
        .field("NoAmmoBehaviour", &AIBehaviourComponent_Ranged::NoAmmoBehaviour)
        .field("RangedBehaviour", &AIBehaviourComponent_Ranged::RangedBehaviour);
}

// Only the list and the loop flag are described; the instances and the index are run-time state
// that on_create sets afresh.
void AIBehaviourComponent_Sequence::describe(eng::TypeBuilder<AIBehaviourComponent_Sequence>& b) {
    b.base<AIBehaviourComponent>()
        .field("BehaviourList", &AIBehaviourComponent_Sequence::BehaviourList)
        .field("Looping", &AIBehaviourComponent_Sequence::Looping);
}

}  // namespace qs
