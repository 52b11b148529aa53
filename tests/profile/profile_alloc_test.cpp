// The profile's per-frame work allocates nothing once it is running: expiry checks, cooldowns,
// countdowns and the repeating tattoo timer.
//
// The global allocation functions are replaced for this test binary; they count only while a
// test asks them to, so every other test sees plain malloc and free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "levels/level_manager.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {
thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void* counted_alloc(std::size_t n) {
    if (t_counting) ++t_allocations;
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
    if (t_counting) ++t_allocations;
    std::size_t align = static_cast<std::size_t>(a);
    void* p = std::aligned_alloc(align, (n + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using CP = qs::CustomisationPlayer;

TEST(ProfileFrame, SteadyFramesAllocateNothing) {
    profile_test::ProfileSim ps;
    CP& p = ps.profile();
    const eng::DateTime now = ps.sim().wall().utc_now();
    auto lasting = std::make_shared<CP::TimeBasedUpgrade>();
    lasting->expireTime = now.add_seconds(3600);
    p.timeBasedUpgrades = {lasting};
    auto tattoo = std::make_shared<CP::OwnedTattooItem>(2);
    tattoo->ApplyPerk(lasting, 0);
    p.ownedTattoos().push_back(tattoo);
    p.weaponCooldowns() = {std::make_shared<CP::WeaponCooldown>("RPG", 0, 100.0f)};
    auto countdown = std::make_shared<CP::CountdownUpgrade>();
    countdown->secondsRemaining = 100;
    p.temporaryUpgrades = {countdown};
    p.temporaryUpgradeLoadout = {countdown};
    p.Init();
    ps.sim().steps(400);  // past the first timer call, every list at its size

    t_allocations = 0;
    t_counting = true;
    ps.sim().steps(128);
    t_counting = false;
    EXPECT_EQ(t_allocations, 0u);
    EXPECT_LT(countdown->secondsRemaining, 100.0f);  // the work did run
    EXPECT_LT(p.weaponCooldowns()[0]->cooldownRemaining, 100.0f);
}

}  // namespace
