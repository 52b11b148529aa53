#pragma once
// The ask-for-review prompt: one proxy per process, in front of the platform's prompt. A prompt
// that fails once is not tried again in this run.
#include <memory>
#include <string>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
enum class ReviewOutcome;
}  // namespace eng

namespace qs {

class IAppRatingIntegration {
public:
    virtual ~IAppRatingIntegration() = default;
    virtual void AskForReview(const std::string& title, const std::string& message) = 0;
    virtual void Dispose() = 0;
};

// The platform's review prompt. Its outcomes reach the profile while the integration is
// subscribed (from construction to Dispose): the store and never-again mark the player as having
// reviewed, remind-later as to be reminded. A player who has reviewed is not asked again.
class AppRatingIntegrationAndroid : public IAppRatingIntegration {
public:
    AppRatingIntegrationAndroid();
    ~AppRatingIntegrationAndroid() override;

    // Throws when the platform has no review prompt.
    void AskForReview(const std::string& title, const std::string& message) override;
    void Dispose() override;

    static void OnOutcome(eng::ReviewOutcome outcome);

private:
    std::shared_ptr<bool> subscribed_;
};

class AppRatingIntegrationDefault : public IAppRatingIntegration {
public:
    void AskForReview(const std::string&, const std::string&) override {}
    void Dispose() override {}
};

class AppRatingProxy : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectNamePattern = "_singleton_{0}";

    // The live proxy, else a new one on a persistent object of its own.
    static AppRatingProxy* Instance();

    // Does nothing once broken; any failure breaks the proxy and is swallowed.
    void AskForReview(const std::string& title, const std::string& message);
    // Disposes the integration, swallowing failures.
    void Dispose();
    bool broken = false;
    IAppRatingIntegration* integration() const { return integration_.get(); }
    // Replaces the integration (tests and other platforms); the old one is disposed.
    void SetIntegration(std::unique_ptr<IAppRatingIntegration> integration);

    void on_destroy() override { Dispose(); }

private:
    std::unique_ptr<IAppRatingIntegration> integration_;
};

}  // namespace qs
