#pragma once
// What the two label probes share: their timed pass, a label's text as they compare it, vectors
// at a fixed number of decimals, and the walk over an object and the active objects below it.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng::ui {
class Label;
}

namespace qs::remaster_dump {

// The label's "text" member, trimmed.
std::string TrimmedText(const eng::ui::Label& label);
// Trimmed and in capitals, language-neutrally.
std::string UpperText(const eng::ui::Label& label);
// "(x, y, z)" with `decimals` decimals.
std::string VecText(eng::Vec3 v, int decimals);
// `top`, then the active objects below it depth first, until `visit` returns false.
void WalkActive(eng::Object& top, const std::function<bool(eng::Object&)>& visit);
// The text a member gives, or nothing.
std::string MemberText(const eng::Component* c, std::string_view member);
// An object's or component's identity that outlives it: its handle, never its address.
uint64_t KeyOf(const eng::Handled& h);
void LogPassError(std::string_view tag, const std::exception& e);
// Runs `pass` with the unscaled time once `next` is reached, then waits `interval`; a pass that
// throws is logged under `tag` and the probe goes on.
template <class Pass>
void RunTimedPass(const eng::Behaviour& probe, float& next, float interval, std::string_view tag, Pass pass) {
    const float now = probe.world().engine().clock().unscaled_time();
    if (now < next) return;
    next = now + interval;
    try {
        pass(now);
    } catch (const std::exception& e) {
        LogPassError(tag, e);
    }
}

}  // namespace qs::remaster_dump
