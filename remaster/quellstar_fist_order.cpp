/*
 * Holds two groups of UI panels at fixed sorting orders by applying them again on a timer. Fist
 * panels are looked up among the live panels at each application, while go-button panels come from
 * a list that a tree walk rebuilds less often. Both pass through Raise, whose results are summed
 * to tell whether anything changed and a log line is due.
 */
#include "remaster/quellstar_fist_order.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"
#include "remaster/quellstar_remaster.hpp"

namespace qs {

bool QuellstarFistOrder::UnderFists(const eng::Object& t) { return QuellstarRemaster::IsUnder(t, "Panel_Fists"); }

int QuellstarFistOrder::Raise(eng::ui::Panel& panel, int order) {
    if (panel.sorting_order == order) return 0;
    panel.sorting_order = order;
    return 1;
}

// Each go button belongs to the nearest panel on it or above, so walking every panel's own part
// of the tree (down to the next panel) visits each go button once, with its panel at hand.
void QuellstarFistOrder::FindGoUnder(eng::Object& o, eng::ui::Panel& nearest) {
    if (o.name() == "Panel_GOButton") {
        const std::string& name = nearest.object().name();
        // The nearest panel is accepted only by name. Any other keeps its order, and just the
        // first such panel is logged.
        if (name == "Panel_GOButton" || name.starts_with("MENUSCREEN_3")) {
            const eng::Ref<eng::Component> r = nearest.ref();
            // Two go buttons can share one panel; without this check it would be stored and
            // counted twice.
            if (std::find(goPanels.begin(), goPanels.end(), r) == goPanels.end()) goPanels.push_back(r);
        } else if (!loggedGo) {
            loggedGo = true;
            eng::Log::info(fmt::format("[QS-FO] GO button panel skipped: {}", name));
        }
    }
    for (eng::Object* child : o.children())
        if (!child->get<eng::ui::Panel>()) FindGoUnder(*child, nearest);
}

void QuellstarFistOrder::FindGo() {
    goPanels.clear();
    const eng::TypeInfo* pt = eng::type_of<eng::ui::Panel>();
    if (!pt) return;
    for (eng::Component* c : world().live_of(*pt)) {
        if (!c || c->destroying() || c->object().hidden()) continue;
        auto* panel = static_cast<eng::ui::Panel*>(c);
        // The object's first panel stands for it, as the search from below would find.
        if (c->object().get<eng::ui::Panel>() != panel) continue;
        FindGoUnder(c->object(), *panel);
    }
}

void QuellstarFistOrder::on_update() {
    eng::World& w = world();
    const float now = w.engine().clock().unscaled_time();
    if (now < nextApply) return;
    nextApply = now + kApplyInterval;
    // The search comes before the orders are applied, so a panel found now is raised in this same
    // pass.
    if (now >= nextFind) {
        nextFind = now + kFindInterval;
        FindGo();
    }

    int fistChanges = 0, fistPanels = 0;
    if (const eng::TypeInfo* pt = eng::type_of<eng::ui::Panel>())
        for (eng::Component* c : w.live_of(*pt)) {
            if (!c || c->destroying()) continue;
            const eng::Object& o = c->object();
            if (o.hidden() || o.destroying() || !o.active_in_hierarchy() || !UnderFists(o)) continue;
            ++fistPanels;
            fistChanges += Raise(*static_cast<eng::ui::Panel*>(c), kFistOrder);
        }
    int goChanges = 0, goCount = 0;
    for (const eng::Ref<eng::Component>& r : goPanels) {
        auto* panel = static_cast<eng::ui::Panel*>(r.get());
        // The list may be up to about two seconds old, so a panel can have gone since it was
        // stored.
        if (!panel || panel->destroying()) continue;
        ++goCount;
        // Runs after the fist loop, so a go panel that also lies under the fists ends at 20 and
        // not at 10.
        goChanges += Raise(*panel, kGoOrder);
    }
    // The counts belong to this pass alone; changes made while the log is held back are not added
    // to a later line.
    if ((fistChanges > 0 || goChanges > 0) && now >= nextLog) {
        nextLog = now + kLogInterval;
        eng::Log::info(fmt::format("[QS-FO] raised fists={} (panels {}) go={} (panels {})", fistChanges, fistPanels,
                                   goChanges, goCount));
    }
}

}  // namespace qs
