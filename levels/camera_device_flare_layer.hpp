#pragma once
// Gives the camera it sits on lens flares only on the devices strong enough for them: the
// quality levels listed go without.
#include <vector>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class DeviceCameraFlareLayer : public eng::Behaviour {
public:
    std::vector<int> qualitiesLevelToExcludeFlareLayer;

    // On a listed quality level the object's FlareLayer goes; on any other it gets one.
    void on_start() override;

    static void describe(eng::TypeBuilder<DeviceCameraFlareLayer>& b);
};

}  // namespace qs
