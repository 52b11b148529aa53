/*
 * Shows a floor's ranking by filling or emptying five star sprites. The score fills the first
 * three cumulatively, so a score of 2 gives full, full, empty, while two separate flags drive the
 * last two. A star whose reference yields no sprite is skipped, so a layout can do without the
 * optional ones.
 */
#include "frontend/frontend_map_star_ranking.hpp"

#include "engine/types/types.hpp"

namespace qs {

namespace {
void FillRankingStar(const eng::Ref<eng::ui::Sprite>& star, bool filled) {
    eng::ui::Sprite* sprite = star.get();
    if (!sprite) return;
    sprite->set_fill_amount(filled ? 1.0f : 0.0f);
    sprite->mark_as_changed();
}
}  // namespace

void FrontendMapStarRanking::SetStars(int numStars, bool timeStar, bool perfectStar) {
    FillRankingStar(filledStar1, numStars >= 1);
    FillRankingStar(filledStar2, numStars >= 2);
    FillRankingStar(filledStar3, numStars >= 3);
    FillRankingStar(filledStar4, timeStar);
    FillRankingStar(filledStar5, perfectStar);
}

void FrontendMapStarRanking::describe(eng::TypeBuilder<FrontendMapStarRanking>& b) {
    b.field("filledStar1", &FrontendMapStarRanking::filledStar1)
        .field("filledStar2", &FrontendMapStarRanking::filledStar2)
        .field("filledStar3", &FrontendMapStarRanking::filledStar3)
        .field("filledStar4", &FrontendMapStarRanking::filledStar4)
        .field("filledStar5", &FrontendMapStarRanking::filledStar5);
}

}  // namespace qs
