#pragma once
// The score manager, as far as the catalogue feeds it: the loot and free-item tables it draws
// drops and bonus items from. They are the catalogue's own list objects, shared, so they stay
// readable after the catalogue's scene is gone.
#include <memory>

#include "catalogue/records.hpp"
#include "core/singleton.hpp"

namespace qs {

class ScoreManager : public SingletonBehaviour<ScoreManager> {
public:
    std::shared_ptr<catalogue::List<catalogue::EnemyLoot>> KnownLootDrops;
    std::shared_ptr<catalogue::List<catalogue::ConsumableGroup>> KnownFreeItems;

    static void describe(eng::TypeBuilder<ScoreManager>&) {}
};

}  // namespace qs
