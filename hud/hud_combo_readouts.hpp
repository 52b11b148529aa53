#pragma once
// The small read-outs beside the combo announcements, each driven by the score manager's events:
// the hit count and the multiplier (labels in plain digits, and objects shown only above 1), and
// the combo guide button that hands its combo to a combo renderer. A hidden read-out keeps its
// subscriptions, so the next event shows it again.
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class Label;
}
}  // namespace eng

namespace qs {

class Combo;
class ComboRenderer;
class ScoreManager;

class HUDComboGuide : public eng::Behaviour {
public:
    eng::Ref<ComboRenderer> renderer;
    std::shared_ptr<Combo> combo;

    void SetCombo(std::shared_ptr<Combo> newCombo) { combo = std::move(newCombo); }
    void OnClick();

    static void describe(eng::TypeBuilder<HUDComboGuide>& b);
};

class HUDHitCounterLabel : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> Label_;  // the label on its own object, taken when it wakes

    void SetHitCounter(int count);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    eng::Ref<ScoreManager> subscribedTo_;
};

class HUDHitCounterVisibility : public eng::Behaviour {
public:
    // Its object is active exactly when the count is above 1.
    void SetHitCounter(int count);

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_destroy() override;

private:
    eng::Ref<ScoreManager> subscribedTo_;
};

class HUDScoreMultiplierLabel : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> Label_;

    // Shows the multiplier rounded down.
    void SetMultiplier(float newMultiplier);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    eng::Ref<ScoreManager> subscribedTo_;
};

class HUDScoreMultiplierVisibility : public eng::Behaviour {
public:
    // Its object is active exactly when the multiplier rounded down is above 1.
    void SetMultiplier(float newMultiplier);

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_destroy() override;

private:
    eng::Ref<ScoreManager> subscribedTo_;
};

}  // namespace qs
