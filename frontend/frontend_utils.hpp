#pragma once
// Helpers the front-end screens share: the stars of a floor run, from its score, time and
// whether the player was ever hit; sounds played on the audio listener's object; the currency
// markup of labels and a shop entry's price buttons; the centring of scrolling lists.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "catalogue/customisation_map_data.hpp"
#include "core/ui_infinite_ribbon.hpp"
#include "engine/core/delegate.hpp"
#include "engine/ui/layout.hpp"
#include "engine/world/world.hpp"

namespace eng {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace eng

namespace qs {

class FrontendUtils {
public:
    // Indices from 0. Score stars (3 great, 2 medium, 1 low cut-off), a time star when the
    // whole seconds taken are within the great time, a perfect star: 0 to 5. 0 for score 0, for
    // a floor never completed (the largest time), or without the map's floor.
    static int CalculateStarCount(int districtIndex, int towerIndex, int floorIndex, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    static int CalculateStarCount(const CustomisationMapData::MapFloor* floor, int score, int64_t timeTakenMs,
                                  bool perfectRun);
    // The score stars alone.
    static int CalculateScoreStarCount(int districtIndex, int towerIndex, int floorIndex, int score);

    // The sound helpers play nothing without a clip, while sound effects are switched off or
    // without an audio listener. A one-shot plays at volume 1 on a source of its own, which
    // goes when the clip has played; a loop plays until the caller stops it and returns its
    // source (none when nothing plays).
    static void PlayAdditionalOneShotSound(eng::AudioClip* clip);
    static eng::AudioSource* PlayLoopingSound(eng::AudioClip* clip);
    // Stops the loop and removes its source; nothing for none.
    static void StopLoopingSound(eng::AudioSource* source);
    // Silences the loop (volume 0) or gives it back its volume of 1; nothing for none.
    static void MuteLoopingSound(eng::AudioSource* source, bool mute);

    // Label markup: "[RRGGBB]" switches the colour, "[-]" goes back; the menu font draws "{",
    // "^" and "}" as the coin, gold and star icons. Amounts after a prefix close with "[-]".
    static constexpr const char* CashSymbol = "[FFFFFF]{[-]";
    static constexpr const char* CashSymbolNoColour = "{";
    static constexpr const char* CashTextColour = "[D8D4D5]";
    static constexpr const char* CashPrefix = "[FFFFFF]{[-][D8D4D5]";
    static constexpr const char* GoldSymbol = "[FFFFFF]^[-]";
    static constexpr const char* GoldSymbolNoColour = "^";
    static constexpr const char* GoldTextColour = "[FBC321]";
    static constexpr const char* GoldPrefix = "[FFFFFF]^[-][FBC321]";
    static constexpr const char* StarSymbol = "[FFFFFF]}[-]";
    static constexpr const char* StarTextColour = "[FBC321]";
    static constexpr const char* StarPrefix = "[FFFFFF]}[-][FBC321]";
    static constexpr int MaxStarsForFloor = 5;
    static constexpr float audioVolume = 1.0f;

    // The amount with the formatting culture's group separators and no decimals.
    static std::string FormatAmount(int64_t amount);
    // StarPrefix, stars, "/", max stars; no closing "[-]".
    static std::string FormatStars(int stars, int maxStars);
    // White count (red when 0), "/" and the maximum in white.
    static std::string FormatAmmoCount(int count, int maximum);

    // Fills a shop entry's buttons from its prices (a negative coin or gold price: not sold for
    // that currency; 0: free). The coin button's first tween and first purchase button are used
    // when it has them. The star object may be null.
    static void SetupUpPricePurchaseButtons(eng::Object* coinButton, int coinPrice, eng::Object* goldButton,
                                            int goldPrice, eng::Object* starObject, int starPrice,
                                            eng::Object* orLabel);

    // The child at the path below the parent (inactive ones too); a missing child or label is
    // skipped.
    static void SetLabel(eng::Object* parent, std::string_view childName, std::string text);
    static void SetLabel(eng::Object* parent, std::string_view childName, std::string text, eng::Color colour);
    // Shows or hides the child; shown, its sprite takes the name.
    static void SetSprite(eng::Object* parent, std::string_view childName, std::string_view spriteName, bool active);
    // Activates the effect's object when inactive and plays it unless it is already playing.
    static void PlayParticleEffect(eng::ParticleSystem* effect);

    // Centring of scrolling lists: a looping ribbon, or a grid inside a draggable panel.
    using IsElementWithinRibbon = bool (*)(eng::Vec2 centre, eng::Vec3 position, const UIInfiniteRibbon& ribbon);
    using IsElementWithinGrid = bool (*)(eng::Vec2 centre, eng::Vec3 position, const eng::ui::Grid& grid);
    // True when the position lies within one cell past the test point on that axis.
    static bool IsWithinHorizontalRibbon(eng::Vec2 centre, eng::Vec3 position, const UIInfiniteRibbon& ribbon);
    static bool IsWithinVerticalRibbon(eng::Vec2 centre, eng::Vec3 position, const UIInfiniteRibbon& ribbon);
    static bool IsWithinHorizontalGrid(eng::Vec2 centre, eng::Vec3 position, const eng::ui::Grid& grid);
    static bool IsWithinVerticalGrid(eng::Vec2 centre, eng::Vec3 position, const eng::ui::Grid& grid);
    // The first child of the object whose local position is within half a cell of the list's
    // centre ([centre - half, centre + half)) gives its T; none without a ribbon or a grid.
    template <class T>
    static T* GetCenteredElementTag(eng::Object* object);
    // The ribbon's cell width, else the grid's, else 0.
    static float CellWidth(eng::Object* object);
    // The panel's scroll position in cells; 0 without a cell width.
    static float GetClosestPanelPosition(eng::Object* object, eng::ui::DragPanel* panel);
    // Springs the panel to the nearest whole cell (halves upward), strength 10. Without a cell
    // width it springs to where it stands, so it still finishes and calls back once.
    static void SpringPanelToCell(eng::Object* object, eng::ui::DragPanel* panel,
                                  eng::Delegate<void()> onFinished = nullptr);
    // Springs the panel so that the nearest child whose T the predicate accepts is centred (the
    // first of equals).
    template <class T, class Predicate>
    static void SpringCellToCenter(eng::Object* object, eng::ui::DragPanel* panel, Predicate accept,
                                   eng::Delegate<void()> onFinished = nullptr);

private:
    // Where the centre test starts and which test applies; false without a ribbon or grid.
    struct CentreTest {
        eng::Vec2 point{};
        float cellWidth = 0, cellHeight = 0;
        bool vertical = false;
        bool Passes(eng::Vec3 position) const;
    };
    static bool CentreTestOf(eng::Object* object, CentreTest& test);
    static void StartPanelSpring(eng::ui::DragPanel* panel, eng::Vec3 target, const eng::Delegate<void()>& onFinished);
};

template <class T>
T* FrontendUtils::GetCenteredElementTag(eng::Object* object) {
    CentreTest test;
    if (!object || !CentreTestOf(object, test)) return nullptr;
    for (eng::Object* child : object->children())
        if (test.Passes(child->local_position())) return child->get<T>();
    return nullptr;
}

template <class T, class Predicate>
void FrontendUtils::SpringCellToCenter(eng::Object* object, eng::ui::DragPanel* panel, Predicate accept,
                                       eng::Delegate<void()> onFinished) {
    if (!object || !panel) return;
    float best = std::numeric_limits<float>::max();
    for (eng::Object* child : object->children()) {
        T* element = child->get<T>();
        if (!element || !accept(element)) continue;
        const float targetX = -child->local_position().x;
        const eng::Vec3 p = panel->object().local_position();
        const float d = (p.x - targetX) * (p.x - targetX);
        if (d < best) {
            StartPanelSpring(panel, {targetX, p.y, p.z}, onFinished);
            best = d;
        }
    }
}

}  // namespace qs
