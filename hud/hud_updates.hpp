#pragma once
// The hub of the in-level display on "UI Root(Clone)". For now it offers the next-section button
// to the section flows and takes their requests to refresh the wave results, which it counts
// until the results node exists.
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class HUDUpdates : public eng::Behaviour {
public:
    // Carries the ProgressToNextSection that the section flows take from it.
    eng::Ref<eng::Object> NextSectionButton;

    void updateResultsNode() { ++resultsNodeUpdates_; }
    int ResultsNodeUpdates() const { return resultsNodeUpdates_; }
    // Activates the button; an unhooked button is an authoring fault, so it throws.
    void EnableNextSectionButton();

    static void describe(eng::TypeBuilder<HUDUpdates>& b);

private:
    int resultsNodeUpdates_ = 0;
};

}  // namespace qs
