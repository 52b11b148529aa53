/*
 * Fills the brag panel's widgets from one friend record and keeps a copy of that record for
 * BraggedFriend().
 */
#include "social/friends/friend_brag_populator.hpp"

#include "engine/render/material.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_social_buttons.hpp"
#include "social/friends/filtered_friend_list.hpp"

namespace qs {

void FriendBragPopulator::DisplayBragFriend(const FriendProgressItem& friendItem) {
    eng::Object* name = nameLabel.get();
    eng::Object* icon = profileIcon.get();
    eng::Object* sprite = uiSprite.get();
    eng::Object* share = shareButton.get();
    // This check comes before the record is stored, so with a widget missing BraggedFriend() still
    // returns the earlier friend, or none.
    if (!name || !icon || !sprite || !share) return;
    braggedFriend_ = friendItem;
    if (eng::ui::Label* label = name->get<eng::ui::Label>()) label->set_text(friendItem.Name);
    eng::ui::Image* picture = icon->get<eng::ui::Image>();
    eng::ui::Sprite* look = sprite->get<eng::ui::Sprite>();
    if (picture && look) {
        // The face is drawn with the shader of the separate sprite's material, not the icon's own.
        // Without a material the shader passed on is null.
        const eng::Material* authored = look->material();
        ShowFriendPicture(*picture, authored ? authored->shader() : nullptr, friendItem.ProfileImage.get());
    }
    // The button keeps the player id, so a share made later is aimed at the friend shown now.
    if (FrontendShareButton* button = share->get<FrontendShareButton>()) button->Target = friendItem.playerID;
}

void FriendBragPopulator::describe(eng::TypeBuilder<FriendBragPopulator>& b) {
    b.field("uiBragPanel", &FriendBragPopulator::uiBragPanel)
        .field("nameLabel", &FriendBragPopulator::nameLabel)
        .field("profileIcon", &FriendBragPopulator::profileIcon)
        .field("uiSprite", &FriendBragPopulator::uiSprite)
        .field("shareButton", &FriendBragPopulator::shareButton);
}

}  // namespace qs
