#pragma once
// Turns a catalogue definition of a challenge, an objective or an achievement into a Challenge.
// The definitions write their rules as short designer texts ("Kill", "Skill evade", "Specific
// Gang - Ghouls"); the factory holds that vocabulary, and its authored tag lists give the
// attack texts ("Punch", "Kick") their attack tags. Texts are compared exactly, except that a
// target only has to be contained in the specific tags; a text outside the vocabulary gives an
// empty list, the Survive kind or no target, never an error.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/records.hpp"
#include "combat/attack_tag.hpp"
#include "engine/content/asset.hpp"
#include "goals/challenge.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ChallengeFactory : public eng::Asset {
public:
    struct TagList {
        std::string Reference;
        std::vector<eng::AssetRef<AttackTag>> tags;
        static void describe(eng::TypeBuilder<TagList>& b);
    };

    std::vector<TagList> allTags;

    // A new challenge every call. "Perform combo" definitions find the recogniser's combos only
    // once it has built them.
    std::shared_ptr<Challenge> CreateChallenge(const catalogue::ChallengeItem& item) const;

    static Challenge::EventTypes CreateEventList(std::string_view text);
    // The negate list a definition with no negate text gets from its accept text.
    static Challenge::EventTypes CreateNegateEventList(std::string_view acceptText);
    static void ExtractChallengeType(const catalogue::ChallengeItem& item, Challenge& challenge);
    // The tags of the first list of that reference; empty when none has it.
    Challenge::AttackTags CreateAttackTags(std::string_view text) const;
    static std::vector<GameplayEvent::PurchasedThing> CreatePurchaseTypes(std::string_view text);
    // Combo ids split at "|"; a piece that does not read is combo 0.
    static std::vector<std::shared_ptr<Combo>> CreateComboList(std::string_view text);
    static TargetType ExtractTargetInfo(const catalogue::ChallengeItem& item);
    static void ValidateChallenge(const catalogue::ChallengeItem& item, Challenge& challenge);
    static void ExtractSpecificTags(const catalogue::ChallengeItem& item, Challenge& challenge);

    static void describe(eng::TypeBuilder<ChallengeFactory>& b);
};

}  // namespace qs
