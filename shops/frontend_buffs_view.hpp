#pragma once
// The character screen's active buffs: up to eleven icon slots, filled from the profile's
// upgrade loadout and then its timed buffs, each with its remaining uses, seconds or hours. It
// redraws only when the profile flags a change of upgrades or when it has just been enabled.
#include <array>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class CustomisationPlayer;

class FrontendBuffsView : public eng::Behaviour {
public:
    static constexpr int NumSlots = 11;

    eng::Ref<CustomisationPlayer> playerState;
    std::array<eng::Ref<eng::Object>, NumSlots> buffSlots;
    bool forceUpdate = true;

    // "Buff01" to "Buff11".
    static std::string GetBuffSlotName(int index);

    void on_start() override;
    void on_enable() override { forceUpdate = true; }
    void on_update() override;

    // Shows the slot with that icon and, when limited, its limit text; a slot missing from the
    // scene (or an index outside the slots) is skipped.
    void SetSlot(int index, const std::string& iconName, bool isLimited, const std::string& limitText);
    void Redraw();

    static void describe(eng::TypeBuilder<FrontendBuffsView>& b);

private:
    // Each slot's icon and limit label, found once at start so a redraw makes no search.
    struct SlotParts {
        eng::Ref<eng::ui::Sprite> icon;
        eng::Ref<eng::Object> limit;
        eng::Ref<eng::ui::Label> limitLabel;
    };
    std::array<SlotParts, NumSlots> parts_;
};

}  // namespace qs
