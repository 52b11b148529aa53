#pragma once
// The reward screen's "REPLAY" and "NEXT" labels show only once the two fists have slid apart,
// so they never draw over the closed fists.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"

namespace qs {

class QuellstarFistLabels : public eng::Behaviour {
public:
    static constexpr float kTickInterval = 0.05f;
    static constexpr float kFindInterval = 1.0f;
    static constexpr float kOpenX = 330;

    std::vector<eng::Ref<eng::Component>> labels;
    eng::Ref<eng::Object> leftFist, rightFist;
    float nextFind = 0, nextTick = 0;
    bool loggedOpen = false, loggedClosed = false;

    void on_update() override;

    void Find();
    // "text", else "mText", when it holds text; nothing otherwise.
    static std::optional<std::string> GetText(const eng::Component* c);
    static bool UnderRewardButtons(const eng::Object& t);
    // The fist lies beyond the open mark on the side `sign` names (-1 left, +1 right).
    static bool Open(const eng::Object& fist, float sign);
};

}  // namespace qs
