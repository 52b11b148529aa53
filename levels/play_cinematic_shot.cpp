#include "levels/play_cinematic_shot.hpp"

#include <utility>

#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"

namespace qs {

PlayCinematicShot* PlayCinematicShot::InstantiateCinematic(eng::World& world, const eng::TemplateRef& cinematicTemplate,
                                                           eng::Vec3 position, eng::Quat rotation,
                                                           std::function<void()> finished) {
    if (!cinematicTemplate) return nullptr;
    eng::Object* copy = eng::instantiate(world, *cinematicTemplate, position, rotation);
    PlayCinematicShot* shot = copy ? copy->get<PlayCinematicShot>() : nullptr;
    if (!shot) {
        if (copy) world.destroy_now(copy);
        return nullptr;
    }
    if (finished) shot->Finished.add(std::move(finished));
    return shot;
}

void PlayCinematicShot::describe(eng::TypeBuilder<PlayCinematicShot>&) {}

}  // namespace qs
