#pragma once
// The first meeting with a new kind of enemy on a floor that introduces it: the floor's intro
// cards. Choosing the cards, showing them and remembering who was introduced come with the enemy
// intros; here the manager answers whether the current floor has any card.
#include "catalogue/records.hpp"
#include "core/singleton.hpp"

namespace qs {

class EnemyIntroManager : public SingletonBehaviour<EnemyIntroManager> {
public:
    // The cards of the current floor.
    catalogue::List<catalogue::EnemyIntroItem> currentEnemyIntroItems;

    bool IsEnemyIntroLevel() const { return !currentEnemyIntroItems.empty(); }
};

}  // namespace qs
