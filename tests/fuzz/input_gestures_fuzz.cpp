// Any touch stream through the dispatcher, the facade and the four detectors: phases in any
// order, interleaved fingers, positions anywhere, frame times and time scales of any size. The
// detectors must stay inside their state machines.
#include <cstddef>
#include <cstdint>

#include "combat/circle_detector.hpp"
#include "combat/hold_detector.hpp"
#include "combat/input_facade.hpp"
#include "combat/register.hpp"
#include "combat/swipe_detector.hpp"
#include "combat/tap_detector.hpp"
#include "core/register.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/register.hpp"

namespace {

// Builds an input object with the facade and four detectors, then replays the data as eight-byte
// records, each one touch event followed by one frame. The first two bytes set the screen size.
// check runs after every frame and, through Watcher, inside the swipe and tap callbacks, so the
// state must also hold while a detector is still notifying.
void check(const qs::SwipeDetector& s, const qs::TapDetector& t) {
    if (s.SwipeStarted && !s.TouchStarted) __builtin_trap();
    const int state = int(t.State());
    if (state < 0 || state > 3) __builtin_trap();
}

// Checks the detectors from inside every swipe and tap callback as well.
struct Watcher : qs::SwipeListener, qs::TapListener {
    // Both pointers must be set before the watcher is registered, since the callbacks use them
    // without a null test.
    const qs::SwipeDetector* swipe = nullptr;
    const qs::TapDetector* tap = nullptr;
    void OnSwipeEnd(qs::SwipeType) override { check(*swipe, *tap); }
    void OnSwipeBegin(qs::SwipeType) override { check(*swipe, *tap); }
    void OnTapDetected(eng::Vec2) override { check(*swipe, *tap); }
    void OnSingleTapDetected(eng::Vec2) override { check(*swipe, *tap); }
    void OnDoubleTapDetected(eng::Vec2) override { check(*swipe, *tap); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::register_engine_types();
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_levels_types();

    eng::EngineOptions options;
    // Widths run from 1 to 2041 and heights from 0 to 1530; an empty input gets 1000 by 800.
    options.screen_w = size > 0 ? 1 + data[0] * 8 : 1000;  // small, odd and degenerate-ish screens
    options.screen_h = size > 1 ? data[1] * 6 : 800;
    eng::Engine engine(options);
    eng::World& w = engine.world();
    w.create_object("SingletonBehaviourManager")->add<qs::SingletonBehaviourManager>();
    eng::Object* o = w.create_object("Input");
    o->add<qs::InputFacade>();
    auto* swipe = o->add<qs::SwipeDetector>();
    // Four quarter turns that together cover 0 to 360 degrees.
    swipe->Swipes = {{qs::SwipeType::Right, 0, 90},
                     {qs::SwipeType::Up, 90, 180},
                     {qs::SwipeType::Left, 180, 270},
                     {qs::SwipeType::Down, 270, 360}};
    auto* tap = o->add<qs::TapDetector>();
    o->add<qs::HoldDetector>();
    o->add<qs::CircleGestureDetector>();
    Watcher watcher;
    watcher.swipe = swipe;
    watcher.tap = tap;
    qs::SwipeDetector::RegisterListener(&watcher);
    qs::TapDetector::RegisterListener(&watcher);

    eng::Input& in = engine.input();
    const float scales[] = {0, 0.25f, 1, 3};
    // An incomplete last record is ignored: 17 bytes give one record, at 2 to 9.
    for (size_t i = 2; i + 8 <= size; i += 8) {
        const uint8_t* s = data + i;
        const int finger = s[0] & 3;
        // Joins two bytes, low one first, as a signed value in half units, from -16384 to 16383.5;
        // bytes 255 and 255 give -0.5.
        const float x = float(int16_t(uint16_t(s[2] | s[3] << 8))) * 0.5f;
        const float y = float(int16_t(uint16_t(s[4] | s[5] << 8))) * 0.5f;
        // Nothing tracks which fingers are down, so a move or release may come without a press.
        switch (s[1] & 3) {
            case 0: in.inject_touch_down(finger, x, y); break;
            case 1: in.inject_touch_move(finger, x, y); break;
            case 2: in.inject_touch_up(finger); break;
            case 3: in.inject_touch_cancel(finger); break;
        }
        // Set before the frame so that it applies to this record's step, which lasts 0 to 255/256
        // seconds before scaling.
        engine.clock().set_time_scale(scales[s[7] & 3]);
        engine.frame(double(s[6]) / 256.0);
        check(*swipe, *tap);
    }
    // The watcher is a local registered through static functions, so it must be removed before it
    // goes out of scope.
    qs::SwipeDetector::UnRegisterListener(&watcher);
    qs::TapDetector::UnRegisterListener(&watcher);
    return 0;
}
