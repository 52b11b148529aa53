#pragma once
// The yes/no dialog: a message, a callback and two result buttons ("Button_YES", "Button_NO")
// that answer it. Any of its named children may be missing; the rest works without it.
#include <functional>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendOverrideWarningModal : public eng::Behaviour {
public:
    std::function<void(bool)> resultCallback;

    // Keeps the callback, writes the message into "Label_UPGRADE_TO_OVERWRITE" and plays the
    // dialog's tween (the first on its object) forward.
    void TriggerModalDialogue(std::string message, std::function<void(bool)> callback);
    // Answers the dialog; with no dialog raised yet there is nobody to answer.
    void SendResult(bool result);

    void on_start() override;

    static void describe(eng::TypeBuilder<FrontendOverrideWarningModal>& b);
};

// Added to each result button by the dialog when it starts.
class FrontendModalResultButton : public eng::Behaviour {
public:
    eng::Ref<FrontendOverrideWarningModal> modalDialogue;
    bool result = false;

    void Setup(FrontendOverrideWarningModal* dialogue, bool answer);
    void OnClick();

    static void describe(eng::TypeBuilder<FrontendModalResultButton>& b);
};

}  // namespace qs
