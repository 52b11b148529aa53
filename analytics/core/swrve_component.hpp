#pragma once
// The analytics service's engine component, on the persistent "_singleton_SwrveAnalytics". It
// holds the platform's analytics SDK; without one it stays inert and every call does nothing.
// Tuning resources the SDK delivers go to the tuning container.
#include <string>

#include "engine/platform/fakes.hpp"
#include "engine/world/world.hpp"

namespace qs {

class SwrveComponent : public eng::Behaviour {
public:
    // The SDK it was made with, or null.
    eng::AnalyticsSdk* Sdk() const { return sdk_; }

    // Takes the settings to the SDK; flushing on quit follows the settings.
    void Configure(const eng::AnalyticsSdkSettings& settings);
    // Starts the SDK with the build's identifier and key and listens for tuning resources.
    void Start(int gameId, const std::string& apiKey);

    void on_create() override;
    void on_quit() override;
    void on_destroy() override;

private:
    void OnResources(const eng::AnalyticsResources& resources);

    eng::AnalyticsSdk* sdk_ = nullptr;
    bool flushOnQuit_ = false;
    bool listening_ = false;
};

}  // namespace qs
