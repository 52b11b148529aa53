#pragma once
// The game's top-level designer data, loaded from the resource "GameParams": the campaign's
// districts in order and the district of the endless run.
#include <vector>

#include "engine/content/asset.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/campaign_assets.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class GameParameters : public eng::Asset {
public:
    std::vector<eng::AssetRef<DistrictParameters>> Districts;
    eng::AssetRef<HUDNumbersBinderParameters> HUDNumbers;
    eng::AssetRef<DistrictParameters> EndlessDistrict;

    // The towers of every district together.
    int TowerCount() const;
    // Every district's towers, district by district, hidden towers included.
    std::vector<const TowerParameters*> AllTowers() const;

    static void describe(eng::TypeBuilder<GameParameters>& b);
};

}  // namespace qs
