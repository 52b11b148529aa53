#include "hud/hud_combo_notifier.hpp"

#include <cmath>

#include "combat/combo.hpp"
#include "combat/input_recognition_manager.hpp"
#include "core/localization.hpp"
#include "core/text_case.hpp"
#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

eng::Routine HUDComboNotifier::PushDisplayCombo(std::shared_ptr<Combo> combo) {
    if (!combo || !combo->Definition) co_return;
    const catalogue::ComboDefinition& d = *combo->Definition;
    Shown s;
    s.combo = combo;
    s.name = ToUpperInCurrentLanguage(Localization::Localize(d.fancyNameLocalisationKey));
    const LevelManager* level = LevelManager::InstanceIfExists();
    s.showsPoints = !level || level->CurrentLevelType() != LevelType::Endless;
    if (s.showsPoints) {
        const CustomisationPlayer* p = CustomisationPlayer::GetPersistentInstance();
        s.points = int(std::lround(float(d.rewardAmount) * (p ? p->GetComboScoreMultiplier() : 1.f)));
    }
    shown.push_back(std::move(s));
    co_return;
}

void HUDComboNotifier::on_start() {
    if (InputRecognitionManager* m = InputRecognitionManager::Instance()) m->RegisterComboNotifier(this);
}

void HUDComboNotifier::on_destroy() {
    eng::Engine* e = eng::Engine::current_or_null();
    if (!e) return;
    if (auto* m = e->world().find_first<InputRecognitionManager>(true)) m->UnregisterComboNotifier(this);
}

}  // namespace qs
