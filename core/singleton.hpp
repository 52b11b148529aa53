#pragma once
// Game-wide managers that exist once each.
//
// A SingletonBehaviour<T> component is found in a loaded scene, or taken from or added to the
// persistent host object "SingletonBehaviourManager" on first use. A Singleton<T> is the same idea
// for plain objects. Every slot lives in the engine's per-engine storage, so a new Engine starts
// with none of them filled.
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The one persistent host of singleton components created on demand.
class SingletonBehaviourManager : public eng::Behaviour {
public:
    static constexpr std::string_view NAME = "SingletonBehaviourManager";

    // The registered host; made from the template of the same name when there is none. Null
    // after application quit, even while a host object still exists.
    static SingletonBehaviourManager* Instance();
    // Removes the registered host component (its object stays) and stops all further creation.
    static void Destroy();

    void on_create() override;
    void on_quit() override;

private:
    struct State {
        eng::Ref<SingletonBehaviourManager> instance;
        bool destroyed = false;
    };
    static State& state() { return eng::engine_local<State>(); }
};

// CRTP base: struct LevelManager : SingletonBehaviour<LevelManager> { ... }.
template <class T>
class SingletonBehaviour : public eng::Behaviour {
public:
    // Callers test the result for null: no instance can be found or made (no host, or after quit).
    static T* Instance() {
        // The live path is one handle test; searching happens only when the slot is stale.
        const SlotCache& c = cache();
        if (c.table && c.table == eng::HandleTable::current()) {
            if (T* p = c.ref.get()) return p;
        }
        EnsureExists();
        return load().get();
    }

    static void EnsureExists() {
        if (load().alive()) return;

        eng::World& world = eng::Engine::current().world();
        store(eng::Ref<T>(world.find_first<T>()));
        if (load().alive()) return;  // a scene instance is neither initialised nor kept across loads

        SingletonBehaviourManager* host = SingletonBehaviourManager::Instance();
        if (!host) return;
        eng::Object& host_object = host->object();
        store(eng::Ref<T>(host_object.template get<T>()));
        if (load().alive()) return;

        T* added = host_object.template add<T>();  // the base creation hook registers it here
        store(eng::Ref<T>(added));
        if (!added) return;
        added->Init();
        world.mark_persistent(&host_object);
    }

    // Runs once, on an instance just added to the host.
    virtual void Init() {}

    // A subclass may replace this without calling it; it is then registered on first lookup.
    void on_create() override {
        if (!load().alive()) store(eng::Ref<T>(static_cast<T*>(this)));
    }

protected:
    // Makes this instance the one Instance() answers, replacing any earlier one: for settings a
    // scene carries, which must win over a default made before the scene loaded. Once it goes,
    // the next lookup finds the oldest remaining instance again.
    void TakeSlot() { store(eng::Ref<T>(static_cast<T*>(this))); }

private:
    // The slot itself lives in the engine's storage. This thread keeps a copy next to the key of
    // the engine it came from (the handle table Ref reads anyway), so the live path needs no
    // engine lookup; every write goes through store(), and the slot wipes the copy when its
    // engine goes, so a later engine never reads a stale one.
    struct InstanceSlot {
        eng::Ref<T> ref;
        ~InstanceSlot() { cache() = {}; }
    };
    struct SlotCache {
        const eng::HandleTable* table = nullptr;
        eng::Ref<T> ref;
    };
    static SlotCache& cache() {
        thread_local SlotCache c;
        return c;
    }
    static eng::Ref<T> load() {
        InstanceSlot& s = eng::engine_local<InstanceSlot>();
        cache() = {eng::HandleTable::current(), s.ref};
        return s.ref;
    }
    static void store(eng::Ref<T> ref) {
        eng::engine_local<InstanceSlot>().ref = ref;
        cache() = {eng::HandleTable::current(), ref};
    }
};

// A plain object made once per engine, on the first read.
template <class T>
class Singleton {
public:
    static T& Instance() { return eng::engine_local<Holder>().instance; }

private:
    struct Holder {
        T instance;
    };
};

// Keeps its scene object across scene loads; at quit the object goes at once.
class PersistentLevel : public eng::Behaviour {
public:
    void on_create() override;
    void on_quit() override;
};

// Keeps its scene object across scene loads.
class TestDontDestroyOnLoad : public eng::Behaviour {
public:
    void on_create() override;
};

}  // namespace qs
