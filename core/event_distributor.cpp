#include "core/event_distributor.hpp"

#include <exception>
#include <utility>

#include "engine/core/log.hpp"

namespace qs {

void EventDistributor::RegisterDelegate(OnEventRecieveDel receiver) { OnEventRecieve.push_back(std::move(receiver)); }

void EventDistributor::UnregisterDelegate(const OnEventRecieveDel& receiver) {
    for (auto it = OnEventRecieve.end(); it != OnEventRecieve.begin();) {
        --it;
        if (*it == receiver) {
            OnEventRecieve.erase(it);
            return;
        }
    }
}

bool EventDistributor::HasReceivers() const {
    for (const OnEventRecieveDel& r : OnEventRecieve)
        if (r.alive()) return true;
    return false;
}

void EventDistributor::RecieveEvent(GameplayEventPtr event) {
    if (!event || !HasReceivers()) return;
    start_routine(Deliver(std::move(event)));
}

void EventDistributor::on_disable() { stop_all_routines(); }

eng::Routine EventDistributor::Deliver(GameplayEventPtr event) {
    co_await eng::end_of_frame();
    // A distributor asked to go this frame has lost its pending events, as one disabled has,
    // although the engine tears it down only after the end-of-frame waits.
    if (destroying() || object().destroying()) co_return;
    if (!HasReceivers()) co_return;

    // Registration changes made by receivers affect later events only, so deliver over a copy
    // of the list as it stands now. The copy reuses its buffer from one event to the next.
    std::vector<OnEventRecieveDel> nested;
    bool outer = !delivering_busy_;
    std::vector<OnEventRecieveDel>& list = outer ? delivering_ : nested;
    list.assign(OnEventRecieve.begin(), OnEventRecieve.end());
    if (outer) delivering_busy_ = true;

    for (const OnEventRecieveDel& receiver : list) {
        try {
            receiver(event);
        } catch (const std::exception& e) {
            eng::Log::error(fmt::format("EventDistributor: a receiver of event {} threw: {}",
                                        static_cast<int>(event->type), e.what()),
                            &object());
        } catch (...) {
            eng::Log::error(
                fmt::format("EventDistributor: a receiver of event {} threw", static_cast<int>(event->type)),
                &object());
        }
    }
    if (outer) {
        list.clear();
        delivering_busy_ = false;
    }
}

}  // namespace qs
