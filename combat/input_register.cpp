/*
 * Gives the engine string names for the enums, data records, gesture detectors and body components
 * of the combat input layer, all under the "combat." prefix. Enums are registered as name and
 * number pairs, classes as a name alone. The enums come first, then the records, the input
 * components and the body components. The pairs are written out by hand, so changing an enumerator
 * in its header means changing its pair here too.
 */
#include "combat/input_register.hpp"

#include "combat/character_body.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/character_tag.hpp"
#include "combat/circle_detector.hpp"
#include "combat/facing.hpp"
#include "combat/hold_detector.hpp"
#include "combat/input_facade.hpp"
#include "combat/rv_input.hpp"
#include "combat/swipe_detector.hpp"
#include "combat/swipe_type.hpp"
#include "combat/swipe_visualizer.hpp"
#include "combat/tap_detector.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_input_types() {
    // Unknown is 3 and Right is 0, so a zeroed value reads as Right and not as an unset one.
    // PlayerController reports Unknown for a character with no CharacterFacing.
    eng::register_enum<Facing>("combat.Facing", {{"Right", 0}, {"Left", 1}, {"Undecided", 2}, {"Unknown", 3}});
    // Unknown is a value in real use: PlayerController passes it when a tap asks for an attack,
    // since a tap carries no height.
    eng::register_enum<AttackHeight>("combat.AttackHeight", {{"Low", 0}, {"Mid", 1}, {"High", 2}, {"Unknown", 3}});
    // Directions are relative to the way the character faces, unlike Facing: a tap on the left is
    // Forward for a character facing left and Backward for one facing right.
    eng::register_enum<AttackDirection>("combat.AttackDirection",
                                        {{"Forward", 0}, {"Backward", 1}, {"InBetween", 2}, {"Unknown", 3}});
    // The numbers go round the circle clockwise from Right in eighths, so opposite swipes differ
    // by 4: Right 0 and Left 4, DownRight 1 and UpLeft 5.
    eng::register_enum<SwipeType>("combat.SwipeType", {{"Right", 0},
                                                       {"DownRight", 1},
                                                       {"Down", 2},
                                                       {"DownLeft", 3},
                                                       {"Left", 4},
                                                       {"UpLeft", 5},
                                                       {"Up", 6},
                                                       {"UpRight", 7}});
    eng::register_enum<TapState>("combat.TapState",
                                 {{"Inactive", 0}, {"FirstTap", 1}, {"BetweenTaps", 2}, {"SecondTap", 3}});
    // A set of bits, hence the powers of two and the flags argument: 10 is 8 + 2, NotTargetable
    // with DisableEnemyPushback. Custom is 0, so it holds no bit and can't be combined with the
    // others. A new tag needs the next free power, 128.
    eng::register_enum<CharacterTag::Fixed>("combat.CharacterTagFixed",
                                            {{"Custom", 0},
                                             {"AutoMovement", 1},
                                             {"DisableEnemyPushback", 2},
                                             {"Cinematic", 4},
                                             {"NotTargetable", 8},
                                             {"OpenForChaining", 16},
                                             {"Barrel", 32},
                                             {"MultiTarget", 64}},
                                            /*flags=*/true);
    using Mesh = CharacterMeshToggler::CharacterMesh;
    // Values run in threes, both hands, left, right, for each hand shape: value / 3 is the shape
    // and value % 3 the side. LeftPistolHand is 7, shape 2 and side 1. A new shape keeps this
    // pattern only if it is added as a full group of three at the end.
    eng::register_enum<Mesh>("combat.CharacterMesh", {{"BothFist", 0},
                                                      {"LeftFist", 1},
                                                      {"RightFist", 2},
                                                      {"BothOpenHand", 3},
                                                      {"LeftOpenHand", 4},
                                                      {"RightOpenHand", 5},
                                                      {"BothPistolHand", 6},
                                                      {"LeftPistolHand", 7},
                                                      {"RightPistolHand", 8},
                                                      {"BothShotgunHand", 9},
                                                      {"LeftShotgunHand", 10},
                                                      {"RightShotgunHand", 11}});
    // The number falls as the dimensions rise: 0 stands for three dimensions and 2 for one.
    eng::register_enum<EnemyPlayerPositionMonitorMode>(
        "combat.EnemyPlayerPositionMonitorMode", {{"ThreeDimension", 0}, {"TwoDimension", 1}, {"OneDimension", 2}});

    // Records and assets.
    eng::register_type<CharacterTag>("combat.CharacterTag");
    eng::register_type<CharacterSocketsParameters>("combat.CharacterSocketsParameters");
    eng::register_type<DeviceMaterials>("combat.DeviceMaterials");
    // The class is nested in CharacterMeshToggler, but its registered name leaves the outer class
    // out, so that name must stay unique among all the "combat." types.
    eng::register_type<CharacterMeshToggler::CharacterMeshPair>("combat.CharacterMeshPair");
    eng::register_type<SwipeSetting>("combat.SwipeSetting");
    eng::register_type<GestureGlyph>("combat.GestureGlyph");
    eng::register_type<GestureSet>("combat.GestureSet");

    // Input and gestures.
    eng::register_type<RVInput>("combat.RVInput");
    eng::register_type<InputFacade>("combat.InputFacade");
    eng::register_type<SwipeDetector>("combat.SwipeDetector");
    eng::register_type<TapDetector>("combat.TapDetector");
    eng::register_type<HoldDetector>("combat.HoldDetector");
    eng::register_type<CircleGestureDetector>("combat.CircleGestureDetector");
    eng::register_type<SwipeDetectorDebugLines>("combat.SwipeDetectorDebugLines");
    eng::register_type<SwipeVisualizer>("combat.SwipeVisualizer");
    eng::register_type<SwipeVisualizerDebug>("combat.SwipeVisualizerDebug");

    // The character body.
    eng::register_type<CharacterFacing>("combat.CharacterFacing");
    eng::register_type<CharacterTagsComponent>("combat.CharacterTagsComponent");
    eng::register_type<CharacterSockets>("combat.CharacterSockets");
    eng::register_type<CharacterMaterialRandomiser>("combat.CharacterMaterialRandomiser");
    eng::register_type<CharacterMeshToggler>("combat.CharacterMeshToggler");
    eng::register_type<CharacterPositionMonitor>("combat.CharacterPositionMonitor");
}

}  // namespace qs
