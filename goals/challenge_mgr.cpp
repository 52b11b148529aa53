/*
 * Builds the challenges from the catalogue, deals a limited set of them into the slots of
 * CurrentChallenge and passes gameplay events on to them. Updates retry the build until the
 * catalogue is found, then tick the set while challenge mode is on. A cursor into the sorted list
 * decides which challenge is dealt next. A completed challenge holds its slot until it is claimed,
 * and the next refresh replaces it. Progress is saved on claim, refresh, pause and quit.
 */
#include "goals/challenge_mgr.hpp"

#include <algorithm>

#include "catalogue/customisation_mgr.hpp"
#include "combat/singleton_lookup.hpp"
#include "core/event_distributor.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "goals/challenge_factory.hpp"
#include "goals/goal_saves.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// The index in challengeList of the next challenge to deal. It lives outside the manager object,
// so it can be out of step with the list; TakeNextChallenge clamps it before use. A value equal to
// the list size means nothing is left.
struct ChallengeMgrShared {
    int nextChallenge = 0;
};

}  // namespace

int& ChallengeMgr::NextChallenge() { return eng::engine_local<ChallengeMgrShared>().nextChallenge; }

void ChallengeMgr::describe(eng::TypeBuilder<ChallengeMgr>& b) {
    b.field("factory", &ChallengeMgr::factory).field("ChallengeSaveDataKey", &ChallengeMgr::ChallengeSaveDataKey);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ChallengeMgr::on_start() {
    if (EventDistributor* bus = EventDistributor::Instance()) {
        bus->RegisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &ChallengeMgr::RecieveEvent));
        // Set only when the registration took place, so that on_destroy removes just what was
        // added.
        listening_ = true;
    }
}

// Each flag is cleared before its handlers are removed, so a second call does nothing. The
// handlers are bound afresh from the same object and methods, which is how the removal matches
// those registered earlier.
void ChallengeMgr::on_destroy() {
    if (listening_) {
        listening_ = false;
        if (EventDistributor* bus = ExistingInstance<EventDistributor>())
            bus->UnregisterDelegate(EventDistributor::OnEventRecieveDel::bind(this, &ChallengeMgr::RecieveEvent));
    }
    if (levelSubscribed_) {
        levelSubscribed_ = false;
        if (LevelManager* level = ExistingInstance<LevelManager>()) {
            level->LevelCleared.remove(eng::Event<>::Handler::bind(this, &ChallengeMgr::ResetChallengeSet));
            level->LevelStarted.remove(eng::Event<>::Handler::bind(this, &ChallengeMgr::OnLevelStarted));
        }
    }
}

void ChallengeMgr::on_update() {
    if (!initialised_) InitChallengeMgr();
    if (!IsChallengeMode) return;
    CurrentChallenge->Tick();
    // Checked after the tick, so a challenge that the tick itself completes ends the mode in the
    // same frame.
    if (CurrentChallenge->GetChallengesCompleted() == int(CurrentChallenge->challenges.size())) StopChallengeMode();
}

void ChallengeMgr::on_pause(bool paused) {
    if (paused) Save();
}

void ChallengeMgr::on_quit() { Save(); }

// The order of steps matters: the list is sorted before slots are dealt from it, the set exists
// before saved progress is loaded, and the mode starts last, on the set as loading left it.
void ChallengeMgr::InitChallengeMgr() {
    if (initialised_) return;
    const CustomisationMgr* catalogue = GoalSaves::FindCatalogue();
    if (!catalogue) return;
    // Once the catalogue is there the build runs once, whatever it yields: an empty list is not
    // retried, or every frame would subscribe, load and save again.
    initialised_ = true;

    const ChallengeFactory* maker = factory.get();
    // Reported once, because initialised_ is already set. The loop then skips every item, and the
    // rest runs with an empty list.
    if (!maker) eng::Log::error("ChallengeMgr has no challenge factory; no challenge is built", &object());
    int used = 0;
    for (const auto& item : catalogue->allChallengeItems) {
        if (!maker || !item || !item->Used) continue;
        if (!GoalSaves::CheckSavableReference("ChallengeMgr", item->Reference)) continue;
        std::shared_ptr<Challenge> c = maker->CreateChallenge(*item);
        c->SetForcesLevelEnd(false);
        c->difficulty = Difficulty(used++);
        c->OnComplete.add(Challenge::OnCompleteDel::bind(this, &ChallengeMgr::ForwardComplete));
        c->OnPartialComplete.add(Challenge::OnPartialCompleteDel::bind(this, &ChallengeMgr::ForwardPartialComplete));
        c->OnMiss.add(Challenge::OnMissDel::bind(this, &ChallengeMgr::ForwardMiss));
        challengeList.push_back(std::move(c));
    }
    // Stable, so challenges with equal Order keep their catalogue order. The deal cursor is an
    // index into this sequence, and the sequence must be repeatable for it to keep its meaning.
    std::stable_sort(challengeList.begin(), challengeList.end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });

    if (LevelManager* level = LevelManager::Instance()) {
        level->LevelCleared.add(eng::Event<>::Handler::bind(this, &ChallengeMgr::ResetChallengeSet));
        level->LevelStarted.add(eng::Event<>::Handler::bind(this, &ChallengeMgr::OnLevelStarted));
        levelSubscribed_ = true;
    }

    GenerateChallengeSet(false);
    Load();
    StartChallengeMode(false);
}

