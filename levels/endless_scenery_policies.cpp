#include "levels/endless_scenery_policies.hpp"

#include <algorithm>
#include <cstdint>

#include "core/noise.hpp"
#include "levels/endless_scenery.hpp"
#include "levels/vending_machine_manager.hpp"

namespace qs {

namespace {

void SceneryShuffleIds(std::vector<int>& ids, Randomizer& random) {
    const size_t n = ids.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = std::min(size_t(random.GetValue() * float(n)), n - 1);
        std::swap(ids[i], ids[j]);
    }
}

std::vector<int> SceneryIdsOf(const std::vector<SceneryTileMeta>& tiles) {
    std::vector<int> ids;
    ids.reserve(tiles.size());
    for (const SceneryTileMeta& t : tiles) ids.push_back(t.TileID);
    return ids;
}

constexpr size_t kSceneryAllButLastDrawn = SIZE_MAX;

// Takes the head of the bag into the used bin. An empty bag first takes back the whole bin,
// so a bag of one tile keeps answering; with nothing in either there is no tile. When the draw
// empties the bag, the `returned` oldest entries of the bin go back in, shuffled.
int SceneryDrawFromBag(std::vector<int>& bag, std::vector<int>& used, size_t returned, Randomizer& random) {
    if (bag.empty()) {
        bag.insert(bag.end(), used.begin(), used.end());
        used.clear();
        SceneryShuffleIds(bag, random);
    }
    if (bag.empty()) return SceneryPolicy::NoTile;
    const int id = bag.front();
    bag.erase(bag.begin());
    used.push_back(id);
    if (bag.empty()) {
        const size_t n = returned == kSceneryAllButLastDrawn ? used.size() - 1 : std::min(returned, used.size());
        bag.insert(bag.end(), used.begin(), used.begin() + std::ptrdiff_t(n));
        used.erase(used.begin(), used.begin() + std::ptrdiff_t(n));
        SceneryShuffleIds(bag, random);
    }
    return id;
}

}  // namespace

SceneryPolicy_ScrabbleBag::SceneryPolicy_ScrabbleBag(Randomizer& random, std::vector<int> bag)
    : bagContents(std::move(bag)), randomNumber(&random) {
    SceneryShuffleIds(bagContents, *randomNumber);
}

int SceneryPolicy_ScrabbleBag::GetTileID(int) {
    if (bagContents.empty()) return NoTile;
    const int id = bagContents[size_t(currentPosition)];
    if (++currentPosition >= int(bagContents.size())) {
        currentPosition = 0;
        SceneryShuffleIds(bagContents, *randomNumber);
    }
    return id;
}

SceneryPolicy_RandomQueue::SceneryPolicy_RandomQueue(Randomizer& random, const SceneryTileSet& tiles, int span)
    : bagContents(SceneryIdsOf(tiles.Tiles)), span(span), randomNumber(&random) {
    usedBin.reserve(bagContents.size());
    SceneryShuffleIds(bagContents, *randomNumber);
}

int SceneryPolicy_RandomQueue::GetTileID(int) {
    return SceneryDrawFromBag(bagContents, usedBin, size_t(std::max(span, 0)), *randomNumber);
}

SceneryPolicy_TheWexbarrowShuffle::SceneryPolicy_TheWexbarrowShuffle(Randomizer& random, const SceneryTileSet& tiles,
                                                                     int span)
    : span(span), randomNumber(&random) {
    for (const SceneryTileMeta& t : tiles.Tiles)
        (t.similarToOtherTile ? similarTiles : normalTiles).push_back(t.TileID);
    bagContents.reserve(tiles.Tiles.size());
    WexbarrowShuffle();
}

void SceneryPolicy_TheWexbarrowShuffle::WexbarrowShuffle() {
    SceneryShuffleIds(normalTiles, *randomNumber);
    SceneryShuffleIds(similarTiles, *randomNumber);
    bagContents.assign(normalTiles.begin(), normalTiles.end());
    for (size_t k = 0; k < similarTiles.size(); ++k) {
        // The draw is truncated before it is doubled, so the offset is -1 for every draw.
        const int offset = int(randomNumber->GetValue()) * 2 - 1;
        const int last = std::max(int(bagContents.size()) - 1, 0);
        const int at = std::clamp(int(3 * k) + offset, 0, last);
        bagContents.insert(bagContents.begin() + at, similarTiles[k]);
    }
}

int SceneryPolicy_TheWexbarrowShuffle::GetTileID(int) {
    if (bagContents.empty()) WexbarrowShuffle();
    if (bagContents.empty()) return NoTile;
    ++counter;
    const int id = bagContents.front();
    bagContents.erase(bagContents.begin());
    if (counter >= span) {
        counter = 0;
        WexbarrowShuffle();
    }
    return id;
}

SceneryPolicy_VendingMachines::SceneryPolicy_VendingMachines(std::shared_ptr<SceneryTileSet> tiles, Randomizer& random,
                                                             int span, EndlessWaveType type)
    : randomizer(&random), span(span), waveType(type), tileset(std::move(tiles)) {
    if (tileset) {
        for (const SceneryTileMeta& t : tileset->Tiles)
            if (t.Width < widthThreshold) bagContents.push_back(t.TileID);
        bagVendingTilesA = SceneryIdsOf(tileset->VendingMachineTilesA);
        bagVendingTilesB = SceneryIdsOf(tileset->VendingMachineTilesB);
    }
    usedBin.reserve(bagContents.size());
    usedVendingTilesA.reserve(bagVendingTilesA.size());
    usedVendingTilesB.reserve(bagVendingTilesB.size());
    SceneryShuffleIds(bagContents, *randomizer);
    SceneryShuffleIds(bagVendingTilesA, *randomizer);
    SceneryShuffleIds(bagVendingTilesB, *randomizer);
}

int SceneryPolicy_VendingMachines::GetTileID(int position) {
    currentPosition = position;
    const bool vendingSpot = position == 3 || position == 4;
    std::vector<int>* bag = &bagContents;
    std::vector<int>* used = &usedBin;
    if (vendingSpot && waveType == EndlessWaveType::VendingMachineTypeB) {
        bag = &bagVendingTilesB;
        used = &usedVendingTilesB;
    } else if (vendingSpot && waveType == EndlessWaveType::VendingMachineTypeA) {
        bag = &bagVendingTilesA;
        used = &usedVendingTilesA;
    }
    // A scenery without machines of the wave's kind lays its street on as usual, rather than
    // stopping at the spot where the machine would stand.
    if (bag->empty() && used->empty()) {
        bag = &bagContents;
        used = &usedBin;
    }
    // All but the tile just drawn go back, so it cannot come straight out again.
    return SceneryDrawFromBag(*bag, *used, kSceneryAllButLastDrawn, *randomizer);
}

}  // namespace qs
