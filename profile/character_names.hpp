#pragma once
// Designer data: per game mode, the names of the character objects and the mode's fixed player.
#include <memory>
#include <string>
#include <vector>

#include "assets/custom_character_name.hpp"
#include "engine/content/asset.hpp"
#include "levels/level_types.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// A game mode's fixed player. WeaponLevel counts from 1 (the profile's weapon levels from 0).
class DefaultPlayerConfiguration {
public:
    std::string PlayerName;
    std::string Vest;
    std::string Tattoo;
    std::string Accessory;
    std::string WeaponTag;
    int WeaponLevel = 1;
    std::string WeaponPattern;
    std::vector<std::string> WeaponAttachments;
    float DamageMultiplier = 1;
    float DamageTakenMultiplier = 1;
    float PunchPowerMultiplier = 1;
    float KickPowerMultiplier = 1;
    int VestShieldHealth = 0;
    int VestShieldDurability = 0;

    static void describe(eng::TypeBuilder<DefaultPlayerConfiguration>& b);
};

class CharacterConfiguration {
public:
    Mode mode = Mode::Story;
    CustomCharacterName Name;
    // Without one the mode plays with the player's own equipment.
    bool hasPlayerConfiguration = false;
    DefaultPlayerConfiguration PlayerConfiguration;

    static void describe(eng::TypeBuilder<CharacterConfiguration>& b);
};

class CharacterNameContainer : public eng::Asset {
public:
    std::vector<CharacterConfiguration> playerConfigurations;

    // The first configuration of that mode, or null.
    const CharacterConfiguration* GetConfigByMode(Mode mode) const;
    // Of the current game mode's configuration; "" or null when the mode has none.
    std::string GetFrontendCharacterName() const;
    std::string GetInGameCharacterName() const;
    const DefaultPlayerConfiguration* GetDefaultPlayerConfiguration() const;

    static void describe(eng::TypeBuilder<CharacterNameContainer>& b);
};

}  // namespace qs
