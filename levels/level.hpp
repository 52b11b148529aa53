#pragma once
// The running flow list of one floor: its runner, advanced in real time.
#include <functional>
#include <memory>

namespace qs {

class FlowRunner;

class Level {
public:
    // Starts the clock at the engine's real time since start-up; the runner's end calls
    // LastFlowComplete.
    Level(std::function<void()> levelComplete, std::shared_ptr<FlowRunner> runner);

    std::shared_ptr<FlowRunner> flowRunner;
    std::function<void()> LevelComplete;
    float TimeOfLastUpdate = 0;

    int WaveNum() const;
    void Start();
    void Stop();
    // Hands the runner the real time since the previous update.
    void Update();
    // Logs the end of the list and calls LevelComplete once.
    void LastFlowComplete();
};

}  // namespace qs
