#pragma once
// Draw order on the reward screen: the fist panels at 10 and the go-button panels at 20, so the
// go button stays above the fists as they slide.
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"

namespace eng::ui {
class Panel;
}

namespace qs {

class QuellstarFistOrder : public eng::Behaviour {
public:
    static constexpr float kApplyInterval = 0.25f;
    static constexpr float kFindInterval = 2.0f;
    static constexpr float kLogInterval = 5.0f;
    static constexpr int kFistOrder = 10;
    static constexpr int kGoOrder = 20;

    float nextApply = 0, nextFind = 0, nextLog = 0;
    bool loggedGo = false;
    std::vector<eng::Ref<eng::Component>> goPanels;  // no duplicates

    void on_update() override;

    static bool UnderFists(const eng::Object& t);
    // Our panels have no draw calls of their own: the panel's order is the one changed, 1 when it
    // differed.
    static int Raise(eng::ui::Panel& panel, int order);
    void FindGo();

private:
    void FindGoUnder(eng::Object& o, eng::ui::Panel& nearest);
};

}  // namespace qs
