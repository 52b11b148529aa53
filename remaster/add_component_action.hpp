#pragma once
// A state action that adds a component named by its type, as scene data writes it, to an object.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/fsm/fsm.hpp"

namespace qs {

class AddComponent : public eng::fsm::Action {
public:
    eng::fsm::Target target;                 // the machine's own object when unset
    eng::fsm::Param<std::string> component;  // a type name, short or qualified

    // On entry: adds the component and finishes; a type that gives nothing is an error line
    // naming it, and the state goes on all the same.
    void on_enter() override;
    // What the latest entry added; none when it added nothing or the component is gone.
    eng::Component* added() const { return added_.get(); }

    static void describe(eng::TypeBuilder<AddComponent>& b);

private:
    eng::Ref<eng::Component> added_;
};

}  // namespace qs
