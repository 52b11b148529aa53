/*
 * Links the platform's analytics SDK to the tuning container: creation picks up the SDK, Start
 * registers for its resources, and destruction unregisters.
 */
#include "analytics/core/swrve_component.hpp"

#include "analytics/core/swrve_analytics_provider.hpp"
#include "engine/platform/platform.hpp"

namespace qs {

void SwrveComponent::on_create() { sdk_ = eng::platform().analytics; }

void SwrveComponent::Configure(const eng::AnalyticsSdkSettings& settings) {
    if (!sdk_) return;
    // Runs before the flag is stored, so without an SDK flushOnQuit_ keeps its default of false.
    sdk_->configure(settings);
    flushOnQuit_ = settings.flush_on_quit;
}

void SwrveComponent::Start(int gameId, const std::string& apiKey) {
    if (!sdk_) return;
    sdk_->start(std::to_string(gameId), apiKey);
    // The SDK may outlive this component: the callback holds it weakly.
    eng::Ref<eng::Component> self = ref();
    sdk_->on_resources([self](const eng::AnalyticsResources& resources) {
        if (auto* component = dynamic_cast<SwrveComponent*>(self.get())) component->OnResources(resources);
    });
    // Remembers that a callback was registered, so on_destroy clears the SDK's handler only if
    // Start set one.
    listening_ = true;
}

void SwrveComponent::OnResources(const eng::AnalyticsResources& resources) {
    SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(resources, {}, "");
}

void SwrveComponent::on_quit() {
    if (sdk_ && flushOnQuit_) sdk_->flush();
}

void SwrveComponent::on_destroy() {
    // An empty callback replaces the one from Start.
    if (sdk_ && listening_) sdk_->on_resources({});
    listening_ = false;
}

}  // namespace qs
