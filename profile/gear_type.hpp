#pragma once
// The three kinds of wearable gear; the profile's equipment and the catalogue's gear lists are
// keyed by it.

namespace qs {

enum class GearType : int { Clothing = 0, Accessories = 1, Tattoos = 2 };

}  // namespace qs
