#pragma once
// The front end's two notification services: the on-screen queue on the scene object
// "NotificationQueue", which shows menu notifications (a level-up) one at a time, and the local
// (device) notification manager, which schedules and cancels notifications by key.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendNotificationQueue : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "NotificationQueue";

    std::vector<eng::Ref<eng::Object>> notificationsTriggeredOnClick;  // waiting, oldest first
    bool isNotificationOnScreen = false;

    // The queue on "NotificationQueue", or null.
    static FrontendNotificationQueue* GetFromNotificationQueue();

    // On screen at once when nothing is shown, otherwise shown after the ones before it.
    void AddNotificationTriggeredOnClick(eng::Object* gameObj);
    // The notification's own scene data opens it on "OnClick".
    void PutNotificationOnScreen(eng::Object* gameObj);
    // The one on screen is dismissed; the next waiting one is shown at the following update.
    void OnNotificationDone() { isNotificationOnScreen = false; }

    bool IsNotificationOnScreen() const { return isNotificationOnScreen; }
    int OutstandingNotifications() const { return int(notificationsTriggeredOnClick.size()); }
    // Every notification handed over, oldest first.
    const std::vector<eng::Ref<eng::Object>>& HandedOver() const { return handedOver_; }

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendNotificationQueue>& b);

private:
    std::vector<eng::Ref<eng::Object>> handedOver_;
};

// The dismiss button of a queued notification: frees the queue after its delay, or at once when
// it is switched off with a press pending.
class FrontendNotificationDoneButton : public eng::Behaviour {
public:
    FrontendDelayTrigger delay;
    eng::Ref<FrontendNotificationQueue> myQueue;

    void OnClick() { delay.Set(); }
    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendNotificationDoneButton>& b);

private:
    void Fire();
};

class FrontendLocalNotificationManager : public SingletonBehaviour<FrontendLocalNotificationManager> {
public:
    struct LocalNotificationData {
        std::string dataKey;
        std::string bodyData;   // the message's text key
        std::string imageData;  // empty in every entry
        float fireTime = 0;     // a default delay; callers give their own
    };

    static constexpr std::string_view SwipeActionLocKey = "IOSSwipe_Fight";
    static constexpr std::string_view Title = "QUELLSTAR";
    static constexpr std::string_view StaminaKey = "stamina";
    static constexpr std::string_view ArcadeStaminaKey = "arcadeStamina";
    static constexpr size_t NotificationCount = 7;

    // The plugin's id per key, kept after a cancel; it lives as long as the manager, so a
    // notification scheduled in one scene can be cancelled in another.
    std::map<std::string, int, std::less<>> NotificationKeyToId;
    std::array<LocalNotificationData, NotificationCount> notificationsAvailable;

    // Once the device's notification plugin is absent or has failed, the game runs without
    // notifications for the rest of the process.
    static bool PluginMissing() { return pluginState().pluginMissing; }

    void Set(int i, std::string key, std::string body, float fire);

    // Schedules the key's notification fireTime whole seconds ahead and keeps the plugin's id
    // under the key. An earlier one under the key is left pending: callers clear first. Nothing
    // for "arcadeStamina", for an unknown key, for a text missing from the current language, for
    // a delay that is not finite, or once the plugin is missing.
    void CreateNotification(std::string_view reqdKey, float fireTime);
    // Cancels the key's last scheduled notification; the key keeps its id.
    void ClearNotification(std::string_view reqdKey);
    bool HasNotification(std::string_view) const { return true; }
    // The first entry with the key, or null.
    const LocalNotificationData* FindNotificationData(std::string_view reqdKey) const;
    void ClearAllNotifications() {}

    struct Call {
        std::string kind;  // "create" or "clear"
        std::string key;
        float fireTime = 0;
    };
    const std::vector<Call>& Calls() const { return calls_; }
    // The delay of the key's notification scheduled and not cancelled since, or a negative value.
    float PendingFireTime(std::string_view reqdKey) const;

    void on_create() override;

private:
    struct PluginState {
        bool pluginMissing = false;
    };
    static PluginState& pluginState() { return eng::engine_local<PluginState>(); }
    void MarkPluginMissing(std::string_view why);
    // Runs one call on the device's plugin; a missing plugin or a throw marks it missing (false).
    template <class PluginCall>
    bool CallPlugin(PluginCall&& call);

    bool keyMapReady_ = false;
    std::map<std::string, float, std::less<>> pendingFireTimes_;
    std::vector<Call> calls_;
};

}  // namespace qs
