#pragma once
// A button that opens a one-shot perk's purchase dialogue and shows the perk's price in it
// before the player confirms.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Panel;
}
}  // namespace eng

namespace qs {

class FrontendEnablePurchaseDialogue : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Panel> purchaseDialogue;
    PaymentMethod paymentMethod = PaymentMethod::Gold;
    FrontendDojoMediator::SkillType whichSkill = FrontendDojoMediator::SkillType::Attack;  // not read
    int itemIndex = -1;
    FrontendDelayTrigger delay;

    void on_update() override;
    void on_disable() override;

    void OnClick() { delay.Set(); }
    // Opens the dialogue; its one-shot button learns the perk and its price reaches the dialogue's
    // price display (0, shown as free, without a button).
    void Trigger();

    static void describe(eng::TypeBuilder<FrontendEnablePurchaseDialogue>& b);
};

}  // namespace qs
