#pragma once
// The phone as game code sees it: device facts, the application, quality settings and the
// platform services (movie player, notifications, store billing, social network, analytics,
// review prompt, composer, achievements, gesture recogniser, bundle cache). The application or
// the test harness fills it for its engine; game code reads it through eng::platform().
#include <memory>

#include "engine/platform/device.hpp"
#include "engine/platform/quality.hpp"

namespace eng {

class MoviePlayer;
class Notifications;
class Billing;
class SocialSdk;
class AnalyticsSdk;
class ReviewPrompt;
class Composer;
class Achievements;
class GestureRecognizer;
class BundleCache;
class PlatformFakes;

struct Platform {
    Device device;
    App app;
    Quality quality;

    // Not owned; set together by use_fakes() or one by one. Null means the service is absent.
    MoviePlayer* movie = nullptr;
    Notifications* notifications = nullptr;
    Billing* billing = nullptr;
    SocialSdk* social = nullptr;
    AnalyticsSdk* analytics = nullptr;
    ReviewPrompt* review = nullptr;
    Composer* composer = nullptr;
    Achievements* achievements = nullptr;
    GestureRecognizer* gestures = nullptr;
    BundleCache* bundles = nullptr;

    // Points every service at the fakes (which must outlive this engine's use of them).
    void use_fakes(PlatformFakes& fakes);
};

// The current engine's platform (one per engine, made on first use).
Platform& platform();

}  // namespace eng
