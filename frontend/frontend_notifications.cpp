/*
 * Handles two kinds of notification. In the game, a queue lets one object at a time receive its
 * OnClick, with isNotificationOnScreen as the gate; the done button reports back after its delay,
 * and the queue's update moves on to the next object. On the device, a manager looks up a key in a
 * fixed table, finds its localized text and schedules it through the platform's plugin,
 * remembering the returned id for a later cancel. One plugin failure marks the plugin as missing,
 * and both scheduling and clearing check for that first.
 */
#include "frontend/frontend_notifications.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <exception>

#include "core/localization.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

// ---- FrontendNotificationQueue

FrontendNotificationQueue* FrontendNotificationQueue::GetFromNotificationQueue() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendNotificationQueue>() : nullptr;
}

void FrontendNotificationQueue::AddNotificationTriggeredOnClick(eng::Object* gameObj) {
    if (!gameObj) return;
    // Recorded for every object, whether it is shown at once or has to wait.
    handedOver_.emplace_back(gameObj);
    if (!isNotificationOnScreen)
        PutNotificationOnScreen(gameObj);
    else
        notificationsTriggeredOnClick.emplace_back(gameObj);
}

void FrontendNotificationQueue::PutNotificationOnScreen(eng::Object* gameObj) {
    // Raised before the message is sent, so a notification added by the OnClick handler itself is
    // queued and not shown on top of this one.
    isNotificationOnScreen = true;
    if (gameObj) gameObj->world().send_message(gameObj, "OnClick");
}

void FrontendNotificationQueue::on_update() {
    // A waiting notification whose object has gone since is dropped rather than holding the
    // queue as if it were on screen.
    while (!isNotificationOnScreen && !notificationsTriggeredOnClick.empty()) {
        // The entry is taken off the list before its click is sent, since the handler may add to
        // the same list. With a vanished object, B and C waiting, one pass drops the first, shows
        // B and leaves C for after B is done.
        eng::Object* next = notificationsTriggeredOnClick.front().get();
        notificationsTriggeredOnClick.erase(notificationsTriggeredOnClick.begin());
        if (next) PutNotificationOnScreen(next);
    }
}

void FrontendNotificationQueue::describe(eng::TypeBuilder<FrontendNotificationQueue>& b) {
    b.field("notificationsTriggeredOnClick", &FrontendNotificationQueue::notificationsTriggeredOnClick)
        .field("isNotificationOnScreen", &FrontendNotificationQueue::isNotificationOnScreen)
        .property("IsNotificationOnScreen", &FrontendNotificationQueue::IsNotificationOnScreen)
        .property("OutstandingNotifications", &FrontendNotificationQueue::OutstandingNotifications)
        .method("OnNotificationDone", &FrontendNotificationQueue::OnNotificationDone);
}

// ---- FrontendNotificationDoneButton

void FrontendNotificationDoneButton::on_start() {
    myQueue = eng::Ref<FrontendNotificationQueue>(FrontendNotificationQueue::GetFromNotificationQueue());
    delay.Reset();
}

void FrontendNotificationDoneButton::on_update() {
    if (delay.IsTriggered()) Fire();
}

void FrontendNotificationDoneButton::on_disable() {
    // A disabled button gets no more updates, so a delay still running is cut short here.
    // Otherwise the queue would never hear that the notification is done and would hold back the
    // rest.
    if (delay.IsSet()) Fire();
}

void FrontendNotificationDoneButton::Fire() {
    // Clearing the delay keeps a following on_disable from reporting the same notification a
    // second time.
    delay.Reset();
    if (FrontendNotificationQueue* queue = myQueue.get()) queue->OnNotificationDone();
}

void FrontendNotificationDoneButton::describe(eng::TypeBuilder<FrontendNotificationDoneButton>& b) {
    b.field("delay", &FrontendNotificationDoneButton::delay)
        .field("myQueue", &FrontendNotificationDoneButton::myQueue)
        .method("OnClick", &FrontendNotificationDoneButton::OnClick);
}

// ---- FrontendLocalNotificationManager

