#pragma once
// State-machine actions that fetch localised texts, with values put into their placeholders, and
// push texts and sprite names into UI widgets. Each runs when its state is entered and finishes,
// or with everyFrame runs again every frame while the state is active.
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/fsm.hpp"

namespace qs {

// The pattern with "{n}" replaced by substring n and "{{" / "}}" by single braces. Anything else,
// a "{n}" beyond the substrings and a stray brace included, is copied as written: texts are data
// and a pattern never fails.
std::string FormatLocalised(std::string_view pattern, const std::vector<std::string>& substrings);

// The localised text of the tag with the substrings put in.
std::string LocalisedWithSubstrings(const eng::fsm::Fsm& fsm, const eng::fsm::Param<std::string>& tag,
                                    const std::vector<eng::fsm::Param<std::string>>& substrings);

class GetLocalisedString : public eng::fsm::Action {
public:
    eng::fsm::Param<std::string> localisationTag;
    std::vector<eng::fsm::Param<std::string>> substrings = std::vector<eng::fsm::Param<std::string>>(3);
    std::string storeResult;  // a text variable of the machine; empty: unset
    bool everyFrame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(eng::TypeBuilder<GetLocalisedString>& b);

private:
    void run();
};

// The label on storeLabel's object shows the localised text.
class PushLocalisedStringToUILabel : public eng::fsm::Action {
public:
    eng::fsm::Param<std::string> localisationTag;
    std::vector<eng::fsm::Param<std::string>> substrings = std::vector<eng::fsm::Param<std::string>>(3);
    eng::fsm::Target storeLabel;
    bool everyFrame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(eng::TypeBuilder<PushLocalisedStringToUILabel>& b);

private:
    void run();
};

// The sprite on storeSprite's object shows the atlas picture named spriteName.
class PushSpriteToUISprite : public eng::fsm::Action {
public:
    eng::fsm::Param<std::string> spriteName;
    eng::fsm::Target storeSprite;
    bool everyFrame = false;

    void on_enter() override;
    void on_update() override;
    static void describe(eng::TypeBuilder<PushSpriteToUISprite>& b);

private:
    void run();
};

}  // namespace qs
