#pragma once
// The analytics provider's class-wide state, as far as remote tuning goes: the one tuning
// container of the engine, made on first use.
#include "catalogue/ab_test_container.hpp"

namespace qs {

class SwrveAnalyticsProvider {
public:
    // Never null; one per Engine.
    static qs::AbTestContainer* AbTestContainer();
    // The container when one has been made, without making it (teardown paths).
    static qs::AbTestContainer* AbTestContainerIfMade();
};

}  // namespace qs
