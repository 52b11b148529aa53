#pragma once
// The map's and the results screens' probes of the player finding endless mode: whether to show
// the endless-mode notification, and the reports of its first press and of the first press of
// the endless district.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendEndlessNotification : public eng::Behaviour {
public:
    // A profile past the opening twenty minutes that has never reached an endless wave.
    bool reference_ShowEndlessNotification() const;

    static void describe(eng::TypeBuilder<FrontendEndlessNotification>& b);
};

class FrontendEndlessPromptAnalyticsSubmitter : public eng::Behaviour {
public:
    // Only the first press ever is reported, at the total play time then.
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendEndlessPromptAnalyticsSubmitter>& b);
};

class FrontendEndlessDistrictAnalyticsSubmitter : public eng::Behaviour {
public:
    // Only the first press ever, by a player the notification would be shown to, is reported,
    // with the time since the notification's press.
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendEndlessDistrictAnalyticsSubmitter>& b);
};

}  // namespace qs