// ---------------------------------------------------------------------------------------------
// The set

void ChallengeMgr::ClampNextChallenge() { NextChallenge() = std::clamp(NextChallenge(), 0, int(challengeList.size())); }

// Moves the cursor forward past challenges that cannot be dealt and never wraps round. With five
// in the list, the cursor at 3 and number 3 completed, it returns number 4 and leaves the cursor
// at 5; the next call returns null.
std::shared_ptr<Challenge> ChallengeMgr::TakeNextChallenge(size_t slot) {
    int& next = NextChallenge();
    ClampNextChallenge();
    const std::vector<std::shared_ptr<Challenge>>& slots = CurrentChallenge->challenges;
    // The slot being filled is left out of the comparison, so its own old challenge, once
    // reopened, can be dealt to it again.
    auto dealtElsewhere = [&](const Challenge* c) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (i != slot && slots[i].get() == c) return true;
        return false;
    };
    // Completed ones wait for their claim; a claimed one is done with; one in another slot
    // would be counted twice.
    while (next < int(challengeList.size())) {
        const std::shared_ptr<Challenge>& c = challengeList[size_t(next)];
        if (c && !c->Completed && !c->Claimed && !dealtElsewhere(c.get())) break;
        ++next;
    }
    if (next >= int(challengeList.size())) return nullptr;
    return challengeList[size_t(next++)];
}

int ChallengeMgr::SlotsPerSet() const { return std::min(ChallengesPerSet, int(challengeList.size())); }

// Fills empty slots and those whose challenge is claimed; replaceAll renews every slot. What is
// kept is neither restarted nor reported.
void ChallengeMgr::GenerateChallengeSet(bool replaceAll) {
    std::vector<std::shared_ptr<Challenge>>& slots = CurrentChallenge->challenges;
    const size_t size = size_t(SlotsPerSet());
    // The first deal copies the head of the list without starting anything or raising a swap;
    // StartChallengeMode starts the set later. With a set size of 3 and ten challenges, slots take
    // 0 to 2 and the cursor goes to 3.
    if (slots.empty()) {
        slots.assign(challengeList.begin(), challengeList.begin() + std::ptrdiff_t(size));
        NextChallenge() = int(size);
    }
    // A short set is topped up with empty slots for the refill below; a long one keeps its first
    // ones. A list shorter than a set gives a set as short, or its missing slots would be reported
    // as swaps at every refresh and could never be completed.
    slots.resize(size);

    for (size_t i = 0; i < slots.size(); ++i) {
        // Copied, not referenced: the slot is overwritten below, and the swap event still needs
        // the old challenge's Reference.
        const std::shared_ptr<Challenge> old = slots[i];
        if (old && !old->Claimed && !replaceAll) continue;
        if (old && replaceAll) old->HardReset();
        slots[i] = TakeNextChallenge(i);
        if (slots[i]) slots[i]->Start();
        // Either side can be missing: the challenge is null when the list is used up, and the old
        // reference is empty when the slot held nothing.
        OnChallengeSwap.raise(slots[i], old ? old->Reference : std::string());
    }
}

void ChallengeMgr::RefreshChallengeSet() {
    GenerateChallengeSet(false);
    Save();
}

