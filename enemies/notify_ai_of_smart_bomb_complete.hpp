#pragma once
// Sets the enemies attacking again once a smart bomb is over.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class NotifyAIofSmartBombComplete : public eng::Behaviour {
public:
    void on_start() override;
    void on_destroy() override;

    void OnSmartBombEnded();

private:
    bool subscribed_ = false;
};

}  // namespace qs
