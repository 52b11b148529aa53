#include "goals/tutorial_event_checks.hpp"

#include "engine/types/types.hpp"

namespace qs {

namespace {

// The distance field lives on the shared base of the three kinds, and each kind is described on
// its own, so the member is named through the kind.
template <class Kind>
void DescribeDistanceCheck(eng::TypeBuilder<Kind>& b) {
    b.template base<TutorialEventCheck>().field(
        "maxDistance", static_cast<float Kind::*>(&TutorialEventCheckDistanceKind::maxDistance));
}

}  // namespace

TutorialEventCheck::TutorialEventCheck(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject)
    : enemies(enemyList), player(playerObject) {}

void TutorialEventCheck::Init(const EnemyList* enemyList, eng::Ref<eng::Object> playerObject) {
    enemies = enemyList;
    player = playerObject;
}

void TutorialEventCheck::describe(eng::TypeBuilder<TutorialEventCheck>&) {}

TutorialEventCheckDistanceKind::TutorialEventCheckDistanceKind(const EnemyList* enemyList,
                                                               eng::Ref<eng::Object> playerObject)
    : TutorialEventCheck(enemyList, playerObject), checkActive(true) {}

TutorialEventCheck_IntroDistance::TutorialEventCheck_IntroDistance(const EnemyList* enemyList,
                                                                   eng::Ref<eng::Object> playerObject)
    : TutorialEventCheckDistanceKind(enemyList, playerObject) {
    maxDistance = 3;
}

void TutorialEventCheck_Distance::describe(eng::TypeBuilder<TutorialEventCheck_Distance>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_DistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_DistanceLeft>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_IntroDistance::describe(eng::TypeBuilder<TutorialEventCheck_IntroDistance>& b) {
    DescribeDistanceCheck(b);
}

void TutorialEventCheck_KickDistance::describe(eng::TypeBuilder<TutorialEventCheck_KickDistance>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_KickDistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_KickDistanceLeft>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_PunchDistance::describe(eng::TypeBuilder<TutorialEventCheck_PunchDistance>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_PunchDistanceLeft::describe(eng::TypeBuilder<TutorialEventCheck_PunchDistanceLeft>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventCheck_BarricadeAppeared::describe(eng::TypeBuilder<TutorialEventCheck_BarricadeAppeared>& b) {
    b.base<TutorialEventCheck>();
}

void TutorialEventMonitor::AddChecker(std::unique_ptr<TutorialEventCheck> check) {
    if (check) checkers.push_back(std::move(check));
}

// By index: a check may be dropped on its own report while the walk goes on.
void TutorialEventMonitor::Update() {
    for (size_t i = 0; i < checkers.size();) {
        if (checkers[i]->Update())
            checkers.erase(checkers.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

}  // namespace qs
