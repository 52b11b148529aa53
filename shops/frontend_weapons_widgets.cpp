/*
 * Builds the ribbon of weapon cells, keeps their labels current and tells the mediator which
 * weapon is in the centre; the smaller widgets mostly just register with the mediator. At start
 * the ribbon repeats the visible weapon types until it has enough cells, lays them out and, if it
 * is an infinite one, hands itself over. From then on the mediator polls its centred tag and
 * whether it has settled. A click runs the other way: the cell tells the mediator, which asks the
 * ribbon to bring that tag to the centre. The parts of each cell are looked up once, when it is
 * built, so the per-frame refresh searches no children.
 */
#include "shops/frontend_weapons_widgets.hpp"

#include <cmath>

#include "catalogue/customisation_mgr.hpp"
#include "core/localization.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_utils.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {
template <class W>
void RegisterWithWeaponsShop(W* widget) {
    // The static type of the widget selects the Register overload. If there is no mediator at this
    // moment, the widget stays unregistered, as nothing here tries again.
    if (FrontendWeaponsMediator* mediator = FrontendWeaponsMediator::GetFromCustomisationCentral())
        mediator->Register(widget);
}
}  // namespace

// ---- FrontendWeaponsSelectorButton

void FrontendWeaponsSelectorButton::OnClick() {
    // The button changes no selection itself; the mediator does that once the ribbon allows it.
    if (FrontendWeaponsMediator* m = mediator.get()) m->OnSelectorButtonClick(uniqueTag);
}

void FrontendWeaponsSelectorButton::describe(eng::TypeBuilder<FrontendWeaponsSelectorButton>& b) {
    b.field("mediator", &FrontendWeaponsSelectorButton::mediator)
        .field("uniqueTag", &FrontendWeaponsSelectorButton::uniqueTag)
        .field("displayName", &FrontendWeaponsSelectorButton::displayName)
        .field("isComingSoon", &FrontendWeaponsSelectorButton::isComingSoon)
        .method("OnClick", &FrontendWeaponsSelectorButton::OnClick);
}

// ---- FrontendWeaponsSelectionPopulator

namespace {
using WeaponsRibbonDragFinished = eng::Delegate<void()>;
// More passes only repeat the types; a looping ribbon needs this many cells to wrap.
constexpr size_t kWeaponsRibbonMinCells = 6;
// Where the engine's spring finishes.
constexpr float kWeaponsRibbonAtTarget = 0.01f;
}  // namespace

// Resolved on first use and kept; while it is still null, the next call looks again, so the ribbon
// may start before the mediator.
FrontendWeaponsMediator* FrontendWeaponsSelectionPopulator::Mediator() {
    if (!mediator) mediator = eng::Ref<FrontendWeaponsMediator>(FrontendWeaponsMediator::GetFromCustomisationCentral());
    return mediator.get();
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Because floor rounds down, the
// fraction stays between 0 and 1 for negative values too: -0.5 has a floor of -1 and a fraction of
// 0.5, and since -1 is odd the result is 0.
int FrontendWeaponsSelectionPopulator::RoundHalfToEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;
    const int n = int(below);
    if (fraction < 0.5f) return n;
    if (fraction > 0.5f) return n + 1;
    return (n % 2 == 0) ? n : n + 1;
}

bool FrontendWeaponsSelectionPopulator::GetCenteredElementTag(std::string& centerTag) const {
    if (const FrontendWeaponsSelectorButton* centred =
            FrontendUtils::GetCenteredElementTag<FrontendWeaponsSelectorButton>(&object())) {
        // assign() keeps the caller's buffer, so the every-frame read allocates nothing.
        centerTag.assign(centred->uniqueTag);
        return true;
    }
    // Emptied on failure, so a reused buffer doesn't keep the tag from an earlier frame.
    centerTag.clear();
    return false;
}

