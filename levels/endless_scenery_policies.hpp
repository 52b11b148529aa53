/*
 * Interchangeable sources of tile ids behind one call, GetTileID. Apart from the fixed one, each
 * shuffles its ids when built and changes its own state with every draw, so asking twice uses up
 * two tiles. They differ in when a drawn id may come round again.
 */
#pragma once
// Which tile comes next in the endless street. Every draw comes from the bootstrapper's seeded
// generator, so a run's street follows from its seed.
#include <climits>
#include <memory>
#include <vector>

namespace qs {

class Randomizer;
class SceneryTileSet;
// A scoped enum declared without its values is still a complete type, so a policy can hold one by
// value here.
enum class EndlessWaveType;

class SceneryPolicy {
public:
    // Answered when the policy has no tile at all to give.
    static constexpr int NoTile = INT_MIN;

    virtual ~SceneryPolicy() = default;
    // Only the vending machine policy reads the position; the others answer by the number of calls
    // alone.
    virtual int GetTileID(int position) = 0;
};

class SceneryPolicy_Fixed : public SceneryPolicy {
public:
    int tileID;

    explicit SceneryPolicy_Fixed(int id) : tileID(id) {}
    int GetTileID(int) override { return tileID; }
};

class SceneryPolicy_ScrabbleBag : public SceneryPolicy {
public:
    std::vector<int> bagContents;
    // Borrowed, not owned: the generator has to outlive the policy, which draws from it again at
    // each reshuffle.
    Randomizer* randomNumber;
    int currentPosition = 0;

    SceneryPolicy_ScrabbleBag(Randomizer& random, std::vector<int> bag);
    int GetTileID(int position) override;
};

// Drawn ids wait in usedBin, and the draw that empties the bag puts the oldest `span` of them
// back. With five tiles and a span of 3, the last two drawn sit out the next round.
class SceneryPolicy_RandomQueue : public SceneryPolicy {
public:
    std::vector<int> bagContents;
    std::vector<int> usedBin;
    int span;
    Randomizer* randomNumber;
    int currentPosition = 0;

    SceneryPolicy_RandomQueue(Randomizer& random, const SceneryTileSet& tiles, int span);
    int GetTileID(int position) override;
};

class SceneryPolicy_TheWexbarrowShuffle : public SceneryPolicy {
public:
    std::vector<int> normalTiles;
    std::vector<int> similarTiles;
    std::vector<int> bagContents;
    int span;
    Randomizer* randomNumber;
    int currentPosition = 0;
    int counter = 0;

    SceneryPolicy_TheWexbarrowShuffle(Randomizer& random, const SceneryTileSet& tiles, int span);
    int GetTileID(int position) override;
    // Rebuilds the bag from both lists and drops whatever was left undealt. Given enough normal
    // tiles, the similar ones go in at 0, 2, 5 and so on, which spaces them out.
    void WexbarrowShuffle();
};

class SceneryPolicy_VendingMachines : public SceneryPolicy {
public:
    // Tiles this wide or wider are kept out of the ordinary bag; machine tiles are not measured.
    static constexpr float widthThreshold = 10.0f;

    std::vector<int> bagContents;
    std::vector<int> usedBin;
    std::vector<int> bagVendingTilesA;
    std::vector<int> usedVendingTilesA;
    std::vector<int> bagVendingTilesB;
    std::vector<int> usedVendingTilesB;
    Randomizer* randomizer;
    int span;
    int currentPosition = 0;
    EndlessWaveType waveType;
    std::shared_ptr<SceneryTileSet> tileset;

    SceneryPolicy_VendingMachines(std::shared_ptr<SceneryTileSet> tiles, Randomizer& random, int span,
                                  EndlessWaveType type);
    int GetTileID(int position) override;
};

}  // namespace qs
