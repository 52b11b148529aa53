/*
 * Looks up an object by tag in the current world and switches on its PlayCinematicShot. The
 * routine never yields, so it ends without waiting for the cinematic.
 */
#include "levels/action_trigger_cinematic.hpp"

#include "core/rv_extensions.hpp"
#include "engine/core/log.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "remaster/quellstar_cinematic_util.hpp"

namespace qs {

ActionRoutine ActionTriggerCinematic::Run(GameObjectContext) {
    eng::Log::info("[QS-DIAG-TRG] ActionTriggerCinematic tag=" + CinematicObjectTag);
    // Checked before the lookup, so an invalid tag never reaches the search of the world.
    if (!RVExtensions::IsTagValid(CinematicObjectTag)) co_return;
    eng::Object* found = QuellstarCinematicUtil::Find(eng::Engine::current().world(), CinematicObjectTag);
    if (!found) co_return;
    if (PlayCinematicShot* cinematic = found->get<PlayCinematicShot>()) cinematic->set_enabled(true);
}

void ActionTriggerCinematic::describe(eng::TypeBuilder<ActionTriggerCinematic>& b) {
    b.field("CinematicObjectTag", &ActionTriggerCinematic::CinematicObjectTag);
}

}  // namespace qs