void FrontendWeaponsSelectionPopulator::MoveElementToCenter(std::string_view elementTag) {
    // With more than one pass of cells, several carry the same tag and the test accepts each of
    // them. The lambda holds a view of the caller's text, so it must not be kept beyond this call.
    FrontendUtils::SpringCellToCenter<FrontendWeaponsSelectorButton>(
        &object(), parentDraggable.get(), [elementTag](const FrontendWeaponsSelectorButton* cell) {
            return catalogue::EqualsIgnoreCaseAscii(cell->uniqueTag, elementTag);
        });
}

bool FrontendWeaponsSelectionPopulator::IsSettled() const {
    const eng::ui::DragPanel* panel = parentDraggable.get();
    // With no panel nothing can move, so the mediator may select at once.
    if (!panel) return true;
    // A finger holding the panel still has no momentum, so dragging needs its own test.
    if (panel->dragging()) return false;
    const eng::Vec3 m = panel->momentum();
    if (m.x != 0 || m.y != 0 || m.z != 0) return false;
    // A spring already on its target moves nothing more; the mediator re-aims it every frame
    // while the page opens.
    const eng::ui::Spring* spring = panel->object().get<eng::ui::Spring>();
    if (!spring || !spring->enabled()) return true;
    // Target and position are both local to the panel's parent. A remaining distance of 0.005
    // counts as settled, 0.02 does not.
    const eng::Vec3 d = spring->target - panel->object().local_position();
    return d.length() < kWeaponsRibbonAtTarget;
}

void FrontendWeaponsSelectionPopulator::CallbackDragHasFinished() {
    // A drag can end between two cells; this springs the panel to a cell so that one weapon ends
    // up centred.
    FrontendUtils::SpringPanelToCell(&object(), parentDraggable.get());
}

// Adds one cell per visible type and returns how many. Starting from no children, four visible
// types give 4 cells, which is below the minimum of 6, so on_start runs a second pass and ends
// with 8.
int FrontendWeaponsSelectionPopulator::PopulateRibbon() {
    FrontendWeaponsMediator* m = Mediator();
    CustomisationMgr* mgr = m ? m->GetCustomisationMgr() : nullptr;
    // Returning 0 also ends the loop in on_start, so a missing manager or prefab can't keep it
    // running.
    if (!mgr || !uiPrefab) return 0;
    int added = 0;
    for (const auto& type : mgr->allWeaponTypes) {
        if (!type || type->hidden) continue;
        eng::Object* cell = eng::instantiate(world(), *uiPrefab, &object());
        if (!cell) continue;
        cell->set_local_scale(uiPrefab->root().scale);
        // The pass number tells repeats of a type apart: the first pass ends in _0, the second in
        // _1.
        cell->set_name(type->uniqueTag + "_" + std::to_string(passes_));
        FrontendWeaponsSelectorButton* button = cell->get_or_add<FrontendWeaponsSelectorButton>();
        button->mediator = eng::Ref<FrontendWeaponsMediator>(m);
        button->uniqueTag = type->uniqueTag;
        button->isComingSoon = type->comingSoon;
        button->displayName = Localization::Localize(type->buttonLocalisationKey);
        // These refs save on_update from searching the children by name each frame. A part that
        // the prefab lacks stays null and is skipped later.
        Cell& c = cells_.emplace_back();
        c.object = eng::Ref<eng::Object>(cell);
        c.button = eng::Ref<FrontendWeaponsSelectorButton>(button);
        c.equipped = eng::Ref<eng::Object>(cell->find_child("Label_EQUIPPED"));
        c.comingSoon = eng::Ref<eng::Object>(cell->find_child("Label_COMINGSOON"));
        eng::Object* name = cell->find_child("Label_NAME");
        c.name = eng::Ref<eng::ui::Label>(name ? name->get<eng::ui::Label>() : nullptr);
        // Sets the icon and the two flags; the name text is first written by the next on_update.
        SetupButtonVisuals(cell, type->iconName, false, m->IsWeaponEquipped(type->uniqueTag), type->comingSoon);
        ++added;
    }
    ++passes_;
    return added;
}

