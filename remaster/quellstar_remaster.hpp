#pragma once
// The remaster's fix object and its shared helpers. Boot, run by the engine once the first scene
// has loaded, sets the quality and makes the two persistent objects of the run: "QuellstarRemaster"
// with every fix and probe component, and the black backdrop camera. The component of the same
// name then writes two diagnostic passes per scene, keeps two OK dialogs from showing at once and
// puts the look on every camera that renders the world.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "engine/world/world.hpp"

namespace eng {
class Camera;
struct Rect;
}  // namespace eng

namespace qs {

class QuellstarRemaster : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "QuellstarRemaster";
    static constexpr std::string_view BackdropName = "QuellstarBackdrop";
    static constexpr std::string_view OkDialog = "Panel_IGMTemplate_OK";
    static constexpr std::string_view ChainDialog = "Panel_IGMTemplate_OK_Chain";

    // Unscaled times; -1 where nothing is pending or seen.
    float next = 0;
    float nextDialog = 0;
    float okSince = -1;
    float chainSince = -1;
    std::string diagScene;
    float diagAt1 = -1;
    float diagAt2 = -1;

    // Run by the engine after the first scene has loaded, once per start.
    static void Boot();

    void on_update() override;
    void FixDialogs();
    void Diagnose(int pass);
    void AddLookToWorldCameras();

    // The member called `name` of the component's registered type: a property first, else a
    // described field. Nothing for a missing member, a null or destroyed component, or a getter
    // that throws; nothing is logged.
    static eng::Value Get(const eng::Component* o, std::string_view name);
    // "Root/Mid/Leaf", with no leading separator; a root gives its own name.
    static std::string PathOf(const eng::Object& t);
    // True when the object or one of its ancestors is called `name`.
    static bool IsUnder(const eng::Object& t, std::string_view name);
    // Invariant forms, never the device's culture: "True"/"False", decimal integers, the
    // shortest float text that reads back, "(x, y, z)" for vectors and quaternions,
    // "RGBA(r, g, b, a)" with three decimals, an object's name, "<object> (<type>)" for a
    // component, an asset's name; "" for none and for anything destroyed.
    static std::string Text(const eng::Value& v);
    // "(x, y, width, height)".
    static std::string Text(const eng::Rect& r);

private:
    std::vector<eng::Camera*> cameras_;  // kept, so the camera pass allocates nothing
    bool sawScene_ = false;
};

}  // namespace qs
