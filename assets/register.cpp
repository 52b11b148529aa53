/*
 * Registers the asset layer's classes with the engine's type system, pairing each class with a
 * text name. The names are the class names without the qs namespace, under an "assets." prefix.
 * The single function makes these calls in turn and keeps no record of having run, so a second
 * call would repeat them all.
 */
#include "assets/register.hpp"

#include "assets/asset_bundle_manager.hpp"
#include "assets/composite_player_factory.hpp"
#include "assets/custom_character_assembler.hpp"
#include "assets/custom_character_name.hpp"
#include "assets/custom_object_manager.hpp"
#include "assets/custom_weapon_assembler.hpp"
#include "assets/element_holders.hpp"
#include "assets/object_element_bundle_data.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_assets_types() {
    // The text is a literal separate from the template argument, so renaming a class leaves its
    // registered name as it was.
    eng::register_type<CustomObjectManager>("assets.CustomObjectManager");
    eng::register_type<CustomCharacterManager>("assets.CustomCharacterManager");
    eng::register_type<CustomWeaponManager>("assets.CustomWeaponManager");
    eng::register_type<CustomCharacterAssembler>("assets.CustomCharacterAssembler");
    eng::register_type<CustomCharacterName>("assets.CustomCharacterName");
    eng::register_type<CustomWeaponAssembler>("assets.CustomWeaponAssembler");
    eng::register_type<CompositePlayerFactory>("assets.CompositePlayerFactory");
    eng::register_type<AssetBundleManager>("assets.AssetBundleManager");
    eng::register_type<SkinnedMeshElementBundleData>("assets.SkinnedMeshElementBundleData");
    eng::register_type<StaticMeshElementBundleData>("assets.StaticMeshElementBundleData");
    eng::register_type<StringHolder>("assets.StringHolder");
    eng::register_type<CharacterElementBundleDataHolder>("assets.CharacterElementBundleDataHolder");
    eng::register_type<StaticMeshElementBundleDataHolder>("assets.StaticMeshElementBundleDataHolder");
}

}  // namespace qs
