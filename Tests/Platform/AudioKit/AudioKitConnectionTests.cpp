// What the mixers use of the kit's graph: the mix of a connection, a unit
// fed twice (an effect beside its dry path), group pitch down the tree, the
// channels of a group, and the group tree refusing a cycle.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Tests/Platform/AudioKit/AudioKitTestMix.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"

namespace
{

// Scales its input by 4, so its share of a sum can be told from the dry path's.
FMOD_RESULT TimesFour(FMOD_DSP_STATE*, float* in, float* out, unsigned int frames, int, int channels)
{
    // The count is widened to size_t before multiplying, and the interleaved buffer is scaled as
    // one flat run. The input channel count is ignored, so both buffers must have the same layout.
    for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i)
        out[i] = 4.0f * in[i];
    return FMOD_OK;
}

// Gives every test its own system with one group under the master. What is heard arrives in the
// global g_Left, so the fixture has to clear it and unhook the callback itself.
class AudioKitConnection : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Left.clear();
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System));
        ASSERT_EQ(FMOD_OK, m_System->init(32, FMOD_INIT_NORMAL, nullptr));
        ASSERT_EQ(FMOD_OK, m_System->getMasterChannelGroup(&m_Master));
        ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("group", &m_Group));
        ASSERT_EQ(FMOD_OK, m_Master->addGroup(m_Group));
        // The callback is set without naming a system, so it would outlive this one if TearDown
        // did not take it off.
        FMOD_SetCaptureCallback(&CaptureLeft, nullptr);
    }
    void TearDown() override
    {
        FMOD_SetCaptureCallback(nullptr, nullptr);
        m_System->release();
    }
    // EXPECT is used because ASSERT cannot return from a function with a result. A failed creation
    // therefore gives the caller null.
    FMOD::DSP* Unit(const char* name, FMOD_DSP_READCALLBACK read)
    {
        FMOD_DSP_DESCRIPTION description = AudioKitUnitDescription(name);
        description.read = read;
        FMOD::DSP* unit = nullptr;
        EXPECT_EQ(FMOD_OK, m_System->createDSP(&description, &unit));
        return unit;
    }
    // Mixes 1024 frames (about 21 ms at 48 kHz) and answers the last left sample. The -1 for an
    // empty capture differs from silence, which is 0, so a mix that did not run cannot pass as a
    // muted one.
    float Heard()
    {
        g_Left.clear();
        m_Clock.Advance(1024.0 / 48000.0);
        EXPECT_EQ(FMOD_OK, m_System->update());
        return g_Left.empty() ? -1.0f : g_Left.back();
    }

    AudioKitTestClock m_Clock;
    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_Master = nullptr;
    FMOD::ChannelGroup* m_Group = nullptr;
};

