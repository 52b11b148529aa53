#pragma once
// The weapon shop's and the gear shop's mediators on the scene object "CustomisationCentral", in
// their least form: they keep the prompts the front end asks of them, oldest first, for the
// shops to open on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/world.hpp"

namespace qs {

class FrontendWeaponsMediator : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";

    // A prompt as asked; the attachment is empty for a weapon prompt.
    struct Prompt {
        std::string tag;
        int level = 0;
        std::string attachmentID;
        bool instantTransition = false;
    };
    std::vector<Prompt> prompts;

    // The mediator on "CustomisationCentral", or null; the one found is kept while it lives.
    static FrontendWeaponsMediator* GetFromCustomisationCentral();

    void PromptItem(std::string_view tag, int level, bool instantTransition);
    void PromptAttachment(std::string_view tag, int level, std::string_view attachmentID, bool instantTransition);
};

class FrontendGearMediator : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "CustomisationCentral";

    struct Prompt {
        std::string reference;
        bool instantTransition = false;
    };
    std::vector<Prompt> prompts;

    // As the weapons mediator's.
    static FrontendGearMediator* GetFromCustomisationCentral();

    void PromptVest(std::string_view reference, bool instantTransition);
};

}  // namespace qs
