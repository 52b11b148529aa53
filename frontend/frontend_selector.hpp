#pragma once
// Small mechanisms of the menu screens: a horizontally scrolling selector whose centred element
// is the current choice, ticking once per cell passed; page pips under a scrolling list; and the
// context back button, which presses again the last remembered navigation button.
#include <limits>

#include "engine/audio/audio.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
namespace fsm {
class Fsm;
}
namespace ui {
class DragPanel;
}
}  // namespace eng

namespace qs {

class FrontendSelectorScroller;

// One element of the selector.
class FrontendSelectorButton : public eng::Behaviour {
public:
    eng::Ref<FrontendSelectorScroller> selectorScroller;
    eng::Ref<eng::fsm::Fsm> fsm;
    int index = 0;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendSelectorButton>& b);
};

// On the list object inside a draggable panel: after a drag the panel springs to the nearest
// cell, and the button centred there becomes the current choice.
class FrontendSelectorScroller : public eng::Behaviour {
public:
    static constexpr const char* ElementChangeEvent = "OnElementChange";

    int newIndex = 0;
    eng::AssetRef<eng::AudioClip> nextTickClip;
    float minClipRepeatTime = 0;  // real seconds between two ticks at the least
    float nearbyFraction = 0.1f;
    eng::Ref<eng::fsm::Fsm> fsm;
    float lastPanelPosition = 0;  // in cells
    // Real seconds; far back at first, so the first cell passed always ticks.
    float lastAudioPlayTime = std::numeric_limits<float>::lowest();
    eng::Ref<eng::ui::DragPanel> parentDraggable;
    int currentIndex = 0;

    void CallbackDragHasFinished();
    void NotifyCenterElement();
    void SetCurrentIndex();
    // Springs the panel until the button with the index is centred; the choice changes when
    // the spring ends.
    void MoveElementToCenter(int index);

    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<FrontendSelectorScroller>& b);
};

// One page pip: its on and off sprites, shown exactly one at a time.
class FrontendDiscretePip : public eng::Behaviour {
public:
    eng::Ref<eng::Object> pipOnGO;
    eng::Ref<eng::Object> pipOffGO;

    void SetPipOn(bool on);

    static void describe(eng::TypeBuilder<FrontendDiscretePip>& b);
};

// A line of pips under a scrolling list, one lit for the current page. The shops' subclasses
// say in OnStart when and with what they register.
class FrontendDiscreteScrollPips : public eng::Behaviour {
public:
    int myPipsCount = -1;
    int pipGap = 75;             // local units between pips
    eng::TemplateRef pipPrefab;  // one pip

    void OnRegister(int numItems, int selectionIndex) { CreatePips(numItems, selectionIndex); }
    void OnSelectionTypeChange(int numItems) { CreatePips(numItems, 0); }
    void OnSelectionChange(int selectionIndex) { SetPip(selectionIndex); }

    // Lays the pips out again only when their count changes, centred on the object (one pip
    // or none is no pip at all); then lights the initial one.
    void CreatePips(int total, int initialIndex);
    void CreateSinglePip(float x);
    void DeletePips();
    // Lights the index's pip alone; nothing for a negative index.
    void SetPip(int index);

    void on_start() override { OnStart(); }
    virtual void OnStart() = 0;

    static void describe(eng::TypeBuilder<FrontendDiscreteScrollPips>& b);
};

// Remembers the last screen-opening press.
class FrontendBackLocationTracker : public eng::Behaviour {
public:
    eng::Ref<eng::Object> lastPressedButton;

    static void describe(eng::TypeBuilder<FrontendBackLocationTracker>& b);
};

// On a navigation button: its press becomes the one the back button repeats.
class FrontendBackLocationSave : public eng::Behaviour {
public:
    eng::Ref<FrontendBackLocationTracker> backLocationTracker;

    void OnClick();

    static void describe(eng::TypeBuilder<FrontendBackLocationSave>& b);
};

// The back button: presses the remembered button again, after clickDelay of scaled time, or at
// once when switched off while waiting.
class FrontendBackContextSensitive : public eng::Behaviour {
public:
    eng::Ref<FrontendBackLocationTracker> backLocationTracker;
    float clickDelay = 0;
    bool bBackActivated = false;
    float activationTimer = 0;

    void OnClick();
    void on_update() override;
    void on_disable() override;

    static void describe(eng::TypeBuilder<FrontendBackContextSensitive>& b);

private:
    void Fire();
    void PressRemembered();
};

}  // namespace qs
