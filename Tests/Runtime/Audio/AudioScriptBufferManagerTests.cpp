// The script sample arrays: the standing filter array's length from the
// kit's block and channel counts, the standing arrays handed out for calls
// of their length, and temporary arrays (seeded from the standing one and
// freed after the call) for any other length. Arrays come from stand-in
// hooks that count what is alive.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"

namespace
{
// The hooks are plain function pointers made from lambdas without captures, so what they record
// has to be static. A map suits this because adding or erasing one entry leaves the other arrays'
// element pointers valid.
struct RecordingArrays
{
    static inline std::map<uint32_t, std::vector<float>> s_Alive;
    // The constructor does not reset the counter, so an array in a later test never gets a handle
    // seen before. Counting from 1 leaves 0 for the empty array.
    static inline uint32_t s_NextHandle = 1;

    RecordingArrays()
    {
        // Statics outlive a test, so entries left by an earlier one would spoil the counts.
        s_Alive.clear();
        AudioScriptingHooks hooks;
        hooks.createFloatArray = +[](int32_t length) {
            const uint32_t handle = s_NextHandle++;
            std::vector<float>& elements = s_Alive[handle];
            // The vector is sized once and not resized later, which keeps the data pointer handed
            // out below good until the array is released.
            elements.assign(static_cast<size_t>(length), 0.0f);
            return AudioScriptArray{handle, elements.data(), length};
        };
        hooks.releaseFloatArray = +[](AudioScriptArray& array) {
            s_Alive.erase(array.handle);
            array = {};
        };
        SetAudioScriptingHooks(hooks);
    }
    ~RecordingArrays() { SetAudioScriptingHooks(AudioScriptingHooks()); }
};

class ScriptBuffers : public testing::Test
{
protected:
    // The kit is created but not started. Its block size and format can be set only before it
    // starts, and this lets a test call Format several times on one system.
    void SetUp() override { ASSERT_EQ(FMOD_OK, FMOD::System_Create(&m_System)); }
    void TearDown() override { m_System->release(); }

    // The kit's format as the audio manager sets it before starting the kit.
    void Format(unsigned int blockLength, int maxInputChannels)
    {
        ASSERT_EQ(FMOD_OK, m_System->setDSPBufferSize(blockLength, 4));
        ASSERT_EQ(FMOD_OK, m_System->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, maxInputChannels,
                                                       FMOD_DSP_RESAMPLER_LINEAR));
    }

    // As a member this installs the hooks before SetUp and removes them after TearDown, so a
    // buffer manager local to a test body is destroyed while its release hook is still in place.
    RecordingArrays m_Arrays;
    FMOD::System* m_System = nullptr;
};

TEST_F(ScriptBuffers, TheFilterArrayHoldsABlockOfTheWiderChannelCount)
{
    struct Case
    {
        unsigned int blockLength;
        int maxInputChannels;
        int32_t expected;
    };
    // The stereo output is wider than a single input channel.
    const Case cases[] = {{1024, 2, 2048}, {1024, 8, 8192}, {512, 1, 1024}, {256, 6, 1536}};
    // The length is the block times the larger of the input count and the two output channels: 512
    // with one input gives 512 x 2 = 1024, and 256 with six gives 256 x 6 = 1536. The buffer
    // manager is made after Format because it takes its lengths from the system it is given.
    for (const Case& c : cases)
    {
        Format(c.blockLength, c.maxInputChannels);
        AudioScriptBufferManager buffers(m_System);
        EXPECT_EQ(c.expected, buffers.GetDSPFilterArrayLength()) << c.blockLength << " x " << c.maxInputChannels;
        EXPECT_EQ(AudioScriptBufferManager::kPCMReadArrayLength, buffers.GetPCMReadArrayLength());
        // The count would climb to four in the second round if the previous buffer manager had not
        // freed its pair at the end of its scope.
        EXPECT_EQ(2u, RecordingArrays::s_Alive.size()) << "the two standing arrays";
    }
    EXPECT_TRUE(RecordingArrays::s_Alive.empty()) << "the manager frees its arrays";
}

TEST_F(ScriptBuffers, CallsOfTheStandingLengthShareItsArrayAndOthersGetTheirOwn)
{
    Format(1024, 2);
    AudioScriptBufferManager buffers(m_System);
    uint32_t standing = 0;
    {
        const AudioScriptBufferManager::Lease first = buffers.GetDSPFilterArray(2048);
        // The handle is copied out because the lease ends with this block. The two values written
        // next stay in the standing array and are what the temporary arrays are seeded from.
        standing = first.Get().handle;
        first.Get().elements[0] = 0.75f;
        first.Get().elements[1] = -0.5f;
    }
    const AudioScriptBufferManager::Lease again = buffers.GetDSPFilterArray(2048);
    EXPECT_EQ(standing, again.Get().handle) << "the same array object every block";
    EXPECT_EQ(2u, RecordingArrays::s_Alive.size());

    // One length is shorter and one longer than the standing 2048. Two is the least that still
    // holds both of the elements checked below.
    for (int32_t count : {2, 8192})
    {
        {
            const AudioScriptBufferManager::Lease other = buffers.GetDSPFilterArray(count);
            ASSERT_TRUE(other.Get()) << count;
            EXPECT_NE(standing, other.Get().handle) << count;
            EXPECT_EQ(count, other.Get().length);
            EXPECT_EQ(0.75f, other.Get().elements[0]) << "seeded from the standing array";
            EXPECT_EQ(-0.5f, other.Get().elements[1]);
            // Two standing arrays and the temporary one are alive while the lease is held; leaving
            // the inner block ends the lease and brings the count back to two.
            EXPECT_EQ(3u, RecordingArrays::s_Alive.size());
        }
        EXPECT_EQ(2u, RecordingArrays::s_Alive.size()) << "a temporary array lives for its call only";
    }
    const AudioScriptBufferManager::Lease reader =
        buffers.GetPCMReadArray(AudioScriptBufferManager::kPCMReadArrayLength);
    EXPECT_NE(standing, reader.Get().handle) << "the reader has an array of its own";
}

TEST_F(ScriptBuffers, WithAudioDisabledNoStandingArrayIsMade)
{
    // Without a system there is no block size to derive a length from, so the filter length is 0,
    // and the reader's array is not made either.
    AudioScriptBufferManager buffers(nullptr);
    EXPECT_EQ(0, buffers.GetDSPFilterArrayLength());
    EXPECT_TRUE(RecordingArrays::s_Alive.empty());
}

TEST_F(ScriptBuffers, WithoutTheScriptingHooksNoArrayIsMade)
{
    // The default hooks replace those the fixture installed. This has to come before the buffer
    // manager is constructed, since that is when the standing arrays are made; the lease then
    // holds an empty array that tests as false.
    SetAudioScriptingHooks(AudioScriptingHooks());
    Format(1024, 2);
    AudioScriptBufferManager buffers(m_System);
    const AudioScriptBufferManager::Lease lease = buffers.GetDSPFilterArray(2048);
    EXPECT_FALSE(lease.Get());
}
}  // namespace
