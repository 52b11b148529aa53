#pragma once
// Which scenery scene the endless street is built from: the scenes are loaded additively in
// turn, a new one every few waves, and the old one goes once the next has been set up.
#include <string>
#include <vector>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class EndlessSceneryMonitor : public eng::Behaviour {
public:
    std::vector<std::string> sceneryScenes;
    int changeAfterWaves = 0;
    int waveNum = 0;
    int sceneryIndex = 0;  // the next scene to load
    eng::Ref<eng::Object> loadedSceneContainer;
    std::string sceneryToLoad;
    bool forceChangeNextWave = false;

    // A wave has passed: whether a new scenery scene is on its way.
    bool RequestSceneryChange();
    void ChangeScenery();
    // The previous scenery scene goes, now that the next one has been set up.
    void FinaliseSceneryLoad();
    // The first scenery of a run that skips waves.
    void FinaliseFastForward();
    void ForceSceneryChangeNextWave() { forceChangeNextWave = true; }

    void on_update() override;

    static void describe(eng::TypeBuilder<EndlessSceneryMonitor>& b);
};

}  // namespace qs
