#pragma once
// The coin bounty of the floor the tower view shows. Every live label shows the same floor: the
// last values are kept per engine, so a label that starts later shows them at once.
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendFloorBountyLabel : public eng::Behaviour {
public:
    struct Shared {
        int lastDistrict = 0;
        int lastTower = 0;
        int lastFloor = 0;
        bool lastIsReplay = false;
        bool wasLast = false;
        std::vector<eng::Ref<FrontendFloorBountyLabel>> these;
    };
    static Shared& Statics();

    eng::Ref<eng::ui::Label> myLabel;
    bool isInitalised = false;

    // Ids from 1. Remembers the floor and shows it on every started label.
    static void SetUI(int district, int tower, int floor, bool isReplay);
    // Nothing without map data; the localised "Missing" without that floor; else the floor's
    // bounty, or the replay share of it once the bonus was claimed.
    void SetUIElements(int district, int tower, int floor, bool isReplay);
    static void SetLabel(eng::ui::Label* label, int value, bool isMoney);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendFloorBountyLabel>& b);
};

}  // namespace qs
