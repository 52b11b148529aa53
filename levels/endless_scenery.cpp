/*
 * Lays a strip of scenery tiles ahead of the player and takes up those left behind.
 * SceneryRenderer asks its policy for a tile id, gets the object from SceneryFactory, sets it at
 * carriageX and moves carriageX on by the tile's width. A tile left behind goes back to the
 * factory's idle list and raises tilesToAdd, which a later update works off. Each id stands for
 * one scene object, so it can be in the street only once at a time. SceneryTileComponent strips
 * and batches a tile after it has been placed.
 */
#include "levels/endless_scenery.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_scenery_policies.hpp"

namespace qs {

namespace {

// Only y and z last in a laid tile, since AddLeadingTile overwrites x.
const eng::Vec3 kSceneryTileHome{0, -0.1052181f, -4.124292f};

const SceneryTileMeta* SceneryFindTile(const std::vector<SceneryTileMeta>& tiles, int id) {
    for (const SceneryTileMeta& t : tiles)
        if (t.TileID == id) return &t;
    return nullptr;
}

}  // namespace

void SubBackgroundMeta::describe(eng::TypeBuilder<SubBackgroundMeta>& b) {
    b.field("id", &SubBackgroundMeta::id)
        .field("width", &SubBackgroundMeta::width)
        .field("geometry", &SubBackgroundMeta::geometry);
}

void BackgroundMeta::describe(eng::TypeBuilder<BackgroundMeta>& b) {
    b.field("useBackground", &BackgroundMeta::useBackground)
        .field("backgroundObject", &BackgroundMeta::backgroundObject)
        .field("subObjects", &BackgroundMeta::subObjects)
        .field("favouredPosition", &BackgroundMeta::favouredPosition);
}

void SceneryTileMeta::describe(eng::TypeBuilder<SceneryTileMeta>& b) {
    b.field("geometry", &SceneryTileMeta::geometry)
        .field("Width", &SceneryTileMeta::Width)
        .field("TileID", &SceneryTileMeta::TileID)
        .field("similarToOtherTile", &SceneryTileMeta::similarToOtherTile);
}

// ---- Tile set ---------------------------------------------------------------------------------

const SceneryTileMeta* SceneryTileSet::GetTile(int id) const { return SceneryFindTile(Tiles, id); }

// List A is searched first, so an id found in both lists resolves to A's record.
const SceneryTileMeta* SceneryTileSet::GetVendingMachineTile(int id) const {
    if (const SceneryTileMeta* t = SceneryFindTile(VendingMachineTilesA, id)) return t;
    return SceneryFindTile(VendingMachineTilesB, id);
}

void SceneryTileSet::describe(eng::TypeBuilder<SceneryTileSet>& b) {
    b.field("Tiles", &SceneryTileSet::Tiles)
        .field("VendingMachineTilesA", &SceneryTileSet::VendingMachineTilesA)
        .field("VendingMachineTilesB", &SceneryTileSet::VendingMachineTilesB);
}

void SceneryTileSetContainer::on_create() {
    if (EndlessBootstrapper* bootstrapper = world().find_first<EndlessBootstrapper>()) {
        bootstrapper->InjectBackground(background);
        bootstrapper->InjectTilesets(*this);
    } else {
        eng::Log::warning("SceneryTileSetContainer: no EndlessBootstrapper to take the scenery", &object());
    }
    // Vending tiles stay as authored: their machines stand off the street until placed.
    for (const SceneryTileMeta& t : sceneryTiles)
        if (eng::Object* g = t.geometry.get()) g->set_active(false);
}

void SceneryTileSetContainer::describe(eng::TypeBuilder<SceneryTileSetContainer>& b) {
    b.field("sceneryTiles", &SceneryTileSetContainer::sceneryTiles)
        .field("vendingMachineTilesA", &SceneryTileSetContainer::vendingMachineTilesA)
        .field("vendingMachineTilesB", &SceneryTileSetContainer::vendingMachineTilesB)
        .field("background", &SceneryTileSetContainer::background)
        .field("isTransition", &SceneryTileSetContainer::isTransition);
}

// ---- Tile preparation -------------------------------------------------------------------------

void SceneryTileComponent::StripTile(eng::Object& o, bool dropParticles) {
    // The tile's own object is treated more gently than those below it. A light takes a child's
    // whole object with it, and a particle system switches the child off, while on the tile only
    // the component is destroyed or disabled, because the tile is used again.
    const bool tile = &o == &object();
    for (eng::Component* c : o.components()) {
        if (c->destroying() || !dynamic_cast<eng::Light*>(c)) continue;
        // A light on the tile itself goes alone: the tile stays in the street.
        if (!tile) {
            world().destroy(&o);
            // The children go with the destroyed object, so there is nothing left to strip below
            // it.
            return;
        }
        world().destroy(c);
    }
    if (dropParticles)
        for (eng::Component* c : o.components())
            if (auto* particles = dynamic_cast<eng::ParticleSystem*>(c)) {
                if (tile)
                    particles->set_enabled(false);
                else
                    o.set_active(false);
                break;
            }
    for (eng::Object* child : o.children()) StripTile(*child, dropParticles);
}

void SceneryTileComponent::on_update() {
    if (!staticCombineNow) return;
    // Cleared first, so the work runs once per placement; AddLeadingTile sets the flag again
    // whenever the tile is laid.
    staticCombineNow = false;
    const int quality = eng::platform().quality.level();
    // Quality levels 0 and 1 lose their particles; from level 2 up they stay.
    StripTile(object(), quality <= 1);
    eng::StaticBatching::combine(&object());
    object().set_active(false);
    object().set_active(true);
}

void SceneryTileComponent::describe(eng::TypeBuilder<SceneryTileComponent>& b) {
    // Before the bootstrapper's update, so a tile placed in a frame is prepared in the next.
    b.priority(-1)
        .field("tileID", &SceneryTileComponent::tileID)
        .field("width", &SceneryTileComponent::width)
        .field("makeNewMesh", &SceneryTileComponent::makeNewMesh)
        .field("useCombineTransform", &SceneryTileComponent::useCombineTransform)
        .field("combineMeshesNow", &SceneryTileComponent::combineMeshesNow)
        .field("staticCombineNow", &SceneryTileComponent::staticCombineNow);
}

// ---- Factory ----------------------------------------------------------------------------------

eng::Object* SceneryFactory::CreateTile(int ID) {
    // Creates the bucket on the first request for an id. RecycleTile depends on it and throws for
    // an id without one.
    Bucket& bucket = buckets[ID];
    eng::Object* tile = nullptr;
    // Takes the tile recycled last, dropping references whose object has gone in the meantime.
    while (!tile && !bucket.idle.empty()) {
        tile = bucket.idle.back().get();
        bucket.idle.pop_back();
    }
    if (!tile) {
        // With nothing idle the record's own object is handed out, even if it is already in the
        // street. Callers therefore ask HasIdleTile first.
        const SceneryTileMeta* meta = tileSet ? tileSet->GetTile(ID) : nullptr;
        if (!meta && tileSet) meta = tileSet->GetVendingMachineTile(ID);
        if (!meta) throw std::out_of_range("Specified geometry Prefab does not exist in Tileset");
        tile = meta->geometry.get();
        if (!tile) throw std::out_of_range("Specified geometry Prefab does not exist in Tileset");
        // Tiles are never copied: the record's own object is the tile.
        tile->set_position(kSceneryTileHome);
        SceneryTileComponent* component = tile->get_or_add<SceneryTileComponent>();
        // Id and width are copied onto the object, so that recycling and the carriage need no
        // search of the tile set.
        component->tileID = meta->TileID;
        component->width = meta->Width;
    }
    bucket.issued = true;
    // AddLeadingTile multiplies a half turn onto this rotation. Without the reset a reused tile
    // would face the other way at every second placement.
    tile->set_rotation(eng::Quat::identity());
    return tile;
}

void SceneryFactory::RecycleTile(eng::Object* tile) {
    if (!tile) throw std::invalid_argument("NULL object passed to RecycleTile()");
    SceneryTileComponent* component = tile->get<SceneryTileComponent>();
    if (!component) throw std::invalid_argument("NON-tile object type passed to RecycleTile()");
    auto it = buckets.find(component->tileID);
    if (it == buckets.end()) throw std::invalid_argument("Tile Object did not originate from a Bucket");
    tile->set_active(false);
    it->second.idle.push_back(tile->ref());
}

// An id not asked for yet counts as idle, even one that no tile set holds; CreateTile then throws
// for it. After the first issue only a live object in the idle list counts.
bool SceneryFactory::HasIdleTile(int ID) const {
    auto it = buckets.find(ID);
    if (it == buckets.end()) return true;
    for (const eng::Ref<eng::Object>& r : it->second.idle)
        if (r) return true;
    return !it->second.issued;
}

// ---- Renderer ---------------------------------------------------------------------------------

SceneryRenderer::SceneryRenderer(std::shared_ptr<SceneryFactory> factory) : tileFactory(std::move(factory)) {
    const size_t tiles = tileFactory && tileFactory->tileSet ? tileFactory->tileSet->TileCount() : 0;
    tileBucket.reserve(tiles + size_t(tilesToAdd));
}

void SceneryRenderer::ResetCarriage() {
    carriageX = carriageXStartVal;
    // Starts the positions given to the policy from 1 again, which RegenerateScenery alone does
    // not do.
    leadingPosition = 1;
    if (eng::Object* player = playerTransform.get()) {
        eng::Vec3 p = player->position();
        p.x = 0;
        player->set_position(p);
    }
}

void SceneryRenderer::RegenerateScenery() {
    // Must come first: it makes the ids idle again and adds the number of removed tiles to
    // tilesToAdd, so that the Update below can lay the whole strip anew.
    RemoveAllTiles();
    carriageX = carriageXStartVal;
    RegenerateBackground();
    Update(false);
}

void SceneryRenderer::Update(bool removeTrailingTiles) {
    // Adding comes before removing, so a tile taken up in this update is replaced in the next one
    // at the earliest.
    AddLeadingTiles();
    eng::Object* player = playerTransform.get();
    if (!removeTrailingTiles || !player) return;
    const float x = player->position().x;
    RemoveTrailingTiles(x - trailingDistance);
    if (background) MoveBackground(x);
}

void SceneryRenderer::AddLeadingTiles() {
    while (tilesToAdd > 0) {
        // A failure leaves both counters as they are, so the same position is tried again in the
        // next update.
        if (!AddLeadingTile(leadingPosition)) return;
        --tilesToAdd;
        ++leadingPosition;
    }
}

bool SceneryRenderer::AddLeadingTile(int position) {
    if (!policy || !tileFactory) return false;
    // Each id has one object, and a policy may name one that is in the street already: it is
    // asked again, at most once per tile of the set.
    const size_t tries = std::max<size_t>(1, tileFactory->tileSet ? tileFactory->tileSet->TileCount() : 0);
    eng::Object* tile = nullptr;
    for (size_t i = 0; i < tries && !tile; ++i) {
        const int id = policy->GetTileID(position);
        // An empty policy ends the attempt at once. The error is logged once per renderer, not in
        // each update.
        if (id == SceneryPolicy::NoTile) {
            if (!reportedNoTiles_) eng::Log::error("SceneryRenderer: the scenery has no tiles to place");
            reportedNoTiles_ = true;
            return false;
        }
        // An id already in the street leaves tile null, and the loop asks the policy again for the
        // same position.
        if (tileFactory->HasIdleTile(id)) tile = tileFactory->CreateTile(id);
    }
    if (!tile) {
        if (!warnedNoIdleTile_)
            eng::Log::warning("SceneryRenderer: every tile the policy offers is in the street; the tile waits");
        warnedNoIdleTile_ = true;
        return false;
    }
    tileBucket.push_back(tile->ref());
    tile->set_rotation(tile->rotation() * eng::Quat::angle_axis(-180.0f, eng::Vec3::up()));
    eng::Vec3 p = tile->position();
    // Tiles stand edge to edge: from a carriageX of 0, widths 10 and 12 put tiles at 0 and 10 and
    // leave the carriage at 22.
    p.x = carriageX;
    tile->set_position(p);
    SceneryTileComponent* component = tile->get<SceneryTileComponent>();
    if (component) {
        carriageX += component->width;
        component->staticCombineNow = true;
    }
    tile->set_active(true);
    return true;
}

void SceneryRenderer::RemoveTrailingTiles(float trailingPosition) {
    while (!tileBucket.empty()) {
        eng::Object* first = tileBucket.front().get();
        // Tiles are stored in the order they were laid, so the first one still in range ends the
        // search. With a trailing position of 30 and tiles at 8, 20 and 32, two go and the third
        // stays.
        if (first && first->position().x >= trailingPosition) break;
        // A tile that went with its scene leaves nothing to recycle.
        if (first) tileFactory->RecycleTile(first);
        tileBucket.erase(tileBucket.begin());
        // Counted for a vanished tile too, or the strip would stay one tile shorter for good.
        ++tilesToAdd;
    }
    // The leading tiles are added before this, so in steady play tilesToAdd is 0 here unless a
    // tile went just now; only while tiles are owed do the sides follow the player each update,
    // the street ahead being shorter than it should be.
    eng::Object* player = playerTransform.get();
    if (!tileBucket.empty() && OnTrailingTileRemove && tilesToAdd > 0 && player) {
        const float x = player->position().x;
        OnTrailingTileRemove(x + LeftPlayerLimit, x + RightPlayerLimit);
    }
}

void SceneryRenderer::RemoveAllTiles() {
    for (const eng::Ref<eng::Object>& r : tileBucket) {
        if (eng::Object* tile = r.get()) tileFactory->RecycleTile(tile);
        ++tilesToAdd;
    }
    tileBucket.clear();
    // The limits go out without the player's x added, as they would for a player at x = 0.
    if (OnTrailingTileRemove) OnTrailingTileRemove(LeftPlayerLimit, RightPlayerLimit);
}

void SceneryRenderer::AddBackground(const BackgroundMeta& meta) {
    background = meta;
    if (eng::Object* o = background->backgroundObject.get()) o->set_position(background->favouredPosition);
    RegenerateBackground();
}

void SceneryRenderer::RegenerateBackground() {
    if (!background) return;
    // Pieces are set end to end from local x = 0: widths 20 and 30 put them at 0 and 20 and leave
    // the carriage at 50, where MoveBackground sets the next one.
    backgroundCarriageX = 0;
    for (const SubBackgroundMeta& sub : background->subObjects) {
        if (eng::Object* g = sub.geometry.get()) g->set_local_position({backgroundCarriageX, 0, 0});
        // A piece without geometry still takes up its width, leaving a gap.
        backgroundCarriageX += sub.width;
    }
}

void SceneryRenderer::MoveBackground(float playerX) {
    if (!background || background->subObjects.empty()) return;
    // The first piece's width sets the margin for the whole row. With a width of 20 and the player
    // at x = 100, pieces below x = 70 move to the far end.
    const float w = background->subObjects.front().width;
    for (const SubBackgroundMeta& sub : background->subObjects) {
        eng::Object* g = sub.geometry.get();
        if (!g || g->position().x >= playerX - 1.5f * w) continue;
        g->set_local_position({backgroundCarriageX, 0, 0});
        // Moved on after each piece, so that several pieces shifted in one update line up instead
        // of overlapping.
        backgroundCarriageX += sub.width;
    }
}

}  // namespace qs
