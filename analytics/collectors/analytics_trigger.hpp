#pragma once
// A button's menu report: a click sends "Menu." + the name of the designer-set screen or shop
// choice.
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class AnalyticsTrigger : public eng::Behaviour {
public:
    enum class Stat : int {
        None = 0,
        Init = 1,
        ScreenStart = 2,
        ScreenHome = 3,
        ScreenOptions = 4,
        ScreenMissionCompletion = 5,
        ScreenMissionFailed = 6,
        ScreenBoosts = 7,
        ShopGunAccessories = 8,
        ShopGunDesign = 9,
        MapDistricts = 10,
        MapTowers = 11,
        MapFloors = 12,
        IAPHome = 13,
        IAPCash = 14,
        IAPGold = 15,
        IAPFree = 16,
        IGMPopup = 17,
    };

    Stat StatToSubmitOnClick = Stat::None;

    // The screens send the session only; the shop choices also the player's level and progress.
    // None, Init and any value past the last send nothing.
    void OnClick();
    static void SendMenuAnalyticsEvent(std::string_view screenName);
    static void SendMenuSelectionAnalyticsEvent(std::string_view screenName);

    static void describe(eng::TypeBuilder<AnalyticsTrigger>& b);
};

}  // namespace qs
