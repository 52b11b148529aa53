#pragma once
// On the tattoo-perk page: the page's controls call FireNoBuyAnalyticsEvent by name when the page
// is left without a purchase.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class TattooPerkAnalyticsContainer : public eng::Behaviour {
public:
    // "tattoo.perk_exit_no_buy" for the tattoo the gear shop of "CustomisationCentral" shows.
    // Without that shop or its profile nothing is sent and a warning is logged.
    void FireNoBuyAnalyticsEvent();

    static void describe(eng::TypeBuilder<TattooPerkAnalyticsContainer>& b);
};

}  // namespace qs
