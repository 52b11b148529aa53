/*
 * Fills the pause menu's titles once, when the menu starts, hides a button and picks a colour for
 * a frame rate. Without a level both titles keep the text they had.
 */
#include "hud/hud_frame.hpp"

#include "core/text_case.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"

namespace qs {

void HUDPauseMenu::on_start() {
    const LevelManager* level = LevelManager::InstanceIfExists();
    if (!level) return;
    if (eng::ui::Label* tower = TowerNameLabel.get())
        tower->set_text(ToUpperInCurrentLanguage(level->GetCurrentTowerDisplayName()));
    if (eng::ui::Label* floor = FloorNameLabel.get())
        floor->set_text(ToUpperInCurrentLanguage(level->GetCurrentFloorDisplayName()));
}

void HUDPauseMenu::describe(eng::TypeBuilder<HUDPauseMenu>& b) {
    b.field("TowerNameLabel", &HUDPauseMenu::TowerNameLabel).field("FloorNameLabel", &HUDPauseMenu::FloorNameLabel);
}

void HUDHidePauseButton::on_start() { object().set_active(false); }

// The limits are tested from the top down, so each one belongs to the better colour: 30 is green,
// 29.9 yellow, 25 still yellow and 24.9 red.
eng::Color HUDDebugDisplay::GetFrameRateColor(float framesPerSecond) {
    if (framesPerSecond >= 30) return {0, 1, 0, 1};
    if (framesPerSecond >= 25) return {1, 0.92156863f, 0.015686275f, 1};
    return {1, 0, 0, 1};
}

}  // namespace qs
