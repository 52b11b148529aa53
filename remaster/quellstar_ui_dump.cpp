/*
 * Reads label and component members as text by way of QuellstarRemaster's Get and Text, and walks
 * object trees with a visitor that can end the walk.
 */
#include "remaster/quellstar_ui_dump.hpp"

#include <fmt/format.h>

#include "core/text_case.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/widgets.hpp"
#include "remaster/quellstar_remaster.hpp"

namespace qs::remaster_dump {
namespace {

// False once `visit` asked to stop.
bool WalkBelow(eng::Object& o, const std::function<bool(eng::Object&)>& visit) {
    for (eng::Object* c : o.children()) {
        // A child that is skipped takes everything below it out of the walk.
        if (!c->active_in_hierarchy() || c->destroying()) continue;
        // A false from any depth is handed up through each level, so later siblings are not
        // visited either.
        if (!visit(*c) || !WalkBelow(*c, visit)) return false;
    }
    return true;
}

}  // namespace

std::string TrimmedText(const eng::ui::Label& label) {
    const std::string text = QuellstarRemaster::Get(&label, "text").as_string();
    return std::string(eng::trim_blanks(text));
}

std::string UpperText(const eng::ui::Label& label) { return ToUpper(TrimmedText(label), ""); }

std::string VecText(eng::Vec3 v, int decimals) {
    // With 2 decimals, (1, 2.5, -3) gives "(1.00, 2.50, -3.00)".
    return fmt::format("({:.{}f}, {:.{}f}, {:.{}f})", v.x, decimals, v.y, decimals, v.z, decimals);
}

void WalkActive(eng::Object& top, const std::function<bool(eng::Object&)>& visit) {
    // `top` is visited without the active test that the objects below it must pass.
    if (visit(top)) WalkBelow(top, visit);
}

std::string MemberText(const eng::Component* c, std::string_view member) {
    return QuellstarRemaster::Text(QuellstarRemaster::Get(c, member));
}

// The slot fills the upper half and the generation the lower: slot 3, generation 2 gives
// 0x300000002. The slot is widened first because a 32-bit value cannot be shifted by 32.
uint64_t KeyOf(const eng::Handled& h) { return (uint64_t(h.handle_slot()) << 32) | h.handle_gen(); }

void LogPassError(std::string_view tag, const std::exception& e) {
    eng::Log::info(fmt::format("{} error {}", tag, e.what()));
}

}  // namespace qs::remaster_dump
