/*
 * Shows the platform's review prompt and stores the player's answer in the persistent profile. A
 * request goes from the proxy to an integration made on first use, and on to the platform; the
 * answer comes back later through a callback. A flag shared between integration and callback
 * decides whether that answer still counts. An exception on the way out stops at the proxy, which
 * then stays silent.
 */
#include "core/app_rating.hpp"

#include <stdexcept>

#include "engine/core/ref.hpp"
#include "engine/platform/fakes.hpp"
#include "engine/platform/platform.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {

struct ProxySlot {
    eng::Ref<AppRatingProxy> proxy;
};

}  // namespace

AppRatingIntegrationAndroid::AppRatingIntegrationAndroid() : subscribed_(std::make_shared<bool>(true)) {}

AppRatingIntegrationAndroid::~AppRatingIntegrationAndroid() { Dispose(); }

void AppRatingIntegrationAndroid::AskForReview(const std::string& title, const std::string& message) {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (profile && profile->GetPlayerAppRateState() == CustomisationPlayer::RateMyAppStatus::HasReviewed) return;
    eng::ReviewPrompt* prompt = eng::platform().review;
    if (!prompt) throw std::runtime_error("the platform has no review prompt");
    std::weak_ptr<bool> subscribed = subscribed_;
    // Holds the flag weakly and not the integration itself, which may be gone by the time the
    // player answers: an expired or false flag drops the outcome.
    prompt->show(title, message, [subscribed](eng::ReviewOutcome outcome) {
        std::shared_ptr<bool> alive = subscribed.lock();
        if (alive && *alive) OnOutcome(outcome);
    });
}

void AppRatingIntegrationAndroid::Dispose() {
    if (subscribed_) *subscribed_ = false;
}

void AppRatingIntegrationAndroid::OnOutcome(eng::ReviewOutcome outcome) {
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    if (!profile) return;
    profile->SetPlayerAppRateState(outcome == eng::ReviewOutcome::RemindLater
                                       ? CustomisationPlayer::RateMyAppStatus::RemindLater
                                       : CustomisationPlayer::RateMyAppStatus::HasReviewed);
}

// ---------------------------------------------------------------------------------------------

AppRatingProxy* AppRatingProxy::Instance() {
    ProxySlot& slot = eng::engine_local<ProxySlot>();
    // A proxy whose destruction has begun counts as absent, so a new one replaces it in the slot.
    if (AppRatingProxy* p = slot.proxy.get(); p && !p->destroying()) return p;
    eng::World& world = eng::Engine::current().world();
    std::string name(ObjectNamePattern);
    // Replaces the three characters "{0}", giving "_singleton_AppRatingProxy".
    name.replace(name.find("{0}"), 3, "AppRatingProxy");
    eng::Object* object = world.create_object(std::move(name));
    AppRatingProxy* proxy = object->add<AppRatingProxy>();
    // Without its component the new object is useless, so it is removed before null is returned.
    if (!proxy) {
        world.destroy_now(object);
        return nullptr;
    }
    world.mark_persistent(object);
    slot.proxy = eng::Ref<AppRatingProxy>(proxy);
    return proxy;
}

void AppRatingProxy::AskForReview(const std::string& title, const std::string& message) {
    if (broken) return;
    try {
        if (!integration_) integration_ = std::make_unique<AppRatingIntegrationAndroid>();
        integration_->AskForReview(title, message);
    } catch (...) {
        broken = true;
    }
}

void AppRatingProxy::Dispose() {
    if (!integration_) return;
    try {
        integration_->Dispose();
    } catch (...) {
    }
}

void AppRatingProxy::SetIntegration(std::unique_ptr<IAppRatingIntegration> integration) {
    // The old integration is unsubscribed before it is released. After a null argument the next
    // AskForReview creates the Android one.
    Dispose();
    integration_ = std::move(integration);
}

}  // namespace qs
