#pragma once
// Copies of template objects (hit effects, damage numbers) handed out in rotation, keyed by the
// template's name, so fights create and destroy nothing for the templates that are set up.
//
// Pooled objects stay in the scene as ordinary objects: the pool neither hides nor resets them;
// callers restart what they get. The manager and its copies belong to the current scene.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/maths.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Template;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class PoolManager : public eng::Behaviour {
public:
    struct PoolSetup {
        eng::TemplateRef Prefab;
        int PreCacheCount = 0;

        static void describe(eng::TypeBuilder<PoolSetup>& b);
    };

    // Designer data.
    std::vector<PoolSetup> PoolsSetup;
    int NonSetupInstanceCount = 2;  // below this many copies, GetNext makes another

    // The current manager; makes an object "PoolManager" with an empty set-up when there is none.
    static PoolManager* Instance();

    // Every call below gives null and creates nothing for an absent template.
    // The next copy in rotation; it stays in the pool (and may still be in use from its last turn).
    eng::Object* GetNext(const eng::Template* prefab);
    // Takes the oldest copy out of the pool, making one when the pool is empty.
    eng::Object* Pop(const eng::Template* prefab);
    // A new copy at the given pose, appended to the pool.
    eng::Object* CreateNew(const eng::Template* prefab, eng::Vec3 position, eng::Quat rotation);
    // Makes the template's pool exist and drops its destroyed copies, keeping the order of the rest.
    void PreparePool(const eng::Template* prefab);
    bool HasConfig(const std::string& prefabName) const;

    // The copies pooled under a name, oldest first (empty when there is no such pool).
    const std::vector<eng::Ref<eng::Object>>& PoolOf(const std::string& prefabName) const;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<PoolManager>& b);

private:
    struct Pool {
        std::vector<eng::Ref<eng::Object>> items;
        bool configured = false;  // the name has a PoolsSetup entry (read-only designer data)
    };

    Pool* Prepare(const eng::Template* prefab);
    eng::Object* MakeCopy(const eng::Template& prefab);

    std::unordered_map<std::string, Pool> pool;

    struct Slot {
        eng::Ref<PoolManager> instance;
    };
    static Slot& slot();
};

}  // namespace qs
