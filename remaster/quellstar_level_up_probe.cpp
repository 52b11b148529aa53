/*
 * Watches for a shown label containing "LEVEL UP" and writes its surroundings to the log at three
 * ages of one showing. Pass finds the label and keeps the timing; Dump logs its ancestors, then
 * the reward labels with theirs, then the active objects under the highest ancestor reached. Info
 * turns each object into one line.
 */
#include "remaster/quellstar_level_up_probe.hpp"

#include <array>
#include <exception>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "remaster/quellstar_remaster.hpp"
#include "remaster/quellstar_ui_dump.hpp"

namespace qs {
namespace {

using namespace remaster_dump;

constexpr std::array<std::string_view, 5> kRewardWords = {"FLOOR REWARD", "STAR PRIZE", "TOTAL", "COLLECT", "CONGRAT"};

bool Shows(const eng::Component& c) { return !c.destroying() && c.object().active_in_hierarchy(); }

// Calls f for each label on an active object until f returns false. The list is read by index with
// its size taken anew each turn, so it may grow while f runs.
template <class F>
void ForEachShownLabel(const eng::World& w, F&& f) {
    const eng::TypeInfo* t = eng::type_of<eng::ui::Label>();
    if (!t) return;
    const std::vector<eng::Component*>& labels = w.live_of(*t);
    for (size_t i = 0; i < labels.size(); ++i)
        if (Shows(*labels[i]) && !f(*static_cast<eng::ui::Label*>(labels[i]))) return;
}

}  // namespace

std::string QuellstarLevelUpProbe::Info(const eng::Object& t) {
    std::string out =
        fmt::format("{} active={} wpos={} lscale={}", QuellstarRemaster::PathOf(t),
                    t.active_in_hierarchy() ? "True" : "False", VecText(t.position(), 3), VecText(t.local_scale(), 2));
    for (const eng::Component* c : t.components()) {
        out += " [";
        out += c->type().name;
        if (dynamic_cast<const eng::ui::Sprite*>(c)) {
            out += fmt::format(":{} d={} c={}", MemberText(c, "spriteName"), MemberText(c, "depth"),
                               MemberText(c, "color"));
        } else if (dynamic_cast<const eng::ui::Label*>(c)) {
            // A component that is not a Tween but has a tweenGroup member is logged as one too.
            out +=
                fmt::format(":'{}' d={} c={}", MemberText(c, "text"), MemberText(c, "depth"), MemberText(c, "color"));
        } else if (dynamic_cast<const eng::ui::Tween*>(c) || !QuellstarRemaster::Get(c, "tweenGroup").is_none()) {
            out += fmt::format(" grp={} from={} to={}", MemberText(c, "tweenGroup"), MemberText(c, "from"),
                               MemberText(c, "to"));
        }
        if (c->is_behaviour() && !static_cast<const eng::Behaviour*>(c)->enabled()) out += " OFF";
        out += "]";
    }
    return out;
}

void QuellstarLevelUpProbe::Dump(const eng::ui::Label& label, float age) {
    eng::Log::info(fmt::format("[QS-LU] ===== LEVEL UP label age={:.1f} scene={}", age, world().active_scene()));
    eng::Object* top = &label.object();
    int written = 0;
    // Climbs until the parent is named "Anchor", there is no parent, or MaxAncestors lines are
    // written. top trails the climb, so it ends as the last object logged and becomes the root of
    // the walk below.
    for (eng::Object* o = top; o && written < MaxAncestors; o = o->parent()) {
        eng::Log::info("[QS-LU] levelup-anc " + Info(*o));
        ++written;
        top = o;
        if (o->parent() && o->parent()->name() == "Anchor") break;
    }
    ForEachShownLabel(world(), [&](const eng::ui::Label& reward) {
        const std::string upper = UpperText(reward);
        bool matches = false;
        for (const std::string_view word : kRewardWords) matches = matches || upper.find(word) != std::string::npos;
        if (!matches) return true;
        const std::string trimmed = TrimmedText(reward);
        // Each matching label logs itself and its parents, up to MaxRewardAncestors lines in all.
        int n = 0;
        for (const eng::Object* o = &reward.object(); o && n < MaxRewardAncestors; o = o->parent(), ++n)
            eng::Log::info(fmt::format("[QS-LU] reward '{}' anc {}", trimmed, Info(*o)));
        return true;
    });
    int below = 0;
    WalkActive(*top, [&](eng::Object& o) {
        eng::Log::info("[QS-LU] sub " + Info(o));
        // Returning false ends the walk, so exactly MaxBelow lines are written at most.
        return ++below < MaxBelow;
    });
}

void QuellstarLevelUpProbe::Pass(float now) {
    const eng::ui::Label* found = nullptr;
    ForEachShownLabel(world(), [&](const eng::ui::Label& l) {
        if (UpperText(l).find("LEVEL UP") == std::string::npos) return true;
        found = &l;
        return false;
    });
    // The label has gone, so both values are reset and its next showing gets three dumps of its
    // own.
    if (!found) {
        dumps = 0;
        firstSeen = -1;
        return;
    }
    if (firstSeen < 0) {
        firstSeen = now;
        dumps = 0;
    }
    const float age = now - firstSeen;
    // For a label first seen at 10.0, the dumps come at 10.0, at the first pass after 12.0 and at
    // the first pass after 16.0. Later ones catch the layout once animations have moved on.
    if (dumps == 0 || (dumps == 1 && age > 2) || (dumps == 2 && age > 6)) {
        // Counted before the dump, so one that throws is not repeated at every pass.
        ++dumps;
        Dump(*found, age);
    }
}

void QuellstarLevelUpProbe::on_update() {
    remaster_dump::RunTimedPass(*this, next, Interval, "[QS-LU]", [this](float now) { Pass(now); });
}

}  // namespace qs
