#pragma once
// The dojo screen's mediator on the shops' scene object "CustomisationCentral". Least form: it
// caches nothing yet, so a hard reset has nothing to re-read.
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendDojoMediator : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";

    // The mediator on "CustomisationCentral", or null.
    static FrontendDojoMediator* GetFromCustomisationCentral();

    // Re-reads the dojo values it shows after the profile was reset.
    void ForceRefreshBecauseHardReset() { ++hardResets_; }
    int HardResetCount() const { return hardResets_; }

private:
    int hardResets_ = 0;
};

}  // namespace qs
