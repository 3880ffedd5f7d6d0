// Audio mixers built from their description: names become the constant's
// indices (groups with their parents and values, effects with types,
// targets and parameters, snapshots with their values and curves, the
// exposed table), and every refused description is reported at its place.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/FilledTextures.h"

namespace
{
using namespace audiomixer;

// `mixer` is appended under the "mixer:" key as it is, so its lines must be indented deeper than
// that key's four spaces, as the six-space texts below are.
std::string MixerPart(const std::string& mixer)
{
    return "file: mixers\nobjects:\n  - id: 1\n    class: AudioMixer\n    m_Name: Game\n    mixer:\n" + mixer;
}

// The value indices checked below follow from this text. Each group first gets a volume and a
// pitch: Master 0 and 1, Music 2 and 3, Effects 4 and 5. The mixer's own values come after them:
// Threshold 6, Ratio 7, Send Level 8.
const char kGameMixer[] = "      groups:\n"
                          "        - {name: Master, guid: [1, 0, 0, 1]}\n"
                          "        - {name: Music, parent: Master, guid: [2, 0, 0, 1]}\n"
                          "        - {name: Effects, parent: Master, guid: [3, 0, 0, 1]}\n"
                          "      effects:\n"
                          "        - {name: Duck, type: Duck Volume, group: Music, parameters: [Threshold, Ratio]}\n"
                          "        - {name: Send, type: Send, group: Effects, target: Duck, wet: Send Level}\n"
                          "        - {name: Low, type: 3, group: Effects}\n"
                          "      values: {Threshold: -30, Ratio: 2, Send Level: 0}\n"
                          "      snapshots:\n"
                          "        - {name: Normal}\n"
                          "        - {name: Paused, values: {Music Volume: -12}, transitions: {Music Volume: 1}}\n"
                          "      exposed: [Music Volume]\n";

// Expected numbers are positions in the description's lists, so a group, effect or value inserted
// into kGameMixer shifts those after it.
TEST(AudioMixerSource, NamesBecomeTheConstantsIndices)
{
    ScratchFolder content;
    FilledTextures built(MixerPart(kGameMixer), content.Root());
    ASSERT_TRUE(built.filled);
    auto* mixer = built.Texture<AudioMixer>(1);
    ASSERT_NE(nullptr, mixer);
    const AudioMixerConstant* constant = mixer->GetUsableConstant();
    ASSERT_NE(nullptr, constant);
    ASSERT_EQ(3u, constant->groups.count);
    EXPECT_EQ(-1, constant->groups[0].parentConstantIndex);
    EXPECT_EQ(0, constant->groups[2].parentConstantIndex);
    EXPECT_EQ(2u, constant->groups[1].volumeIndex) << "two values per group before the given ones";
    // Effects is the third group, index 2; one is added to the found index before it is compared
    // with 3.
    EXPECT_EQ(3u, FindGroupByGUID(*constant, GUID{{3, 0, 0, 1}}) + 1);
    EXPECT_STREQ("Effects", GetGroupName(*constant, 2));
    ASSERT_EQ(3u, constant->effects.count);
    EXPECT_EQ(kEffectDuckVolume, constant->effects[0].type);
    ASSERT_EQ(2u, constant->effects[0].parameterIndices.count);
    // Threshold, the first value after the six that belong to the groups.
    EXPECT_EQ(6u, constant->effects[0].parameterIndices[0]);
    EXPECT_EQ(kEffectSend, constant->effects[1].type);
    // The send's target Duck is the first effect, so its index is 0.
    EXPECT_EQ(0u, constant->effects[1].sendTargetEffectIndex);
    EXPECT_EQ(8u, constant->effects[1].wetMixLevelIndex);
    // A type written as a number is taken over as that number.
    EXPECT_EQ(3, constant->effects[2].type);
    // The chain runs within one group: Duck comes earlier in the list too, but belongs to Music.
    EXPECT_EQ(1u, constant->effects[2].prevEffectIndex) << "the send stands before it in Effects";
    EXPECT_EQ(1u, constant->numSideChainBuffers);
    ASSERT_EQ(2u, constant->snapshots.count);
    EXPECT_EQ(1u, FindSnapshotByName(*constant, "Paused"));
    const SnapshotConstant& paused = constant->snapshots[1];
    // Three groups with two values each, and the three given ones.
    ASSERT_EQ(9u, paused.values.count);
    // Music Volume, the one value that Paused sets for itself.
    EXPECT_EQ(-12.0f, paused.values[2]);
    EXPECT_EQ(1.0f, paused.values[3]) << "a pitch keeps its default";
    // Paused does not mention Threshold, so it keeps the number from the mixer's own `values`.
    EXPECT_EQ(-30.0f, paused.values[6]);
    // Only a value named under `transitions` gets an entry; index and type stand at the same
    // position in two arrays.
    ASSERT_EQ(1u, paused.transitionIndices.count);
    EXPECT_EQ(2u, paused.transitionIndices[0]);
    EXPECT_EQ(1u, paused.transitionTypes[0]);
    EXPECT_EQ(0u, FindExposedParameter(*constant, "Music Volume"));
    // The exposed table leads from a position to a value index: "Music Volume" is entry 0 and
    // stands for value 2.
    EXPECT_EQ(2u, constant->exposedParameterIndices[0]);
}

struct MixerRefusalCase
{
    const char* name;
    // A string of its own, because most cases are joined from pieces; an empty one marks the case
    // whose object is of another class.
    std::string mixer;
    const char* message;
};

TEST(AudioMixerSource, RefusedDescriptionsAreReportedAtTheirPlace)
{
    // The smallest groups and snapshots a case can borrow, so that only the part it adds or leaves
    // out is wrong.
    const std::string groups = "      groups:\n        - {name: Master, guid: [1, 0, 0, 1]}\n";
    const std::string snapshots = "      snapshots:\n        - {name: Normal}\n";
    // "Master Volume" counts as named twice although the text gives it once, because the group
    // Master already brings a value of that name. The parent 'B' is in no group at all; the
    // message speaks of an earlier group since parents must come first.
    const MixerRefusalCase cases[] = {
        {"no groups", snapshots, "a mixer needs a list of 'groups'"},
        {"no snapshots", groups, "a mixer needs a list of 'snapshots'"},
        {"an unknown key", groups + snapshots + "      busses: []\n", "'busses' is no part of a mixer"},
        {"a parent not before",
         "      groups:\n        - {name: Master, guid: [1, 0, 0, 1]}\n"
         "        - {name: A, parent: B, guid: [2, 0, 0, 1]}\n" +
             snapshots,
         "no earlier group is named 'B'"},
        {"a master with a parent",
         "      groups:\n        - {name: Master, parent: Master, guid: [1, 0, 0, 1]}\n" + snapshots,
         "the first group is the master and has no parent"},
        {"a short GUID", "      groups:\n        - {name: Master, guid: [1, 0]}\n" + snapshots,
         "every group needs a 'guid' of four numbers"},
        {"an unknown type", groups + snapshots + "      effects:\n        - {name: E, type: Flanger, group: Master}\n",
         "'Flanger' is no effect type"},
        {"an unknown value", groups + "      snapshots:\n        - {name: Normal, values: {Loudness: 1}}\n",
         "no value is named 'Loudness'"},
        {"a value named twice", groups + snapshots + "      values: {Master Volume: 3}\n",
         "the value 'Master Volume' is named twice"},
        {"another class", "", "only an AudioMixer takes 'mixer'"},
    };
    for (const MixerRefusalCase& test : cases)
    {
        LogCapture log;
        ScratchFolder content;
        // MixerPart writes an AudioMixer every time, so the case of another class needs a whole
        // text of its own.
        const std::string text = test.mixer.empty()
                                     ? std::string("file: mixers\nobjects:\n  - {id: 1, class: AudioMixerGroup, "
                                                   "mixer: {}}\n")
                                     : MixerPart(test.mixer);
        FilledTextures built(text, content.Root());
        EXPECT_FALSE(built.filled) << test.name;
        // Checks only that the message names the part; the line differs from case to case and is
        // not compared.
        EXPECT_TRUE(log.Contains("part.yaml:")) << test.name;
        EXPECT_TRUE(log.Contains(test.message)) << test.name << ": " << log.Text();
    }
}
}  // namespace
