#pragma once
// Dumps the interface objects around the reward screen's "LEVEL UP" label, three times per
// showing, so a layout fault can be read from a device log. Only a scene or a by-name action
// puts it on an object.
#include <string>

#include "engine/world/world.hpp"

namespace eng::ui {
class Label;
}

namespace qs {

class QuellstarLevelUpProbe : public eng::Behaviour {
public:
    static constexpr float Interval = 0.5f;  // unscaled seconds
    static constexpr int MaxAncestors = 25;
    static constexpr int MaxRewardAncestors = 12;
    static constexpr int MaxBelow = 221;

    float next = 0;
    int dumps = 0;
    float firstSeen = -1;  // -1 while no "LEVEL UP" label shows

    void Dump(const eng::ui::Label& label, float age);
    static std::string Info(const eng::Object& t);

    void on_update() override;

private:
    void Pass(float now);
};

}  // namespace qs
