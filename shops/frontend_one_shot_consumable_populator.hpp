#pragma once
// The one-shot perks panel: fills its perk slots ("Panel_PERK_1" onwards) from the map economy's
// one-shot perk groups, group after group, and keeps their prices and held marks current.
#include <string>

#include "catalogue/records.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Atlas;
}
}  // namespace eng

namespace qs {

class CustomisationMapData;
class CustomisationPlayer;

class FrontendOneShotConsumablePopulator : public eng::Behaviour {
public:
    eng::Ref<CustomisationMapData> cMgr;
    eng::Ref<CustomisationPlayer> cPlayer;
    int MaxPerks = 5;
    eng::AssetRef<eng::ui::Atlas> iconAtlas;

    void on_start() override;
    void PopulateOneShotConsumables();
    // Redraws the price labels and held marks of the slots.
    void RegeneratePrices();

    // Perk n (from 1) of the one-shot groups, with its group; false when n names no perk.
    static bool FindOneShotPerk(const CustomisationMapData* map, int n, const catalogue::ConsumableGroup*& group,
                                const catalogue::ConsumableType*& perk);

    static void describe(eng::TypeBuilder<FrontendOneShotConsumablePopulator>& b);

private:
    eng::Object* Slot(int n) const;
    void ShowHeld(eng::Object* slot, const std::string& textKey) const;
};

}  // namespace qs
