/*
 * Enters the UI's enums and component types into the engine's type registry under names that begin
 * with "ui.". One function runs straight through: the render, physics and audio types come first,
 * then the enums, then the types whose fields use them. What a type exposes is not listed here but
 * in its own describe function, such as Widget::describe or Tween::describe.
 */
#include "engine/ui/register_ui.hpp"

#include "engine/audio/audio.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/button_feedback.hpp"
#include "engine/ui/button_message.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"

namespace eng {

void register_ui_types() {
    using namespace ui;
    // Buttons and the UI camera name cameras, colliders and audio in their fields.
    register_render_types();
    register_physics_types();
    register_audio_types();

    register_enum<Pivot>("ui.Pivot", {{"TopLeft", 0},
                                      {"Top", 1},
                                      {"TopRight", 2},
                                      {"Left", 3},
                                      {"Center", 4},
                                      {"Right", 5},
                                      {"BottomLeft", 6},
                                      {"Bottom", 7},
                                      {"BottomRight", 8}});
    register_enum<Overflow>("ui.Overflow",
                            {{"ShrinkContent", 0}, {"ClampContent", 1}, {"ResizeFreely", 2}, {"ResizeHeight", 3}});
    register_enum<SpriteKind>("ui.SpriteKind", {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
    register_enum<FillDirection>(
        "ui.FillDirection", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
    register_enum<Clipping>("ui.Clipping", {{"None", 0}, {"SoftClip", 1}});
    register_enum<Arrangement>("ui.Arrangement", {{"Horizontal", 0}, {"Vertical", 1}});
    // TweenStyle and TweenMethod take their numbers from declaration order, while the lists here
    // spell them out. Inserting an enumerator in the middle means renumbering its list: a new
    // style after Once would push Loop from 1 to 2.
    register_enum<TweenStyle>("ui.TweenStyle", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});
    register_enum<TweenMethod>(
        "ui.TweenMethod",
        {{"Linear", 0}, {"EaseIn", 1}, {"EaseOut", 2}, {"EaseInOut", 3}, {"BounceIn", 4}, {"BounceOut", 5}});
    // These numbers carry a sign and match the explicit values in the declaration, with Toggle at
    // 0 between the two ways to play.
    register_enum<Direction>("ui.Direction", {{"Reverse", -1}, {"Toggle", 0}, {"Forward", 1}});
    register_enum<EnableCondition>("ui.EnableCondition",
                                   {{"DoNothing", 0}, {"EnableThenPlay", 1}, {"IgnoreDisabledState", 2}});
    register_enum<DisableCondition>("ui.DisableCondition",
                                    {{"DisableAfterReverse", -1}, {"DoNotDisable", 0}, {"DisableAfterForward", 1}});

    register_type<Font>("ui.Font");
    register_type<AtlasSprite>("ui.AtlasSprite");
    register_type<Atlas>("ui.Atlas");

    // Widget goes in ahead of Label, Sprite and Image, whose describe functions name it as their
    // base.
    register_type<Widget>("ui.Widget");
    register_type<Label>("ui.Label");
    register_type<Sprite>("ui.Sprite");
    // The ui:: keeps the name from becoming ambiguous if eng has an Image of its own, since a
    // using directive does not hide the names of eng.
    register_type<ui::Image>("ui.Image");
    register_type<Panel>("ui.Panel");
    register_type<Root>("ui.Root");
    register_type<SpriteAnimation>("ui.SpriteAnimation");
    register_type<Toggle>("ui.Toggle");

    register_type<Grid>("ui.Grid");
    register_type<ScrollBar>("ui.ScrollBar");
    register_type<DragPanel>("ui.DragPanel");
    register_type<DragContents>("ui.DragContents");
    register_type<Spring>("ui.Spring");
    register_type<CentreOnChild>("ui.CentreOnChild");

    register_type<EventCamera>("ui.EventCamera");
    register_type<Button>("ui.Button");
    register_type<ButtonMessage>("ui.ButtonMessage");
    register_type<ButtonScale>("ui.ButtonScale");
    register_type<ButtonSound>("ui.ButtonSound");

    // As with the widgets, the base goes in before the five kinds that build on it.
    register_type<Tween>("ui.Tween");
    register_type<PositionTween>("ui.PositionTween");
    register_type<ScaleTween>("ui.ScaleTween");
    register_type<RotationTween>("ui.RotationTween");
    register_type<AlphaTween>("ui.AlphaTween");
    register_type<ColourTween>("ui.ColourTween");

    register_type<GuiBehaviour>("ui.GuiBehaviour");
}

}  // namespace eng
