#include "tests/core/core_fixture.hpp"

namespace core_test {

// The host as the core alone knows it; the shipped one carries later subsystems' singletons too.
const std::string& host_template() {
    static const std::string text =
        R"({"name": "SingletonBehaviourManager", "components": [{"type": "core.SingletonBehaviourManager"}]})";
    return text;
}

}  // namespace core_test
