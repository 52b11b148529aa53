/*
 * Finds the character names and the fixed player that belong to the running game mode. Each getter
 * without an argument asks the level manager for the mode, searches the designer's list for it and
 * reads one part of the entry found. Nothing is cached, so an answer follows the mode and the list
 * as they stand at the call. The describe functions give the members to the engine's type builder
 * under string names.
 */
#include "profile/character_names.hpp"

#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
// Without a level manager the mode counts as Story, so the getters still answer from the Story
// entry if the list has one.
Mode current_mode() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->CurrentGameMode() : Mode::Story;
}
}  // namespace

// If a mode is listed twice, the earlier entry hides the later one. The pointer leads into
// playerConfigurations, so adding or removing entries can leave it dangling.
const CharacterConfiguration* CharacterNameContainer::GetConfigByMode(Mode mode) const {
    for (const CharacterConfiguration& config : playerConfigurations)
        if (config.mode == mode) return &config;
    return nullptr;
}

std::string CharacterNameContainer::GetFrontendCharacterName() const {
    const CharacterConfiguration* config = GetConfigByMode(current_mode());
    return config ? config->Name.GetFrontendCharacterName() : std::string();
}

std::string CharacterNameContainer::GetInGameCharacterName() const {
    const CharacterConfiguration* config = GetConfigByMode(current_mode());
    return config ? config->Name.GetInGameCharacterName() : std::string();
}

// Null also covers an entry whose hasPlayerConfiguration is false, although its
// PlayerConfiguration member still holds values then.
const DefaultPlayerConfiguration* CharacterNameContainer::GetDefaultPlayerConfiguration() const {
    const CharacterConfiguration* config = GetConfigByMode(current_mode());
    return config && config->hasPlayerConfiguration ? &config->PlayerConfiguration : nullptr;
}

void DefaultPlayerConfiguration::describe(eng::TypeBuilder<DefaultPlayerConfiguration>& b) {
    b.field("PlayerName", &DefaultPlayerConfiguration::PlayerName)
        .field("Vest", &DefaultPlayerConfiguration::Vest)
        .field("Tattoo", &DefaultPlayerConfiguration::Tattoo)
        .field("Accessory", &DefaultPlayerConfiguration::Accessory)
        .field("WeaponTag", &DefaultPlayerConfiguration::WeaponTag)
        .field("WeaponLevel", &DefaultPlayerConfiguration::WeaponLevel)
        .field("WeaponPattern", &DefaultPlayerConfiguration::WeaponPattern)
        .field("WeaponAttachments", &DefaultPlayerConfiguration::WeaponAttachments)
        .field("DamageMultiplier", &DefaultPlayerConfiguration::DamageMultiplier)
        .field("DamageTakenMultiplier", &DefaultPlayerConfiguration::DamageTakenMultiplier)
        .field("PunchPowerMultiplier", &DefaultPlayerConfiguration::PunchPowerMultiplier)
        .field("KickPowerMultiplier", &DefaultPlayerConfiguration::KickPowerMultiplier)
        .field("VestShieldHealth", &DefaultPlayerConfiguration::VestShieldHealth)
        .field("VestShieldDurability", &DefaultPlayerConfiguration::VestShieldDurability);
}

void CharacterConfiguration::describe(eng::TypeBuilder<CharacterConfiguration>& b) {
    b.field("mode", &CharacterConfiguration::mode)
        .field("Name", &CharacterConfiguration::Name)
        .field("hasPlayerConfiguration", &CharacterConfiguration::hasPlayerConfiguration)
        .field("PlayerConfiguration", &CharacterConfiguration::PlayerConfiguration);
}

void CharacterNameContainer::describe(eng::TypeBuilder<CharacterNameContainer>& b) {
    b.field("playerConfigurations", &CharacterNameContainer::playerConfigurations);
}

}  // namespace qs
