/*
 * Arms a named timer at start and destroys the object when it fires; invoke's string must match
 * the name describe registers.
 */
#include "core/destroy_after_time.hpp"

#include "engine/types/types.hpp"

namespace qs {

void DestroyAfterTime::on_start() {
    if (object().active_in_hierarchy()) invoke("DestroySelf", Time);
}

void DestroyAfterTime::DestroySelf() { world().destroy(&object()); }

void DestroyAfterTime::describe(eng::TypeBuilder<DestroyAfterTime>& b) {
    b.field("Time", &DestroyAfterTime::Time).method("DestroySelf", &DestroyAfterTime::DestroySelf);
}

}  // namespace qs
