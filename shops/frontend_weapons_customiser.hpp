#pragma once
// The weapon customiser's panels on the weapons page: the pattern ribbon, where scrolling
// selects, the attachment ribbon, where a tap selects, the equip button, the information panel
// with the four stat bars, the interaction panel with the owned, for-sale and discount states,
// and the button that opens the customiser. They keep no customisation state of their own: the
// selection, ownership and prices are the mediator's and the profile's, polled every frame.
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/content/content.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_delay_buttons.hpp"
#include "frontend/frontend_delay_trigger.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class CentreOnChild;
class DragPanel;
}  // namespace ui
}  // namespace eng

namespace qs {

class UIInfiniteRibbon;
class FrontendWeaponsPatternsPopulator;
class FrontendWeaponsAttachmentsPopulator;

// A pattern cell: a tap springs it to the ribbon's centre, and the centre selects.
class FrontendWeaponsPatternsButton : public eng::Behaviour {
public:
    std::string myUniqueTag;
    eng::Ref<FrontendWeaponsPatternsPopulator> myParent;
    eng::Ref<eng::Object> selectorSpriteTrans;   // "Sprite_SELECTOR"; may be absent
    eng::Ref<eng::Object> ownershipSpriteTrans;  // "Sprite_TICK"; may be absent

    void Initialise(std::string_view uniqueTag, FrontendWeaponsPatternsPopulator* parent);
    const std::string& GetUniqueTag() const { return myUniqueTag; }
    void SetOwned(bool isOwned);
    void ClearSelector();
    // False without a selector child.
    bool SetSelector();
    void OnClick();

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsPatternsButton>& b);
};

// An attachment cell: a tap selects it.
class FrontendWeaponsAttachmentButton : public eng::Behaviour {
public:
    std::string myUniqueTag;
    eng::Ref<FrontendWeaponsAttachmentsPopulator> myParent;
    eng::Ref<eng::Object> selectorSpriteTrans;
    eng::Ref<eng::Object> ownershipSpriteTrans;

    void Initialise(std::string_view uniqueTag, FrontendWeaponsAttachmentsPopulator* parent);
    const std::string& GetUniqueTag() const { return myUniqueTag; }
    void SetOwned(bool isOwned);
    void ClearSelector();
    void ShowSelector();
    void OnClick();

    void on_create() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsAttachmentButton>& b);
};

// On the pattern ribbon's grid object, a looping ribbon inside a draggable panel. The list is
// repeated until the ribbon holds at least 11 cells, named "<tag>_<pass>".
class FrontendWeaponsPatternsPopulator : public eng::Behaviour {
public:
    eng::TemplateRef patternButtonPrefab;
    FrontendWeaponsMediator* myMediator = nullptr;
    eng::Ref<UIInfiniteRibbon> myRibbon;
    eng::Ref<eng::ui::CentreOnChild> myCenterOnChild;
    eng::Ref<eng::ui::DragPanel> myParentDraggable;
    bool needsGeneration = false;
    eng::Ref<FrontendWeaponsPatternsButton> currentCenter;
    eng::AssetRef<eng::AudioClip> nextTickClip;
    float minClipRepeatTime = 0;
    float lastAudioPlayTime = 0;

    void RegenerateTheGrid();
    void RefreshOwnedStatus();
    void RefreshEquippedStatus();
    void OnOwnedStatusChange();
    void OnEquippedStatusChange() { RefreshEquippedStatus(); }
    void MoveToCenter(std::string_view tag);

    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsPatternsPopulator>& b);
};

// On the attachment ribbon's grid object: one pass over the level's attachments, cells named by
// their tag.
class FrontendWeaponsAttachmentsPopulator : public eng::Behaviour {
public:
    eng::TemplateRef attachmentsButtonPrefab;
    FrontendWeaponsMediator* myMediator = nullptr;
    eng::Ref<UIInfiniteRibbon> myRibbon;
    eng::Ref<eng::ui::CentreOnChild> myCenterOnChild;
    bool needsRegeneration = true;
    eng::Ref<FrontendWeaponsAttachmentButton> currentButton;

    void RegenerateTheGrid();
    void RefreshOwnedStatus();
    void OnOwnedStatusChange() { RefreshOwnedStatus(); }
    void OnSelectionClick(std::string_view tag, FrontendWeaponsAttachmentButton* button);

    void on_start() override;
    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsAttachmentsPopulator>& b);
};

// Equips the selection after its delay, which counts real time.
class FrontendWeaponsCustomisationEquipButton : public eng::Behaviour {
public:
    FrontendWeaponsMediator* myMediator = nullptr;
    FrontendDelayTriggerIgnoreTimescale delay;

    void OnClick() { delay.Set(); }

    void on_start() override;
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsCustomisationEquipButton>& b);

private:
    void Fire();
};

// The four stat bars under "Stats", with the selected attachment's modifiers.
class FrontendWeaponsCustomisationInformationPanel : public eng::Behaviour {
public:
    FrontendWeaponsMediator* myMediator = nullptr;
    eng::Ref<eng::Object> statsPanelTrans;
    FrontendWeaponsMediator::OptionsActive activeStatus = FrontendWeaponsMediator::OptionsActive::None;
    bool forceRefresh = true;

    void OnWeaponAttachmentInfoChange() { forceRefresh = true; }

    void on_start() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsCustomisationInformationPanel>& b);

private:
    void Redraw();
};

// Owned, equipped or for-sale states of the selection, and its price buttons.
class FrontendWeaponsCustomisationInteractionPanel : public eng::Behaviour {
public:
    using InteractionStatus = FrontendWeaponsMediator::InteractionStatus;

    FrontendWeaponsMediator* myMediator = nullptr;
    eng::Ref<eng::Object> deliveryPanelTrans;
    eng::Ref<eng::Object> purchasePanelTrans;
    eng::Ref<eng::Object> equippedPanelTrans;
    eng::Ref<eng::Object> possiblePanelTrans;
    eng::Ref<eng::Object> goldButtonTrans;
    eng::Ref<eng::Object> coinButtonTrans;
    eng::Ref<eng::Object> orLabelTrans;
    eng::Ref<eng::Object> backgroundTrans;
    eng::Ref<eng::Object> discountedTrans;
    InteractionStatus activeStatus = InteractionStatus::Buyable;
    int activeGoldPrice = -1;
    int activeCoinPrice = -1;
    bool forceRefresh = true;

    void on_start() override;
    void on_enable() override;
    void on_update() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsCustomisationInteractionPanel>& b);

private:
    void Redraw();
};

// Opens the customiser, only for a level the player owns.
class FrontendWeaponCustomisationPanelEnabling : public FrontendPanelEnabling {
public:
    FrontendWeaponsMediator* myMediator = nullptr;

    void StartUp() override;
    void OnClick() override;

    static void describe(eng::TypeBuilder<FrontendWeaponCustomisationPanelEnabling>& b);
};

}  // namespace qs
