#pragma once
// The purchase events a shop test reads back: each as its name and the item, count and amount it
// reports (an attribute a kind event lacks reads "-").
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace shops_test {

// The purchase events the session's providers got so far, in order; its record is emptied.
inline std::vector<std::string> TakePurchaseEventLines(qs_analytics_test::AnalyticsSession& session) {
    std::vector<std::string> found;
    for (const qs::RecordedAnalyticsEvent& e : session.Named()) {
        if (!e.name.starts_with("game_purchase.")) continue;
        std::string line = e.name;
        for (const char* key : {"inventory_item", "inventory_item_count", "currency_spent"}) {
            std::string value = "-";
            for (const auto& [k, v] : e.attributes)
                if (k == key) value = v;
            line += " " + value;
        }
        found.push_back(line);
    }
    session.record.clear();
    return found;
}

}  // namespace shops_test
