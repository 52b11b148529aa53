#include "engine/ui/gui.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

struct GuiState {
    std::vector<GuiCall> calls;
    std::vector<std::pair<int, Ref<Component>>> order;  // depth, behaviour
    Color color = Color::white();
    int depth = 0;
    Ref<Component> caller;
};

GuiState& state() { return engine_local<GuiState>(); }

}  // namespace

void Gui::label(Rect rect, std::string_view text) { label(rect, text, label_style()); }

void Gui::label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = state();
    GuiCall c;
    c.kind = GuiCall::Kind::Label;
    c.rect = rect;
    c.text = std::string(text);
    c.style = style;
    c.color = s.color;
    c.depth = s.depth;
    c.caller = s.caller;
    s.calls.push_back(std::move(c));
}

void Gui::draw_texture(Rect rect, const Texture* texture) {
    GuiState& s = state();
    GuiCall c;
    c.kind = GuiCall::Kind::Texture;
    c.rect = rect;
    c.texture = texture;
    c.color = s.color;
    c.depth = s.depth;
    c.caller = s.caller;
    s.calls.push_back(std::move(c));
}

Color Gui::color() { return state().color; }
void Gui::set_color(Color c) { state().color = c; }
int Gui::depth() { return state().depth; }
void Gui::set_depth(int d) { state().depth = d; }
const std::vector<GuiCall>& Gui::calls() { return state().calls; }

bool Gui::shows(std::string_view text) {
    for (const GuiCall& c : state().calls)
        if (c.kind == GuiCall::Kind::Label && c.text == text) return true;
    return false;
}

void gui_pass(World& world) {
    GuiState& s = state();
    s.calls.clear();
    s.color = Color::white();
    s.depth = 0;
    const TypeInfo* t = type_of<GuiBehaviour>();
    if (!t) return;
    s.order.clear();
    // The per-type list is in creation order; a stable sort by depth keeps that within a depth.
    for (Component* c : world.live_of(*t)) {
        auto* g = static_cast<GuiBehaviour*>(c);
        if (g && g->ticking() && !g->destroying()) s.order.emplace_back(g->gui_depth, g->ref());
    }
    // An insertion sort by depth keeps creation order within a depth, as a stable sort would, and
    // unlike std::stable_sort it takes no buffer from the heap every pass.
    for (size_t i = 1; i < s.order.size(); ++i)
        for (size_t j = i; j > 0 && s.order[j].first < s.order[j - 1].first; --j) std::swap(s.order[j], s.order[j - 1]);
    // Held by Ref: an earlier on_gui may destroy a later behaviour.
    for (size_t i = 0; i < s.order.size(); ++i) {
        auto* g = static_cast<GuiBehaviour*>(s.order[i].second.get());
        if (!g || !g->ticking()) continue;
        s.caller = s.order[i].second;
        try {
            g->on_gui();
        } catch (const std::exception& e) {
            Log::error(fmt::format("on_gui of {} threw: {}", g->type().qualified, e.what()), &g->object());
        }
    }
    s.caller = {};
}

}  // namespace eng::ui
