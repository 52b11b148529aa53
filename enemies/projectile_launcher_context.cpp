/*
 * Supplies a callback that does nothing, so unset slots can be called.
 */
#include "enemies/projectile_launcher_context.hpp"

namespace qs {

namespace {
void do_nothing() {}
}  // namespace

ProjectileLauncherContext::Callback ProjectileLauncherContext::DoNothing() { return Callback(&do_nothing); }

}  // namespace qs
