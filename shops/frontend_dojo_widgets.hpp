/*
 * Declares small scene components that each show or trigger one thing on the dojo page and keep no
 * skill state of their own. They hold the mediator through a reference taken at start and test it
 * before each use, or look it up at the moment of a press. The skill or stat field of a component
 * decides which of the two skills it serves. Values shown last are remembered where a widget would
 * otherwise rewrite its text each frame.
 */
#pragma once
// The dojo page's widgets: level texts and bars, prices with their discount badges, the buy
// buttons and their hiding once a skill is fully trained, the purchase effects, the page's
// opening and its tutorial press. Those that read the mediator find it on
// "CustomisationCentral" when they start.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "shops/frontend_dojo_mediator.hpp"

namespace eng {
class AudioClip;
class ParticleSystem;
template <class T>
class TypeBuilder;
namespace ui {
class Label;
class Panel;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

using DojoSkillType = FrontendDojoMediator::SkillType;

// Shows or hides a group of buy buttons. FrontendDojoBuyButton adds it to the buttons' parent on
// demand, so it need not be placed in the scene.
class FrontendDojoBuyButtonEnabler : public eng::Behaviour {
public:
    struct ButtonToBeEnabled {
        // The state last applied to the button, compared each frame to notice a change.
        bool buttonEnabled = true;
        eng::Ref<eng::Object> myGo;
        DojoSkillType skillType = DojoSkillType::Attack;
    };

    eng::Ref<FrontendDojoMediator> myMediator;
    std::vector<ButtonToBeEnabled> buttons;

    // A button object already registered is ignored.
    void Register(eng::Object* button, DojoSkillType skillType);

    void on_start() override;
    void on_update() override;
};

// Marks its object as a buy button by registering it once at start; skillType must be set before
// then, because the enabler keeps a copy.
class FrontendDojoBuyButton : public eng::Behaviour {
public:
    DojoSkillType skillType = DojoSkillType::Attack;

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDojoBuyButton>& b);
};

class FrontendDojoBuyEffect : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> myMediator;
    // One entry per part, indexed from 0.
    std::vector<eng::Ref<eng::ParticleSystem>> BuyPartParticles;
    DojoSkillType whichStat = DojoSkillType::Attack;

    // Plays the particle system of that part; nothing for an index outside the list.
    void TriggerLevelUp(int part);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDojoBuyEffect>& b);
};

// Opens the page a short delay after a press.
class FrontendDojoEnableButton : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> myMediator;
    FrontendDelayTrigger delay;

    void OnClick();
    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendDojoEnableButton>& b);
};

// Shows the level reached as a share of the highest level, with a second sprite for the level
// before. It changes only when RefreshDisplay is called.
class FrontendDojoLevelIndicator : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> myMediator;
    eng::Ref<eng::ui::Sprite> myFilledSprite;
    eng::Ref<eng::ui::Sprite> shadeSprite;
    DojoSkillType whichStat = DojoSkillType::Attack;

    void RefreshDisplay();
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDojoLevelIndicator>& b);
};

class FrontendDojoLevelLabel : public eng::Behaviour {
public:
    DojoSkillType skillType = DojoSkillType::Attack;
    // The level last written to the label; -1 means none yet.
    int setLevel = -1;
    eng::Ref<FrontendDojoMediator> myMediator;
    eng::Ref<eng::ui::Label> myLabel;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendDojoLevelLabel>& b);
};

// Ends the dojo's offers when the page is left.
class FrontendDojoPanelSentry : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> mediator;

    void DoMenuExit();
    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendDojoPanelSentry>& b);
};

class FrontendDojoPrice : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> meditor;
    DojoSkillType skill = DojoSkillType::Attack;
    // The amount last shown, in whichever currency was chosen; the currency itself is not
    // remembered.
    int price = -1;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendDojoPrice>& b);

private:
    void UpdateBadge(FrontendDojoMediator& mediator);
};

// Buys the next part of its skill after a delay and answers with sound, effect or a failure panel.
// A press still waiting when the object is disabled is carried out at once.
class FrontendDojoPurchaseButton : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    float volume = 1;
    float pitch = 1;
    eng::AssetRef<eng::AudioClip> upgradeAudio;
    // Time between a successful purchase and the upgrade sound, passed to invoke.
    float upgradeSoundDelay = 0;
    FrontendDelayTrigger delay;
    DojoSkillType skillType = DojoSkillType::Attack;
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;

    void OnClick();
    void Trigger();
    void PlayUpgradeAudio();
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendDojoPurchaseButton>& b);
};

// Helps the player through the first attack purchase by making sure the coins suffice. OnClick
// checks IsActionValid itself, so a press at a later stage gives no coins.
class FrontendDojoPurchaseTutorialTrigger : public eng::Behaviour, public IIGMCustomUIActionConditioner {
public:
    bool IsActionValid() override;
    void OnFailureFallback() override;
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendDojoPurchaseTutorialTrigger>& b);
};

// Fills its sprite with the progress inside the current level, unlike FrontendDojoLevelIndicator,
// which counts whole levels.
class FrontendDojoSkillValue : public eng::Behaviour {
public:
    eng::Ref<FrontendDojoMediator> myMediator;
    eng::Ref<eng::ui::Sprite> myFilledSprite;
    DojoSkillType whichStat = DojoSkillType::Attack;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendDojoSkillValue>& b);
};

// Finds the page's panels by name among its children and gives the root panel to the mediator.
class FrontendDojoUIRoot : public eng::Behaviour {
public:
    // Has to match the name of the child object that carries the panel.
    static constexpr std::string_view RootPanelName = "Panel_Dojo";

    eng::ui::Panel* FindPanel(std::string_view name) const;
    static eng::ui::Panel* FindSubpanel(eng::ui::Panel* parentPanel, std::string_view name);
    static eng::ui::Panel* FindChildPanel(eng::Object* transform, std::string_view name);

    void on_start() override;
};

}  // namespace qs
