/*
 * Shows the profile's active buffs in a fixed row of slots. on_start finds the slot objects and
 * their parts once; on_update redraws only when forced or when the profile reports a change.
 * Redraw fills slots from the first onward, loadout buffs before time-based ones, then hides the
 * rest and tells the profile that its change has been shown.
 */
#include "shops/frontend_buffs_view.hpp"

#include <fmt/format.h>

#include <limits>

#include "catalogue/int_conversions.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/customisation_player.hpp"
#include "profile/upgrades.hpp"
#include "profile/utc_now.hpp"

namespace qs {

namespace {

// Whole hours from now to the expiry, toward zero; an expiry already past reads 0. Expiries come
// from the saved profile, so the difference saturates rather than overflow.
int BuffsViewHoursLeft(const eng::DateTime& expiry) {
    int64_t ticks = 0;
    // With a positive current time, only a very negative expiry can overflow; it becomes the
    // minimum and reads 0 below.
    if (__builtin_sub_overflow(expiry.ticks, UtcNow().ticks, &ticks))
        ticks = expiry.ticks > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    if (ticks <= 0) return 0;
    // The division is done on integers, so part hours are dropped: 90 minutes left reads 1 and 59
    // minutes reads 0.
    return catalogue::SaturatedInt(double(ticks / (3600 * eng::DateTime::kTicksPerSecond)));
}

}  // namespace

// Slot objects are numbered from 1 with two digits, so index 0 is "Buff01" and index 9 is
// "Buff10".
std::string FrontendBuffsView::GetBuffSlotName(int index) { return fmt::format("Buff{:02}", index + 1); }

void FrontendBuffsView::on_start() {
    playerState = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    for (int i = 0; i < NumSlots; ++i) {
        const std::string name = GetBuffSlotName(i);
        eng::Object* slot = object().find_child(name);
        buffSlots[size_t(i)] = eng::Ref<eng::Object>(slot);
        SlotParts& part = parts_[size_t(i)];
        // Cleared first, so a slot or child that is not found leaves empty references, which
        // SetSlot skips.
        part = {};
        if (!slot) continue;
        if (eng::Object* icon = slot->find_child("Sprite_" + name))
            part.icon = eng::Ref<eng::ui::Sprite>(icon->get<eng::ui::Sprite>());
        if (eng::Object* limit = slot->find_child("Label_Limit")) {
            part.limit = eng::Ref<eng::Object>(limit);
            part.limitLabel = eng::Ref<eng::ui::Label>(limit->get<eng::ui::Label>());
        }
    }
}

void FrontendBuffsView::on_update() {
    CustomisationPlayer* profile = playerState.get();
    if (!profile || !(forceUpdate || profile->ShouldBuffViewUpdate())) return;
    Redraw();
}

// Also callable by name, in which case it draws without asking whether an update is due. With no
// profile it returns before clearing forceUpdate, so the forced redraw stays pending.
void FrontendBuffsView::Redraw() {
    CustomisationPlayer* profile = playerState.get();
    if (!profile) return;
    forceUpdate = false;
    int next = 0;
    for (const auto& entry : profile->GetTemporaryBuffsLoadout()) {
        // Once the slots are full, further buffs are not shown; as the loadout goes first,
        // time-based buffs are the ones to lose their place.
        if (next >= NumSlots) break;
        if (!entry || !entry->upgrade || !entry->upgrade->IsDisplayedOnBuffView()) continue;
        const std::string icon = entry->upgrade->GetHudIconName();
        if (const auto* countdown = dynamic_cast<const profile::CountdownUpgrade*>(entry.get())) {
            // Truncated before the test, so 0.9 seconds becomes 0 and takes no slot, and the next
            // buff moves up into its place.
            const int seconds = catalogue::TruncateToInt(countdown->secondsRemaining);
            if (seconds > 0) SetSlot(next++, icon, true, std::to_string(seconds));
        } else if (const auto* temporary = dynamic_cast<const profile::TemporaryUpgrade*>(entry.get())) {
            SetSlot(next++, icon, true, std::to_string(temporary->numOfLimit));
        } else if (dynamic_cast<const profile::TimeBasedUpgrade*>(entry.get())) {
            // Takes a slot with its limit object shown but the text empty, which also clears a
            // number left by an earlier buff.
            SetSlot(next++, icon, true, std::string());
        }
    }
    for (const auto& timed : profile->GetTimeBasedBuffs()) {
        if (next >= NumSlots) break;
        if (!timed || !timed->upgrade || !timed->upgrade->IsDisplayedOnBuffView()) continue;
        // Whole hours in total, as the tattoo count-down shows them: 1 day 2 hours reads 26.
        SetSlot(next++, timed->upgrade->GetHudIconName(), true, std::to_string(BuffsViewHoursLeft(timed->expireTime)));
    }
    // Slots past the last one filled may still show a buff from an earlier draw.
    for (int i = next; i < NumSlots; ++i)
        if (eng::Object* slot = buffSlots[size_t(i)].get()) slot->set_active(false);
    profile->BuffViewUpdated();
}

// The slot is switched on here because an earlier Redraw may have hidden it. Icon and limit are
// each optional, so a slot lacking one still shows the other.
void FrontendBuffsView::SetSlot(int index, const std::string& iconName, bool isLimited, const std::string& limitText) {
    if (index < 0 || index >= NumSlots) return;
    eng::Object* slot = buffSlots[size_t(index)].get();
    if (!slot) return;
    slot->set_active(true);
    const SlotParts& part = parts_[size_t(index)];
    if (eng::ui::Sprite* icon = part.icon.get()) icon->set_sprite_name(iconName);
    if (eng::Object* limit = part.limit.get()) {
        limit->set_active(isLimited);
        if (eng::ui::Label* label = part.limitLabel.get()) label->set_text(limitText);
    }
}

void FrontendBuffsView::describe(eng::TypeBuilder<FrontendBuffsView>& b) {
    b.field("forceUpdate", &FrontendBuffsView::forceUpdate).method("Redraw", &FrontendBuffsView::Redraw);
}

}  // namespace qs
