#pragma once
// The asset classes, and the records other folders name, declared for headers that hold
// them only by pointer, reference, handle or shared pointer.

namespace qs {

// assets/composite_player_factory.hpp
class CompositePlayerFactory;

// assets/custom_character_assembler.hpp
class CustomCharacterAssembler;

// assets/custom_character_name.hpp
class CustomCharacterName;

// assets/custom_object_manager.hpp
class CustomObjectManager;
class CustomCharacterManager;
class CustomWeaponManager;

// assets/custom_weapon_assembler.hpp
class CustomWeaponAssembler;

}  // namespace qs
