// Writing and reading the profile's save text (without the cipher) on a large profile: 40
// weapons of 4 levels, 200 perks and 20 tattoos, and the same profile at four times the size.
// The walk must grow with the text, not faster, and reading must stay near a bare split of the
// same text at "|".
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/register_types.hpp"
#include "bench/ratio.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "catalogue/rows.hpp"
#include "engine/core/log.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace {

using qs::CustomisationPlayer;
using CP = CustomisationPlayer;
using qs::catalogue::ConsumedEffect;

// A catalogue of weapons, tattoos and perks is set up, a profile is filled from it, and the
// profile's save text is then built, loaded back and, as a baseline, merely split. Each benchmark
// makes its own SaveWorld at the scale given by its argument. The catalogue has to be complete
// before the profile is filled, because perks are looked up in it by tag. Loading is checked
// afterwards by building the text again and comparing it with the text that was read.
constexpr int kWeaponTags = 10;
constexpr int kTattooTags = 5;
// The constructor stores these as analyticsId and Perk searches by them, so both must use this one
// table. Perk counts on exactly five entries.
const char* const kPerks[] = {"XP_15", "CASH_2", "PUNCH_12", "DEF_08", "SU_WPN_COOLDOWN"};

struct SaveWorld {
    eng::LogCapture quiet;  // no preferences here; their notices are not the point
    eng::Engine engine;
    qs::CustomisationMgr* catalogue = nullptr;
    CP* profile = nullptr;

    explicit SaveWorld(int scale) {
        eng::register_engine_types();
        register_game_types();
        eng::Object* c = engine.world().create_object(std::string(qs::CustomisationMgr::ObjectName));
        catalogue = c->add<qs::CustomisationMgr>();
        for (int i = 0; i < kWeaponTags; ++i) catalogue->AddWeapon({.tag = "WEAPON_" + std::to_string(i)});
        for (int i = 0; i < kTattooTags; ++i) {
            qs::catalogue::GearItemRow row;
            row.itemTag = "TATTOO_" + std::to_string(i);
            row.partTag = "Arm";
            row.gearType = qs::GearType::Tattoos;
            // Matches the three slots that Fill gives each tattoo and the three perks it applies.
            row.maxSlots = 3;
            catalogue->AddGearItem(row);
        }
        // The four multiplier perks leave the modifier at 0, and the cooldown perk does the
        // reverse, so both kinds of value are covered.
        const struct {
            ConsumedEffect effect;
            const char* tag;
            float multiplier;
            int modifier;
        } perks[] = {{ConsumedEffect::Multipler_XP, kPerks[0], 1.5f, 0},
                     {ConsumedEffect::Multipler_Cash, kPerks[1], 2, 0},
                     {ConsumedEffect::Multiplier_Punch_Power, kPerks[2], 1.2f, 0},
                     {ConsumedEffect::Multipler_Defense, kPerks[3], 0.8f, 0},
                     {ConsumedEffect::Modifer_Cooldown, kPerks[4], 0, 5}};
        for (const auto& p : perks) {
            qs::catalogue::ConsumableRow row;
            row.effect = p.effect;
            row.analyticsId = p.tag;
            row.multiplierValue = p.multiplier;
            row.modifierValue = p.modifier;
            row.weaponName = "WEAPON_0";
            row.lifetimeMinutes = 60;
            catalogue->AddConsumable(row);
        }
        // Comes after the catalogue rows, since Fill resolves every perk through them.
        profile = engine.world().create_object(std::string(CP::ObjectName))->add<CP>();
        Fill(scale);
    }

    // Wraps the index over the five tags, so 7 gives PUNCH_12. The effect comes from the group and
    // the values from the type, so both must be found; otherwise the result is null, which Fill
    // stores without a test.
    std::shared_ptr<CP::BaseUpgrade> Perk(int i) {
        std::shared_ptr<qs::catalogue::ConsumableType> c;
        std::shared_ptr<qs::catalogue::ConsumableGroup> g;
        if (!catalogue->FindConsumableTypeAndGroup(kPerks[i % 5], c, g)) return nullptr;
        return qs::profile::Translate(g->effect, c.get());
    }

