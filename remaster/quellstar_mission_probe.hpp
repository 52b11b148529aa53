#pragma once
// Dumps the interface objects around the reward screen's "REPLAY" and "NEXT" labels, at most
// three times per label object in a run. Only a scene or a by-name action puts it on an object.
#include <cstdint>
#include <map>
#include <string>

#include "engine/world/world.hpp"

namespace eng::ui {
class Label;
}

namespace qs {

class QuellstarMissionProbe : public eng::Behaviour {
public:
    static constexpr float Interval = 0.5f;  // unscaled seconds
    static constexpr int MaxAncestors = 20;
    static constexpr int MaxBelow = 161;
    static constexpr int MaxFists = 41;

    // Keyed by the label's handle; kept for the run, so a label is never dumped a fourth time.
    std::map<uint64_t, float> seen;
    std::map<uint64_t, int> dumps;
    float next = 0;

    void Dump(const eng::ui::Label& label, const std::string& text, float age);
    static std::string Info(const eng::Object& t);

    void on_update() override;

private:
    void Pass(float now);
};

}  // namespace qs
