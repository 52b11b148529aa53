#include "hud/hud_prefab_spawner.hpp"

#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void HUDPrefabSpawner::on_create() {
    if (!menuBarRootPrefab) return;
    const eng::ObjectDesc& root = menuBarRootPrefab->root();
    eng::World& world = eng::Engine::current().world();
    eng::Object* bar =
        eng::instantiate(world, *menuBarRootPrefab, root.position, eng::Quat::from_euler(root.euler), &object());
    if (!bar) return;
    // The bar is laid out for the screen's origin at its natural size, whatever the HUD's scale.
    bar->set_position({0, 0, 0});
    bar->set_local_scale({1, 1, 1});
    menuBar_ = eng::Ref<eng::Object>(bar);
}

void HUDPrefabSpawner::describe(eng::TypeBuilder<HUDPrefabSpawner>& b) {
    b.field("menuBarRootPrefab", &HUDPrefabSpawner::menuBarRootPrefab);
}

}  // namespace qs
