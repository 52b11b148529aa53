#pragma once
// The social services' proxies each live on a persistent object of their own, named after the
// class by its ObjectNamePattern ("_singleton_{0}"): made on first use, and again once it is gone.
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace qs {

// The proxy `slot` holds while it lives, else a new one on a new persistent object named by
// T::ObjectNamePattern filled with `className`, which `slot` then holds; null after quit.
template <class T>
T* PersistentProxyInstance(eng::Ref<T>& slot, std::string_view className) {
    if (T* p = slot.get(); p && !p->destroying()) return p;
    eng::Engine& engine = eng::Engine::current();
    if (engine.quitting()) return nullptr;
    std::string name(T::ObjectNamePattern);
    name.replace(name.find("{0}"), 3, className);
    eng::Object* object = engine.world().create_object(std::move(name));
    T* proxy = object->template add<T>();
    if (!proxy) {
        engine.world().destroy_now(object);
        return nullptr;
    }
    engine.world().mark_persistent(object);
    slot = eng::Ref<T>(proxy);
    return proxy;
}

}  // namespace qs
