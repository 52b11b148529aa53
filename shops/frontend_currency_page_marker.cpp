/*
 * Keeps a row of page dots in step with a drag panel by turning the panel's x position into a page
 * number after each frame's updates. Dots are switched only when that number changes.
 */
#include "shops/frontend_currency_page_marker.hpp"

#include "engine/types/types.hpp"

namespace qs {

void FrontendCurrencyPageMarker::on_start() {
    SetDots();
    halfPanel = float(panelsPerPage) * 0.5f;
}

void FrontendCurrencyPageMarker::on_late_update() {
    const int page = GetActiveDot();
    // Between pages or out of range, the last lit dot stays on.
    if (page == -1 || page == dotNumber) return;
    dotNumber = page;
    SetDots();
}

void FrontendCurrencyPageMarker::SetDots() {
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (eng::ui::Sprite* dot = pageDots[i].get()) dot->object().set_active(int(i) == dotNumber);
}

int FrontendCurrencyPageMarker::GetActiveDot() const {
    const eng::ui::DragPanel* panel = parentPanel.get();
    if (!panel) return -1;
    const float x = panel->object().position().x;
    const float h = halfPanel, p = float(panelsPerPage);
    // With 3 panels per page, h is 1.5 and p is 3: page 0 spans -1.5 to 1.5, page 1 -4.5 to -1.5,
    // page 2 -7.5 to -4.5.
    if (-h < x && x < h) return 0;
    if (-(h + p) < x && x < -h) return 1;
    if (-(h + 2 * p) < x && x < -(h + p)) return 2;
    return -1;
}

void FrontendCurrencyPageMarker::describe(eng::TypeBuilder<FrontendCurrencyPageMarker>& b) {
    b.field("pageDots", &FrontendCurrencyPageMarker::pageDots)
        .field("parentPanel", &FrontendCurrencyPageMarker::parentPanel)
        .field("panelsPerPage", &FrontendCurrencyPageMarker::panelsPerPage)
        .field("dotNumber", &FrontendCurrencyPageMarker::dotNumber);
}

}  // namespace qs
