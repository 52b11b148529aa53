#pragma once
// The results screens' mediator on the scene object "CustomisationCentral", in its least form:
// the money widgets of the screen register with it.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class FrontendMoneyValue;
class FrontendMoneyCountdown;

class FrontendRewardMediator : public eng::Behaviour {
public:
    static constexpr const char* ObjectName = "CustomisationCentral";

    eng::Ref<FrontendMoneyValue> moneyValue;
    eng::Ref<FrontendMoneyCountdown> moneyCountdown;

    // The mediator on the active scene object "CustomisationCentral", or null.
    static FrontendRewardMediator* GetFromCustomisationCentral();

    static void describe(eng::TypeBuilder<FrontendRewardMediator>& b);
};

}  // namespace qs
