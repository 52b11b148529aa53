#pragma once
// How strong the current floor's enemies are: health and damage multipliers per district, tower
// and floor, read once by every enemy when it wakes. The floor's record becomes current when the
// level manager reports a new floor; endless mode sets its own multipliers as it goes.
#include <vector>

#include "core/singleton.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A record nobody authored leaves enemies as their parameters describe them.
struct EnemyScaleUpData {
    float healthMultiplier = 1;
    float damageMultiplier = 1;

    static void describe(eng::TypeBuilder<EnemyScaleUpData>& b);
};

// One record per floor index.
struct EnemyScaleUpDataTower {
    std::vector<EnemyScaleUpData> Floors;

    static void describe(eng::TypeBuilder<EnemyScaleUpDataTower>& b);
};

// One record per tower index.
struct EnemyScaleUpDataDistrict {
    std::vector<EnemyScaleUpDataTower> Towers;

    static void describe(eng::TypeBuilder<EnemyScaleUpDataDistrict>& b);
};

class EnemyScaleUpManager : public SingletonBehaviour<EnemyScaleUpManager> {
public:
    std::vector<EnemyScaleUpDataDistrict> m_EnemyScaleUpDistricts;  // one per district index
    EnemyScaleUpData DefaultScaleUp;

    // The authored record of those zero-based indices; DefaultScaleUp as soon as an index falls
    // outside its list. Authored records are never written.
    const EnemyScaleUpData& GetScaleUpData(int district, int tower, int floor) const;
    // Raised through the level manager's LevelChanged.
    void UpdateCurrentScaleUp(int district, int tower, int floor);
    // Endless mode: both multipliers go into the manager's own record, which becomes current.
    void UpdateCurrentEndlessScaleUp(float healthMultiplier, float damageMultiplier);

    // DefaultScaleUp until a floor or endless mode sets another.
    const EnemyScaleUpData& CurrentScaleUp() const { return current_ ? *current_ : DefaultScaleUp; }
    // Copied into the manager's own record, which becomes current.
    void SetCurrentScaleUp(const EnemyScaleUpData& record);

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<EnemyScaleUpManager>& b);

private:
    const EnemyScaleUpData* current_ = nullptr;  // none: DefaultScaleUp
    EnemyScaleUpData own_;
};

}  // namespace qs
