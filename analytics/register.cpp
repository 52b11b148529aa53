#include "analytics/register.hpp"

#include "analytics/num_kicks_executed.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_analytics_types() {
    using Kick = NumKicksExecuted::KickDirection;
    eng::register_enum<Kick>("analytics.KickDirection", {{"NormalE", 0},
                                                         {"NormalNE", 1},
                                                         {"NormalSE", 2},
                                                         {"FloorE", 3},
                                                         {"FloorNE", 4},
                                                         {"AerialE", 5},
                                                         {"AerialSE", 6},
                                                         {"All", 7}});
}

}  // namespace qs
