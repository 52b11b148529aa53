/*
 * Turns the figures of a finished wave into text and puts them on four labels. updateData formats
 * the values, times through getTimeAsString, and SetResultsLabel finds the label on each
 * referenced object.
 */
#include "hud/wave_results_node.hpp"

#include <cmath>
#include <cstdint>

#include "core/localization.hpp"
#include "core/localization_actions.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"

namespace qs {

namespace {

// An empty reference or an object without a Label is skipped, so the remaining labels are still
// filled.
void SetResultsLabel(const eng::Ref<eng::Object>& holder, std::string text) {
    eng::Object* o = holder.get();
    if (eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr) label->set_text(std::move(text));
}

}  // namespace

void waveResultsNode::updateData(float elapsed, float remaining, int maxHits, int maxMultiplier) {
    SetResultsLabel(m_timeElapsedLbl, getTimeAsString(elapsed));
    SetResultsLabel(m_timeRemainingLbl, getTimeAsString(remaining));
    SetResultsLabel(m_maxHitsLbl, FormatLocalised(Localization::Localize("NHits"), {std::to_string(maxHits)}));
    SetResultsLabel(m_maxMultiplierLbl, "X" + std::to_string(maxMultiplier));
}

// For example, 125.25 becomes 125250 ms, which splits into 2 minutes, 5 seconds and 250 ms:
// "2:05:250".
std::string waveResultsNode::getTimeAsString(float seconds) {
    // Not-a-number and negative times read as 0; a time past the range of minutes wraps anyway.
    const double rounded = std::isfinite(seconds) && seconds > 0 ? std::round(double(seconds) * 1000.0) : 0.0;
    // Converting a double beyond int64_t's range is undefined behaviour, so totals from 9.0e15 up
    // become 0 before the cast.
    const int64_t totalMs = rounded < 9.0e15 ? int64_t(rounded) : 0;
    // The remainder drops whole hours: 3600 seconds give 60 minutes, which read as 0.
    const int64_t minutes = totalMs / 60000 % 60;
    const int64_t secs = totalMs / 1000 % 60;
    const int64_t millis = totalMs % 1000;
    std::string text = minutes == 0 ? "00:" : std::to_string(minutes) + ":";
    if (secs < 10) text += "0";
    text += std::to_string(secs) + ":";
    if (millis < 10) text += "0";
    text += std::to_string(millis);
    return text;
}

void waveResultsNode::describe(eng::TypeBuilder<waveResultsNode>& b) {
    b.field("m_timeElapsedLbl", &waveResultsNode::m_timeElapsedLbl)
        .field("m_timeRemainingLbl", &waveResultsNode::m_timeRemainingLbl)
        .field("m_maxHitsLbl", &waveResultsNode::m_maxHitsLbl)
        .field("m_maxMultiplierLbl", &waveResultsNode::m_maxMultiplierLbl);
}

}  // namespace qs
