#pragma once
// Writes the materials of the upper-body meshes (where the tattoo is drawn) whenever the
// report changes.
#include <string>

#include "engine/world/world.hpp"

namespace qs {

class QuellstarTattooProbe : public eng::Behaviour {
public:
    static constexpr float Interval = 3;  // unscaled seconds
    static constexpr const char* BodyName = "upperBody_01";

    float next = 0;
    std::string last;  // the last line written, shared by every body

    void Scan();

    void on_update() override;

private:
    std::string line_;  // built in place, so an unchanged report allocates nothing
};

}  // namespace qs
