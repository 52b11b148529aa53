#pragma once
// Two touches to the older interface on the rebuilt game's screens: a red glowing box behind the
// title screen's story and arcade buttons (with the title text kept above it), and the in-level
// HUD's top and bottom bars carried out to the screen's edges by copies of their end pieces.
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"

namespace eng {
class Mesh;
class Object;
class Texture2D;
namespace ui {
class Sprite;
}
}  // namespace eng

namespace qs {

class QuellstarUiFixes : public eng::Behaviour {
public:
    static constexpr float kPassInterval = 0.4f;

    // One HUD bar piece of a pass, in world units.
    struct Bar {
        eng::ui::Sprite* sp = nullptr;
        float left = 0, right = 0, w = 0;
        bool top = false;  // above the screen's centre line
    };

    // Class-wide switches, one per engine. There is no editor here, so the first is never read.
    static bool& DrawTitleBoxesInEditor();
    static bool& ExtendHud();

    std::vector<eng::Ref<eng::Component>> boxed;  // sprites given a box (or tried)
    std::vector<eng::Ref<eng::Object>> extended;  // "Panel_Bars" objects widened
    float next = 0;

    void on_update() override;

    void FixTitleBoxes();
    void ExtendBars();
    void MakeBox(eng::Object& sprite);
    // The 512 x 128 box image, one per engine.
    static eng::Texture2D* BuildBoxTexture();
    // The shared unit quad, one per engine.
    static eng::Mesh* QuadMesh();
    int Clone(eng::ui::Sprite& sp, float dx);
    static bool IsUnder(const eng::Object& t, std::string_view name);
    static eng::Value Get(const eng::Component* o, std::string_view name);

private:
    void CollectBars(eng::Object& o);
    int FillStrip(bool top, float h);
    std::vector<Bar> bars_;
};

}  // namespace qs
