#pragma once
// Finds the scene object that carries a floor's intro or outro cinematic, even when one tag is
// on both of them.
#include <string_view>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace qs {

class QuellstarCinematicUtil {
public:
    // Only active objects count. A tag naming neither "intro" nor "outro" gives its first
    // object, silently. Otherwise, with the word it names wanted and the other unwanted: the
    // first tagged object whose name has the wanted word and not the other, else the first
    // cinematic in play so named (tagged or not, its component enabled or not), else the first
    // tagged object without the unwanted word; the pick is logged. Names and tag are compared
    // with ASCII letters lowered; an undeclared tag tags nothing.
    static eng::Object* Find(eng::World& world, std::string_view tag);
};

}  // namespace qs
