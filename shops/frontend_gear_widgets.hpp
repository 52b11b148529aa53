#pragma once
// The gear page's widgets: a looping strip of cells per gear type, class buttons, the equip and
// purchase buttons, the panels the mediator shows and hides, and the labels and fills of the
// centred item. They talk only to the gear mediator, and the per-frame ones write a label or a
// sprite only when its value changed.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "frontend/frontend_purchase_button.hpp"
#include "profile/gear_type.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class DragPanel;
class Label;
class Sprite;
}  // namespace ui
}  // namespace eng

namespace qs {

namespace catalogue {
struct GearItem;
}

// One cell of a strip.
class FrontendGearSelectorButton : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    std::string uniqueTag;
    bool isComingSoon = false;

    const std::string& GetUniqueTag() const { return uniqueTag; }
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendGearSelectorButton>& b);
};

// The strip of one gear type, on the ribbon (or grid) inside a draggable panel: one cell per
// catalogue item that is not hidden, named after the item's tag, ticking once per cell passed.
class FrontendGearSelectionPopulator : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    eng::TemplateRef uiPrefab;
    GearType populatedGearTypes = GearType::Clothing;
    eng::Ref<eng::ui::DragPanel> parentDraggable;
    eng::AssetRef<eng::AudioClip> nextTickClip;
    float minClipRepeatTime = 0;
    float nearbyFraction = 0.1f;
    int lastPanelPosition = 0;
    // Far back at first, so the first cell passed always ticks.
    float lastAudioPlayTime = std::numeric_limits<float>::lowest();

    // The centred cell's tag; false and empty when none.
    bool GetCenteredElementTag(std::string& tag) const;
    void MoveElementToCenter(std::string_view tag);
    void ForceSpringPanelToFinish();
    bool IsSettled() const;
    void CallbackDragHasFinished();

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendGearSelectionPopulator>& b);

private:
    // A cell and the children the frame updates, found once when the cell is made.
    struct Cell {
        FrontendGearSelectorButton* button = nullptr;
        eng::Ref<eng::Object> equipped;
        eng::Ref<eng::Object> comingSoon;
    };
    FrontendGearMediator* Mediator();
    void AddCell(FrontendGearMediator* gear, const catalogue::GearItem& item);
    std::vector<Cell> cells_;
};

class FrontendGearClassSelectButton : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    GearType gearClass = GearType::Clothing;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendGearClassSelectButton>& b);
};

class FrontendGearEquipButton : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> equipClothingAudio;
    eng::AssetRef<eng::AudioClip> equipTattooAudio;
    eng::AssetRef<eng::AudioClip> equipAccessoryAudio;
    float contextSpecificSoundDelay = 0;
    GearType justEquippedGearType = GearType::Clothing;
    eng::Ref<FrontendGearMediator> myMediator;
    FrontendDelayTriggerIgnoreTimescale delay;

    void OnClick() { delay.Set(); }
    void Trigger();
    void PlayGearSpecificSound();

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendGearEquipButton>& b);
};

class FrontendGearPurchaseButton : public eng::Behaviour {
public:
    eng::AssetRef<eng::AudioClip> purchaseSuccessAudio;
    eng::AssetRef<eng::AudioClip> purchaseFailureAudio;
    eng::AssetRef<eng::AudioClip> purchaseClothingAudio;
    eng::AssetRef<eng::AudioClip> purchaseTattooAudio;
    eng::AssetRef<eng::AudioClip> purchaseAccessoryAudio;
    float contextSpecificSoundDelay = 0;
    GearType justBoughtGearType = GearType::Clothing;
    float volume = 1;
    float pitch = 1;
    PaymentMethod paymentMethod = PaymentMethod::Coins;
    FrontendDelayTrigger delay;

    void OnClick() { delay.Set(); }
    void Trigger();
    void PlayGearSpecificSound();

    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendGearPurchaseButton>& b);
};

class FrontendGearInfoPanel : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> myMediator;
    eng::Ref<eng::Object> tattooChild;
    eng::Ref<eng::Object> clothingChild;
    eng::Ref<eng::Object> accessoryChild;
    bool isInitialised = false;

    eng::Object* GetTattooSubPanel() const { return tattooChild.get(); }
    eng::Object* GetClothingSubPanel() const { return clothingChild.get(); }
    eng::Object* GetAccessorySubPanel() const { return accessoryChild.get(); }

    void on_start() override;
    void on_enable() override;
};

class FrontendGearPricePanel : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> myMediator;
    bool isInitialised = false;

    void on_start() override;
    void on_enable() override;
};

class FrontendGearPrice : public eng::Behaviour {
public:
    enum class MoneyType : int { Coins = 0, Gold = 1, Stars = 2 };

    eng::Ref<FrontendGearMediator> mediator;
    MoneyType moneyType = MoneyType::Gold;
    int price = -1;

    // The price in its money type's markup.
    static std::string Format(MoneyType type, int amount);

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendGearPrice>& b);

private:
    // A first price of -1 (not sold) equals the starting value and would otherwise never show.
    bool written_ = false;
};

class FrontendGearStarPanel : public eng::Behaviour {
public:
    int starPrice = 0;

    void on_enable() override;
};

class FrontendGearStatValue : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> myMediator;
    eng::ui::Sprite* myFilledSprite = nullptr;
    FrontendGearMediator::GearStatEnum whichStat = FrontendGearMediator::GearStatEnum::Armour;

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendGearStatValue>& b);
};

class FrontendGearNameValue : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    std::string displayName;

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendGearNameValue>& b);
};

class FrontendGearDescriptionValue : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    std::string description;

    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendGearDescriptionValue>& b);
};

class FrontendGearTattooBonusValue : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> myMediator;
    eng::ui::Label* myLabel = nullptr;
    int writtenValue = 0;

    // The bonus in its markup.
    static std::string Format(int amount);

    void on_start() override;
    void on_update() override;
};

// On the gear page object: the page opens and closes with it. The mediator sits in another file
// of the scene and cannot name the page's objects, so the sentry hands them over as the page opens
// (those it holds; a mediator's own stay when the sentry has none).
class FrontendGearPanelSentry : public eng::Behaviour {
public:
    eng::Ref<FrontendGearMediator> mediator;
    eng::Ref<eng::Object> gearPedastal;
    eng::Ref<eng::Object> priceDialogue;
    eng::Ref<eng::Object> starLockPanel;
    eng::Ref<eng::ParticleSystem> purchaseSuccessFX;
    eng::Ref<eng::ui::Tween> starUnlockTween;
    eng::Ref<eng::ParticleSystem> starUnlockFX;
    eng::Ref<eng::fsm::Fsm> pageMachine;

    void DoMenuExit();

    void on_enable() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendGearPanelSentry>& b);

private:
    FrontendGearMediator* Mediator();
};

}  // namespace qs
