#pragma once
// Strikes on the attacker's own timeline. When an attack starts each of its strikes is scheduled
// relative to that moment; at its time a strike collects its targets, and every target in reach
// gets a contact, handed to the target's strike receivers. Open strikes (a duration above 0) keep
// looking every frame until they close; instant ones look once.
//
// Each frame the controller advances its timeline by the scaled frame time (0 while Paused), then
// steps the open strikes in order. A failure in that work, or a change of the open strikes during
// the walk (a consequence that cancels this fighter's strikes), ends the frame's strike work.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "combat/combat_attack.hpp"
#include "core/rv_timeline.hpp"
#include "engine/core/delegate.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CombatStrikeController;

class CombatProcess {
public:
    virtual ~CombatProcess() = default;
    virtual void Startup() = 0;
    virtual void Update(float deltaTime) = 0;
    virtual void Shutdown() = 0;
};
using CombatProcessPtr = std::shared_ptr<CombatProcess>;

// One strike of one attack.
class StrikeProcess final : public CombatProcess {
public:
    using ContactCallback = eng::Delegate<void(CombatContactPtr)>;

    StrikeProcess(const StrikeData* strike, CombatAttackPtr attack, Facing strikeDirection);

    ContactCallback StrikeImpacted, StrikeMissed, StrikeEvaded;
    const StrikeData* strike;
    CombatAttackPtr attack;
    Facing strikeDirection;
    std::vector<eng::Ref<eng::Object>> ValidTargets;  // still to be examined

    // Collects the targets.
    void Startup() override;
    // The contact check over the targets still to be examined.
    void Update(float deltaTime) override;
    // Reports misses and evasions of every contact of the attack, then counts the strike ended.
    void Shutdown() override;
    void Log(std::string_view) {}

private:
    bool AlreadyStruck(const eng::Object& target) const;
    void ContactStrike(eng::Ref<eng::Object> victim);
};

class StartStrikeProcess final : public RVCommand {
public:
    StartStrikeProcess(CombatProcessPtr strike, CombatStrikeController* controller)
        : Strike(std::move(strike)), Controller(controller) {}
    void Execute() override;
    CombatProcessPtr Strike;
    CombatStrikeController* Controller;
};

class StopStrikeProcess final : public RVCommand {
public:
    StopStrikeProcess(CombatProcessPtr strike, CombatStrikeController* controller)
        : Strike(std::move(strike)), Controller(controller) {}
    void Execute() override;
    CombatProcessPtr Strike;
    CombatStrikeController* Controller;
};

// An instant strike: start, one look, end.
class StrikeEvent final : public RVCommand {
public:
    StrikeEvent(CombatProcessPtr strike, CombatStrikeController* controller)
        : Strike(std::move(strike)), Controller(controller) {}
    void Execute() override;
    CombatProcessPtr Strike;
    CombatStrikeController* Controller;
};

class CombatStrikeController : public eng::Behaviour {
public:
    eng::Event<CombatContactPtr> StrikeImpacted;
    eng::Event<CombatContactPtr> StrikeMissed;  // when the strike ends
    eng::Event<CombatContactPtr> StrikeEvaded;  // when the strike ends

    RVTimeline Timeline;
    std::vector<CombatProcessPtr> Processes;  // the open strikes

    bool Paused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }

    // Every strike of the attack's parameters, in order, each counted as scheduled.
    void ScheduleStrikes(const CombatAttackPtr& attack);
    void ScheduleStrikeProcess(const StrikeData* strike, const CombatAttackPtr& attack, Facing strikeDirection);
    void ScheduleStrikeEvent(const StrikeData* strike, const CombatAttackPtr& attack, Facing strikeDirection);
    // Drops scheduled and open strikes alike, without ending them; restarts the timeline clock.
    void CancelAllStrikes();

    void AddProcess(CombatProcessPtr process);
    void RemoveProcess(const CombatProcess* process);

    void OnStrikeImpacted(CombatContactPtr contact) { StrikeImpacted.raise(std::move(contact)); }
    void OnStrikeMissed(CombatContactPtr contact) { StrikeMissed.raise(std::move(contact)); }
    void OnStrikeEvaded(CombatContactPtr contact) { StrikeEvaded.raise(std::move(contact)); }

    // One frame of strike work with this scaled time step. Most fighters are idle most of the
    // time: with nothing pending or open there is nothing to do, since an empty timeline's clock
    // restarts at the next schedule anyway.
    void Step(float deltaTime) {
        if (Processes.empty() && Timeline.PendingEvents.empty() && Timeline.DelayedEventsToSchedule.empty()) return;
        StepBusy(deltaTime);
    }

    void on_update() override;

    static void describe(eng::TypeBuilder<CombatStrikeController>& b);

private:
    std::shared_ptr<StrikeProcess> MakeProcess(const StrikeData* strike, const CombatAttackPtr& attack,
                                               Facing strikeDirection);

    void StepBusy(float deltaTime);
    void Retire(CombatProcessPtr process);

    bool m_Paused = false;
    uint64_t m_ProcessChanges = 0;            // bumped by every change of Processes
    bool m_Walking = false;                   // stepping the open strikes
    std::vector<CombatProcessPtr> m_Retired;  // dropped during the walk, freed after it
};

// Remembers when the last MaxEvents strikes arrived, for hit-count conditions.
class StrikeTracker : public eng::Behaviour, public StrikeReceiver {
public:
    int MaxEvents = 10;  // below 1 counts as 1
    int Index = 0;       // the next slot
    std::vector<float> TimeOccured;

    void ReceiveStrike(const CombatContactPtr& contact) override;
    bool WillImpact(const CombatContactPtr&) override { return false; }
    // Strikes remembered that arrived less than `duration` real seconds ago.
    int StrikeCount(float duration) const;

    void on_create() override;

    static void describe(eng::TypeBuilder<StrikeTracker>& b);

private:
    int Capacity() const { return MaxEvents < 1 ? 1 : MaxEvents; }
    void Fit();
};

}  // namespace qs
