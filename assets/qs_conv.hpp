#pragma once
// Converted packs: meshes, textures, materials and bone names shipped inside the application in
// place of a downloaded asset bundle, found by a key made from the bundle's name, each parsed at
// most once per run; and the tab-separated element databases beside them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"

namespace eng {
class Material;
class Mesh;
class Object;
class Shader;
class Texture;
class Texture2D;
}  // namespace eng

namespace qs {

class QSConv {
public:
    // One parsed pack. It owns what it read; users share it and never free it.
    struct Pack {
        std::unique_ptr<eng::Mesh> mesh;
        // The mesh has both bone weights and bind poses.
        bool skinned = false;
        std::map<std::string, std::unique_ptr<eng::Texture2D>, std::less<>> textures;
        // None until a bone-name chunk is read.
        std::optional<std::vector<std::string>> boneNames;
        // In the order the names were first read; a repeat replaces the value in place.
        std::vector<std::pair<std::string, std::unique_ptr<eng::Material>>> materials;

        Pack();
        ~Pack();
        Pack(Pack&&) noexcept;
        Pack& operator=(Pack&&) noexcept;
        eng::Texture* FindTexture(std::string_view name) const;
        eng::Material* FindMaterial(std::string_view name) const;
    };
    // What ReadPack made of some bytes: the pack as far as it got, and why it stopped (empty
    // when it read to the end).
    struct PackRead {
        std::unique_ptr<Pack> pack;
        std::string error;
    };
    struct TextureRead {
        std::unique_ptr<eng::Texture2D> texture;
        std::string error;
    };
    // Where resources come from: the text or bytes under a resource identity, or none. The
    // bound content serves by default.
    using Source = std::function<const std::string*(std::string_view identity)>;

    static std::string Key(std::string_view bundleName);
    // Whether a pack exists for the bundle name; kept per name as given, a negative answer too.
    static bool Has(std::string_view bundleName);
    // Whether the database exists, looked up every time.
    static bool HasDatabase(std::string_view name);
    // The lines of a database with at least three tab-separated fields, each split into them.
    static std::vector<std::vector<std::string>> GetDatabase(std::string_view name);

    // The default shader, or none while the project declares neither of its two names.
    static eng::Shader* GetShader();
    static eng::Shader* FindShader(std::string_view shaderName);

    // The bundle's pack, parsed on first use; none when it has no resource.
    static const Pack* LoadPack(std::string_view bundleName);
    static eng::Texture* GetTexture(std::string_view bundleName, std::string_view textureName);
    static std::vector<std::string> GetBoneNames(std::string_view sharedBundleName);
    // The texture of the single-texture pack under the key, used verbatim.
    static eng::Texture* GetStoreTexture(std::string_view key);
    // The inactive, persistent template object of the pack's mesh, kept per name while it lives.
    static eng::Object* GetRendererObject(std::string_view sharedBundleName);
    static eng::Material* GetMaterial(std::string_view materialBundleName, std::string_view materialName);

    // "[QS-CONV] " + s, while fewer than 30 such lines have been written in this run.
    static void Log(std::string_view s);

    // The uncached readers under LoadPack and GetStoreTexture; they write no "load failed" line.
    static PackRead ReadPack(std::string_view bytes);
    static TextureRead ReadStoreTexture(std::string_view bytes);

    // Replaces the resource source of the current engine; none puts the bound content back.
    static void SetSource(Source source);

private:
    struct State {
        std::map<std::string, std::unique_ptr<Pack>, std::less<>> packs;
        std::map<std::string, bool, std::less<>> hasCache;
        std::map<std::string, eng::Ref<eng::Object>, std::less<>> baseObjects;
        eng::Shader* shader = nullptr;
        std::map<std::string, eng::Shader*, std::less<>> shaderCache;
        std::map<std::string, std::unique_ptr<eng::Texture2D>, std::less<>> storeTextures;
        int logCount = 0;
        Source source;
        State();
        ~State();
    };
    static State& state();
    static const std::string* Find(std::string_view identity);
};

}  // namespace qs