    // All counts grow in step with scale: 4 gives 160 weapons, 800 perks and 80 tattoos, which is
    // what makes the two sizes comparable.
    void Fill(int scale) {
        CP& p = *profile;
        auto& set = p.GetAuthoritativeEquipmentSet();
        // A fixed moment, not the current time, keeps the saved text the same from run to run.
        const auto when = eng::DateTime::from_ymdhms(2026, 12, 19, 13, 5, 9);
        for (int w = 0; w < 40 * scale; ++w) {
            // Tags repeat after ten, so weapon 23 is another WEAPON_3 and the list holds several
            // weapons with one tag.
            auto weapon = std::make_shared<CP::OwnedWeapon>("WEAPON_" + std::to_string(w % kWeaponTags), 0);
            for (int l = 0; l < 4; ++l) {
                // The level is added first because the pattern and attachment calls below refer to
                // it by number.
                weapon->AddNewWeaponLevel(l, 10 + l);
                weapon->SetEquippedPattern(l, "camo");
                weapon->AddOwnedPattern(l, "camo");
                weapon->AddOwnedAttachment(l, "scope");
            }
            set.ownedWeapons.push_back(weapon);
            set.weaponCooldowns.push_back(std::make_shared<CP::WeaponCooldown>(weapon->uniqueTag, w % 4, 2.5f));
        }
        for (int i = 0; i < 200 * scale; ++i) {
            // Deals the perks over the three lists in turn; at scale 1 that is 67 permanent, 67
            // limited by floors and 66 limited by time.
            switch (i % 3) {
                case 0: p.permanentUpgrades.push_back(Perk(i)); break;
                case 1: {
                    auto t = std::make_shared<CP::TemporaryUpgrade>();
                    t->howLimited = CP::TemporaryUpgrade::LimitedBy::Floors;
                    t->numOfLimit = t->originalLimit = 3;
                    t->upgrade = Perk(i);
                    p.temporaryUpgrades.push_back(t);
                    break;
                }
                default: {
                    auto t = std::make_shared<CP::TimeBasedUpgrade>();
                    t->expireTime = when;
                    t->originalMinutes = 90.5f;
                    t->upgrade = Perk(i);
                    p.timeBasedUpgrades.push_back(t);
                    break;
                }
            }
        }
        for (int i = 0; i < 20 * scale; ++i) {
            auto tattoo = std::make_shared<CP::OwnedTattooItem>(3);
            tattoo->uniqueTag = "TATTOO_" + std::to_string(i % kTattooTags);
            for (int s = 0; s < 3; ++s) {
                auto perk = std::make_shared<CP::TimeBasedUpgrade>();
                // Neighbouring slots get different perks: tattoo 4 takes indices 4, 5 and 6, which
                // wrap to entries 4, 0 and 1.
                perk->upgrade = Perk(i + s);
                perk->expireTime = when;
                perk->originalMinutes = 30;
                tattoo->ApplyPerk(perk, s);
            }
            set.ownedTattoos.push_back(tattoo);
        }
        // The refunds are settled and the last wave known, so every load reads the same profile back.
        p.endlessSaveData->LastHighestWaveReached = 0;
        auto& r = *p.reimbursementSaveData;
        r.SetHasRecievedVestReimbursement();
        r.SetHasRecievedPermanentPerkReimbursement();
        r.SetHasRecievedEndlessTattooPerkReimbursement();
        r.SetHasRecievedEndlessPerkReimbursement();
        r.SetHasRecievedEndlessProgressReimbursement();
    }
};

void BM_ProfileSaveText(benchmark::State& state) {
    SaveWorld w(int(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = w.profile->BuildSaveString();
        // Kept for the counter below, so the report shows how much text each scale produces beside
        // its time.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_ProfileLoadText(benchmark::State& state) {
    SaveWorld w(int(state.range(0)));
    const std::string text = w.profile->BuildSaveString();
    const size_t weapons = w.profile->GetAuthoritativeEquipmentSet().ownedWeapons.size();
    // Each pass loads into the same profile, so a load must replace what is there. If it added
    // instead, the weapon count checked below would grow with every iteration.
    for (auto _ : state) w.profile->Load_V13(text);
    // Done after the loop, so the cost of rebuilding the text is not timed.
    if (w.profile->GetAuthoritativeEquipmentSet().ownedWeapons.size() != weapons ||
        w.profile->BuildSaveString() != text)
        state.SkipWithError("the profile did not read back");
}

// The baseline: the same text split at "|" into views, and nothing else.
void BM_SplitSaveText(benchmark::State& state) {
    SaveWorld w(int(state.range(0)));
    const std::string text = w.profile->BuildSaveString();
    for (auto _ : state) {
        std::vector<std::string_view> tokens;
        // The views point into text, which outlives them, so no characters are copied.
        std::string_view rest = text;
        // Each turn cuts off the piece before the next bar and drops the bar too; "a|b" yields "a"
        // here and leaves "b" for the push after the loop. A text ending in a bar gives a last
        // empty piece.
        for (size_t at; (at = rest.find('|')) != std::string_view::npos; rest.remove_prefix(at + 1))
            tokens.push_back(rest.substr(0, at));
        tokens.push_back(rest);
        benchmark::DoNotOptimize(tokens.data());
    }
}

}  // namespace

BENCHMARK(BM_ProfileSaveText)->Arg(1)->Arg(4);
BENCHMARK(BM_ProfileLoadText)->Arg(1)->Arg(4);
BENCHMARK(BM_SplitSaveText)->Arg(1);
// Four times the data may take at most five times as long. Linear growth gives about 4 and passes,
// while quadratic growth would give about 16.
QS_BENCH_RATIO(BM_ProfileSaveText / 4, BM_ProfileSaveText / 1, 5.0);
QS_BENCH_RATIO(BM_ProfileLoadText / 4, BM_ProfileLoadText / 1, 5.0);
// Compares loading and splitting at scale 1 only, which is why the split is registered with that
// single argument.
QS_BENCH_RATIO(BM_ProfileLoadText / 1, BM_SplitSaveText / 1, 10.0);
