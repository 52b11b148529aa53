#pragma once
// The exception reporter strike handling hands its failures to. Reporting changes nothing: the
// caller goes on with its next step.
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/maths.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class Exceptionator : public eng::Behaviour {
public:
    // Where a report panel would go; nothing draws it.
    eng::Rect windowRect{50, 50, 700, 400};
    eng::Rect buttonRect{600, 450, 100, 50};

    void AddException(std::string_view) {}
    static void StaticException(std::string_view) {}

    // The class-wide queue of texts, which nothing fills or reads.
    static std::deque<std::string>& Queue() { return eng::engine_local<QueueHolder>().texts; }

private:
    struct QueueHolder {
        std::deque<std::string> texts;
    };
};

}  // namespace qs
