#pragma once
// The reward panel's cash widgets step aside while an achievements (level-up) panel shows over
// it, and come back once it has gone.
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"

namespace qs {

class QuellstarLevelUpFix : public eng::Behaviour {
public:
    static constexpr float kInterval = 0.1f;

    std::vector<eng::Ref<eng::Component>> hidden;  // widgets this component disabled
    float next = 0;
    std::string lastScene;

    void on_update() override;

    static bool IsWidget(const eng::Component* c);
    // The achievements child on screen, or none.
    eng::Object* ShowingPanel() const;

private:
    void HideCash(eng::Object& o, bool named);
    void ShowHidden();
};

}  // namespace qs
