/*
 * Enables or disables the reward labels according to where the two fist objects stand. A short
 * tick drives the update, and a slower search refreshes the refs to the fists and the matching
 * labels. The update then judges from the fists whether the screen is open and writes the result
 * to each label. Outside the main menu, or with a fist or all labels missing, it changes nothing.
 */
#include "remaster/quellstar_fist_labels.hpp"

#include "core/text_case.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "remaster/quellstar_remaster.hpp"

namespace qs {
namespace {

// "REPLAY" or "NEXT" once trimmed and in capitals. Plain ASCII is compared as it is, which is
// what the labels hold; anything else goes through the full case mapping.
bool FistLabelText(std::string_view text) {
    const std::string_view t = eng::trim_blanks(text);
    bool ascii = true;
    for (char c : t) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        const std::string upper = ToUpper(t, "");
        return upper == "REPLAY" || upper == "NEXT";
    }
    // Folds case one letter at a time: " Next " is trimmed to "Next" and matches, while "NEXT 2"
    // already fails on length.
    auto same = [&t](std::string_view word) {
        if (t.size() != word.size()) return false;
        for (size_t i = 0; i < t.size(); ++i) {
            const char c = t[i] >= 'a' && t[i] <= 'z' ? char(t[i] - 'a' + 'A') : t[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    return same("REPLAY") || same("NEXT");
}

}  // namespace

std::optional<std::string> QuellstarFistLabels::GetText(const eng::Component* c) {
    for (const char* member : {"text", "mText"}) {
        const eng::Value v = QuellstarRemaster::Get(c, member);
        if (const std::string* s = v.get_if<std::string>()) return *s;
    }
    return std::nullopt;
}

bool QuellstarFistLabels::UnderRewardButtons(const eng::Object& t) {
    return QuellstarRemaster::IsUnder(t, "Panel_RewardButtons");
}

// The sign folds both sides into one test: a left fist at x = -400 gives 400, beyond 330 and open,
// while one at -300 gives 300 and is closed.
bool QuellstarFistLabels::Open(const eng::Object& fist, float sign) { return fist.local_position().x * sign > kOpenX; }

void QuellstarFistLabels::Find() {
    labels.clear();
    leftFist = {};
    rightFist = {};
    eng::World& w = world();
    // Inactive fists count too: a switched-off left fist means the screen is open.
    if (eng::Object* o = w.find("Panel_LEFT_Dragon", true)) leftFist = o->ref();
    if (eng::Object* o = w.find("Panel_RIGHT_Dragon", true)) rightFist = o->ref();
    const eng::TypeInfo* lt = eng::type_of<eng::ui::Label>();
    if (!lt) return;
    for (eng::Component* c : w.live_of(*lt)) {
        if (!c || c->destroying()) continue;
        const eng::Object& o = c->object();
        // Activity is tested on the object, not on the label's own switch, so a label this class
        // has disabled is not filtered out here.
        if (o.hidden() || o.destroying() || !o.active_in_hierarchy() || !UnderRewardButtons(o)) continue;
        const std::optional<std::string> text = GetText(c);
        if (!text) continue;
        if (FistLabelText(*text)) labels.push_back(c->ref());
    }
}

void QuellstarFistLabels::on_update() {
    eng::World& w = world();
    const float now = w.engine().clock().unscaled_time();
    if (now < nextTick) return;
    nextTick = now + kTickInterval;
    if (w.active_scene() != "MainMenu") return;

    // A dead first label brings the search forward. Only the first is looked at, so the loss of
    // another waits for the regular search.
    if (now >= nextFind || (!labels.empty() && !labels.front().alive())) {
        nextFind = now + kFindInterval;
        Find();
    }
    eng::Object* left = leftFist.get();
    eng::Object* right = rightFist.get();
    if (labels.empty() || !left || !right) return;

    // An inactive left fist is enough by itself; otherwise both fists must be past the mark, and
    // one alone leaves the labels off.
    const bool open = !left->active_in_hierarchy() || (Open(*left, -1) && Open(*right, +1));
    for (const eng::Ref<eng::Component>& r : labels) {
        auto* label = dynamic_cast<eng::Behaviour*>(r.get());
        if (label && !label->destroying() && label->enabled() != open) label->set_enabled(open);
    }
    // Both flags start false, so the first state seen is logged whichever it is, and after that
    // only changes are.
    if (open && !loggedOpen) {
        eng::Log::info("[QS-MS] fists open, REPLAY/NEXT shown");
        loggedOpen = true;
        loggedClosed = false;
    } else if (!open && !loggedClosed) {
        eng::Log::info("[QS-MS] fists closed, REPLAY/NEXT hidden");
        loggedClosed = true;
        loggedOpen = false;
    }
}

}  // namespace qs
