// An avatar written from a transform hierarchy of its file:
//   avatar: {root: {id: 90}, rootMotionNode: Hips, human: {Hips: Hips, Head: Hips/Spine/Head},
//            defaultPose: {Hips/Spine/RightArm: {position: [-0.26, 0.4, 0],
//                                                rotation: [0, 0, 0, 1], scale: [1, 1, 1]}}}
// The skeleton takes the root's transform and every one below it, each
// parent before its children; a node's ID is the CRC-32 of its path below
// the root ("" for the root, "Hips/Spine" below), its name ID that of its
// name. The avatar's pose is the hierarchy's local transforms, the default
// pose the same unless the text gives a node's position, rotation or scale.
// The root-motion skeleton copies the avatar skeleton when a root-motion node
// is named. A human description names the node each body or hand bone is
// ("Left Thumb Proximal"); the human skeleton holds those nodes and every
// node above them in the avatar's order, with the same IDs, the default pose
// and the tables between the two skeletons. "m_AvatarSize" is the exact
// block the constant needs and "m_TOS" maps every ID to its path.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

#include "Tools/DataBuilder/BuiltFile.h"

class Avatar;

inline constexpr const char* kAvatarDescriptionKey = "avatar";

// False, with each problem reported at its place in the part, when the
// description does not make a valid avatar from the file's transforms.
bool FillAvatarFromHierarchy(const std::string& part, const YAML::Node& description, const BuiltFile& file,
                             Avatar& avatar);
