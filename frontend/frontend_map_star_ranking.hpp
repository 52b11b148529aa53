#pragma once
// The tower view's star ranking of the selected floor: three score stars, then the optional
// time and perfect-run stars, each a filled sprite.
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendMapStarRanking : public eng::Behaviour {
public:
    eng::Ref<eng::ui::Sprite> filledStar1;
    eng::Ref<eng::ui::Sprite> filledStar2;
    eng::Ref<eng::ui::Sprite> filledStar3;
    eng::Ref<eng::ui::Sprite> filledStar4;  // the time star, optional
    eng::Ref<eng::ui::Sprite> filledStar5;  // the perfect-run star, optional

    void SetStars(int numStars, bool timeStar, bool perfectStar);

    static void describe(eng::TypeBuilder<FrontendMapStarRanking>& b);
};

}  // namespace qs
