/*
 * Measures a real-time delay from on_enable and raises the flag in on_update; disabling drops
 * both, so each enable starts a full wait.
 */
#include "core/quorvix_sdk.hpp"

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void QuorvixSDK_BridgeTrigger::on_enable() {
    enabledAt_ = world().engine().clock().real_time_d();
    timing_ = true;
    triggered = false;
}

void QuorvixSDK_BridgeTrigger::on_update() {
    if (!timing_ || triggered) return;
    // A delay of 0 or less triggers on the first update after enabling.
    if (world().engine().clock().real_time_d() - enabledAt_ >= DelayBeforeStart) triggered = true;
}

void QuorvixSDK_BridgeTrigger::on_disable() {
    timing_ = false;
    triggered = false;
}

void QuorvixSDK_BridgeTrigger::describe(eng::TypeBuilder<QuorvixSDK_BridgeTrigger>& b) {
    b.field("DelayBeforeStart", &QuorvixSDK_BridgeTrigger::DelayBeforeStart);
}

}  // namespace qs
