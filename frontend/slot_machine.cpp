/*
 * Turns each reel's distributions into a strip of tile ids, spins by drawing one stop per reel,
 * and picks the line that pays best. The factory rejects data that cannot fill three reels, then
 * hands copies of it to a SlotMachine, which builds its strips once. From then on GetResult drives
 * everything: it spends an attempt, has Spin set positions and tile ids, and matches those ids
 * against the win sets. The chosen line is remembered as a pointer into the machine's own win
 * sets, so that vector must not change while the machine lives.
 */
#include "frontend/slot_machine.hpp"

#include <algorithm>

#include "catalogue/customisation_mgr.hpp"
#include "engine/core/random.hpp"
#include "engine/world/engine.hpp"
#include "frontend/slot_machine_state.hpp"

namespace qs {

SlotRandomNumberProvider::SlotRandomNumberProvider() : rand(int(eng::Engine::current().random().next_u32())) {}

// The remainder is at most 2147483646, so the cast to int cannot overflow.
int SlotRandomNumberProvider::GetNumber() { return int(rand.random() % 2147483647u); }

// The inner max keeps the clamp's bounds in order when maximumAttempts is negative, since
// std::clamp needs low <= high.
SlotMachine::SlotMachine(int attempts, int maximumAttempts, std::vector<SlotWinSet> winSets,
                         ReelDistributionSet distributionSet, std::unique_ptr<SlotNumberProvider> numberProvider)
    : AttemptsLeft(std::clamp(attempts, 0, std::max(maximumAttempts, 0))),
      maxAttempts(maximumAttempts),
      winSets(std::move(winSets)),
      numberProvider(std::move(numberProvider)),
      reelDistributionSet(std::move(distributionSet)) {
    // The strips are read from the member because the distributionSet parameter has already been
    // moved from.
    reelDefinition_A = CreateReelDefinition(reelDistributionSet.distributionA);
    reelDefinition_B = CreateReelDefinition(reelDistributionSet.distributionB);
    reelDefinition_C = CreateReelDefinition(reelDistributionSet.distributionC);
}

int SlotMachine::CountReelLength(const std::vector<SlotReelDistribution>& distributions) {
    size_t length = 0;
    for (const SlotReelDistribution& d : distributions) length += d.numbers.size();
    return int(std::min<size_t>(length, size_t(INT32_MAX)));
}

// A tile id is the index of the first distribution that lists the position, so a number listed
// twice goes to the earlier one. A position listed nowhere falls back to tile 0.
int SlotMachine::FindTileIDFromReelDistribution(int position, const std::vector<SlotReelDistribution>& distributions) {
    for (size_t i = 0; i < distributions.size(); ++i) {
        const std::vector<int>& numbers = distributions[i].numbers;
        if (std::find(numbers.begin(), numbers.end(), position) != numbers.end()) return int(i);
    }
    return 0;
}

// The strip is as long as the count of listed numbers, so those numbers should be exactly 0 to
// length - 1. Lists {0, 1} and {2, 5} give length 4 and strip 0, 0, 1, 0: the 5 is never reached,
// and position 3 falls back to tile 0.
std::vector<int> SlotMachine::CreateReelDefinition(const std::vector<SlotReelDistribution>& distributions) {
    const int length = CountReelLength(distributions);
    std::vector<int> strip(size_t(length), 0);
    for (int p = 0; p < length; ++p) strip[size_t(p)] = FindTileIDFromReelDistribution(p, distributions);
    return strip;
}

int SlotMachine::GetRealReelPosition(int number, const std::vector<SlotReelDistribution>& distributions) {
    // Adding the slot count between two remainders brings negatives into range: -3 gives -3, then
    // 61.
    const int slot = ((number % virtualReelSlots) + virtualReelSlots) % virtualReelSlots;
    return FindTileIDFromReelDistribution(slot, distributions);
}

bool SlotMachine::HasEveryReel(const ReelDistributionSet& set) {
    return CountReelLength(set.distributionA) > 0 && CountReelLength(set.distributionB) > 0 &&
           CountReelLength(set.distributionC) > 0;
}

int SlotMachine::ReelPosition(int n, const std::vector<int>& strip) {
    if (strip.empty()) return 0;
    const int length = int(strip.size());
    // A provider may hand out a negative number; the remainder is brought onto the strip.
    const int r = n % length;
    return r < 0 ? r + length : r;
}

int SlotMachine::GetTileIDFromReelPosition(int position, const std::vector<int>& strip) {
    return strip.empty() ? 0 : strip[size_t(ReelPosition(position, strip))];
}

void SlotMachine::Spin() {
    // The draws stay in the order A, B, C, since a seeded provider repeats a spin only when asked
    // in the same order.
    reelA_position = ReelPosition(numberProvider->GetNumber(), reelDefinition_A);
    reelB_position = ReelPosition(numberProvider->GetNumber(), reelDefinition_B);
    reelC_position = ReelPosition(numberProvider->GetNumber(), reelDefinition_C);
    reelA_tileID = GetTileIDFromReelPosition(reelA_position, reelDefinition_A);
    reelB_tileID = GetTileIDFromReelPosition(reelB_position, reelDefinition_B);
    reelC_tileID = GetTileIDFromReelPosition(reelC_position, reelDefinition_C);
}

const SlotWinSet* SlotMachine::GetResult() {
    if (AttemptsLeft > 0) --AttemptsLeft;
    Spin();
    const SlotWinSet* best = nullptr;
    for (const SlotWinSet& line : winSets) {
        if (!line.IsWin(reelA_tileID, reelB_tileID, reelC_tileID)) continue;
        if (!best) {
            best = &line;
        } else if (best->currencyType == CurrencyType::Cash && line.currencyType == CurrencyType::Gold) {
            // Gold replaces cash whatever the amounts: 5 gold beats 1000 cash, and a later cash
            // line cannot win the place back.
            best = &line;
        } else if (best->currencyType == line.currencyType && line.winAmount > best->winAmount) {
            // The comparison is strict, so of two equal lines the earlier one stays.
            best = &line;
        }
    }
    LastWinSet = best;
    return best;
}

// Compares addresses, not contents, so two identical lines still have distinct indexes.
int SlotMachine::LastWinSetIndex() const {
    for (size_t i = 0; i < winSets.size(); ++i)
        if (&winSets[i] == LastWinSet) return int(i);
    return -1;
}

std::unique_ptr<SlotMachine> SlotMachineIngameFactory::GetSlotMachine() {
    const auto& sets = catalogue.allSlotMachineProbabilitySets;
    if (sets.size() < 3 || !sets[0] || !sets[1] || !sets[2]) return nullptr;
    // The first three probability sets serve reels A, B and C in that order.
    ReelDistributionSet distributions{sets[0]->distributions, sets[1]->distributions, sets[2]->distributions};
    if (!SlotMachine::HasEveryReel(distributions)) return nullptr;
    std::vector<SlotWinSet> lines;
    lines.reserve(catalogue.allSlotMachineWinSets.size());
    for (const auto& w : catalogue.allSlotMachineWinSets) {
        // Skipped entries close up, so LastWinSetIndex counts the lines kept here, not the
        // catalogue's entries.
        if (!w) continue;
        lines.emplace_back(w->reelA, w->reelB, w->reelC, w->winAmount, w->currencyType, w->localisationKey);
    }
    return std::make_unique<SlotMachine>(slotMachineSaveLoadHandler.attemptsLeft, maxAttempts, std::move(lines),
                                         std::move(distributions), std::make_unique<SlotRandomNumberProvider>());
}

}  // namespace qs