void FrontendWeaponsSelectionPopulator::SetupButtonVisuals(eng::Object* cell, std::string_view iconName,
                                                           bool /*isOwned*/, bool isEquipped, bool isComingSoon) {
    if (!cell) return;
    if (eng::Object* icon = cell->find_child("IMG_WEAPON"))
        if (eng::ui::Sprite* sprite = icon->get<eng::ui::Sprite>()) {
            FrontendWeaponsMediator* m = mediator.get();
            // PopulateRibbon has already resolved the mediator by the time it calls this, so the
            // field is read directly.
            sprite->set_atlas(m ? m->iconAtlas.get() : nullptr);
            sprite->set_sprite_name(std::string(iconName));
        }
    if (eng::Object* equipped = cell->find_child("Label_EQUIPPED")) equipped->set_active(isEquipped);
    if (eng::Object* soon = cell->find_child("Label_COMINGSOON")) soon->set_active(isComingSoon);
}

void FrontendWeaponsSelectionPopulator::UpdateButtonVisuals(eng::Object* cell, bool /*isOwned*/, bool isEquipped,
                                                            bool isComingSoon, const std::string& name) {
    // Works from the stored parts, so a null cell or one this ribbon didn't build changes nothing.
    for (const Cell& c : cells_)
        if (cell && c.object.get() == cell) return ApplyVisuals(c, isEquipped, isComingSoon, name);
}

void FrontendWeaponsSelectionPopulator::ApplyVisuals(const Cell& c, bool isEquipped, bool isComingSoon,
                                                     const std::string& name) {
    // Touched only on a difference, since on_update comes through here for all cells in each
    // frame.
    if (eng::Object* equipped = c.equipped.get(); equipped && equipped->active_self() != isEquipped)
        equipped->set_active(isEquipped);
    if (eng::Object* soon = c.comingSoon.get(); soon && soon->active_self() != isComingSoon)
        soon->set_active(isComingSoon);
    // Compared first: set_text takes a copy, and a settled ribbon writes nothing.
    if (eng::ui::Label* label = c.name.get(); label && label->text() != name) label->set_text(name);
}

void FrontendWeaponsSelectionPopulator::on_start() {
    eng::Object* parent = object().parent();
    // The drag panel is expected on the direct parent. Without one the ribbon still fills, but
    // IsSettled then reports true at all times.
    parentDraggable = eng::Ref<eng::ui::DragPanel>(parent ? parent->get<eng::ui::DragPanel>() : nullptr);
    // Stops after a pass that adds nothing, so a catalogue without a visible type ends empty.
    while (object().children().size() < kWeaponsRibbonMinCells)
        if (PopulateRibbon() == 0) break;
    // A plain grid is just laid out: it is not handed to the mediator and gets no snap after a
    // drag. Those belong to the infinite ribbon.
    if (eng::ui::Grid* grid = object().get<eng::ui::Grid>()) {
        grid->reposition();
    } else if (UIInfiniteRibbon* ribbon = object().get<UIInfiniteRibbon>()) {
        // Laid out before the mediator learns of it, so the first centred tag it reads comes from
        // cells in their places.
        ribbon->Reposition();
        if (FrontendWeaponsMediator* m = Mediator()) m->SetUsingInfiniteRibbon(this);
        if (eng::ui::DragPanel* panel = parentDraggable.get())
            panel->drag_finished.add(
                WeaponsRibbonDragFinished::bind(this, &FrontendWeaponsSelectionPopulator::CallbackDragHasFinished));
    }
    // Gives the tick sound in on_update its starting point.
    lastPanelPosition = int(std::floor(FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get())));
}

