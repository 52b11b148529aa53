#pragma once
// The three star widgets shown during play: the score against the floor's great-score cut-off,
// the clock against its great-time cut-off, and not being hit. Each fills its sprite from 0 to
// 1; without map data the two thresholds stay as authored.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

class CombatHealth;
class ScoreManager;

class HUDStatStar : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Sprite> starSprite;  // a filled sprite
    eng::Ref<eng::ui::Label> label;

    void SetFill(float fill);
    void SetLabel(std::string text);

    static void describe(eng::TypeBuilder<HUDStatStar>& b);
};

class HUDScoreStar : public HUDStatStar {
public:
    float scoreThreshold = 0;
    float currentFill = 0;

    void CalculateFill(float newScore);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDScoreStar>& b);

private:
    eng::Ref<ScoreManager> subscribed_;
};

class HUDTimeStar : public HUDStatStar {
public:
    float timeThreshold = 0;  // seconds

    // The named repeating timer "RecalculateFill".
    void RecalculateFill();

    void on_start() override;

    static void describe(eng::TypeBuilder<HUDTimeStar>& b);
};

class HUDHitsStar : public HUDStatStar {
public:
    void RecalculateFill(CombatHealth* health, float damage);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDHitsStar>& b);

private:
    eng::Ref<CombatHealth> subscribed_;
};

}  // namespace qs
