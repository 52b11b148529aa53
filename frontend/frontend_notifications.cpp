#include "frontend/frontend_notifications.hpp"

#include "core/localization.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/world/engine.hpp"

namespace qs {

FrontendNotificationQueue* FrontendNotificationQueue::GetFromNotificationQueue() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendNotificationQueue>() : nullptr;
}

void FrontendNotificationQueue::AddNotificationTriggeredOnClick(eng::Object* gameObj) {
    if (!gameObj) return;
    handedOver_.emplace_back(gameObj);
    if (!onScreen_.get()) {
        onScreen_ = eng::Ref<eng::Object>(gameObj);
        gameObj->set_active(true);
    } else {
        queued_.emplace_back(gameObj);
    }
}

void FrontendNotificationQueue::NotificationClosed() {
    onScreen_ = {};
    while (!queued_.empty() && !onScreen_.get()) {
        onScreen_ = queued_.front();
        queued_.erase(queued_.begin());
    }
    if (eng::Object* next = onScreen_.get()) next->set_active(true);
}

std::string_view FrontendLocalNotificationManager::TextKeyFor(std::string_view reqdKey) {
    if (reqdKey == StaminaKey) return "PUSH_StaminaRefilled";
    if (reqdKey == ArcadeStaminaKey) return "PUSH_ArcadeStaminaRefilled";
    if (reqdKey == "tattoo") return "PUSH_TattooPerksExpiring";
    return {};
}

void FrontendLocalNotificationManager::CreateNotification(std::string_view reqdKey, float fireTime) {
    calls_.push_back({"create", std::string(reqdKey), fireTime});
    if (reqdKey == ArcadeStaminaKey || failed_) return;
    std::string_view textKey = TextKeyFor(reqdKey);
    if (textKey.empty()) return;
    ClearNotification(reqdKey);
    calls_.pop_back();  // the replacement is part of this call, not a clear of its own
    int id = 0;
    if (eng::Notifications* service = eng::platform().notifications) {
        id = service->schedule(fireTime, "Quellstar", Localization::Localize(textKey), std::string(reqdKey));
        if (id == 0) {
            failed_ = true;
            return;
        }
    }
    pending_[std::string(reqdKey)] = {id, fireTime};
}

void FrontendLocalNotificationManager::ClearNotification(std::string_view reqdKey) {
    calls_.push_back({"clear", std::string(reqdKey), 0});
    if (failed_) return;
    auto it = pending_.find(reqdKey);
    if (it == pending_.end()) return;
    if (eng::Notifications* service = eng::platform().notifications; service && it->second.id)
        service->cancel(it->second.id);
    pending_.erase(it);
}

float FrontendLocalNotificationManager::PendingFireTime(std::string_view reqdKey) const {
    auto it = pending_.find(reqdKey);
    return it == pending_.end() ? -1.0f : it->second.fireTime;
}

}  // namespace qs
