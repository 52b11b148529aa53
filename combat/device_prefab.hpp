#pragma once
// A template per device quality level, apart from the effect players, so that quality-dependent
// objects outside combat can list them without the combat effects.
#include <vector>

#include "engine/content/asset.hpp"

namespace eng {
class Template;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

// A template for devices of at least this quality level.
struct DevicePrefab {
    int quality = 0;
    eng::TemplateRef prefab;

    static void describe(eng::TypeBuilder<DevicePrefab>& b);
};

// The first entry whose quality level the device reaches; none when no entry qualifies.
const eng::Template* PrefabForDevice(const std::vector<DevicePrefab>& entries);

}  // namespace qs
