// Audio mixers' compiled constants from a description in the content text.
// An AudioMixer's text gives its groups, effects, parameter values,
// snapshots and exposed parameters by name under "mixer":
//   mixer:
//     groups:                       # index order; the first is the master
//       - {name: Master, guid: [57010, 0, 0, 1]}
//       - {name: Music, parent: Master, guid: [57011, 0, 0, 1]}
//     effects:                      # index order, each in its group's chain
//       - {name: Duck, type: Duck Volume, group: Music, parameters: [Duck Threshold, ...]}
//       - {name: Duck Send, type: Send, group: Effects, target: Duck, wet: Send Level}
//     values: {Duck Threshold: -30, Send Level: 0}
//     snapshots:
//       - {name: Normal}
//       - {name: Paused, values: {Music Volume: -12}, transitions: {Music Volume: 1}}
//     exposed: [Music Volume]
// Every group owns two values, "<group> Volume" (0 dB) and "<group> Pitch"
// (1), before those of "values"; a snapshot takes each value's default
// unless it gives its own, and the curve a value moves along into it
// (0 linear unless "transitions" names another). Effect types are "Duck
// Volume", "Receive", "Send", "EmbeddedFader" or a number (a kit unit, or
// from 1000 a plug-in named in "plugins"). The AudioMixerGroup objects give
// the same GUIDs as m_GroupID. The builder checks the constant as the
// player does and refuses one that fails.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class AudioMixer;

// The object key that holds the description.
inline constexpr const char* kAudioMixerDescriptionKey = "mixer";

// Builds the constant into the mixer; false, reported at its place in the
// text, for a description that names what it does not hold or gives a
// constant the player would refuse.
bool FillAudioMixerFromDescription(const std::string& part, const YAML::Node& description, AudioMixer& mixer);
