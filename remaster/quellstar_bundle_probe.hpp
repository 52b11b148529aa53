#pragma once
// Writes the bundle download counts and whether the element managers are ready, 6 s and 20 s
// after each scene change.
#include <string>

#include "engine/world/world.hpp"

namespace qs {

class QuellstarBundleProbe : public eng::Behaviour {
public:
    static constexpr float FirstReportAfter = 6;  // unscaled seconds
    static constexpr float SecondReportAfter = 20;

    std::string scene;
    float t0 = 0;
    int stage = 0;  // 0 nothing reported, 1 first report done, 2 both done

    void Report() const;

    void on_update() override;
};

}  // namespace qs
