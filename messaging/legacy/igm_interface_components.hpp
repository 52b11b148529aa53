#pragma once
// The scene components that join the rules engine to the screens: the GUI root hands it the two
// panel templates, the panels tell it whether a message is open (the tutorial variant resets the
// tutorial instead of closing), and each menu screen's trigger runs that menu's pass when the
// screen opens. Without a manager each of them does nothing.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IGMGUIRoot : public eng::Behaviour {
public:
    void on_start() override;
    static void describe(eng::TypeBuilder<IGMGUIRoot>& b);
};

class IGMPanel : public eng::Behaviour {
public:
    enum class ButtonsType : int { YesNoChoice = 0, OnlyOK = 1 };

    ButtonsType panelType = ButtonsType::OnlyOK;

    void on_enable() override;
    void on_disable() override;
    static void describe(eng::TypeBuilder<IGMPanel>& b);
};

// Opening sets the engine's panel-open flag like any panel; closing leaves it set, so chained
// messages keep waiting until a plain panel closes.
class IGMTutorialPanel : public IGMPanel {
public:
    void on_disable() override;
    static void describe(eng::TypeBuilder<IGMTutorialPanel>& b);
};

class IGMMenuTrigger : public eng::Behaviour {
public:
    enum class MenuTriggerEnum : int { MainMenu = 0, GearsMenu = 1, WeaponsMenu = 2, DojoMenu = 3, SuppliesMenu = 4 };

    MenuTriggerEnum whichMenu = MenuTriggerEnum::MainMenu;

    void on_enable() override;
    // The menu's pass, called by name one timer phase after the screen opened.
    void RunMenuPass();
    static void describe(eng::TypeBuilder<IGMMenuTrigger>& b);
};

}  // namespace qs