// The panel may outlive the ribbon and would call into it after a drag. The delegate is built
// anew, so removal relies on equal object and method comparing equal; under a plain grid none was
// added.
void FrontendWeaponsSelectionPopulator::on_destroy() {
    if (eng::ui::DragPanel* panel = parentDraggable.get())
        panel->drag_finished.remove(
            WeaponsRibbonDragFinished::bind(this, &FrontendWeaponsSelectionPopulator::CallbackDragHasFinished));
}

void FrontendWeaponsSelectionPopulator::on_update() {
    if (FrontendWeaponsMediator* m = Mediator())
        for (const Cell& c : cells_) {
            const FrontendWeaponsSelectorButton* button = c.button.get();
            // A destroyed cell keeps its entry in cells_, so it is passed over here.
            if (!c.object || !button) continue;
            ApplyVisuals(c, m->IsWeaponEquipped(button->uniqueTag), button->isComingSoon, button->displayName);
        }
    const float p = FrontendUtils::GetClosestPanelPosition(&object(), parentDraggable.get());
    // The panel must come near the next cell before it counts as moved. If nearbyFraction were
    // 0.25, the limit would be 0.75: from 3, a position of 3.7 does nothing, while 3.8 ticks and
    // stores 4. Swaying around the midpoint therefore doesn't tick over and over.
    if (std::fabs(p - float(lastPanelPosition)) <= 1 - nearbyFraction) return;
    const float now = eng::Engine::current().clock().real_time_since_startup();
    // Fast scrolling is thinned to one tick per minClipRepeatTime.
    if (now >= lastAudioPlayTime + minClipRepeatTime) {
        eng::ui::play_sound(nextTickClip.get());
        lastAudioPlayTime = now;
    }
    // Stored even when the sound was held back, so a skipped tick is not made up for later.
    lastPanelPosition = RoundHalfToEven(p);
}

void FrontendWeaponsSelectionPopulator::describe(eng::TypeBuilder<FrontendWeaponsSelectionPopulator>& b) {
    using P = FrontendWeaponsSelectionPopulator;
    b.field("mediator", &P::mediator)
        .field("uiPrefab", &P::uiPrefab)
        .field("nextTickClip", &P::nextTickClip)
        .field("minClipRepeatTime", &P::minClipRepeatTime)
        .field("nearbyFraction", &P::nearbyFraction)
        .field("lastPanelPosition", &P::lastPanelPosition)
        .field("lastAudioPlayTime", &P::lastAudioPlayTime);
}

// Registering makes the mediator answer at once with OnRegister, so the pips must be ready to take
// a count and a position by now.
void FrontendWeaponsDiscreteScrollPips::OnStart() { RegisterWithWeaponsShop(this); }

void FrontendWeaponsDiscreteScrollPips::describe(eng::TypeBuilder<FrontendWeaponsDiscreteScrollPips>& b) {
    // The pips base is abstract and never registered, so its fields are named here.
    using P = FrontendWeaponsDiscreteScrollPips;
    // The casts turn pointers to base-class members into pointers to members of P, the class being
    // described.
    b.field("pipGap", static_cast<int P::*>(&FrontendDiscreteScrollPips::pipGap))
        .field("pipPrefab", static_cast<eng::TemplateRef P::*>(&FrontendDiscreteScrollPips::pipPrefab));
}

// The mediator may switch this arrow's object off during the call, when there is no item in its
// direction.
void FrontendWeaponsItemArrows::on_start() { RegisterWithWeaponsShop(this); }

void FrontendWeaponsItemArrows::describe(eng::TypeBuilder<FrontendWeaponsItemArrows>& b) {
    // The mediator reads this flag at registration to tell the two arrows apart.
    b.field("isUpper", &FrontendWeaponsItemArrows::isUpper);
}

// The mediator just keeps a reference to the panel; registering triggers no update.
void FrontendWeaponsAmmoForUnownedWeaponPanel::on_start() { RegisterWithWeaponsShop(this); }

}  // namespace qs
