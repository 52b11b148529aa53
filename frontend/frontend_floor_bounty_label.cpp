/*
 * Shows one floor's bounty on the started labels and replays it to labels that start later.
 * Creation enters a label in the per-engine list, and on_start shows the remembered floor before
 * marking the label initialised. SetUI stores the new values first, then hands them to the
 * initialised labels, each of which looks up the floor and formats its own text.
 */
#include "frontend/frontend_floor_bounty_label.hpp"

#include <algorithm>
#include <cmath>

#include "catalogue/customisation_map_data.hpp"
#include "core/localization.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"

namespace qs {

FrontendFloorBountyLabel::Shared& FrontendFloorBountyLabel::Statics() { return eng::engine_local<Shared>(); }

void FrontendFloorBountyLabel::on_create() {
    auto& list = Statics().these;
    const eng::Ref<FrontendFloorBountyLabel> me(this);
    // Keeps the list free of duplicates, so one SetUI call updates a label once.
    if (std::find(list.begin(), list.end(), me) == list.end()) list.push_back(me);
}

void FrontendFloorBountyLabel::on_destroy() {
    auto& list = Statics().these;
    const eng::Ref<FrontendFloorBountyLabel> me(this);
    // Labels already freed read as null and go with it.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const eng::Ref<FrontendFloorBountyLabel>& r) { return r == me || !r.get(); }),
               list.end());
}

void FrontendFloorBountyLabel::on_start() {
    // Has to come before SetUIElements, which writes through myLabel; a label assigned beforehand
    // is kept.
    if (!myLabel.get()) myLabel = eng::Ref<eng::ui::Label>(object().get<eng::ui::Label>());
    const Shared& s = Statics();
    if (s.wasLast) SetUIElements(s.lastDistrict, s.lastTower, s.lastFloor, s.lastIsReplay);
    isInitalised = true;
}

void FrontendFloorBountyLabel::SetUI(int district, int tower, int floor, bool isReplay) {
    Shared& s = Statics();
    s.lastDistrict = district;
    s.lastTower = tower;
    s.lastFloor = floor;
    s.lastIsReplay = isReplay;
    s.wasLast = true;
    // A label's own update could destroy another; walk a copy.
    const std::vector<eng::Ref<FrontendFloorBountyLabel>> labels = s.these;
    // Labels created but not yet started are skipped here and pick up the stored values in their
    // on_start.
    for (const auto& ref : labels)
        if (FrontendFloorBountyLabel* label = ref.get(); label && label->isInitalised)
            label->SetUIElements(district, tower, floor, isReplay);
}

void FrontendFloorBountyLabel::SetUIElements(int district, int tower, int floor, bool isReplay) {
    const CustomisationMapData* mapData = CustomisationMapData::GetPersistentInstance();
    // Without map data the label keeps its previous text.
    if (!mapData) return;
    eng::ui::Label* label = myLabel.get();
    const std::shared_ptr<CustomisationMapData::MapFloor> mapFloor = mapData->GetFloorData(district, tower, floor);
    if (!mapFloor) {
        if (label) label->set_text(Localization::Localize("Missing"));
        return;
    }
    // The full bounty stands unless this is a replay, where the share is rounded down: 55 at a
    // modifier of 0.7 gives 38.
    int bounty = mapFloor->floorBounty;
    // Single precision on purpose: 0.7 x 100 is 70 here and 69 in double.
    if (isReplay) bounty = int(std::floor(mapFloor->replayModifier * float(mapFloor->floorBounty)));
    if (label) label->set_text(std::string(FrontendUtils::CashSymbol) + FrontendUtils::FormatAmount(bounty));
}

void FrontendFloorBountyLabel::SetLabel(eng::ui::Label* label, int value, bool isMoney) {
    if (!label) return;
    label->set_text((isMoney ? std::string("[FFFFFF]") : std::string()) + FrontendUtils::FormatAmount(value));
}

void FrontendFloorBountyLabel::describe(eng::TypeBuilder<FrontendFloorBountyLabel>& b) {
    b.field("myLabel", &FrontendFloorBountyLabel::myLabel);
}

}  // namespace qs
