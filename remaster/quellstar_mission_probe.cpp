/*
 * Looks for shown labels reading exactly "REPLAY" or "NEXT" and logs what surrounds each at three
 * ages. Pass copies the candidate labels and keeps a first-seen time and a dump count per label;
 * Dump writes the ancestors, the active objects below the top one, and then objects anywhere in
 * the world whose names match IsFistName. Neither map is cleared here, so a label that hides and
 * returns carries on from its old count.
 */
#include "remaster/quellstar_mission_probe.hpp"

#include <exception>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "remaster/quellstar_remaster.hpp"
#include "remaster/quellstar_ui_dump.hpp"

namespace qs {
namespace {

using namespace remaster_dump;

// " d=<depth>" and " c=<color>", each only when the member gives something.
void AppendDepthAndColor(std::string& out, const eng::Component* c) {
    if (const std::string d = MemberText(c, "depth"); !d.empty()) out += " d=" + d;
    if (const std::string col = MemberText(c, "color"); !col.empty()) out += " c=" + col;
}

bool IsFistName(const std::string& name) {
    const std::string lower = eng::ascii_lower(name);
    return lower.find("fist") != std::string::npos || lower.find("dragon") != std::string::npos;
}

}  // namespace

// One log line for an object: its path and transform, then a bracket for each component with its
// type, the sprite or label details, OFF for a disabled behaviour, and the material of a renderer.
std::string QuellstarMissionProbe::Info(const eng::Object& t) {
    std::string out = fmt::format("{} active={} wpos={} lpos={} lscale={}", QuellstarRemaster::PathOf(t),
                                  t.active_in_hierarchy() ? "True" : "False", VecText(t.position(), 3),
                                  VecText(t.local_position(), 3), VecText(t.local_scale(), 2));
    for (const eng::Component* c : t.components()) {
        out += " [";
        out += c->type().name;
        if (dynamic_cast<const eng::ui::Sprite*>(c)) {
            out += ":" + MemberText(c, "spriteName");
            AppendDepthAndColor(out, c);
        } else if (dynamic_cast<const eng::ui::Label*>(c)) {
            out += ":'" + MemberText(c, "text") + "'";
            AppendDepthAndColor(out, c);
        }
        if (c->is_behaviour() && !static_cast<const eng::Behaviour*>(c)->enabled()) out += " OFF";
        if (const auto* r = dynamic_cast<const eng::Renderer*>(c)) {
            if (const eng::Material* m = r->shared_material()) {
                const eng::Shader* sh = m->shader();
                // A material without a shader still gets its line, with the shader name left
                // empty.
                out += fmt::format(" mat={} q={} sh={}", m->name, m->render_queue(), sh ? sh->name() : "");
            }
        }
        out += "]";
    }
    return out;
}

void QuellstarMissionProbe::Dump(const eng::ui::Label& label, const std::string& text, float age) {
    eng::Log::info(
        fmt::format("[QS-MS] ===== label '{}' age={:.1f}s scene={} =====", text, age, world().active_scene()));
    eng::Object* top = &label.object();
    eng::Object* o = top;
    int written = 0;
    bool stopped = false;
    // Stops below "Anchor" or below the root, so a whole screen is not taken as the top. For
    // Root/Anchor/Panel/Label, the label and the panel are logged and Panel is the top.
    while (o && written < MaxAncestors) {
        eng::Log::info("[QS-MS] anc " + Info(*o));
        ++written;
        top = o;
        eng::Object* parent = o->parent();
        // A root has nothing above it: the walk ends on it, and it is the top.
        if (!parent || !parent->parent() || parent->name() == "Anchor") {
            stopped = true;
            break;
        }
        o = parent;
    }
    // Reached without a stop only when MaxAncestors ran out. The top then moves up one more level,
    // to the object the climb would have logged next.
    if (!stopped && top->parent()) top = top->parent();

    int below = 0;
    WalkActive(*top, [&](eng::Object& sub) {
        eng::Log::info("[QS-MS] sub " + Info(sub));
        return ++below < MaxBelow;
    });

    // The count is shared by all roots, so MaxFists limits the whole search and the roots left
    // after that are skipped.
    int fists = 0;
    for (eng::Object* root : world().roots()) {
        if (!root->active_in_hierarchy() || fists >= MaxFists) continue;
        WalkActive(*root, [&](eng::Object& t) {
            if (IsFistName(t.name())) {
                eng::Log::info("[QS-MS] fist " + Info(t));
                ++fists;
            }
            return fists < MaxFists;
        });
    }
}

void QuellstarMissionProbe::Pass(float now) {
    const eng::TypeInfo* type = eng::type_of<eng::ui::Label>();
    if (!type) return;
    // Dumps write lines and may read members that build objects; copy the candidates first.
    std::vector<const eng::ui::Label*> labels;
    for (eng::Component* c : world().live_of(*type))
        if (!c->destroying() && c->object().active_in_hierarchy())
            labels.push_back(static_cast<const eng::ui::Label*>(c));
    for (const eng::ui::Label* label : labels) {
        const std::string upper = UpperText(*label);
        // The whole text must match, so a caption such as "NEXT FLOOR" is passed over.
        if (upper != "REPLAY" && upper != "NEXT") continue;
        const uint64_t key = KeyOf(*label);
        // try_emplace leaves an existing time alone, so age runs from the first sighting even
        // across a spell when the label was hidden.
        const auto [first, isNew] = seen.try_emplace(key, now);
        if (isNew) dumps[key] = 0;
        int& count = dumps[key];
        const float age = now - first->second;
        // A label first seen at 10 is dumped then, from 13 and from 18. If it hides after the
        // first dump and returns at 30, its age is already 20, so the second dump comes at once
        // and the third on the next pass.
        if (count == 0 || (count == 1 && age >= 3) || (count == 2 && age >= 8)) {
            // Raised before the dump, so a dump that throws still uses up one of the three.
            ++count;
            Dump(*label, TrimmedText(*label), age);
        }
    }
}

void QuellstarMissionProbe::on_update() {
    remaster_dump::RunTimedPass(*this, next, Interval, "[QS-MS]", [this](float now) { Pass(now); });
}

}  // namespace qs