// The source is a constant 1, so the gains can be read from the sum: 4 + 1 = 5 with both at 1, 4 x
// 0.25 + 0.75 = 1.75, then 0.75 with the wet path at 0.
TEST_F(AudioKitConnection, AnEffectAndItsDryPathMixAtTheirConnectionsGains)
{
    FMOD::DSP* ones = Unit("ones", &WriteOnes);
    ASSERT_EQ(FMOD_OK, m_Group->GetMixUnit()->addInput(ones, nullptr));
    FMOD::DSP* effect = Unit("four", &TimesFour);
    FMOD::DSPConnection* below = nullptr;
    ASSERT_EQ(FMOD_OK, m_Group->addDSP(effect, &below));
    ASSERT_NE(nullptr, below);
    FMOD::DSP* input = nullptr;
    FMOD::DSP* output = nullptr;
    FMOD::DSPConnection* wet = nullptr;
    FMOD::DSPConnection* dry = nullptr;
    // The neighbours are asked of the effect itself, after addDSP has placed it. Joining them
    // directly then makes the dry path around it.
    ASSERT_EQ(FMOD_OK, effect->getInput(0, &input, nullptr));
    ASSERT_EQ(FMOD_OK, effect->getOutput(0, &output, &wet));
    ASSERT_EQ(FMOD_OK, output->addInput(input, &dry));
    FMOD::DSP* wetInput = nullptr;
    // Scaling before or after a linear effect sounds the same, so the levels alone could not tell
    // which connection this is. Its input being the effect proves that it is the one leaving it.
    ASSERT_EQ(FMOD_OK, wet->getInput(&wetInput));
    EXPECT_EQ(effect, wetInput);
    EXPECT_NEAR(5.0f, Heard(), 1e-6f) << "both paths at 1";
    ASSERT_EQ(FMOD_OK, wet->setMix(0.25f));
    ASSERT_EQ(FMOD_OK, dry->setMix(0.75f));
    EXPECT_NEAR(4.0f * 0.25f + 0.75f, Heard(), 1e-6f);
    ASSERT_EQ(FMOD_OK, wet->setMix(0.0f));
    EXPECT_NEAR(0.75f, Heard(), 1e-6f);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, dry->setMix(-1.0f));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, dry->setMix(std::numeric_limits<float>::infinity()));
    float mix = 0.0f;
    dry->getMix(&mix);
    EXPECT_EQ(0.75f, mix) << "a refused gain keeps the old one";
    // Releasing the effect ends its connections with it; the input already
    // feeds the output by the dry path, which keeps its gain.
    ASSERT_EQ(FMOD_OK, effect->release());
    EXPECT_NEAR(0.75f, Heard(), 1e-6f);
    ASSERT_EQ(FMOD_OK, ones->release());
}

// The pitches multiply along the path to the master: 2.0 x 1.5 = 3.0, with the untouched master
// counting as 1.
TEST_F(AudioKitConnection, GroupPitchScalesItsChannelsDownTheTree)
{
    FMOD::ChannelGroup* child = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, m_Group->addGroup(child));
    ASSERT_EQ(FMOD_OK, m_Group->setPitch(2.0f));
    ASSERT_EQ(FMOD_OK, child->setPitch(1.5f));
    EXPECT_FLOAT_EQ(3.0f, child->PitchOfTree());
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, child->setPitch(-1.0f));
    float pitch = 0.0f;
    child->getPitch(&pitch);
    EXPECT_EQ(1.5f, pitch);
}

TEST_F(AudioKitConnection, AGroupListsTheChannelsPlayingDirectlyInIt)
{
    FMOD::DSP* ones = Unit("ones", &WriteOnes);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->playDSP(FMOD_CHANNEL_FREE, ones, false, &channel));
    // Starting at -1 shows up a getter that writes nothing, which a start of 0 would hide.
    int count = -1;
    m_Group->getNumChannels(&count);
    EXPECT_EQ(0, count);
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(m_Group));
    m_Group->getNumChannels(&count);
    EXPECT_EQ(1, count);
    FMOD::Channel* listed = nullptr;
    ASSERT_EQ(FMOD_OK, m_Group->getChannel(0, &listed));
    EXPECT_EQ(channel, listed);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, m_Group->getChannel(1, &listed));
    // The master is the parent of m_Group, so a count that included subgroups would give 1 here.
    m_Master->getNumChannels(&count);
    EXPECT_EQ(0, count) << "only channels directly in the group";
    channel->stop();
    ASSERT_EQ(FMOD_OK, ones->release());
}

TEST_F(AudioKitConnection, TheGroupTreeRefusesACycle)
{
    FMOD::ChannelGroup* child = nullptr;
    ASSERT_EQ(FMOD_OK, m_System->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, m_Group->addGroup(child));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, child->addGroup(m_Group));
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, child->addGroup(child));
    // The refused call must also leave the tree alone: a check made after detaching m_Group would
    // lose its place under the master.
    FMOD::ChannelGroup* parent = nullptr;
    m_Group->getParentGroup(&parent);
    EXPECT_EQ(m_Master, parent);
}
}  // namespace
