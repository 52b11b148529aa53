/*
 * Clamps the player's X against this object's X on each update, on the side picked at the first
 * update that finds a player.
 */
#include "combat/player_block.hpp"

#include <algorithm>

#include "combat/player_controller.hpp"
#include "engine/types/types.hpp"

namespace qs {

void PlayerBlock::on_update() {
    PlayerController* player = PlayerController::LocalPlayer();
    if (!player) return;
    eng::Object& p = player->object();
    eng::Vec3 pos = p.position();
    const float bx = object().position().x;
    if (playerSide == Side::Unknown) playerSide = pos.x < bx ? Side::Left : Side::Right;
    // With the block at 10 and Width 1, a left player is held to 9 or less, a right one to 11 or
    // more.
    pos.x = playerSide == Side::Left ? std::min(pos.x, bx - Width) : std::max(pos.x, bx + Width);
    p.set_position(pos);
}

void PlayerBlock::describe(eng::TypeBuilder<PlayerBlock>& b) {
    b.field("Width", &PlayerBlock::Width).field("playerSide", &PlayerBlock::playerSide);
}

}  // namespace qs