namespace {

// The plugin counts whole seconds in 64 bits; a finite delay beyond that range saturates.
int64_t NotificationWholeSeconds(float fireTime) {
    // Truncation goes toward zero: 90.9 becomes 90 and -0.5 becomes 0.
    const double whole = std::trunc(double(fireTime));
    // As a double this literal rounds up to 2^63, the first value that no longer fits, so >= is
    // the exact test. Casting such a value to int64_t would be undefined behaviour.
    if (whole >= 9223372036854775807.0) return INT64_MAX;
    if (whole <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(whole);
}

}  // namespace

void FrontendLocalNotificationManager::on_create() {
    // The last argument is only stored in the table entry; CreateNotification takes its delay from
    // the caller.
    Set(0, "stamina", "PUSH_StaminaRefilled", 10);
    Set(1, "weapon", "PUSH_DeliveredGoods", 20);
    Set(2, "test", "PUSH_StaminaRefilled", 10);
    Set(3, "tattoo", "PUSH_TattooPerksExpiring", 10);
    Set(4, "slotMachineFreeAttempt", "PUSH_SlotMachineFreeAttempt", 10);
    Set(5, "arcadeStamina", "PUSH_ArcadeStaminaRefilled", 10);
    Set(6, "weeklyLeaderboardReset", "PUSH_WeeklyLeaderboardReset", 10);
    NotificationKeyToId.clear();
    // CreateNotification refuses to schedule until this is set, so requests made before creation
    // have no effect beyond their entry in calls_.
    keyMapReady_ = true;
}

void FrontendLocalNotificationManager::Set(int i, std::string key, std::string body, float fire) {
    if (i < 0 || size_t(i) >= notificationsAvailable.size()) return;
    notificationsAvailable[size_t(i)] = {std::move(key), std::move(body), {}, fire};
}

const FrontendLocalNotificationManager::LocalNotificationData* FrontendLocalNotificationManager::FindNotificationData(
    std::string_view reqdKey) const {
    for (const LocalNotificationData& data : notificationsAvailable)
        if (data.dataKey == reqdKey) return &data;
    return nullptr;
}

void FrontendLocalNotificationManager::MarkPluginMissing(std::string_view why) {
    pluginState().pluginMissing = true;
    eng::Log::warning(fmt::format("local notifications are off: {}", why), &object());
}

// Single gateway to the plugin. A missing service, a standard exception and any other thrown value
// all end the same way: the plugin is marked missing and the result is false, so no exception
// reaches game code and callers simply return.
template <class PluginCall>
bool FrontendLocalNotificationManager::CallPlugin(PluginCall&& call) {
    eng::Notifications* plugin = eng::platform().notifications;
    if (!plugin) {
        MarkPluginMissing("the device has no notification service");
        return false;
    }
    try {
        call(*plugin);
    } catch (const std::exception& e) {
        MarkPluginMissing(e.what());
        return false;
    } catch (...) {
        MarkPluginMissing("the plugin threw");
        return false;
    }
    return true;
}

void FrontendLocalNotificationManager::CreateNotification(std::string_view reqdKey, float fireTime) {
    // Logged ahead of every check, so calls_ also lists requests that are then refused.
    calls_.push_back({"create", std::string(reqdKey), fireTime});
    if (reqdKey == ArcadeStaminaKey || PluginMissing() || !keyMapReady_) return;
    const LocalNotificationData* data = FindNotificationData(reqdKey);
    if (!data) return;
    std::string text;
    Localization* texts = Localization::instance();
    // A key without localized text schedules nothing, so the player never sees a raw text key.
    if (!texts || !texts->IsStringInDatabase(data->bodyData, text)) return;
    // Must come before NotificationWholeSeconds: NaN fails both of its range comparisons and would
    // reach the cast.
    if (!std::isfinite(fireTime)) {
        eng::Log::warning(
            fmt::format("notification \"{}\" not scheduled: its delay is not a number of seconds", reqdKey), &object());
        return;
    }
    int id = 0;
    if (!CallPlugin([&](eng::Notifications& plugin) {
            id =
                plugin.schedule(NotificationWholeSeconds(fireTime), std::string(Title), std::move(text), data->dataKey);
        }))
        return;
    // An id of 0 counts as a failure and turns notifications off just as a thrown exception does.
    if (id == 0) {
        MarkPluginMissing("scheduling failed");
        return;
    }
    // Scheduling a key again replaces its id without cancelling the earlier notification, which
    // can then no longer be reached by key. To replace one, call ClearNotification first.
    NotificationKeyToId.insert_or_assign(std::string(reqdKey), id);
    pendingFireTimes_.insert_or_assign(std::string(reqdKey), fireTime);
    // The device keeps its notifications out of the game's sight: the log is where a run can
    // tell that one was handed over.
    eng::Log::info(fmt::format("notification \"{}\" scheduled in {} s", reqdKey, NotificationWholeSeconds(fireTime)),
                   &object());
}

void FrontendLocalNotificationManager::ClearNotification(std::string_view reqdKey) {
    calls_.push_back({"clear", std::string(reqdKey), 0});
    if (PluginMissing()) return;
    auto it = NotificationKeyToId.find(reqdKey);
    if (it == NotificationKeyToId.end()) return;
    // False only says the notification has already fired or gone; the plugin still works.
    if (!CallPlugin([&](eng::Notifications& plugin) { plugin.cancel(it->second); })) return;
    // Only the pending time is removed. The id stays in the map, so a second clear asks the plugin
    // to cancel the same id again.
    if (auto pending = pendingFireTimes_.find(reqdKey); pending != pendingFireTimes_.end())
        pendingFireTimes_.erase(pending);
}

float FrontendLocalNotificationManager::PendingFireTime(std::string_view reqdKey) const {
    auto it = pendingFireTimes_.find(reqdKey);
    // Gives the delay as it was requested, fraction included, not the time left; nothing here
    // lowers it or removes it when the notification fires.
    return it == pendingFireTimes_.end() ? -1.0f : it->second;
}

}  // namespace qs
