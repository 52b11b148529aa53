#include "analytics/register.hpp"

#include "analytics/attributes/enemy_type_hit.hpp"
#include "analytics/attributes/facebook_gender.hpp"
#include "analytics/attributes/num_kicks_executed.hpp"
#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "analytics/core/analytics_submitter.hpp"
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
    using Enemy = EnemyTypeHit::EnemyType;
    eng::register_enum<Enemy>("analytics.EnemyType", {{"BrokenWheel", 0},
                                                      {"ToxicYouth", 1},
                                                      {"Ghoul", 2},
                                                      {"KnifeHigh", 3},
                                                      {"KnifeLow", 4},
                                                      {"KnifeMixed", 5},
                                                      {"Barrel", 6},
                                                      {"Samurai", 7},
                                                      {"Albino", 8},
                                                      {"Voodoo", 9},
                                                      {"Baller", 10},
                                                      {"FatBoss", 11}});
    eng::register_type<EndlessAnalyticsSubmitter>("analytics.EndlessAnalyticsSubmitter");
    using Gender = FacebookGender::EFacebookGender;
    eng::register_enum<Gender>("analytics.EFacebookGender", {{"Unknown", 0}, {"Male", 1}, {"Female", 2}});
    eng::register_type<AnalyticsSubmitter>("analytics.AnalyticsSubmitter");
}

}  // namespace qs
