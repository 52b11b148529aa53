#include "assets/qs_conv.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace qs {

QSConv::Cache& QSConv::cache() { return eng::engine_local<Cache>(); }

const QSConv::Pack* QSConv::Find(std::string_view bundleName) {
    auto& packs = cache().packs;
    auto it = packs.find(bundleName);
    // No reader of shipped packs yet: a name not added is remembered as having none.
    if (it == packs.end()) it = packs.emplace(std::string(bundleName), nullptr).first;
    return it->second.get();
}

bool QSConv::Has(std::string_view bundleName) { return Find(bundleName) != nullptr; }

eng::Texture* QSConv::GetTexture(std::string_view bundleName, std::string_view textureName) {
    const Pack* pack = Find(bundleName);
    if (pack) {
        auto it = pack->textures.find(textureName);
        if (it != pack->textures.end() && it->second) return it->second;
    }
    eng::Log::warning(fmt::format("texture not found {} in {}", textureName, bundleName));
    return nullptr;
}

void QSConv::AddPack(std::string_view bundleName, Pack pack) {
    auto made = std::make_shared<const Pack>(std::move(pack));
    auto& packs = cache().packs;
    auto it = packs.find(bundleName);
    if (it == packs.end())
        packs.emplace(std::string(bundleName), std::move(made));
    else
        it->second = std::move(made);
}

}  // namespace qs
