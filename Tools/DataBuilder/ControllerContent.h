// An animator controller compiled from its text:
//   controller:
//     parameters: [{name: Pace, type: float, default: 0.6}, {name: Queued, type: trigger}]
//     layers:
//       - name: Base Layer
//         weight: 1, blending: override, ikPass: false, defaultState: Walk
//         states:
//           - name: Walk
//             motion: {blend: 1d, parameter: Pace,
//                      children: [{clip: Stroll, threshold: 0}, {clip: Walk, threshold: 1}]}
//             transitions: [{to: Wait, duration: 0.3, conditions: [{parameter: Queued, mode: if}]}]
//           - {name: Wait, motion: Stand}
//         anyState: [<transitions as a state's>]
//       - name: Arms
//         follows: Base, timing: true, mask: [Hips/Spine/LeftArm]
//         motions: {Wait: {blend: direct, normalized: true,
//                          children: [{clip: Stand, parameter: Rest}, {clip: Wave, parameter: Greet}]}}
// Parameter types are float, int, bool and trigger; a motion is the name of
// a clip of the file, a 1D blend tree of such clips by a float (children
// with thresholds), a 2D one by `parameter` and `parameterY` (blend
// simpleDirectional, freeformDirectional or freeformCartesian; children
// with positions [x, y]), or a direct one weighing each by a float of its
// own. A layer that follows an earlier
// one plays that layer's state machine in a motion set of its own, its
// `motions` giving the states' motions there; a mask names the node paths
// the layer animates. A state's `behaviours` name scripts, each run by one
// MonoBehaviour of the file, listed once in the controller and described
// under the state's full path ID and its layer. A state's name ID is
// the CRC-32 of its name, its path and full path IDs that of
// "<layer>.<state>", a parameter's ID that of its name. The clip list holds
// one entry per leaf in state order, "m_ControllerSize" is the exact block the
// constant needs and "m_TOS" names every ID.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

#include "Tools/DataBuilder/BuiltFile.h"

class AnimatorController;

inline constexpr const char* kControllerDescriptionKey = "controller";

// False, with each problem reported at its file, line and column, when the
// text names an unknown parameter, state or clip, pairs a condition mode with
// a parameter type it does not test, or does not make a valid controller.
bool FillControllerFromText(const std::string& part, const YAML::Node& text, const BuiltFile& file,
                            AnimatorController& controller);
