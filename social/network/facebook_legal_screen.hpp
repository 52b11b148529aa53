#pragma once
// The two buttons of the legal screen shown before a first login: each tells the analytics how
// the player answered. Moving on from the screen is the scene's work.
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FacebookLegalScreenAccept : public eng::Behaviour {
public:
    // Submits "Social.Facebook_Legal_Response" with the legal text accepted.
    void OnClick();

    static void describe(eng::TypeBuilder<FacebookLegalScreenAccept>& b);
};

class FacebookLegalScreenCancel : public eng::Behaviour {
public:
    // Submits "Social.Facebook_Legal_Response" with the legal text refused.
    void OnClick();

    static void describe(eng::TypeBuilder<FacebookLegalScreenCancel>& b);
};

}  // namespace qs
