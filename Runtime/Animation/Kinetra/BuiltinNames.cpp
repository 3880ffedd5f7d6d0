// The two name tables, each built once under the one-time initialisation
// of a local static; the attribute lookup searches IDs sorted ascending.
#include "Runtime/Animation/Kinetra/BuiltinNames.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "Runtime/Core/Assert.h"

namespace kinetra
{
namespace
{
constexpr const char* kBuiltinNames[kBuiltinNameCount] = {
    "T",
    "Q",
    "S",
    "A",
    "B",
    "C",
    "D",
    "E",
    "X",
    "Y",
    "Z",
    "W",
    "Result",
    "Min",
    "Max",
    "Value",
    "MinMin",
    "MinMax",
    "MaxMin",
    "MaxMax",
    "In",
    "Out",
    "RangeA",
    "RangeB",
    "RangeC",
    "RangeD",
    "RangeE",
    "WeightA",
    "WeightB",
    "WeightC",
    "WeightD",
    "WeightE",
    "OutA",
    "OutB",
    "OutC",
    "OutD",
    "OutE",
    "Num",
    "Den",
    "Rem",
    "DampTime",
    "DeltaTime",
    "PreviousValue",
    "GravityWeight",
    "SrcRefX",
    "DstRefX",
    "SrcPivotX",
    "DstPivotX",
    "RefWeight",
    "PivotWeight",
    "XI",
    "XO",
    "Condition",
    "StateTime",
    "StateSpeed",
    "StateExitTime",
    "DoTransition",
    "NextStateStartTime",
    "TransitionDuration",
    "TransitionOffset",
    "TransitionStartTime",
    "StateMachineWeight",
    "TransitionTime",
    "BlendWeight",
    "StateWeight",
    "StabilizeFeet",
    "RootX",
    "LeftFoot.WeightT",
    "LeftFoot.WeightR",
    "RightFoot.WeightT",
    "RightFoot.WeightR",
    "ComputeSource",
    "LookAt",
    "LeftFootX",
    "RightFootX",
    "LeftFootSpeedT",
    "LeftFootSpeedQ",
    "RightFootSpeedT",
    "RightFootSpeedQ",
    "LeftFootStableT",
    "LeftFootStableQ",
    "RightFootStableT",
    "RightFootStableQ",
    "RootSpeedT",
    "RootSpeedQ",
    "RootStableT",
    "RootStableQ",
    "LeftFootProjX",
    "RightFootProjX",
    "PlantFeet",
    "LeftFootSafeX",
    "RightFootSafeX",
    "PositionX",
    "PositionY",
    "PositionZ",
    "QuaternionX",
    "QuaternionY",
    "QuaternionZ",
    "QuaternionW",
    "ScaleX",
    "ScaleY",
    "ScaleZ",
    "DynamicCurve",
};

constexpr const char* kBodyMuscleNames[52] = {
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};

constexpr const char* kRootChannels[] = {
    "MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w",
    "RootT.x",   "RootT.y",   "RootT.z",   "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w",
};
constexpr const char* kGoals[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
constexpr const char* kGoalChannels[] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
constexpr const char* kFingers[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
constexpr const char* kFingerDegrees[] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

struct AttributeTable
{
    std::array<std::string, kAnimationAttributeCount> names;
    // (ID, index), ascending by ID.
    std::array<std::pair<uint32_t, int32_t>, kAnimationAttributeCount> byID;

    AttributeTable()
    {
        size_t next = 0;
        for (const char* channel : kRootChannels)
            names[next++] = channel;
        for (const char* goal : kGoals)
            for (const char* channel : kGoalChannels)
                names[next++] = std::string(goal) + channel;
        for (const char* muscle : kBodyMuscleNames)
            names[next++] = muscle;
        for (const char* hand : {"LeftHand.", "RightHand."})
            for (const char* finger : kFingers)
                for (const char* degree : kFingerDegrees)
                    names[next++] = std::string(hand) + finger + "." + degree;
        MOXEL_ASSERT(next == kAnimationAttributeCount);
        for (size_t i = 0; i < kAnimationAttributeCount; ++i)
            byID[i] = {NameID(names[i]), static_cast<int32_t>(i)};
        std::sort(byID.begin(), byID.end());
    }
};

const AttributeTable& GetAttributeTable()
{
    static const AttributeTable table;
    return table;
}
}  // namespace

uint32_t NameID(std::string_view name)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
}

const BuiltinName* GetBuiltinNameTable()
{
    struct Table
    {
        BuiltinName entries[kBuiltinNameCount];
        Table()
        {
            for (uint32_t i = 0; i < kBuiltinNameCount; ++i)
                entries[i] = {NameID(kBuiltinNames[i]), kBuiltinNames[i]};
        }
    };
    static const Table table;
    return table.entries;
}

uint32_t GetBuiltinNameID(uint32_t index)
{
    MOXEL_ASSERT(index < kBuiltinNameCount);
    return GetBuiltinNameTable()[index].id;
}

const char* GetAnimationAttributeName(int32_t index)
{
    MOXEL_ASSERT(index >= 0 && static_cast<uint32_t>(index) < kAnimationAttributeCount);
    return GetAttributeTable().names[static_cast<size_t>(index)].c_str();
}

int32_t FindAnimationAttribute(uint32_t id)
{
    const auto& byID = GetAttributeTable().byID;
    const auto found = std::lower_bound(byID.begin(), byID.end(), std::make_pair(id, INT32_MIN));
    return found != byID.end() && found->first == id ? found->second : -1;
}

int32_t GetMuscleCurveIndex(std::string_view attribute) { return FindAnimationAttribute(NameID(attribute)); }
}  // namespace kinetra
