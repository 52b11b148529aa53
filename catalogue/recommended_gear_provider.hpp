#pragma once
// What the catalogue recommends for the floor the player last visited, whether the player has
// it or better, whether to prompt for better gear, and on a press the way to the shop that
// sells it. Widgets and the scene's state machine read the properties and call the prompts.
//
// With no recommendation (no level visited in a tower, no map, or none for the floor) nothing is
// recommended: every ShouldShow* is false, every Has* true, the counts 0, the ids "", and the
// prompts do nothing.
#include <memory>
#include <string>

#include "catalogue/records.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "profile/fwd.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class RecommendedGearProvider : public eng::Behaviour {
public:
    using RecommendedGear = catalogue::RecommendedGear;

    // Indices from 0 of the cached recommendation's floor.
    int CurrentDistrict = -1;
    int CurrentTower = -1;
    int CurrentFloor = -1;
    std::shared_ptr<RecommendedGear> cachedRecommendedGear;
    // The attachment the attachment properties refer to; moved by ShouldShowPrompt, so a widget
    // listing attachments sets it before reading them.
    int attachmentIndex = 0;

    // Asks the map economy only when the level last visited changed.
    std::shared_ptr<RecommendedGear> CurrentRecommendedGear();

    bool ShouldShowWeapon();
    std::string WeaponID();
    int WeaponLevel();  // catalogue numbering: 1 is the plain weapon
    std::string WeaponIcon();
    std::string WeaponLocalizationKey();
    std::string WeaponSwrveID();
    bool HasWeaponOrBetter();
    bool HasBetterWeapon();

    void SetAttachmentIndex(int index) { attachmentIndex = index; }
    int NumAttachments();
    bool ShouldShowAttachment();
    std::string AttachmentID();
    std::string AttachmentIcon();
    std::string AttachmentLocalizationKey();
    std::string AttachmentSwrveID();
    bool HasAttachment();
    bool CanPromptAttachment();

    bool ShouldShowAttack();
    float AttackPower();  // the display value
    std::string AttackPowerID();
    bool HasAttackPowerOrBetter();

    bool ShouldShowDefense();
    float DefensePower();
    std::string DefensePowerID();
    bool HasDefensePowerOrBetter();

    bool ShouldShowVest();
    std::string VestID();
    std::string VestIcon();
    std::string VestLocalizationKey();
    std::string VestSwrveID();
    bool HasVest();

    int NumItems();
    // Whether the player lacks any recommended item; leaves attachmentIndex at the first
    // missing attachment (or at the count).
    bool ShouldShowPrompt();

    void PromptCurrentWeapon();
    void PromptCurrentAttachment();
    void PromptCurrentVest();
    void PromptCurrentDojoAttack();
    void PromptCurrentDojoDefense();
    void OnClick() { PromptCurrentAttachment(); }

    static void describe(eng::TypeBuilder<RecommendedGearProvider>& b);

private:
    // The equipped weapon's base fire power; false without an equipped weapon.
    bool EquippedFirePower(int& firePower);
};

// What the two equipped-gear components do when their object starts.
enum class WhatToDo : int {
    Load = 0,
    Unload = 1,
    Configure = 2,
    ConfigureAndLoad = 3,
    ConfigureLoadAndAssemble = 4,
    Assemble = 5
};
enum class CharacterToUpdate : int { Frontend = 0, InGame = 1 };

// Configures, loads, unloads or assembles the player's worn gear once, then switches its
// object off.
class UpdatePlayerEquippedGear : public eng::Behaviour {
public:
    using WhatToDo = qs::WhatToDo;
    using CharacterToUpdate = qs::CharacterToUpdate;

    WhatToDo whatToDo = WhatToDo::Load;                                 // designer-set
    CharacterToUpdate characterToUpdate = CharacterToUpdate::Frontend;  // designer-set
    eng::Ref<CustomisationPlayer> playerInstanceState;

    void on_start() override;
    void Configure();
    void Load();
    void Unload();
    void Assemble();

    static void describe(eng::TypeBuilder<UpdatePlayerEquippedGear>& b);

private:
    std::string CharacterName() const;
};

// Unloads the front-end weapon model once, then switches its object off.
class UpdatePlayerEquippedWeapon : public eng::Behaviour {
public:
    using WhatToDo = qs::WhatToDo;
    using CharacterToUpdate = qs::CharacterToUpdate;

    WhatToDo whatToDo = WhatToDo::Load;
    CharacterToUpdate characterToUpdate = CharacterToUpdate::Frontend;  // not used
    eng::Ref<CustomisationPlayer> playerInstanceState;

    void on_start() override;
    void Configure() {}
    void Load() {}
    void Unload();
    void Assemble() {}

    static void describe(eng::TypeBuilder<UpdatePlayerEquippedWeapon>& b);
};

}  // namespace qs
