#include "engine/ui/gui.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/world/engine.hpp"

namespace eng::ui {

namespace {

struct GuiState {
    // The pass's calls are the first `used` entries; later slots keep their text buffers, so a
    // steady frame's labels reuse them and allocate nothing.
    std::vector<GuiCall> calls;
    size_t used = 0;
    std::vector<std::pair<int, Ref<Component>>> order;  // depth, behaviour
    Color color = Color::white();
    int depth = 0;
    Ref<Component> caller;
};

GuiState& state() { return engine_local<GuiState>(); }

GuiCall& next_call(GuiState& s) {
    if (s.used == s.calls.size()) s.calls.emplace_back();
    GuiCall& c = s.calls[s.used++];
    c.texture = nullptr;
    c.style = GuiStyle{};
    return c;
}

}  // namespace

void Gui::label(Rect rect, std::string_view text) { label(rect, text, label_style()); }

void Gui::label(Rect rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = state();
    GuiCall& c = next_call(s);
    c.kind = GuiCall::Kind::Label;
    c.rect = rect;
    c.text.assign(text);
    c.style = style;
    c.color = s.color;
    c.depth = s.depth;
    c.caller = s.caller;
}

void Gui::draw_texture(Rect rect, const Texture* texture) {
    GuiState& s = state();
    GuiCall& c = next_call(s);
    c.kind = GuiCall::Kind::Texture;
    c.rect = rect;
    c.text.clear();
    c.texture = texture;
    c.color = s.color;
    c.depth = s.depth;
    c.caller = s.caller;
}

Color Gui::color() { return state().color; }
void Gui::set_color(Color c) { state().color = c; }
int Gui::depth() { return state().depth; }
void Gui::set_depth(int d) { state().depth = d; }
std::span<const GuiCall> Gui::calls() {
    GuiState& s = state();
    return {s.calls.data(), s.used};
}

bool Gui::shows(std::string_view text) {
    for (const GuiCall& c : calls())
        if (c.kind == GuiCall::Kind::Label && c.text == text) return true;
    return false;
}

void gui_pass(World& world) {
    GuiState& s = state();
    s.used = 0;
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
