#pragma once
// The weapons page's widgets that the mediator drives: the type ribbon, the pips and arrows
// beside the item grid and the ammunition-for-an-unowned-weapon panel.
// Each registers itself with the mediator on "CustomisationCentral" when it starts.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/frontend_selector.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace ui {
class DragPanel;
class Label;
}  // namespace ui
}  // namespace eng

namespace qs {

class FrontendWeaponsMediator;

// Marks the cell components of the shops' selection ribbons.
class IFrontendSelectorButton {
public:
    virtual ~IFrontendSelectorButton() = default;
};

// One cell of the weapon type ribbon. The friends' progress ribbons read its tag too.
class FrontendWeaponsSelectorButton : public eng::Behaviour, public IFrontendSelectorButton {
public:
    eng::Ref<FrontendWeaponsMediator> mediator;
    std::string uniqueTag;
    std::string displayName;  // localised
    bool isComingSoon = false;

    const std::string& GetWeaponName() const { return uniqueTag; }
    const std::string& GetUniqueTag() const { return uniqueTag; }
    void SetWeaponName(std::string weaponName) { uniqueTag = std::move(weaponName); }
    // Springs the ribbon to this cell through the mediator.
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendWeaponsSelectorButton>& b);
};

// The looping ribbon of weapon types, on the ribbon object inside a draggable panel: it is
// filled once when it starts, ticks as cells pass the centre, snaps to a whole cell when a drag
// ends and marks the equipped and coming-soon types every frame.
class FrontendWeaponsSelectionPopulator : public eng::Behaviour {
public:
    eng::Ref<FrontendWeaponsMediator> mediator;
    eng::TemplateRef uiPrefab;  // one cell
    eng::Ref<eng::ui::DragPanel> parentDraggable;
    eng::AssetRef<eng::AudioClip> nextTickClip;
    float minClipRepeatTime = 0;  // real seconds between two ticks at the least
    float nearbyFraction = 0.1f;
    int lastPanelPosition = 0;  // in cells
    // Real seconds; far back at first, so the first cell passed always ticks.
    float lastAudioPlayTime = std::numeric_limits<float>::lowest();

    // The tag of the centred cell and true; empty and false with none in the centre.
    bool GetCenteredElementTag(std::string& centerTag) const;
    // Springs the nearest cell of that tag (letter case aside) to the centre.
    void MoveElementToCenter(std::string_view elementTag);
    // True without a draggable panel.
    bool IsSettled() const;
    void CallbackDragHasFinished();
    // One pass over the catalogue's visible types; the number of cells it added.
    int PopulateRibbon();
    void SetupButtonVisuals(eng::Object* cell, std::string_view iconName, bool isOwned, bool isEquipped,
                            bool isComingSoon);
    void UpdateButtonVisuals(eng::Object* cell, bool isOwned, bool isEquipped, bool isComingSoon,
                             const std::string& name);
    // Nearest integer, halves to the even neighbour, whatever the rounding mode.
    static int RoundHalfToEven(float value);

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsSelectionPopulator>& b);

private:
    // A cell and its marks, found once when it is made.
    struct Cell {
        eng::Ref<eng::Object> object;
        eng::Ref<FrontendWeaponsSelectorButton> button;
        eng::Ref<eng::Object> equipped;
        eng::Ref<eng::Object> comingSoon;
        eng::Ref<eng::ui::Label> name;
    };
    FrontendWeaponsMediator* Mediator();
    void ApplyVisuals(const Cell& c, bool isEquipped, bool isComingSoon, const std::string& name);

    std::vector<Cell> cells_;
    int passes_ = 0;
};

// The pips under the item grid, lit at visible positions.
class FrontendWeaponsDiscreteScrollPips : public FrontendDiscreteScrollPips {
public:
    // The position last lit as the mediator asked; -1 for none.
    int selectedPosition = -1;

    void OnRegister(int numItems, int position) {
        selectedPosition = position;
        FrontendDiscreteScrollPips::OnRegister(numItems, position);
    }
    void OnSelectionTypeChange(int numItems) {
        selectedPosition = 0;
        FrontendDiscreteScrollPips::OnSelectionTypeChange(numItems);
    }
    void OnSelectionChange(int position) {
        selectedPosition = position;
        FrontendDiscreteScrollPips::OnSelectionChange(position);
    }

    void OnStart() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsDiscreteScrollPips>& b);
};

// An arrow beside the grid; the mediator shows it while there are items its way.
class FrontendWeaponsItemArrows : public eng::Behaviour {
public:
    bool isUpper = false;  // towards higher item indices

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsItemArrows>& b);
};

class FrontendWeaponsAmmoForUnownedWeaponPanel : public eng::Behaviour {
public:
    void on_start() override;
    // Plays the panel's tween forwards and points its move-to button at the weapon.
    void FirePanel(std::string_view weaponName);
};

// Marks a purchase label of the weapons page for the scene; it does nothing itself.
class FrontendWeaponsPurchaseLabel : public eng::Behaviour {};

}  // namespace qs
