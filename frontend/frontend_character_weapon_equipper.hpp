#pragma once
// The character screen's hero holding the equipped weapon, with its pattern and attachments, in
// the weapon's idle pose. Sits on the parent of the hero model that its device-specific creator
// makes, and refreshes when enabled, when the hero has just been made and when asked.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CustomisationPlayer;
class DeviceSpecificObject;
class WeaponAttachment;

// Per character, the resource subfolder of its weapon poses and the idle names it has poses for.
class GlobalEquipmentParameters : public eng::Asset {
public:
    struct CharacterEquipment {
        std::string characterName;
        std::string subfolder;
        std::vector<std::string> equipmentData;

        static void describe(eng::TypeBuilder<CharacterEquipment>& b);
    };
    std::vector<CharacterEquipment> characterEquipment;

    static void describe(eng::TypeBuilder<GlobalEquipmentParameters>& b);
};

class FrontendCharacterWeaponEquipper : public eng::Behaviour {
public:
    const GlobalEquipmentParameters* ourEquipmentParams = nullptr;  // loaded on first need
    CustomisationPlayer* playerInstanceState = nullptr;             // taken on first need
    eng::Ref<DeviceSpecificObject> dsoCreator;                      // designer-set, required
    int weaponCountReqd = 1;
    eng::Ref<eng::Object> targetHero;
    eng::Ref<WeaponAttachment> targetHeroAttachment;

    void on_start() override;
    void on_enable() override;

    // Shows the idle weapon again, so that a newly equipped weapon, attachment or pattern shows.
    void ForceIdleWeaponRefresh();
    // How many refreshes were asked for, started or not.
    int RefreshCount() const { return refreshes_; }

    bool RequiredVariablesAvailable();
    void SetActiveIdleWeapon();
    static std::string GetWeaponCategory(std::string_view name);
    void WeaponAssetLoaded(const std::string& weaponName, bool succeeded);
    void TestLog() {}

    static void describe(eng::TypeBuilder<FrontendCharacterWeaponEquipper>& b);

private:
    void PlayIdlePose(const std::string& idleName);

    bool started_ = false;  // the creator's callback is ours from then on
    int refreshes_ = 0;
};

}  // namespace qs
