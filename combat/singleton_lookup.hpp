#pragma once
// A singleton that already exists, without making one: for unregistering and tear-down paths,
// which must never create a manager (or its host) on the way out.
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace qs {

template <class T>
T* ExistingInstance() {
    eng::Engine* e = eng::Engine::current_or_null();
    if (!e) return nullptr;
    // An active one is what the accessor would find (or has registered already).
    if (e->world().template find_first<T>(false)) return T::Instance();
    return e->world().template find_first<T>(true);
}

}  // namespace qs
