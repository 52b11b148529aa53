#pragma once
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The page dots under the scrolling list of packs: the dot of the page the list shows is lit.
class FrontendCurrencyPageMarker : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::ui::Sprite>> pageDots;
    eng::Ref<eng::ui::DragPanel> parentPanel;
    int panelsPerPage = 3;
    int dotNumber = 0;
    float halfPanel = 0;

    void on_start() override;
    void on_late_update() override;

    void SetDots();
    // The page for the list's world x: 0 within (-h, h), 1 and 2 in the next spans of
    // panelsPerPage; -1 elsewhere, on a border included.
    int GetActiveDot() const;

    static void describe(eng::TypeBuilder<FrontendCurrencyPageMarker>& b);
};

}  // namespace qs
