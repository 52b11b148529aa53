#include "remaster/quellstar_cinematic_util.hpp"

#include <string>
#include <vector>

#include "core/rv_extensions.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"
#include "levels/play_cinematic_shot.hpp"

namespace qs {
namespace {

std::string LowerCaseName(const eng::Object& object) { return eng::ascii_lower(object.name()); }

bool NamedSo(const eng::Object& object, std::string_view wanted, std::string_view unwanted) {
    const std::string name = LowerCaseName(object);
    return name.find(wanted) != std::string::npos && name.find(unwanted) == std::string::npos;
}

}  // namespace

eng::Object* QuellstarCinematicUtil::Find(eng::World& world, std::string_view tag) {
    std::vector<eng::Object*> tagged;
    if (RVExtensions::IsTagValid(tag) && world.is_tag_declared(tag)) tagged = world.find_all_with_tag(tag);
    const std::string lowerTag = eng::ascii_lower(tag);
    const bool intro = lowerTag.find("intro") != std::string::npos;
    const bool outro = lowerTag.find("outro") != std::string::npos;

    eng::Object* picked = nullptr;
    if (!intro && !outro) {
        if (!tagged.empty()) picked = tagged.front();
    } else {
        const std::string_view wanted = intro ? "intro" : "outro";
        const std::string_view unwanted = intro ? "outro" : "intro";
        for (eng::Object* o : tagged)
            if (!picked && NamedSo(*o, wanted, unwanted)) picked = o;
        if (!picked)
            for (PlayCinematicShot* shot : world.find_all<PlayCinematicShot>(true))
                if (!picked && NamedSo(shot->object(), wanted, unwanted)) picked = &shot->object();
        if (!picked)
            for (eng::Object* o : tagged)
                if (!picked && LowerCaseName(*o).find(unwanted) == std::string::npos) picked = o;
    }
    eng::Log::info(fmt::format("[QS-DIAG-FIND] tag={} tagged={} picked={}", tag, tagged.size(),
                               picked ? picked->name() : std::string("none")));
    return picked;
}

}  // namespace qs
