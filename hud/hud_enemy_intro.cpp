/*
 * Turns an announcement from the enemy intro manager into a filled, open panel. The handler is
 * added at start and removed at destruction, and manager_ holds the manager it was added to in
 * between. Buttons act through the OnClick message, which this code also sends itself, so a pause
 * switch sitting on the start button runs without a press by the player.
 */
#include "hud/hud_enemy_intro.hpp"

#include "core/localization.hpp"
#include "enemies/enemy_intro_manager.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {

// The key is translated once, at this call. A label that is not set is skipped, so the rest of the
// panel is still filled.
void EnemyIntroWriteText(const eng::Ref<eng::ui::Label>& label, const std::string& key) {
    eng::ui::Label* l = label.get();
    if (!l) return;
    l->set_text(Localization::Localize(key));
    l->mark_as_changed();
}

void EnemyIntroWritePicture(const eng::Ref<eng::ui::Image>& image, eng::Texture* texture) {
    eng::ui::Image* i = image.get();
    if (!i) return;
    i->set_texture(texture);
    i->mark_as_changed();
}

}  // namespace

// Without a manager nothing is hooked and manager_ stays empty, which on_destroy takes as nothing
// to remove.
void HUDEnemyIntro::on_start() {
    EnemyIntroManager* manager = EnemyIntroManager::Instance();
    if (!manager) return;
    manager->OnEnemyIntro.add(EnemyIntroManager::OnEnemyIntroDel::bind(this, &HUDEnemyIntro::OnEnemyIntro));
    manager_ = eng::Ref<EnemyIntroManager>(manager);
}

void HUDEnemyIntro::on_destroy() {
    if (EnemyIntroManager* manager = manager_.get())
        manager->OnEnemyIntro.remove(EnemyIntroManager::OnEnemyIntroDel::bind(this, &HUDEnemyIntro::OnEnemyIntro));
    manager_ = {};
}

void HUDEnemyIntro::OnEnemyIntro(EnemyParameters*, const std::string& nameText, const std::string& descText,
                                 eng::Texture* portraitTexture, eng::Texture* outlineTexture) {
    // Written before the panel is activated, so that it does not open on the previous enemy's
    // contents.
    EnemyIntroWriteText(TextLabel, nameText);
    EnemyIntroWriteText(DescriptionLabel, descText);
    EnemyIntroWritePicture(portraitSprite, portraitTexture);
    EnemyIntroWritePicture(outlineSprite, outlineTexture);
    if (eng::Object* panel = EnemyIntroPanel.get()) panel->set_active(true);
    if (eng::Object* button = EnemyIntroStartButton.get()) world().send_message(button, "OnClick");
}

void HUDEnemyIntro::describe(eng::TypeBuilder<HUDEnemyIntro>& b) {
    b.field("EnemyIntroPanel", &HUDEnemyIntro::EnemyIntroPanel)
        .field("EnemyIntroStartButton", &HUDEnemyIntro::EnemyIntroStartButton)
        .field("TextLabel", &HUDEnemyIntro::TextLabel)
        .field("DescriptionLabel", &HUDEnemyIntro::DescriptionLabel)
        .field("portraitSprite", &HUDEnemyIntro::portraitSprite)
        .field("outlineSprite", &HUDEnemyIntro::outlineSprite);
}

// Asks for a fixed state rather than toggling, so a second press asks for the same one again.
// Without a level the press does nothing.
void HUDEnemyIntroPause::OnClick() {
    if (LevelManager* level = LevelManager::InstanceIfExists()) level->SetPaused(pause);
}

void HUDEnemyIntroPause::describe(eng::TypeBuilder<HUDEnemyIntroPause>& b) {
    b.field("pause", &HUDEnemyIntroPause::pause).method("OnClick", &HUDEnemyIntroPause::OnClick);
}

}  // namespace qs
