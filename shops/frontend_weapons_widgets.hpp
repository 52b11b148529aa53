#pragma once
// The weapons page's widgets that the mediator drives: the type ribbon, the pips and arrows
// beside the item grid and the ammunition-for-an-unowned-weapon panel.
// Each registers itself with the mediator on "CustomisationCentral" when it starts. Here they
// hold only what the mediator asks of them and record what it tells them.
#include <string>
#include <string_view>

#include "engine/world/world.hpp"
#include "frontend/frontend_selector.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The looping ribbon of weapon types. Its cells and drag come later; the centred cell and
// whether the ribbon is still moving are its state, and a request to centre a type centres it.
class FrontendWeaponsSelectionPopulator : public eng::Behaviour {
public:
    bool isInfiniteRibbon = true;  // a looping ribbon registers itself with the mediator
    bool isSettled = true;
    std::string centeredTag;  // empty: no cell in the centre
    // The last type asked to the centre, and how many asks there were.
    std::string lastMovedToCenter;
    int movesToCenter = 0;

    bool GetCenteredElementTag(std::string& centerTag) const;
    void MoveElementToCenter(std::string_view elementTag);
    bool IsSettled() const { return isSettled; }

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendWeaponsSelectionPopulator>& b);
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
};

}  // namespace qs
