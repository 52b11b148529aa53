/*
 * Caches the time with its frame number in engine-local storage, rereading the wall clock only
 * when the number differs.
 */
#include "profile/utc_now.hpp"

#include <cstdint>
#include <limits>

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct FrameUtc {
    // Starts at the largest value so the first call reads the clock.
    uint64_t frame = std::numeric_limits<uint64_t>::max();
    eng::DateTime now;
};
}  // namespace

eng::DateTime UtcNow() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return eng::WallClock::system().utc_now();
    FrameUtc& cached = engine->local<FrameUtc>();
    if (cached.frame != engine->frame_count()) {
        cached.frame = engine->frame_count();
        cached.now = engine->wall().utc_now();
    }
    return cached.now;
}

}  // namespace qs
