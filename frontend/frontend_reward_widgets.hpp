#pragma once
// The small components on the reward screen's panels: labels mirroring the mediator's gold and
// unlocked names, the record and bonus icons popped while counting, the result stars, the
// buttons that close a panel and move the mediator on, and Done and Skip. Beside them, the star
// displays used across the front end: the total-stars label, a floor's score thresholds and the
// star total the shops have already celebrated.
//
// Every reward widget finds the mediator on "CustomisationCentral" when it starts; a widget
// without one does nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"

namespace qs {

class FrontendRewardMediator;
class FrontendEffectsButtonTrigger;

// Shows the tower or district completion gold.
class FrontendRewardMoneyValue : public eng::Behaviour {
public:
    enum class RewardValue : int { TowerCompleteGold = 0, DistrictCompleteGold = 1 };

    RewardValue moneyValue = RewardValue::TowerCompleteGold;
    int writtenValue = -1;  // so the first frame writes
    eng::Ref<FrontendRewardMediator> myMediator;
    eng::Ref<eng::ui::Label> myLabel;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendRewardMoneyValue>& b);
};

// Shows the name of the tower or district the floor unlocked, followed by "HasBeenUnlocked".
class FrontendRewardNextUnlockedValue : public eng::Behaviour {
public:
    enum class UnlockedItem : int { Tower = 0, District = 1 };

    UnlockedItem nextUnlocked = UnlockedItem::Tower;
    eng::Ref<FrontendRewardMediator> myMediator;
    eng::Ref<eng::ui::Label> myLabel;
    std::string writtenValue;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendRewardNextUnlockedValue>& b);

private:
    // The card's fields the name is made from, as last asked; the name is looked up again only
    // when they change, since the lookup searches the level data and builds a text.
    struct AskedFor {
        bool isNewTowerUnlocked = false;
        int whichDistrictUnlocked = 0;
        int whichTowerUnlocked = 0;
        int district = 0;
        bool operator==(const AskedFor&) const = default;
    };
    bool asked_ = false;
    AskedFor askedFor_;
};

// A record or bonus icon that the mediator pops while the counters run.
class FrontendRewardNoisyIcon : public eng::Behaviour {
public:
    enum class Condition : int { TimeRecord = 0, ScoreRecord = 1, TattooCashBonus = 2, TotalCashBonus = 3 };

    Condition whatFiresMe = Condition::TotalCashBonus;
    eng::Ref<FrontendRewardMediator> myMediator;

    // A variable icon takes the sprite name (and the atlas, when given) first; then its own
    // tween plays forward.
    void Fire(bool isVariableSprite, std::string_view inSpriteName, eng::ui::Atlas* inAtlas);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendRewardNoisyIcon>& b);
};

class FrontendRewardScreenDoneButton : public eng::Behaviour {
public:
    eng::Ref<FrontendRewardMediator> myMediator;
    eng::Ref<FrontendEffectsButtonTrigger> effects;  // on its own object

    // The wallet counts up once the button's effects have died out.
    void OnClick();

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendRewardScreenDoneButton>& b);
};

class FrontendRewardSkipButton : public eng::Behaviour {
public:
    eng::Ref<FrontendRewardMediator> myMediator;

    void OnClick();

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendRewardSkipButton>& b);
};

// One result star, filled step by step by whoever polls IsStarWorkDone.
class FrontendRewardStar : public eng::Behaviour {
public:
    int starOrder = -1;
    float timeToFill = 1;  // seconds
    std::vector<eng::Ref<eng::ParticleSystem>> effectsOnStart;
    eng::AssetRef<eng::AudioClip> fillSound;
    eng::Ref<eng::ui::Sprite> filledSprite;     // the first sprite among its children
    eng::Ref<eng::ui::Tween> completedTweener;  // its own tween
    bool isWorking = false;
    bool isTweenerTriggered = false;
    bool isTweenerFinished = false;
    bool isEffectTriggered = false;
    bool isAudioTriggered = false;
    float timeFilledSoFar = 0;

    int GetStarNumber() const { return starOrder; }
    // One step of the fill; the first call only prepares the star and answers false.
    bool IsStarWorkDone(bool isSkipping);
    void OnTweenFinish() { isTweenerFinished = true; }
    void OnTweenFinish263(eng::ui::Tween*) { OnTweenFinish(); }

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendRewardStar>& b);

