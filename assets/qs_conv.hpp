#pragma once
// Converted packs: pictures (and, later, meshes and materials) shipped inside the application in
// place of a downloaded asset bundle, found by the bundle's name. Least form: the per-engine
// cache of packs and the texture lookup; the reader of the shipped packs fills the cache later,
// and until then only AddPack puts packs in it.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Texture;
}

namespace qs {

class QSConv {
public:
    // One parsed pack: its textures by name, owned by whoever made them (content or the engine).
    struct Pack {
        std::map<std::string, eng::Texture*, std::less<>> textures;
    };

    // Whether a pack exists for the bundle name; the answer is kept per name, a negative one too.
    static bool Has(std::string_view bundleName);
    // The named texture of the bundle's pack; none, with a line, when the pack lacks it.
    static eng::Texture* GetTexture(std::string_view bundleName, std::string_view textureName);
    // Puts a pack in the cache under the bundle name, in place of any earlier answer for it.
    static void AddPack(std::string_view bundleName, Pack pack);

private:
    struct Cache {
        // None: known to have no pack.
        std::map<std::string, std::shared_ptr<const Pack>, std::less<>> packs;
    };
    static Cache& cache();
    static const Pack* Find(std::string_view bundleName);
};

}  // namespace qs
