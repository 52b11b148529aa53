#pragma once
// The enemy intro panel: a newly met enemy's localised name and description and its two
// pictures, shown when the enemy intro manager announces one, and the pause switch its buttons
// carry.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace qs {

class EnemyIntroManager;
class EnemyParameters;

class HUDEnemyIntro : public eng::Behaviour {
public:
    eng::Ref<eng::Object> EnemyIntroPanel;
    eng::Ref<eng::Object> EnemyIntroStartButton;
    eng::Ref<eng::ui::Label> TextLabel;
    eng::Ref<eng::ui::Label> DescriptionLabel;
    eng::Ref<eng::ui::Image> portraitSprite;
    eng::Ref<eng::ui::Image> outlineSprite;

    // Fills and opens the panel, then presses its start button, so whatever that button does
    // when pressed runs now.
    void OnEnemyIntro(EnemyParameters* whichEnemy, const std::string& nameText, const std::string& descText,
                      eng::Texture* portraitTexture, eng::Texture* outlineTexture);

    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<HUDEnemyIntro>& b);

private:
    eng::Ref<EnemyIntroManager> manager_;  // the one it listens to
};

// On the panel's buttons: true pauses the level while the panel shows, false resumes it.
class HUDEnemyIntroPause : public eng::Behaviour {
public:
    bool pause = false;

    void OnClick();

    static void describe(eng::TypeBuilder<HUDEnemyIntroPause>& b);
};

}  // namespace qs
