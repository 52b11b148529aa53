// The flare layer by device: a camera keeps lens flares except on the quality levels listed.
#include <gtest/gtest.h>

#include "core/rv_extensions.hpp"
#include "engine/render/camera.hpp"
#include "levels/camera_device_flare_layer.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

// Covers the four pairings of listed or not with a flare present or not, so removing, adding and
// leaving alone are all reached.
TEST(DeviceCameraFlareLayer, RemovesTheFlareOnAListedQualityAndAddsItOnOthers) {
    struct Case {
        const char* name;
        bool listed;
        bool flareBefore;
    };
    for (const Case& c : {Case{"listed, with a flare", true, true}, Case{"listed, without one", true, false},
                          Case{"not listed, without one", false, false}, Case{"not listed, with one", false, true}}) {
        SCOPED_TRACE(c.name);
        auto sim = level_test::start();
        eng::Object* lens = sim->world().create_object("Lens");
        lens->add<eng::Camera>();
        if (c.flareBefore) lens->add<eng::FlareLayer>();
        auto* device = lens->add<qs::DeviceCameraFlareLayer>();
        const int quality = qs::RVExtensions::CurrentQualityLevel();
        // The list always has two entries, and a non-matching one comes first. At quality 2 it is
        // {3, 2} when listed and {3, 4} when not, so the match has to be searched for.
        device->qualitiesLevelToExcludeFlareLayer = {quality + 1, c.listed ? quality : quality + 2};
        sim->step();
        sim->step();
        int flares = 0;
        // Counts them instead of looking for one, so a second flare added beside an existing one
        // would show as 2.
        for (eng::Component* component : lens->components())
            flares += dynamic_cast<eng::FlareLayer*>(component) != nullptr;
        EXPECT_EQ(flares, c.listed ? 0 : 1);
    }
}

}  // namespace
