#pragma once
// Spawns the menu bar under the HUD when it wakes, so the HUD's buttons can reach the bar's
// purchase button and panels.
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDPrefabSpawner : public eng::Behaviour {
public:
    eng::TemplateRef menuBarRootPrefab;

    // The spawned bar; null before waking, without a template, or once the bar is destroyed.
    eng::Object* menuBar() const { return menuBar_.get(); }

    void on_create() override;

    static void describe(eng::TypeBuilder<HUDPrefabSpawner>& b);

private:
    eng::Ref<eng::Object> menuBar_;
};

}  // namespace qs
