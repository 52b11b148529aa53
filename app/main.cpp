#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/local_analytics_provider.hpp"
#include "app/register_types.hpp"
#include "engine/app/options.hpp"
#include "engine/app/runner.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

int main(int argc, char** argv) {
    eng::register_game_option(
        "--analytics-log", "write the run's analytics events to Analytics_<local time>.csv in the data folder",
        [](eng::Engine& engine) {
            qs::AnalyticsSubmitter::AddDefaultProviderFactory([&engine] {
                return std::make_unique<qs::LocalAnalyticsProvider>(eng::platform().app.data_path(), engine.wall());
            });
        });
    std::vector<std::string> args(argv + 1, argv + argc);
    return eng::run_app(args, &register_game_types);
}
