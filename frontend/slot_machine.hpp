#pragma once
// The slot machine apart from its screen: reel strips built from the catalogue's distributions,
// a spin drawing one position per reel from a number provider, the choice of the best matching
// line, and the attempts held.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/currency_type.hpp"
#include "core/noise.hpp"
#include "frontend/slot_reel_distribution.hpp"

namespace qs {

class CustomisationMgr;
class SlotMachineSaveLoadHandler;

// One winning line: the tile each reel must show (a negative id matches any tile) and its pay.
class SlotWinSet {
public:
    SlotWinSet(int reelA, int reelB, int reelC, int winAmount, CurrencyType currencyType, std::string localisationKey)
        : reelA(reelA),
          reelB(reelB),
          reelC(reelC),
          winAmount(winAmount),
          currencyType(currencyType),
          localisationKey(std::move(localisationKey)) {}

    bool IsWin(int a, int b, int c) const {
        return WillReelGiveWin(reelA, a) && WillReelGiveWin(reelB, b) && WillReelGiveWin(reelC, c);
    }
    static bool WillReelGiveWin(int lineTileID, int reelTileID) { return lineTileID < 0 || lineTileID == reelTileID; }

    int reelA;
    int reelB;
    int reelC;
    int winAmount;
    CurrencyType currencyType;
    std::string localisationKey;
};

class SlotNumberProvider {
public:
    virtual ~SlotNumberProvider() = default;
    virtual int GetNumber() = 0;
};

// Seeded from the engine's random stream when made, so runs with one seed repeat.
class SlotRandomNumberProvider : public SlotNumberProvider {
public:
    // Seeded from the current engine's stream.
    SlotRandomNumberProvider();
    explicit SlotRandomNumberProvider(int seed) : rand(seed) {}
    // In [0, 2147483647).
    int GetNumber() override;

    RandomNumberGenerator rand;
};

class SlotTestNumberProvider : public SlotNumberProvider {
public:
    explicit SlotTestNumberProvider(int number) : number(number) {}
    int GetNumber() override { return number; }

    int number;
};

struct ReelDistributionSet {
    std::vector<SlotReelDistribution> distributionA;
    std::vector<SlotReelDistribution> distributionB;
    std::vector<SlotReelDistribution> distributionC;
};

class SlotMachine {
public:
    static constexpr int virtualReelSlots = 64;

    // Attempts are clamped to 0..maximumAttempts. A set with an empty reel makes a machine
    // whose spins leave that reel on position 0 and tile 0; the factory builds none of those.
    SlotMachine(int attempts, int maximumAttempts, std::vector<SlotWinSet> winSets, ReelDistributionSet distributionSet,
                std::unique_ptr<SlotNumberProvider> numberProvider);
    SlotMachine(const SlotMachine&) = delete;
    SlotMachine& operator=(const SlotMachine&) = delete;

    bool CanBeUsed() const { return AttemptsLeft > 0; }
    bool CanAttemptsBeAdded() const { return AttemptsLeft != maxAttempts; }
    // No upper check: callers ask CanAttemptsBeAdded first.
    void GiveAttempt() { ++AttemptsLeft; }
    // Uses an attempt when one is left, spins, and keeps the best matching line (or none).
    const SlotWinSet* GetResult();
    // The position of LastWinSet in the win sets, -1 when there is none.
    int LastWinSetIndex() const;

    // Whether every reel of the set has a strip to stop on.
    static bool HasEveryReel(const ReelDistributionSet& set);
    // The strip of one reel: the tile id at each position.
    static std::vector<int> CreateReelDefinition(const std::vector<SlotReelDistribution>& distributions);
    static int CountReelLength(const std::vector<SlotReelDistribution>& distributions);
    static int FindTileIDFromReelDistribution(int position, const std::vector<SlotReelDistribution>& distributions);
    // The tile of the first distribution listing number mod 64, else 0. Unused by the game.
    static int GetRealReelPosition(int number, const std::vector<SlotReelDistribution>& distributions);

    const std::vector<SlotWinSet>& WinSets() const { return winSets; }
    const std::vector<int>& ReelDefinitionA() const { return reelDefinition_A; }
    const std::vector<int>& ReelDefinitionB() const { return reelDefinition_B; }
    const std::vector<int>& ReelDefinitionC() const { return reelDefinition_C; }
    int ReelAPosition() const { return reelA_position; }
    int ReelBPosition() const { return reelB_position; }
    int ReelCPosition() const { return reelC_position; }
    int MaxAttempts() const { return maxAttempts; }

    int AttemptsLeft = 0;
    // Points into WinSets(), or null.
    const SlotWinSet* LastWinSet = nullptr;
    int reelA_tileID = 0;
    int reelB_tileID = 0;
    int reelC_tileID = 0;

private:
    void Spin();
    // n reduced onto the strip, never negative; 0 on an empty strip.
    static int ReelPosition(int n, const std::vector<int>& strip);
    static int GetTileIDFromReelPosition(int position, const std::vector<int>& strip);

    int maxAttempts;
    std::vector<SlotWinSet> winSets;
    std::unique_ptr<SlotNumberProvider> numberProvider;
    ReelDistributionSet reelDistributionSet;
    int reelA_position = 0;
    int reelB_position = 0;
    int reelC_position = 0;
    std::vector<int> reelDefinition_A;
    std::vector<int> reelDefinition_B;
    std::vector<int> reelDefinition_C;
};

class SlotMachineFactory {
public:
    virtual ~SlotMachineFactory() = default;
    // Null when the data cannot make a machine; the caller reports it.
    virtual std::unique_ptr<SlotMachine> GetSlotMachine() = 0;
};

class SlotMachineIngameFactory : public SlotMachineFactory {
public:
    static constexpr int maxAttempts = 99;

    // Both are read when a machine is made, and must outlive the call only.
    SlotMachineIngameFactory(const SlotMachineSaveLoadHandler& slotMachineSaveLoadHandler,
                             const CustomisationMgr& catalogue)
        : slotMachineSaveLoadHandler(slotMachineSaveLoadHandler), catalogue(catalogue) {}

    // None with fewer than three probability sets or a reel whose strip is empty.
    std::unique_ptr<SlotMachine> GetSlotMachine() override;

private:
    const SlotMachineSaveLoadHandler& slotMachineSaveLoadHandler;
    const CustomisationMgr& catalogue;
};

}  // namespace qs
