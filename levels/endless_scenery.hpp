#pragma once
// The endless street's tiles: the records a scenery scene authors, the set made of them, the
// factory that pools one object per tile id, and the renderer that keeps a strip of tiles ahead
// of the player and recycles those that fall behind.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/maths.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class SceneryPolicy;

struct SubBackgroundMeta {
    int id = 0;
    float width = 0;
    eng::Ref<eng::Object> geometry;

    static void describe(eng::TypeBuilder<SubBackgroundMeta>& b);
};

struct BackgroundMeta {
    bool useBackground = false;
    eng::Ref<eng::Object> backgroundObject;
    std::vector<SubBackgroundMeta> subObjects;
    eng::Vec3 favouredPosition{};

    static void describe(eng::TypeBuilder<BackgroundMeta>& b);
};

struct SceneryTileMeta {
    eng::Ref<eng::Object> geometry;
    float Width = 5.11f;
    int TileID = 0;
    bool similarToOtherTile = false;

    SceneryTileMeta() = default;
    // The record of another object standing for the same tile.
    SceneryTileMeta(const SceneryTileMeta& other, eng::Object* newGeometry)
        : geometry(newGeometry), Width(other.Width), TileID(other.TileID) {}

    static void describe(eng::TypeBuilder<SceneryTileMeta>& b);
};

class SceneryTileSet : public eng::Asset {
public:
    std::vector<SceneryTileMeta> Tiles;
    std::vector<SceneryTileMeta> VendingMachineTilesA;
    std::vector<SceneryTileMeta> VendingMachineTilesB;

    const SceneryTileMeta* GetTile(int id) const;
    const SceneryTileMeta* GetVendingMachineTile(int id) const;
    size_t TileCount() const { return Tiles.size() + VendingMachineTilesA.size() + VendingMachineTilesB.size(); }

    static void describe(eng::TypeBuilder<SceneryTileSet>& b);
};

// At the root of each scenery scene: hands its tiles and background to the endless scene's
// bootstrapper as soon as the scene wakes.
class SceneryTileSetContainer : public eng::Behaviour {
public:
    std::vector<SceneryTileMeta> sceneryTiles;
    std::vector<SceneryTileMeta> vendingMachineTilesA;
    std::vector<SceneryTileMeta> vendingMachineTilesB;
    BackgroundMeta background;
    bool isTransition = false;

    void on_create() override;

    static void describe(eng::TypeBuilder<SceneryTileSetContainer>& b);
};

// On every tile object. A tile just placed is prepared on the next frame, once it is active.
class SceneryTileComponent : public eng::Behaviour {
public:
    int tileID = 0;
    float width = 0;
    bool makeNewMesh = false;
    bool useCombineTransform = false;
    bool combineMeshesNow = false;
    bool staticCombineNow = false;

    void on_update() override;

    static void describe(eng::TypeBuilder<SceneryTileComponent>& b);

private:
    void StripTile(eng::Object& o, bool dropParticles);
};

class ISceneryFactory {
public:
    virtual ~ISceneryFactory() = default;
    virtual eng::Object* CreateTile(int ID) = 0;
    virtual void RecycleTile(eng::Object* tile) = 0;
};

class SceneryFactory : public ISceneryFactory {
public:
    struct Bucket {
        std::vector<eng::Ref<eng::Object>> idle;
        bool issued = false;  // the id's one object has been handed out at least once
    };

    std::map<int, Bucket> buckets;
    std::shared_ptr<SceneryTileSet> tileSet;

    explicit SceneryFactory(std::shared_ptr<SceneryTileSet> set) : tileSet(std::move(set)) {}

    eng::Object* CreateTile(int ID) override;
    void RecycleTile(eng::Object* tile) override;
    // Whether CreateTile would hand out an object that is not already in the street. An id the
    // set lacks counts as idle, so that asking for it raises the factory's error.
    bool HasIdleTile(int ID) const;
};

class SceneryRenderer {
public:
    using TileRemoveDel = eng::Delegate<void(float, float)>;

    static constexpr float LeftPlayerLimit = -9.0f;
    static constexpr float RightPlayerLimit = 36.0f;
    static constexpr float carriageXStartVal = -15.5f;
    static constexpr float trailingDistance = 21.0f;

    std::shared_ptr<SceneryPolicy> policy;
    int leadingPosition = 0;
    eng::Ref<eng::Object> trailingTile;
    std::shared_ptr<SceneryFactory> tileFactory;
    std::vector<eng::Ref<eng::Object>> tileBucket;
    eng::Ref<eng::Object> playerTransform;
    TileRemoveDel OnTrailingTileRemove;
    std::optional<BackgroundMeta> background;
    float carriageX = carriageXStartVal;
    int tilesToAdd = 6;
    float backgroundCarriageX = 0;

    explicit SceneryRenderer(std::shared_ptr<SceneryFactory> factory);

    void RegisterTileRemoveDelegate(TileRemoveDel callback) { OnTrailingTileRemove = std::move(callback); }
    void SetPlayer(eng::Object* player) { playerTransform = eng::Ref<eng::Object>(player); }
    void SetPolicy(std::shared_ptr<SceneryPolicy> p) { policy = std::move(p); }
    void ResetCarriage();
    void RegenerateScenery();
    void Update(bool removeTrailingTiles);
    void RemoveTrailingTiles(float trailingPosition);
    void RemoveAllTiles();
    void AddLeadingTiles();
    // False when no tile could be placed: it stays owed until a later update.
    bool AddLeadingTile(int position);
    void AddBackground(const BackgroundMeta& meta);
    void RegenerateBackground();
    void MoveBackground(float playerX);
    void RemoveBackground() { background.reset(); }

private:
    bool warnedNoIdleTile_ = false;
    bool reportedNoTiles_ = false;
};

}  // namespace qs
