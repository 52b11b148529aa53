/*
 * Keeps one registered host component in state(), which Instance(), Destroy() and on_create() all
 * read and write. Instance() tries its sources in order: the stored handle, a component already in
 * the world, an object called NAME, then the template. Destroy() sets a flag that nothing here
 * clears, so every later lookup gives null. The other two components only pass their own object to
 * the world.
 */
#include "core/singleton.hpp"

#include <string>

#include "engine/content/content.hpp"

namespace qs {

SingletonBehaviourManager* SingletonBehaviourManager::Instance() {
    State& st = state();
    if (st.destroyed) return nullptr;
    if (SingletonBehaviourManager* m = st.instance.get()) return m;

    eng::World& world = eng::Engine::current().world();
    // A host found in the world is registered but not marked persistent here; on_create() does
    // that for the registered host.
    st.instance = eng::Ref<SingletonBehaviourManager>(world.find_first<SingletonBehaviourManager>());
    if (st.instance.alive()) return st.instance.get();

    eng::Object* host = world.find(NAME);
    if (!host) {
        // A missing template quietly means no host.
        if (const eng::Template* t = eng::Resources::load<eng::Template>(NAME)) {
            host = eng::instantiate(world, *t);
            if (host) host->set_name(std::string(NAME));
        }
    }
    if (!host) return nullptr;

    // Instantiating the template woke its host component, which may have registered itself.
    SingletonBehaviourManager* m = host->get_or_add<SingletonBehaviourManager>();
    st.instance = eng::Ref<SingletonBehaviourManager>(m);
    if (m) world.mark_persistent(&m->object());
    return st.instance.get();
}

void SingletonBehaviourManager::Destroy() {
    State& st = state();
    if (SingletonBehaviourManager* m = st.instance.get()) m->world().destroy(m);
    st.instance = {};
    st.destroyed = true;
}

void SingletonBehaviourManager::on_create() {
    State& st = state();
    SingletonBehaviourManager* current = st.instance.get();
    if (current && current != this) {
        // A later scene brought its own host: the first one keeps the role.
        world().destroy(&object());
        return;
    }
    // Goes through Instance() so that after Destroy() the slot stays empty instead of taking this
    // object.
    SingletonBehaviourManager* m = Instance();
    st.instance = eng::Ref<SingletonBehaviourManager>(m);
    if (m) world().mark_persistent(&m->object());
}

void SingletonBehaviourManager::on_quit() { Destroy(); }

void PersistentLevel::on_create() { world().mark_persistent(&object()); }

void PersistentLevel::on_quit() { world().destroy_now(&object()); }

void TestDontDestroyOnLoad::on_create() { world().mark_persistent(&object()); }

}  // namespace qs
