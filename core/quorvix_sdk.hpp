#pragma once
// The partner offers-and-terms SDK as the game calls it. This build links no partner library, so
// every operation does nothing and the terms addresses are empty.
#include <string>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

enum class OffersCallbackIdentifier : int {
    PAUSEDRAWING = 0,
    RESTARTDRAWING = 1,
    OFFERSRELEASED = 2,
    OFFERSCLOSED = 3
};
enum class OffersInterfaceOrientationMask : int {
    OffersInterfaceOrientationMaskPortrait = 2,
    OffersInterfaceOrientationMaskPortraitUpsideDown = 4,
    OffersInterfaceOrientationMaskLandscapeLeft = 8,
    OffersInterfaceOrientationMaskLandscapeRight = 16,
    OffersInterfaceOrientationMaskPortraitAll = 6,
    OffersInterfaceOrientationMaskLandscapeAll = 24,
    OffersInterfaceOrientationMaskAllButUpsideDown = 26,
    OffersInterfaceOrientationMaskAll = 30,
};
enum class OffersAndroidStoreType : int { GOOGLE_PLAY = 0, AMAZON = 1, SAMSUNG = 2 };
enum class OffersCornerToDisplayFrom : int { BottomRight = 0, BottomLeft = 1, TopLeft = 2, TopRight = 3 };
enum class OffersUIFrameInterval : int { VeryLow = 1, Low = 2, Medium = 3, High = 4, VeryHigh = 5 };
enum class OffersUIUpdateMethod : int { DisplayLink = 0, Timer = 1 };
enum class AgeVerificationCallbackIdentifier : int { CRITERIAMET = 0, CRITERIANOTMET = 1, PENDINGDIALOGDISPLAY = 2 };
enum class ComplianceLevel : int { FULLY_COMPLIANT = 0, AGE_SENSETIVE = 1, AGE_GATED = 2 };

class QuorvixSDK {
public:
    static void registerForOffersNotification(const std::string& /*objectName*/) {}
    static void initialiseOffersSession(const std::string& /*appKey*/, OffersAndroidStoreType /*store*/) {}
    static void closeOffersSession() {}
    static void activateOffersUI(OffersCornerToDisplayFrom /*corner*/, OffersInterfaceOrientationMask /*mask*/) {}
    static void deactivateOffersUI() {}
    static void setOffersFrameInterval(OffersUIFrameInterval /*interval*/) {}
    static void setOffersUpdateMethod(OffersUIUpdateMethod /*method*/) {}
};

class QuorvixTerms {
public:
    static void registerForTermsNotification(const std::string& /*objectName*/) {}
    static void initialiseTermsSession(const std::string& /*appKey*/) {}
    static void initialiseTermsSession(const std::string& /*appKey*/, ComplianceLevel /*level*/) {}
    static void closeTermsSession() {}
    static void showTermsUI() {}
    static std::string urlForEULA() { return {}; }
    static std::string urlForTOS() { return {}; }
    static std::string urlForPrivacyPolicy() { return {}; }
};

// Would close the offers session when the application quits; there is none to close.
class QuorvixSDK_Session : public eng::Behaviour {
public:
    void on_quit() override {}
};

// Marks itself triggered once DelayBeforeStart seconds of real time have passed since it was
// enabled; nothing else follows from it.
class QuorvixSDK_BridgeTrigger : public eng::Behaviour {
public:
    float DelayBeforeStart = 30;
    bool triggered = false;

    void on_enable() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<QuorvixSDK_BridgeTrigger>& b);

private:
    bool timing_ = false;
    double enabledAt_ = 0;
};

}  // namespace qs
