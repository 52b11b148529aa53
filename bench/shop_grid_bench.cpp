// Building the weapons page's item grid for the shipped shotgun (five entries) against
// instantiating the entry template five times alone: naming, configuring and pricing the entries
// may cost at most twice what making them costs, so the whole build stays within three times that.
#include <benchmark/benchmark.h>

#include <string>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace {

struct ShopGridWorld {
    eng::LogCapture quiet;
    std::unique_ptr<eng::Sim> sim;
    qs::FrontendWeaponsItemPopulator* grid = nullptr;
    std::string error;

    ShopGridWorld() {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        sim->start();
        if (!sim->load_scene_now("MainMenu")) {
            error = "the main menu did not load";
            return;
        }
        sim->steps(2);
        qs::FrontendWeaponsMediator* mediator = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
        eng::Object* object = sim->world().find("WeaponsPage/ItemsPanel/Grid", true);
        grid = object ? object->get<qs::FrontendWeaponsItemPopulator>() : nullptr;
        if (!mediator || !grid || !grid->itemRowPrefab) {
            error = "no weapons grid on the main menu";
            return;
        }
        // The page stays closed: the grid is driven by hand, as its frame would drive it.
        mediator->activeItem.SetWeaponIfDifferent("SHOTGUN");
        grid->myMediator = mediator;
        grid->myPlayer = mediator->GetPlayer();
        grid->myGrid = object->get<eng::ui::Grid>();
        grid->myCenterOnChild = object->get<eng::ui::CentreOnChild>();
        grid->currentWeapon = "SHOTGUN";
    }

    // The entries removed last go at the end of a frame, outside the measured span.
    void Settle(benchmark::State& state) {
        state.PauseTiming();
        sim->step();
        state.ResumeTiming();
    }
};

void BM_ShotgunGridRegenerate(benchmark::State& state) {
    ShopGridWorld w;
    if (!w.error.empty()) return state.SkipWithError(w.error.c_str());
    for (auto _ : state) {
        w.grid->RegenerateTheGrid(false);
        w.Settle(state);
    }
    if (w.grid->object().children().size() != 5) state.SkipWithError("the shotgun did not show five entries");
}

void BM_FiveEntryTemplatesInstantiated(benchmark::State& state) {
    ShopGridWorld w;
    if (!w.error.empty()) return state.SkipWithError(w.error.c_str());
    eng::Object& parent = w.grid->object();
    const eng::Template& entry = *w.grid->itemRowPrefab;
    for (auto _ : state) {
        while (!parent.children().empty()) {
            eng::Object* child = parent.children().back();
            child->set_parent(nullptr);
            w.sim->world().destroy(child);
        }
        for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(eng::instantiate(w.sim->world(), entry, &parent));
        w.Settle(state);
    }
}

}  // namespace

BENCHMARK(BM_ShotgunGridRegenerate);
BENCHMARK(BM_FiveEntryTemplatesInstantiated);
QS_BENCH_RATIO(BM_ShotgunGridRegenerate, BM_FiveEntryTemplatesInstantiated, 3.0);
