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

    // The floor a level policy set up, indices from 0. Least form: the request is recorded;
    // choosing the floor's cards comes with the enemy intros.
    struct IntroRequest {
        int district = -1;
        int tower = -1;
        int floor = -1;
        bool endless = false;
        bool operator==(const IntroRequest&) const = default;
    };
    IntroRequest lastIntroRequest;
    int introRequests = 0;
    void SetEnemyIntro(int district, int tower, int floor, bool endless) {
        lastIntroRequest = {district, tower, floor, endless};
        ++introRequests;
    }
};

}  // namespace qs
