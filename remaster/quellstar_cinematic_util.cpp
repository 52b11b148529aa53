/*
 * Resolves a cinematic tag to an object in up to three passes, each of which matters only while
 * nothing has been picked. The tagged list is gathered once and serves the first and last pass,
 * while the middle one walks the world's live shots. The name tests lower only the object's name,
 * so the words given to them must already be in lower case.
 */
#include "remaster/quellstar_cinematic_util.hpp"

#include <string>
#include <vector>

#include "core/rv_extensions.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/types/types.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"
#include "levels/play_cinematic_shot.hpp"

namespace qs {
namespace {

bool CinematicNamedSo(const eng::Object& object, std::string_view wanted, std::string_view unwanted) {
    const std::string name = eng::ascii_lower(object.name());
    return name.find(wanted) != std::string::npos && name.find(unwanted) == std::string::npos;
}

bool CinematicNameLacks(const eng::Object& object, std::string_view unwanted) {
    return eng::ascii_lower(object.name()).find(unwanted) == std::string::npos;
}

// A placed cinematic is authored disabled until it plays, so the component's own switch does not
// count; its object must be in play.
eng::Object* FirstCinematicShotNamedSo(const eng::World& world, std::string_view wanted, std::string_view unwanted) {
    const eng::TypeInfo* shotType = eng::type_of<PlayCinematicShot>();
    if (!shotType) return nullptr;
    for (eng::Component* c : world.live_of(*shotType)) {
        if (!c) continue;
        eng::Object& o = c->object();
        if (o.hidden() || !o.active_in_hierarchy()) continue;
        if (CinematicNamedSo(o, wanted, unwanted)) return &o;
    }
    return nullptr;
}

}  // namespace

eng::Object* QuellstarCinematicUtil::Find(eng::World& world, std::string_view tag) {
    std::vector<eng::Object*> tagged;
    // An invalid or undeclared tag leaves the list empty but does not end the search: if it
    // contains "intro" or "outro", the live shots are still tried.
    if (RVExtensions::IsTagValid(tag) && world.is_tag_declared(tag)) tagged = world.find_all_with_tag(tag);
    const std::string lowerTag = eng::ascii_lower(tag);
    const bool intro = lowerTag.find("intro") != std::string::npos;
    // Intro wins when a tag holds both words, so exactly one of the two is wanted past the early
    // return.
    const bool outro = !intro && lowerTag.find("outro") != std::string::npos;
    if (!intro && !outro) return tagged.empty() ? nullptr : tagged.front();

    const std::string_view wanted = intro ? "intro" : "outro";
    const std::string_view unwanted = intro ? "outro" : "intro";
    eng::Object* picked = nullptr;
    for (eng::Object* o : tagged)
        if (!picked && CinematicNamedSo(*o, wanted, unwanted)) picked = o;
    // Tried before the looser tagged pass, so a well-named shot without the tag beats a tagged
    // object whose name says nothing.
    if (!picked) picked = FirstCinematicShotNamedSo(world, wanted, unwanted);
    if (!picked)
        for (eng::Object* o : tagged)
            if (!picked && CinematicNameLacks(*o, unwanted)) picked = o;
    eng::Log::info(fmt::format("[QS-DIAG-FIND] tag={} tagged={} picked={}", tag, tagged.size(),
                               picked ? picked->name() : std::string("none")));
    return picked;
}

}  // namespace qs
