#pragma once
// Assets made at run time. They are owned by the current Engine and go with it; like content
// assets they are compared by identity and change in memory only.
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/content/asset.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace eng {

template <class T, class... Args>
T* make_asset(Args&&... args) {
    static_assert(std::is_base_of_v<Asset, T>, "make_asset<T> needs an asset type");
    const TypeInfo* type = type_of<T>();
    if (!type) throw std::logic_error("make_asset of an unregistered type");
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    AssetAccess::stamp(*asset, type, std::string());
    return engine_local<AssetArena>().adopt(std::move(asset));
}

}  // namespace eng
