#pragma once
// The story of an item bought in a shop. Least form: the stories published, recorded (one record
// per engine).
#include <functional>
#include <string>
#include <vector>

namespace qs {

enum class OpenGraphShopItemType : int { Unknown = 0, Weapon = 1, Vest = 2, Tattoo = 3 };

class OpenGraphShopItem {
public:
    using Callback = std::function<void(bool)>;

    // A "buy" story as published.
    struct Story {
        std::string id;
        OpenGraphShopItemType type = OpenGraphShopItemType::Unknown;
        bool shared = false;
        bool hasCallback = false;
    };

    OpenGraphShopItem(std::string id, OpenGraphShopItemType type) : id_(std::move(id)), type_(type) {}

    // Publishes buying the item; an item of Unknown type tells no story.
    void Buy(bool shared, Callback callback) const;
    // The stories published, oldest first.
    static std::vector<Story>& Published();

private:
    std::string id_;
    OpenGraphShopItemType type_;
};

}  // namespace qs