private:
    void FireStartEffects();
};

// What the tower, district, unlock and level-up panels' buttons share: a press sets the delay,
// and once it has run out Trigger moves the mediator on and the delay is reset, so a second
// press within the delay triggers once.
class FrontendRewardPanelButton : public eng::Behaviour {
public:
    eng::Ref<FrontendRewardMediator> myMediator;
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    virtual void Trigger() = 0;

    void on_start() override;
    void on_update() override;

protected:
    template <class Button>
    static void DescribePanelButton(eng::TypeBuilder<Button>& b) {
        b.field("delay", static_cast<FrontendDelayTrigger Button::*>(&FrontendRewardPanelButton::delay))
            .method("OnClick", static_cast<void (Button::*)()>(&FrontendRewardPanelButton::OnClick))
            .method("Trigger", static_cast<void (Button::*)()>(&Button::Trigger));
    }
};

class FrontendRewardTowerCompleteButton : public FrontendRewardPanelButton {
public:
    void Trigger() override;
    static void describe(eng::TypeBuilder<FrontendRewardTowerCompleteButton>& b);
};

class FrontendRewardDistrictCompleteButton : public FrontendRewardPanelButton {
public:
    void Trigger() override;
    static void describe(eng::TypeBuilder<FrontendRewardDistrictCompleteButton>& b);
};

class FrontendUnlockCompleteButton : public FrontendRewardPanelButton {
public:
    void Trigger() override;
    static void describe(eng::TypeBuilder<FrontendUnlockCompleteButton>& b);
};

class FrontendRewardLevelUpButton : public FrontendRewardPanelButton {
public:
    // Set where the screen's graph, not the button, moves the mediator on.
    bool ShouldDoMediatorNotification = false;

    void Trigger() override;
    static void describe(eng::TypeBuilder<FrontendRewardLevelUpButton>& b);
};

// The panel of a floor's score thresholds. SetUI may come before a panel starts: the values are
// remembered and every panel fills itself from them when it starts.
class FrontendScoreRewardPanel : public eng::Behaviour {
public:
    static constexpr const char* greatScoreStr = "Label_BestScore_1";
    static constexpr const char* goodScoreStr = "Label_BestScore_2";
    static constexpr const char* badScoreStr = "Label_BestScore_3";
    static constexpr const char* greatRewardStr = "Label_RewardScore_1";
    static constexpr const char* goodRewardStr = "Label_RewardScore_2";
    static constexpr const char* badRewardStr = "Label_RewardScore_3";
    static constexpr const char* MissingText = "MISSING";

    eng::Ref<eng::ui::Label> greatScoreLabel;
    eng::Ref<eng::ui::Label> goodScoreLabel;
    eng::Ref<eng::ui::Label> badScoreLabel;
    eng::Ref<eng::ui::Label> greatRewardLabel;
    eng::Ref<eng::ui::Label> goodRewardLabel;
    eng::Ref<eng::ui::Label> badRewardLabel;
    bool isInitalised = false;

    // The 1-based floor; fills every live, started panel.
    static void SetUI(int district, int tower, int floor, bool isReplay);
    // SetUI for the floor of the mediator's card, for the panel's graph, which cannot pass four
    // arguments.
    void SetUIFromReportCard();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendScoreRewardPanel>& b);

private:
    void Fill(int district, int tower, int floor);
};

// "}" and the campaign's total star count, written once each time it is enabled.
class FrontendStarCount : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Label> label;  // its own label
    bool isSet = false;

    void on_start() override;
    void on_enable() override { isSet = false; }
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendStarCount>& b);
};

// The star total whose unlock animations have been shown, kept in the preferences.
class FrontendStarRewardMediator : public eng::Behaviour {
public:
    static constexpr const char* StarsAnimatedKey = "StarsAnimated";

    int LastStarTotalAnimated = 0;

    // The cached instance while it lives, else the first in the scene; null when there is none.
    static FrontendStarRewardMediator* GetFromCustomisationCentral();

    void SetLastStarTotal(int newTotal);
    void ResetLastStarTotal() { SetLastStarTotal(0); }
    // A missing text saves the current total; a short or non-numeric one reads as 0.
    void Load();
    void Save();

    // The total a stored text gives: the number after the first "|", or 0.
    static int ParseStoredTotal(std::string_view text);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendStarRewardMediator>& b);
};

}  // namespace qs
