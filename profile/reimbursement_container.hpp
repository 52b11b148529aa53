#pragma once
// The refund screen's link to the profile: whether refunds are waiting, their amounts as the
// screen shows them, and paying them.
#include <string>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ReimbursementContainer : public eng::Behaviour {
public:
    bool IsCustomisationPlayerReady() const;
    bool HasReimbursementsAvailable() const;
    int OutstandingCash() const;
    int OutstandingGold() const;
    // The amounts in the display culture's whole-number form, in the UI's colour markup.
    std::string OutstandingCashString() const;
    std::string OutstandingGoldString() const;
    void AwardReimbursement();

    static void describe(eng::TypeBuilder<ReimbursementContainer>& b);
};

}  // namespace qs
