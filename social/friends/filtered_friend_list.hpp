#pragma once
// The entries of one friends' list under one scene object: one entry per player id, named by the
// list's filter policy so that the grid on the object sorts them, added once the record has a
// picture and removed when it no longer passes the filter or nobody is logged in.
#include <memory>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "social/friends/friend_list_filter.hpp"
#include "social/friends/friend_progress_item.hpp"

namespace eng {
class Shader;
class Texture2D;
namespace ui {
class Image;
}
}  // namespace eng

namespace qs {

// A friend's face on an image: a run-time material of the shader holding the picture. Every
// friends' widget (lists, carousels, the brag panel) shows a face this way.
void ShowFriendPicture(eng::ui::Image& image, eng::Shader* shader, eng::Texture2D* picture);

class FilteredFriendList {
public:
    FilteredFriendList(eng::Object* owner, eng::TemplateRef entryTemplate, eng::Shader* shader,
                       std::unique_ptr<FriendListFilter> filter);

    eng::Ref<eng::Object> owningObject;  // parent of the entries, and carrier of the grid
    eng::TemplateRef uiPrefab;
    eng::Shader* spriteShader = nullptr;
    std::unique_ptr<FriendListFilter> policy;
    std::shared_ptr<FriendProgressItem> localUser;
    int maxFriends = 5;  // kept for list limits; the list itself does not enforce it

    void SetLocalUser(std::shared_ptr<FriendProgressItem> record);
    void ProcessFriend(const std::shared_ptr<FriendProgressItem>& record);
    bool ContainsFriend(const FriendProgressItem& record) const;

    void UpdateElementTransformName(const FriendProgressItem& record);
    void UpdateProfilePicture(const FriendProgressItem& record);
    void AddFriendToDisplay(const std::shared_ptr<FriendProgressItem>& record);
    // Every entry of that player id goes at once, so the grid lays out only those that stay.
    void RemoveFriendFromDisplay(const FriendProgressItem& record);
    void PositionList();
    // A new material of the list's shader showing the picture, on the entry's "IMG_FRIEND" image.
    void SetupButtonVisuals(eng::Object& entry, eng::Texture2D* picture);

    void SetMaxFriends(int n) { maxFriends = n; }
    int CountDisplayedFriends() const;
    void RemoveRandomFriend();
    void RemoveLowestNonLocalPlayer();

private:
    std::vector<eng::Object*> EntriesOf(const std::string& playerID) const;
    std::string EntryName(const FriendProgressItem& record) const;
};

}  // namespace qs
