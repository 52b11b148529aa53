// The replay counts come back from the analytics storage as text, so they may be anything:
// reading one must never throw or crash, and what it writes must read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "engine/core/log.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace {

// One engine for the whole run; a manager without game parameters is enough for the text.
struct World {
    std::unique_ptr<eng::Engine> engine;
    qs::LevelManager* manager = nullptr;

    World() {
        eng::Log::set_sink([](const eng::LogRecord&) {});  // bad texts are reported with a warning
        eng::register_engine_types();
        register_game_types();
        engine = std::make_unique<eng::Engine>();
        manager = engine->world().create_object("Levels")->add<qs::LevelManager>();
    }
};

World& world() {
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qs::LevelManager& m = *world().manager;
    m.SetReplayFloor(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string once = m.GetReplayFloor();
    m.SetReplayFloor(once);
    if (m.GetReplayFloor() != once) std::abort();
    return 0;
}
