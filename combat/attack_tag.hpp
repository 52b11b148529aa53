#pragma once
// A kind of attack (a jab, a low kick, a weapon swing): designer assets without fields, compared
// by identity. Attacks list their tags; combos, analytics, damage tokens and tag conditions match
// them.
#include "engine/content/asset.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AttackTag : public eng::Asset {};

}  // namespace qs
