#pragma once
// A floor's authored flow list, and the scene component that hands it to the level manager.
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"
#include "levels/level_flow.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class LevelParameters : public eng::Asset {
public:
    // Entries may be empty; the flow system drops those when it starts.
    std::vector<eng::AssetRef<FlowParameters>> Flows;

    static void describe(eng::TypeBuilder<LevelParameters>& b);
};

class LevelParametersHolder : public eng::Behaviour {
public:
    eng::AssetRef<LevelParameters> levelParam;

    // Registers the floor's parameters while the scene loads, before the level manager's
    // after-load step looks for them.
    void on_create() override;

    static void describe(eng::TypeBuilder<LevelParametersHolder>& b);
};

}  // namespace qs
