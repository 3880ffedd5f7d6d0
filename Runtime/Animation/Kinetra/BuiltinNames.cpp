// The two name tables, each built once under the one-time initialisation
// of a local static; the attribute lookup searches IDs sorted ascending.
#include "Runtime/Animation/Kinetra/BuiltinNames.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>

#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Core/Assert.h"

namespace kinetra
{
namespace
{
// Hashes animation names into IDs and maps between indices, names and IDs. Built-in names are
// addressed by position alone, so the order of this array must agree with the position constants
// in the header, such as "GravityWeight" at 43. Attribute names are assembled from channel, goal,
// muscle and finger parts into one table, which answers index to name directly and ID to index by
// binary search. Table entries and queried names are hashed by the same NameID, which is what lets
// a name find its entry.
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

// These take attribute indices 0 to 13, so kFirstGoalAttribute is 14; adding or moving an entry
// shifts the indices after it.
constexpr const char* kRootChannels[] = {
    "MotionT.x", "MotionT.y", "MotionT.z", "MotionQ.x", "MotionQ.y", "MotionQ.z", "MotionQ.w",
    "RootT.x",   "RootT.y",   "RootT.z",   "RootQ.x",   "RootQ.y",   "RootQ.z",   "RootQ.w",
};
constexpr const char* kGoals[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
// Each goal takes seven consecutive indices: channel c of goal g is attribute 14 + 7g + c, so
// "RightFootQ.x" is 14 + 7 + 3 = 24.
constexpr const char* kGoalChannels[] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};

struct AttributeTable
{
    std::array<std::string, kAnimationAttributeCount> names;
    // (ID, index), ascending by ID.
    std::array<std::pair<uint32_t, int32_t>, kAnimationAttributeCount> byID;

    // The order of appending defines the attribute indices: 14 root channels, 28 goal channels, 52
    // body muscles and 2 × 20 finger muscles make 134.
    AttributeTable()
    {
        size_t next = 0;
        for (const char* channel : kRootChannels)
            names[next++] = channel;
        for (const char* goal : kGoals)
            for (const char* channel : kGoalChannels)
                names[next++] = std::string(goal) + channel;
        for (uint32_t muscle = 0; muscle < kBodyMuscleCount; ++muscle)
            names[next++] = GetBodyMuscleName(muscle);
        // The muscle varies fastest, then the finger, then the hand: the left hand starts at 14 +
        // 28 + 52 = 94 and the right hand at 114.
        for (const char* hand : {"LeftHand.", "RightHand."})
            for (uint32_t finger = 0; finger < kFingerCount; ++finger)
                for (uint32_t muscle = 0; muscle < kFingerMuscleCount; ++muscle)
                    names[next++] = std::string(hand) + GetFingerName(finger) + "." + GetFingerMuscleName(muscle);
        // The arrays have a fixed size, so a change to any part list has to be matched in
        // kAnimationAttributeCount.
        MOXEL_ASSERT(next == kAnimationAttributeCount);
        for (size_t i = 0; i < kAnimationAttributeCount; ++i)
            byID[i] = {NameID(names[i]), static_cast<int32_t>(i)};
        // Pairs compare by ID and then by index, so of equal IDs the lowest index would come
        // first.
        std::sort(byID.begin(), byID.end());
    }
};

const AttributeTable& GetAttributeTable()
{
    static const AttributeTable table;
    return table;
}
}  // namespace

// The hash covers exactly the view's bytes, so the name needs no terminator and its case matters.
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
    // The pointer stays valid after the call because the static table owns the string and is never
    // modified.
    return GetAttributeTable().names[static_cast<size_t>(index)].c_str();
}

int32_t FindAnimationAttribute(uint32_t id)
{
    const auto& byID = GetAttributeTable().byID;
    // INT32_MIN sorts before every stored index, so the search lands on the first entry with this
    // ID, or on the next larger ID when there is none; the comparison below tells the two apart.
    const auto found = std::lower_bound(byID.begin(), byID.end(), std::make_pair(id, INT32_MIN));
    return found != byID.end() && found->first == id ? found->second : -1;
}

int32_t GetMuscleCurveIndex(std::string_view attribute) { return FindAnimationAttribute(NameID(attribute)); }
}  // namespace kinetra
