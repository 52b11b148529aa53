#pragma once
// The tutorial phase's report of a node-graph message: the save node marks when a panel is shown,
// the action node behind its buttons reports it once the answer has run.
#include <string>
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IGMAnalytics : public eng::Behaviour {
public:
    float timePanelStarted = 0;  // real seconds since start-up
    std::string lastNodeId;      // empty until a panel is started

    // Remembers the panel and the real time now; a later call replaces both.
    void StartIGMPanel(std::string_view nodeId);
    // Reports the remembered panel, timed from its start, in the tutorial phase only. `nodeId`
    // does not enter the report: the panel is the one last started.
    void SubmitAnalyticsEvent(std::string_view nodeId);

    static void describe(eng::TypeBuilder<IGMAnalytics>& b);
};

}  // namespace qs
