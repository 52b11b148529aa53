#pragma once
// The state context of a projectile launcher; defined with the launcher's state machine.
namespace qs {
class ProjectileLauncherContext;
}
