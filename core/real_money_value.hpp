#pragma once
// A price in one country's currency; lists of them give the per-country prices of store items.
#include "core/rv_country.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

struct RealMoneyValue {
    RVCountry Country = RVCountry::Unknown;
    float Amount = 0;

    static void describe(eng::TypeBuilder<RealMoneyValue>& b);
};

}  // namespace qs
