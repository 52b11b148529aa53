/*
 * Appends a story to an engine-local list for each purchase of an item of known type.
 */
#include "social/open_graph_shop_item.hpp"

#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct OpenGraphShopItemStories {
    std::vector<OpenGraphShopItem::Story> published;
};
}  // namespace

void OpenGraphShopItem::Buy(bool shared, Callback callback) const {
    if (type_ == OpenGraphShopItemType::Unknown) return;
    // Only whether a callback was given is kept; the callback itself is neither stored nor called.
    Published().push_back({id_, type_, shared, bool(callback)});
}

std::vector<OpenGraphShopItem::Story>& OpenGraphShopItem::Published() {
    return eng::engine_local<OpenGraphShopItemStories>().published;
}

}  // namespace qs
