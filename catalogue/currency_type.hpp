#pragma once
// The currencies a price can be asked in.

namespace qs {

enum class CurrencyType : int { Cash = 0, Gold = 1, Real = 2 };

}  // namespace qs
