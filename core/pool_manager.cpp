/*
 * Keeps one list of live copies per template name and serves them by turn. The calls that hand out
 * or add copies go through Prepare first, which makes the list on first use and purges dead
 * references, so the code after it sees only live ones. on_start fills the lists from the
 * designer's entries; GetNext then cycles a list, Pop takes from its front, and CreateNew adds at
 * its back. The current manager is found through a slot held per engine.
 */
#include "core/pool_manager.hpp"

#include <algorithm>

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void PoolManager::PoolSetup::describe(eng::TypeBuilder<PoolSetup>& b) {
    b.field("Prefab", &PoolSetup::Prefab).field("PreCacheCount", &PoolSetup::PreCacheCount);
}

void PoolManager::describe(eng::TypeBuilder<PoolManager>& b) {
    b.field("PoolsSetup", &PoolManager::PoolsSetup).field("NonSetupInstanceCount", &PoolManager::NonSetupInstanceCount);
}

PoolManager::Slot& PoolManager::slot() { return eng::engine_local<Slot>(); }

PoolManager* PoolManager::Instance() {
    Slot& s = slot();
    if (PoolManager* m = s.instance.get()) return m;
    eng::World& world = eng::Engine::current().world();
    eng::Object* holder = world.create_object("PoolManager");
    PoolManager* m = holder->add<PoolManager>();  // its creation hook takes the slot
    s.instance = eng::Ref<PoolManager>(m);
    return m;
}

// The most recently created manager wins.
void PoolManager::on_create() { slot().instance = eng::Ref<PoolManager>(this); }

// Any manager going clears the slot, even when it held another one.
void PoolManager::on_destroy() { slot().instance = {}; }

void PoolManager::on_start() {
    for (const PoolSetup& entry : PoolsSetup) {
        const eng::Template* prefab = entry.Prefab.get();
        // Entries that name the same template add up, since Prepare returns the same pool: counts
        // of 2 and 3 give 5 copies.
        if (!prefab || entry.PreCacheCount <= 0) continue;
        Pool* p = Prepare(prefab);
        for (int i = 0; i < entry.PreCacheCount; ++i) {
            if (eng::Object* copy = MakeCopy(*prefab)) p->items.push_back(copy->ref());
        }
    }
}

// The count is not looked at, so an entry with PreCacheCount 0 makes no copies at start but still
// marks its template as configured.
bool PoolManager::HasConfig(const std::string& prefabName) const {
    for (const PoolSetup& entry : PoolsSetup)
        if (entry.Prefab && entry.Prefab->name() == prefabName) return true;
    return false;
}

const std::vector<eng::Ref<eng::Object>>& PoolManager::PoolOf(const std::string& prefabName) const {
    // A shared empty list lets the lookup return a reference without adding a pool for an unknown
    // name.
    static const std::vector<eng::Ref<eng::Object>> none;
    auto it = pool.find(prefabName);
    return it == pool.end() ? none : it->second.items;
}

PoolManager::Pool* PoolManager::Prepare(const eng::Template* prefab) {
    auto it = pool.find(prefab->name());
    if (it == pool.end()) {
        it = pool.emplace(prefab->name(), Pool{}).first;
        // Worked out once, when the pool is made; later changes to PoolsSetup do not reach an
        // existing pool.
        it->second.configured = HasConfig(prefab->name());
    }
    auto& items = it->second.items;
    items.erase(std::remove_if(items.begin(), items.end(), [](const eng::Ref<eng::Object>& r) { return !r.alive(); }),
                items.end());
    // Pointers to unordered_map elements survive rehashing, so this one stays good while other
    // pools are added.
    return &it->second;
}

void PoolManager::PreparePool(const eng::Template* prefab) {
    if (prefab) Prepare(prefab);
}

eng::Object* PoolManager::MakeCopy(const eng::Template& prefab) { return eng::instantiate(world(), prefab); }

// A configured pool [A, B, C] returns A and becomes [B, C, A]. A configured pool [A] is below the
// default limit of 2, so it grows to [A, B] before A is returned.
eng::Object* PoolManager::GetNext(const eng::Template* prefab) {
    if (!prefab) return nullptr;
    Pool* p = Prepare(prefab);
    auto& items = p->items;
    if (!items.empty() && !p->configured) {
        // A template without set-up keeps one copy: the last one handed out makes way.
        if (eng::Object* old = items.front().get()) world().destroy(old);
        items.erase(items.begin());
    }
    // The cast keeps the comparison signed; unsigned, a negative limit would turn into a huge one.
    if (static_cast<int>(items.size()) < NonSetupInstanceCount) {
        if (eng::Object* copy = MakeCopy(*prefab)) items.push_back(copy->ref());
    }
    if (items.empty()) return nullptr;
    std::rotate(items.begin(), items.begin() + 1, items.end());
    return items.back().get();
}

eng::Object* PoolManager::Pop(const eng::Template* prefab) {
    if (!prefab) return nullptr;
    Pool* p = Prepare(prefab);
    auto& items = p->items;
    if (items.empty()) {
        if (eng::Object* copy = MakeCopy(*prefab)) items.push_back(copy->ref());
    }
    if (items.empty()) return nullptr;
    eng::Object* front = items.front().get();
    // From here the pool no longer tracks the object, so neither rotation nor replacement can
    // touch it while the caller holds it.
    items.erase(items.begin());
    return front;
}

eng::Object* PoolManager::CreateNew(const eng::Template* prefab, eng::Vec3 position, eng::Quat rotation) {
    if (!prefab) return nullptr;
    Pool* p = Prepare(prefab);
    eng::Object* copy = eng::instantiate(world(), *prefab, position, rotation);
    if (copy) p->items.push_back(copy->ref());
    return copy;
}

}  // namespace qs
