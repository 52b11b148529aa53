#pragma once
// The vest read-out: the bar shows the vest's charges in three steps, and each hit to the vest
// plays its clip and puts an effect at its anchor.
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class PlayerStrikeReceiver;

class HUDShieldNotifier : public eng::Behaviour {
public:
    eng::Ref<PlayerStrikeReceiver> watchedStrikeReceiver;
    eng::Ref<eng::ui::Sprite> targetShieldBar_FilledSprite;
    std::vector<eng::AssetRef<eng::AudioClip>> damageTakenClips;
    std::vector<eng::Ref<eng::Object>> pfxAnchors;
    eng::TemplateRef pfxPrefab;

    void DamageTaken(int vestHealth, int vestDurability);
    void NotifyVestValue(int vestHealth, int vestDurability, bool audioandFxRequired);

    // The bar's fill for a vest of this many charges.
    static float FillFor(int vestHealth);

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDShieldNotifier>& b);
};

}  // namespace qs
