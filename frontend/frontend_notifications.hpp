#pragma once
// The front end's two notification services as the profile and stamina reach them: the on-screen
// notification queue on the scene object "NotificationQueue", and the local (device) notification
// manager. Both keep a record of what they were asked, which the front-end screens read.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendNotificationQueue : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "NotificationQueue";

    // The queue on "NotificationQueue", or null.
    static FrontendNotificationQueue* GetFromNotificationQueue();

    // On screen at once when nothing is shown, otherwise shown after the ones before it.
    void AddNotificationTriggeredOnClick(eng::Object* gameObj);
    // The one on screen is dismissed; the next queued one takes its place.
    void NotificationClosed();

    eng::Object* OnScreen() const { return onScreen_.get(); }
    size_t QueuedCount() const { return queued_.size(); }
    // Every notification handed over, oldest first.
    const std::vector<eng::Ref<eng::Object>>& HandedOver() const { return handedOver_; }

private:
    eng::Ref<eng::Object> onScreen_;
    std::vector<eng::Ref<eng::Object>> queued_;
    std::vector<eng::Ref<eng::Object>> handedOver_;
};

class FrontendLocalNotificationManager : public SingletonBehaviour<FrontendLocalNotificationManager> {
public:
    // Notification keys and the text keys they show.
    static constexpr std::string_view StaminaKey = "stamina";
    static constexpr std::string_view ArcadeStaminaKey = "arcadeStamina";

    // Schedules the key's notification fireTime seconds ahead (replacing one pending under the
    // key). Nothing for "arcadeStamina", for an unknown key, or once the device's notification
    // service has failed.
    void CreateNotification(std::string_view reqdKey, float fireTime);
    // Cancels the notification last scheduled under the key, if any.
    void ClearNotification(std::string_view reqdKey);

    // The text key a notification key shows; empty for an unknown key.
    static std::string_view TextKeyFor(std::string_view reqdKey);

    struct Call {
        std::string kind;  // "create" or "clear"
        std::string key;
        float fireTime = 0;
    };
    const std::vector<Call>& Calls() const { return calls_; }
    // The delay of the pending notification under the key, or a negative value when none.
    float PendingFireTime(std::string_view reqdKey) const;
    bool HasFailed() const { return failed_; }

private:
    struct Pending {
        int id = 0;
        float fireTime = 0;
    };
    std::map<std::string, Pending, std::less<>> pending_;
    std::vector<Call> calls_;
    bool failed_ = false;
};

}  // namespace qs
