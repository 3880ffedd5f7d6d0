// The entrance's customer in the built program: the walk's pose that the
// customer's pace script logs matches the "WalkCycle" clip of the content
// evaluated at the logged time, and the walk's footstep events reach the
// script at the clip's times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Runtime/Numerics/AnimationCurveTpl.h"
#include "Tests/Support/ProgramRuns.h"

namespace
{
using program_runs::RunProgramOutput;

// The poses and events are the subject, not the picture: the run draws on
// the null device (-batchmode).
std::string RunPellmoraFrames(int frames)
{
    return RunProgramOutput(PELLMORA_EXECUTABLE, "-level Entrance -batchmode -frames " + std::to_string(frames));
}

Quaternionf QuaternionOf(const YAML::Node& node)
{
    return Quaternionf(node["x"].as<float>(), node["y"].as<float>(), node["z"].as<float>(), node["w"].as<float>());
}

// The rotation curve of the path in the content's clip of that name.
AnimationCurveQuaternion ContentRotationCurve(const char* clipName, const char* path)
{
    AnimationCurveQuaternion curve;
    const YAML::Node file = YAML::LoadFile(MOXEL_CONTENT_FOLDER "/SharedAssets/SharedAssets0.yaml");
    for (const YAML::Node& object : file["objects"])
    {
        if (!object["m_Name"] || object["m_Name"].as<std::string>() != clipName)
            continue;
        for (const YAML::Node& track : object["m_RotationCurves"])
        {
            if (track["path"].as<std::string>() != path)
                continue;
            std::vector<KeyframeTpl<Quaternionf>> keys;
            for (const YAML::Node& key : track["curve"]["m_Curve"])
            {
                KeyframeTpl<Quaternionf> made(key["time"].as<float>(), QuaternionOf(key["value"]));
                made.inSlope = QuaternionOf(key["inSlope"]);
                made.outSlope = QuaternionOf(key["outSlope"]);
                keys.push_back(made);
            }
            curve.Assign(keys.data(), keys.data() + keys.size());
        }
    }
    return curve;
}

// The last key time of the content's clip of that name.
float ContentClipLength(const char* clipName)
{
    float length = 0.0f;
    const YAML::Node file = YAML::LoadFile(MOXEL_CONTENT_FOLDER "/SharedAssets/SharedAssets0.yaml");
    for (const YAML::Node& object : file["objects"])
    {
        if (!object["m_Name"] || object["m_Name"].as<std::string>() != clipName)
            continue;
        for (const YAML::Node& track : object["m_RotationCurves"])
            for (const YAML::Node& key : track["curve"]["m_Curve"])
                length = std::max(length, key["time"].as<float>());
    }
    return length;
}

// A headless frame is a thirtieth of a second: the walk's two seconds pass
// its loop and both logged poses, and a few frames more reach the
// cross-fade to the wait. The tests read the one run.
const std::string& WalkRunOutput()
{
    static const std::string output = RunPellmoraFrames(66);
    return output;
}

TEST(LegacyAnimationProcess, TheCustomerWalksAsItsClipSays)
{
    const std::string& output = WalkRunOutput();
    AnimationCurveQuaternion leg = ContentRotationCurve("WalkCycle", "Hips/LeftLeg");
    ASSERT_GT(leg.GetKeyCount(), 1);
    const float loopLength = leg.GetRange().second - leg.GetRange().first;
    const std::regex pose("Walk pose at ([-0-9.eE]+): ([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+) ([-0-9.eE]+)");
    int poses = 0;
    for (std::sregex_iterator it(output.begin(), output.end(), pose), end; it != end; ++it, ++poses)
    {
        const float time = std::stof((*it)[1]);
        Quaternionf expected = leg.EvaluateClamp(std::fmod(time, loopLength));
        const float length = std::sqrt(Dot(expected, expected));
        const float logged[4] = {std::stof((*it)[2]), std::stof((*it)[3]), std::stof((*it)[4]), std::stof((*it)[5])};
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR((&expected.x)[c] / length, logged[c], 1e-3f) << it->str();
    }
    EXPECT_EQ(2, poses) << output;
}

TEST(LegacyAnimationProcess, TheCustomerStepsAtItsClipsEvents)
{
    const std::string& output = WalkRunOutput();
    const size_t first = output.find("Footstep at 0.25");
    const size_t second = output.find("Footstep at 0.75");
    EXPECT_NE(std::string::npos, first) << output;
    EXPECT_NE(std::string::npos, second) << output;
    EXPECT_LT(first, second);
}
// After the wait the customer queues its talk and logs the state it got.
TEST(LegacyAnimationProcess, TheCustomerQueuesItsTalkAfterTheWait)
{
    const std::string& output = WalkRunOutput();
    const size_t waits = output.find("The customer waits");
    const std::regex queued("Queued (Talk[^(]*) \\(([0-9.]+) s\\)");
    std::smatch match;
    ASSERT_NE(std::string::npos, waits) << output;
    ASSERT_TRUE(std::regex_search(output, match, queued)) << output;
    EXPECT_LT(waits, static_cast<size_t>(match.position(0)));
    EXPECT_EQ("Talk - Queued Clone", match[1].str());
    const float length = ContentClipLength("Talk");
    ASSERT_GT(length, 0.0f);
    EXPECT_NEAR(length, std::stof(match[2].str()), 0.005f);
}
}  // namespace
