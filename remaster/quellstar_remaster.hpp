#pragma once
// The remaster layer's shared helpers: members read by name, object paths, and the one text form
// every remaster log line gives the values it reads.
#include <string>
#include <string_view>

#include "engine/core/value.hpp"

namespace eng {
class Component;
class Object;
struct Rect;
}  // namespace eng

namespace qs {

class QuellstarRemaster {
public:
    // The member called `name` of the component's registered type: a property first, else a
    // described field. Nothing for a missing member, a null or destroyed component, or a getter
    // that throws; nothing is logged.
    static eng::Value Get(const eng::Component* o, std::string_view name);
    // "Root/Mid/Leaf", with no leading separator; a root gives its own name.
    static std::string PathOf(const eng::Object& t);
    // Invariant forms, never the device's culture: "True"/"False", decimal integers, the
    // shortest float text that reads back, "(x, y, z)" for vectors and quaternions,
    // "RGBA(r, g, b, a)" with three decimals, an object's name, "<object> (<type>)" for a
    // component, an asset's name; "" for none and for anything destroyed.
    static std::string Text(const eng::Value& v);
    // "(x, y, width, height)".
    static std::string Text(const eng::Rect& r);
};

}  // namespace qs
