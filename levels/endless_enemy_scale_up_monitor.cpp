#include "levels/endless_enemy_scale_up_monitor.hpp"

namespace qs {

void EndlessEnemyScaleUpMonitor::OnEndlessWaveComplete(FlowParameters*) {}

}  // namespace qs
