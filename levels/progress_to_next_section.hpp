#pragma once
// The next-section button: the section flows show it when a section is cleared and hear its
// click; hiding it tells the scene's state machine the player moved on.
#include "engine/content/asset.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
}  // namespace eng

namespace qs {

class ProgressToNextSection : public eng::Behaviour {
public:
    eng::Event<> Clicked;
    eng::Ref<eng::fsm::Fsm> fsm;  // optional
    eng::AssetRef<eng::AudioClip> ShowButtonAudio;

    void OnClick() { Clicked.raise(); }
    // Shows the button's object and plays its sound through the UI toolkit.
    void ActivateIcon();
    // Hides the button's object and sends "AdvancedToNextWave" to the machine when there is one.
    void DeactivateIcon();

    static void describe(eng::TypeBuilder<ProgressToNextSection>& b);
};

}  // namespace qs