// Marks and saves the claim but leaves the slot alone; RefreshChallengeSet brings the replacement.
// A repeated call returns false, since Claimed is set by then.
bool ChallengeMgr::ClaimChallenge(const std::shared_ptr<Challenge>& challenge) {
    if (!challenge || !challenge->Completed || challenge->Claimed) return false;
    challenge->SetClaimed(true);
    Save();
    return true;
}

std::shared_ptr<Challenge> ChallengeMgr::GetChallengeByIndex(int index) const {
    const auto& slots = CurrentChallenge->challenges;
    if (index < 0 || size_t(index) >= slots.size()) return nullptr;
    return slots[size_t(index)];
}

int ChallengeMgr::GetCompletedChallenges() const {
    int n = 0;
    for (const auto& c : CurrentChallenge->challenges)
        if (c && c->Completed && !c->Claimed) ++n;
    return n;
}

bool ChallengeMgr::IsActiveChallenge(const Challenge* challenge) const {
    if (!challenge) return false;
    // Matched by Reference, not by pointer, so a separate object for the same challenge also
    // counts as active.
    for (const auto& c : CurrentChallenge->challenges)
        if (c && c->Reference == challenge->Reference) return true;
    return false;
}

std::shared_ptr<Challenge> ChallengeMgr::FindChallengeByRef(std::string_view reference) const {
    for (const auto& c : challengeList)
        if (c && c->Reference == reference) return c;
    return nullptr;
}

// Puts saved progress on a challenge already in the list; null means the reference is no longer
// there. A count of 0 also completes it, unless it is a Survive one. Loaded makes a later Start
// keep this progress, except where it resets at level end.
std::shared_ptr<Challenge> ChallengeMgr::LoadChallenge(std::string_view reference, int successesLeft, float timeTaken) {
    std::shared_ptr<Challenge> c = FindChallengeByRef(reference);
    if (!c) return nullptr;
    c->SetSuccessesLeft(successesLeft);
    c->SetTimeTaken(timeTaken);
    c->Loaded = true;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Challenge mode and events

void ChallengeMgr::RequestChallengeMode() {
    // Only notes the request; OnLevelStarted carries it out at the next level start.
    if (CurrentChallenge) ChallengeModeRequested = true;
}

void ChallengeMgr::StartChallengeMode(bool) {
    IsChallengeMode = true;
    // A set that has been started before is reset instead of started again. The bool parameter has
    // no effect.
    if (CurrentChallenge->Started)
        CurrentChallenge->ResetChallengeSet();
    else
        CurrentChallenge->StartChallengeSet();
    ChallengeModeRequested = false;
}

void ChallengeMgr::StopChallengeMode() {
    IsChallengeMode = false;
    // Stopping early only turns the mode off; the set itself is stopped only when all its slots
    // are completed.
    if (CurrentChallenge->GetChallengesCompleted() == int(CurrentChallenge->challenges.size()))
        CurrentChallenge->StopChallengeSet();
}

void ChallengeMgr::OnLevelStarted() {
    if (ChallengeModeRequested) StartChallengeMode(false);
}

void ChallengeMgr::ResetChallengeSet() { CurrentChallenge->ResetChallengeSet(); }

void ChallengeMgr::RecieveEvent(GameplayEventPtr event) {
    if (!event) return;
    // An ordinary event reaches just the dealt set, while one for all also advances challenges
    // that hold no slot.
    if (!event->DistributeToAll()) {
        CurrentChallenge->RecieveEvent(*event);
        return;
    }
    // Handlers run inside the loop, so the size is read again on each pass and the copied pointer
    // keeps the challenge alive through its own call.
    for (size_t i = 0; i < challengeList.size(); ++i) {
        if (const std::shared_ptr<Challenge> c = challengeList[i]) c->RecieveEvent(*event);
    }
}

// Reaches only challenges already built, so it has to be called after InitChallengeMgr has filled
// the list. The delegate is assigned, so a later registration for the same rule replaces the
// earlier one.
void ChallengeMgr::RegisterChallengeSetupDel(SpecialRulesType rule, Challenge::OnChallengeModeSetupDel del) {
    for (const auto& c : challengeList)
        if (c && c->additionalRules == rule) c->OnChallengeModeSetup = del;
}

void ChallengeMgr::RegisterChallengeExitDel(SpecialRulesType rule, Challenge::OnChallengeModeExitDel del) {
    for (const auto& c : challengeList)
        if (c && c->additionalRules == rule) c->OnChallengeModeExit = del;
}

}  // namespace qs
