#pragma once
// The one gameplay event bus. An event sent during a frame reaches every receiver registered at
// the end of that frame (not those registered when it was sent), after the late hooks, so a
// sender never runs listener code inside its own step.
#include <vector>

#include "core/gameplay_event.hpp"
#include "core/singleton.hpp"
#include "engine/core/delegate.hpp"
#include "engine/sched/routine.hpp"

namespace qs {

class EventDistributor : public SingletonBehaviour<EventDistributor> {
public:
    using OnEventRecieveDel = eng::Delegate<void(GameplayEventPtr)>;

    // Appends a receiver; one registered twice gets each event twice.
    void RegisterDelegate(OnEventRecieveDel receiver);
    // Removes the most recent registration of that receiver; an unknown one changes nothing.
    void UnregisterDelegate(const OnEventRecieveDel& receiver);
    // Sends an event; with no receiver registered at this moment it is dropped.
    void RecieveEvent(GameplayEventPtr event);

    // Receivers whose component is dead are skipped and do not count.
    bool HasReceivers() const;

    // Pending deliveries are routines of this component; disabling it drops them.
    void on_disable() override;

private:
    eng::Routine Deliver(GameplayEventPtr event);

    std::vector<OnEventRecieveDel> OnEventRecieve;  // in registration order
    // The receivers of the delivery in progress; a spare list serves a delivery nested in it.
    std::vector<OnEventRecieveDel> delivering_;
    bool delivering_busy_ = false;
};

}  // namespace qs
