/*
 * Polls the main menu every tenth of an unscaled second and compares two panels. When the reward
 * panel is active and an achievements panel is on screen, the matching cash widgets are disabled
 * and remembered in the hidden list; when either panel goes, that list is enabled again. The list
 * doubles as the state: while it holds anything, no new search is made.
 */
#include "remaster/quellstar_level_up_fix.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "fmt/format.h"

namespace qs {
namespace {

bool LevelUpCashName(const std::string& name) {
    return name.find("CASH1_FLOOR_REWARD") != std::string::npos || name.find("CASH2_STAR_PRIZE") != std::string::npos ||
           name.find("CASH_TOTAL") != std::string::npos;
}

}  // namespace

bool QuellstarLevelUpFix::IsWidget(const eng::Component* c) {
    return dynamic_cast<const eng::ui::Widget*>(c) != nullptr;
}

// Being active is not enough, since a panel can be active but parked off screen: one at local x
// 2000 is not showing. The first child inside the limits wins.
eng::Object* QuellstarLevelUpFix::ShowingPanel() const {
    eng::Object* achievements = world().find("MENUSCREEN_4.0_Achievements");
    if (!achievements) return nullptr;
    for (eng::Object* child : achievements->children()) {
        if (!child->active_in_hierarchy() || !child->name().starts_with("Panel_")) continue;
        const eng::Vec3 p = child->local_position();
        if (std::fabs(p.x) < 1500 && std::fabs(p.y) < 1000) return child;
    }
    return nullptr;
}

// Once an object's name matches, named stays true for all its descendants, so a prize's icons and
// labels go with it whatever they are called.
void QuellstarLevelUpFix::HideCash(eng::Object& o, bool named) {
    if (!o.active_in_hierarchy()) return;
    named = named || LevelUpCashName(o.name());
    if (named)
        for (eng::Component* c : o.components()) {
            auto* widget = dynamic_cast<eng::ui::Widget*>(c);
            // Widgets already disabled are not recorded, so ShowHidden cannot switch on something
            // that was off before.
            if (!widget || widget->destroying() || !widget->enabled()) continue;
            widget->set_enabled(false);
            hidden.push_back(widget->ref());
        }
    for (eng::Object* child : o.children()) HideCash(*child, named);
}

// Whatever was hidden for a showing comes back when that showing ends; a widget gone meanwhile
// is passed over.
void QuellstarLevelUpFix::ShowHidden() {
    if (hidden.empty()) return;
    int shown = 0;
    for (const eng::Ref<eng::Component>& r : hidden) {
        // The unchecked cast relies on HideCash being the one place that fills the list, and it
        // adds only widgets.
        auto* widget = static_cast<eng::ui::Widget*>(r.get());
        if (!widget || widget->destroying()) continue;
        widget->set_enabled(true);
        ++shown;
    }
    hidden.clear();
    eng::Log::info(fmt::format("[QS-LU] panel gone: showed {} reward widgets", shown));
}

void QuellstarLevelUpFix::on_update() {
    eng::World& w = world();
    const float now = w.engine().clock().unscaled_time();
    if (now < next) return;
    next = now + kInterval;
    if (w.active_scene() != lastScene) {
        // The widgets went with the scene; only the list is left to forget.
        lastScene = w.active_scene();
        hidden.clear();
    }
    if (lastScene != "MainMenu") return;

    eng::Object* reward = w.find("Panel_Reward");
    if (!reward || !reward->active_in_hierarchy()) {
        ShowHidden();
        return;
    }
    eng::Object* showing = ShowingPanel();
    if (!hidden.empty()) {
        if (!showing) ShowHidden();
        return;
    }
    if (!showing) return;
    for (eng::Object* child : reward->children()) HideCash(*child, false);
    if (!hidden.empty())
        eng::Log::info(
            fmt::format("[QS-LU] panel '{}' showing: hid {} reward widgets", showing->name(), hidden.size()));
}

}  // namespace qs
