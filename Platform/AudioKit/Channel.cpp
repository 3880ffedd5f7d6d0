// A channel's settings, its voice in the mix and its end.
#include "Platform/AudioKit/Channel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Platform/AudioKit/AudioKitFaults.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

namespace
{
// Ceiling for setFrequency, in source frames per second. With a 48000 Hz mix and no other pitch,
// this is a step of 16 source frames per output frame.
constexpr float kMaxFrequency = 768000.0f;

// Widening hi before the shift matters, as shifting a 32-bit value by 32 is undefined. hi 1 and lo
// 5 give 4294967301, and getDelay splits it back the same way.
uint64_t Tick(unsigned int hi, unsigned int lo) { return (static_cast<uint64_t>(hi) << 32) | lo; }

// Mixes count frames into stereo output from a position where none of them
// needs a wrap test: each frame's next source frame is the following one
// and the stepped position stays inside the sound. The arithmetic is the
// general path's, frame for frame, so a run changes no sample.
double MixInteriorRun(const float* data, size_t stride, size_t rightChannel, double position, double step, float left,
                      float right, float* target, unsigned int count)
{
    // target moves two floats a frame, so this loop fits stereo output and nothing else.
    for (unsigned int i = 0; i < count; ++i, target += 2)
    {
        const size_t index = static_cast<size_t>(position);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float* a = data + index * stride;
        // Read without a bounds test: the caller must have sized count so that the frame after
        // index still exists.
        const float* b = a + stride;
        const float l = a[0] + (b[0] - a[0]) * fraction;
        // rightChannel is 0 for a mono source, so both sides then read the same sample.
        const float r = a[rightChannel] + (b[rightChannel] - a[rightChannel]) * fraction;
        target[0] += l * left;
        target[1] += r * right;
        position += step;
    }
    return position;
}

// Frames from position that MixInteriorRun may mix before limit (the loop
// end, or the last frame of a sound that does not loop), two frames short
// of it so the accumulated steps cannot cross it; at most available.
unsigned int InteriorFrames(double position, double limit, double step, unsigned int available)
{
    // A voice held at frequency 0 has a step of 0. Returning 0 avoids the division and leaves its
    // frames to the general path.
    if (step <= 0.0)
        return 0;
    // For a 100-frame sound that does not loop, limit is 99. From position 10 at step 1 the room
    // is 87 frames: the last run frame interpolates 96 with 97, and the position comes out at 97.
    const double room = (limit - position) / step - 2.0;
    // Written as a negation so that NaN also gives 0, as does a position already near or past the
    // limit.
    if (!(room >= 1.0))
        return 0;
    // Compared as doubles before narrowing, because a tiny step can give a room too large for
    // unsigned int.
    return room >= static_cast<double>(available) ? available : static_cast<unsigned int>(room);
}
// One voice's source frames as the mix loop reads them.
struct VoiceFrames
{
    // Interleaved samples, stride floats to a frame.
    const float* data;
    size_t stride;
    // Counted in frames, not in floats.
    unsigned int length;
    bool looping;
    double loopStart;
    // The last frame of the loop, inclusive: 0 to 99 is a loop of 100 frames. Both loop bounds are
    // read only when looping is set.
    double loopEnd;
};

// Mixes block frames [first, last) of the voice from position into out and
// answers whether the voice passed the end of a sound it does not loop.
bool MixVoiceFrames(const VoiceFrames& source, double& voicePosition, float* out, size_t outStride, unsigned int first,
                    unsigned int last, const FMOD::VoiceGains& gains)
{
    const double step = gains.step;
    float left = gains.left, right = gains.right;
    // A glide changes the gains on each frame, while MixInteriorRun holds them constant, so
    // gliding blocks take the general path throughout.
    const bool gliding = gains.leftStep != 0.0f || gains.rightStep != 0.0f;
    const size_t stride = source.stride;
    const size_t rightChannel = stride > 1 ? 1 : 0;
    const unsigned int length = source.length;
    const bool looping = source.looping;
    const double loopStart = source.loopStart, loopEnd = source.loopEnd;
    // Locals: stores to out could alias the caller's members, which would
    // then be reloaded every frame.
    double position = voicePosition;
    bool ended = false;
    const float* data = source.data;
    // Without a loop the last frame has no successor to interpolate with, so runs are kept short
    // of length - 1.
    const double interiorLimit = looping ? loopEnd : static_cast<double>(length) - 1.0;
    for (unsigned int frame = first; frame < last && !ended; ++frame)
    {
        // Most frames lie well inside the sound: those go in runs without the tests below.
        if (out != nullptr && outStride == 2 && !gliding)
        {
            // May be 0, in which case the frame simply goes through the general path below.
            const unsigned int run = InteriorFrames(position, interiorLimit, step, last - frame);
            position = MixInteriorRun(data, stride, rightChannel, position, step, left, right,
                                      out + static_cast<size_t>(frame) * outStride, run);
            // The run has consumed these frames. If any remain, one goes through the tested path,
            // which handles the loop seam or the end, before another run is tried.
            frame += run;
            if (frame >= last)
                break;
        }
        const size_t index = static_cast<size_t>(position);
        // With no output buffer the samples are skipped, but the position still advances, so an
        // unheard voice keeps its time.
        if (out != nullptr)
        {
            const float fraction = static_cast<float>(position - static_cast<double>(index));
            size_t next = index + 1;
            // Across the loop seam the last frame blends into the loop's first one, not into
            // whatever follows the loop in the sound.
            if (looping && static_cast<double>(next) > loopEnd)
                next = static_cast<size_t>(loopStart);
            const float* a = data + index * stride;
            const float* b = next < length ? data + next * stride : a;
            const float l = a[0] + (b[0] - a[0]) * fraction;
            const float r = a[rightChannel] + (b[rightChannel] - a[rightChannel]) * fraction;
            float* target = out + static_cast<size_t>(frame) * outStride;
            // Mono output takes the average of both sides. Wider layouts than stereo get the voice
            // in their first two channels.
            if (outStride == 1)
                target[0] += 0.5f * (l * left + r * right);
            else
            {
                target[0] += l * left;
                target[1] += r * right;
            }
        }
        position += step;
        left += gains.leftStep;
        right += gains.rightStep;
        // loopEnd is inclusive, so the loop is one frame longer than the difference of its ends.
        // With a loop of 10 to 19, position 20.5 becomes 10.5. fmod covers steps longer than the
        // whole loop: 43 becomes 13.
        if (looping && position >= loopEnd + 1.0)
            position = loopStart + std::fmod(position - loopEnd - 1.0, loopEnd - loopStart + 1.0);
        else if (!looping && position >= static_cast<double>(length))
            ended = true;
    }
    voicePosition = position;
    return ended;
}
}  // namespace

namespace FMOD
{
// Starts at the sound's own frequency and with a copy of its mode, so later setFrequency and
// setMode calls alter this voice and not the sound. sound must not be null.
Channel::Channel(System* system, Sound* sound, ChannelGroup* group, bool paused)
    : m_System(system), m_Sound(sound), m_Group(group), m_Frequency(sound->Frequency()), m_Paused(paused)
{
    FMOD_MODE mode = 0;
    sound->getMode(&mode);
    m_Mode = mode;
    // Without a decoder (bytes that stopped decoding) the voice ends at its first mix.
    if (sound->DecodesPerVoice())
        m_Decoder = sound->OpenVoiceDecoder();
}

// A null m_Sound marks the voice of a DSP unit, and the position and mixing methods branch on it
// or on m_Unit. FMOD_3D is set so that a published placement applies to it.
Channel::Channel(System* system, DSP* unit, ChannelGroup* group, bool paused)
    : m_System(system), m_Sound(nullptr), m_Unit(unit), m_Group(group),
      m_Frequency(static_cast<float>(system->GetMixRate())), m_Mode(FMOD_LOOP_NORMAL | FMOD_3D | FMOD_SOFTWARE),
      m_Paused(paused)
{}

Channel::~Channel() = default;

// Declares a guard named lock that lasts to the end of the enclosing scope. std::mutex is not
// recursive, so code holding it must not call another method that uses this macro.
#define MOXEL_KIT_LOCK std::lock_guard<std::mutex> lock(m_System->GraphMutex())

// The channel is deleted by the time this returns, so the caller's pointer is dead afterwards.
FMOD_RESULT Channel::stop()
{
    Finish();
    return FMOD_OK;
}

// The order matters: the system drops the channel first, the callback then gets a pointer that is
// still alive, and deletion comes last. Channels must therefore be created with new, and nothing
// may touch a member after this call.
void Channel::Finish()
{
    m_System->ForgetChannel(this);
    if (m_Callback != nullptr)
        m_Callback(this, FMOD_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
    delete this;
}

// A paused channel still counts as playing. The answer turns false once a mix has set m_Ended,
// even while the object still exists.
FMOD_RESULT Channel::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *playing = !m_Ended;
    return FMOD_OK;
}

// Unpausing also resumes a voice that MixInto paused at its delay tick.
FMOD_RESULT Channel::setPaused(bool paused)
{
    MOXEL_KIT_LOCK;
    m_Paused = paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *paused = m_Paused;
    return FMOD_OK;
}

FMOD_RESULT Channel::setVolume(float volume)
{
    // Refused before the clamp, which would let NaN through into the mix. Finite values outside 0
    // to 1 are clamped and accepted.
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_FLOAT;
    MOXEL_KIT_LOCK;
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    return FMOD_OK;
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *volume = m_Volume;
    return FMOD_OK;
}

// A frequency of 0 gives a step of 0 in MixInto, so the voice stands still on its current frame
// without ending.
FMOD_RESULT Channel::setFrequency(float frequency)
{
    if (!std::isfinite(frequency))
        return FMOD_ERR_INVALID_FLOAT;
    MOXEL_KIT_LOCK;
    // Negative frequencies (backwards play) are not mixed: they hold the voice.
    m_Frequency = std::clamp(frequency, 0.0f, kMaxFrequency);
    return FMOD_OK;
}

FMOD_RESULT Channel::getFrequency(float* frequency)
{
    if (frequency == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *frequency = m_Frequency;
    return FMOD_OK;
}

// Works as a balance: -1 silences the right side, 1 silences the left, and 0 leaves both at full
// gain.
FMOD_RESULT Channel::setPan(float pan)
{
    if (!std::isfinite(pan))
        return FMOD_ERR_INVALID_FLOAT;
    MOXEL_KIT_LOCK;
    m_Pan = std::clamp(pan, -1.0f, 1.0f);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPan(float* pan)
{
    if (pan == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *pan = m_Pan;
    return FMOD_OK;
}

// Muting zeroes the gain only. The position keeps advancing, so an unmuted voice is heard further
// on, not where it fell silent.
FMOD_RESULT Channel::setMute(bool mute)
{
    MOXEL_KIT_LOCK;
    m_Mute = mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *mute = m_Mute;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPriority(int priority)
{
    // Out-of-range priorities are refused, unlike volume and pan, which are clamped. Both 0 and
    // 256 are accepted.
    if (priority < 0 || priority > 256)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    m_Priority = priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::getPriority(int* priority)
{
    if (priority == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *priority = m_Priority;
    return FMOD_OK;
}

FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    // Only these bits can change after creation; others, such as FMOD_3D, stay as they were. With
    // neither bit given the voice does not loop, since the mix tests FMOD_LOOP_NORMAL.
    constexpr FMOD_MODE kLoopBits = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL;
    MOXEL_KIT_LOCK;
    m_Mode = (m_Mode & ~kLoopBits) | (mode & kLoopBits);
    return FMOD_OK;
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode)
{
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *mode = m_Mode;
    return FMOD_OK;
}

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT unit)
{
    // A non-zero result here ends the call before the arguments are looked at and leaves the
    // position alone.
    if (FMOD_RESULT failure = FMOD_TakeFailure(FMOD_KITCALL::Channel_setPosition))
        return failure;
    // A unit's voice has no timeline, so any position is accepted and ignored.
    if (m_Sound == nullptr)
        return FMOD_OK;
    // Computed in double so that long times do not overflow: 1500 ms at 44100 Hz is frame 66150.
    double frames = 0.0;
    if (unit == FMOD_TIMEUNIT_PCM)
        frames = position;
    else if (unit == FMOD_TIMEUNIT_MS)
        frames = static_cast<double>(position) * m_Sound->Frequency() / 1000.0;
    else
        return FMOD_ERR_FORMAT;
    // The last valid frame is Frames() - 1, so a sound with no frames refuses every position.
    if (frames >= static_cast<double>(m_Sound->Frames()))
        return FMOD_ERR_INVALID_POSITION;
    MOXEL_KIT_LOCK;
    m_Position = std::floor(frames);
    // The window still holds frames from the old place, which would be heard first if it were not
    // dropped here.
    if (m_Decoder != nullptr)
        RestartDecoding(static_cast<uint64_t>(m_Position));
    return FMOD_OK;
}

// Both units truncate. At 44100 Hz, setting 1 ms lands on frame 44, which reads back as 0 ms.
FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit)
{
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    if (m_Sound == nullptr)
        *position = 0;
    else if (unit == FMOD_TIMEUNIT_PCM)
        *position = static_cast<unsigned int>(m_Position);
    else if (unit == FMOD_TIMEUNIT_MS)
        *position = static_cast<unsigned int>(m_Position * 1000.0 / m_Sound->Frequency());
    else
        return FMOD_ERR_FORMAT;
    return FMOD_OK;
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE type, unsigned int hi, unsigned int lo)
{
    // The type indexes m_Delay, so this check also keeps the access in bounds.
    if (type < FMOD_DELAYTYPE_END_MS || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    // For the DSP clock types this is an absolute tick on the clock passed to MixInto, not a
    // duration. An end or pause tick of 0 means none.
    m_Delay[type] = Tick(hi, lo);
    return FMOD_OK;
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE type, unsigned int* hi, unsigned int* lo)
{
    if (type < FMOD_DELAYTYPE_END_MS || type >= FMOD_DELAYTYPE_MAX || hi == nullptr || lo == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *hi = static_cast<unsigned int>(m_Delay[type] >> 32);
    *lo = static_cast<unsigned int>(m_Delay[type] & 0xFFFFFFFFu);
    return FMOD_OK;
}

// Leaves out the 3D gain and the pan. It takes no lock itself, so code already holding the graph
// mutex can call it.
float Channel::Loudness() const
{
    if (m_Mute)
        return 0.0f;
    return m_Volume * (m_Group != nullptr ? m_Group->MixerVolumeOfTree() : 1.0f);
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    MOXEL_KIT_LOCK;
    // Null puts the channel back under the master group instead of leaving it without one.
    m_Group = group != nullptr ? group : m_System->MasterGroup();
    return FMOD_OK;
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    MOXEL_KIT_LOCK;
    *group = m_Group;
    return FMOD_OK;
}

// Gives null together with FMOD_OK for a unit's voice.
FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = m_Sound;
    return FMOD_OK;
}

FMOD_RESULT Channel::setUserData(void* userdata)
{
    m_UserData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Channel::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = m_UserData;
    return FMOD_OK;
}

// Called from Finish with the end event. Null turns the notification off.
FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback)
{
    m_Callback = callback;
    return FMOD_OK;
}

// Either pointer may be null, which keeps that half unchanged. New values reach the mix through
// the next Compute3D and Publish3D.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    if (pos != nullptr)
        m_Pos = *pos;
    if (vel != nullptr)
        m_Vel = *vel;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* pos, FMOD_VECTOR* vel)
{
    if (pos != nullptr)
        *pos = m_Pos;
    if (vel != nullptr)
        *vel = m_Vel;
    return FMOD_OK;
}

// Need not be of unit length, as ConeGain normalises it. A zero vector switches the cone off.
FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    if (orientation == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    m_Orientation = *orientation;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
{
    // Equal angles are allowed and give a hard edge from full gain to the outside volume.
    if (insideconeangle > outsideconeangle)
        return FMOD_ERR_INVALID_PARAM;
    m_ConeInside = insideconeangle;
    m_ConeOutside = outsideconeangle;
    m_ConeVolume = outsidevolume;
    return FMOD_OK;
}

// Multiplied by the listener context's own scale. At 0 the Doppler factor works out as 1, so
// motion leaves the pitch alone.
FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    m_Doppler = level;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
{
    if (mindistance < 0.0f || maxdistance < mindistance)
        return FMOD_ERR_INVALID_PARAM;
    m_MinDistance = mindistance;
    m_MaxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT Channel::set3DPanLevel(float level)
{
    // The negated range test refuses NaN too, as every comparison with NaN is false.
    if (!(level >= 0.0f && level <= 1.0f))
        return FMOD_ERR_INVALID_PARAM;
    m_PanLevel = level;
    return FMOD_OK;
}

FMOD_RESULT Channel::get3DPanLevel(float* level)
{
    if (level == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *level = m_PanLevel;
    return FMOD_OK;
}

// Narrows the left-right placement in Compute3D: 0 keeps it whole, 180 halves it and 360 centres
// the source.
FMOD_RESULT Channel::set3DSpread(float angle)
{
    if (!(angle >= 0.0f && angle <= 360.0f))
        return FMOD_ERR_INVALID_PARAM;
    m_Spread = angle;
    return FMOD_OK;
}

FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    m_Reverb = *properties;
    return FMOD_OK;
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = m_Reverb;
    return FMOD_OK;
}

// A muted voice still counts as audible here.
bool Channel::Audible() const { return !m_Ended && !m_Paused; }

namespace
{
// In metres per second, so positions are in metres and velocities in metres per second for a true
// Doppler shift.
constexpr float kSpeedOfSound = 340.0f;
constexpr float kMinimumDopplerFactor = 0.1f;
constexpr float kMaximumDopplerFactor = 10.0f;
// Serves both as the shortest length that still has a direction and as the smallest divisor in the
// Doppler ratio.
constexpr float kPlacementEpsilon = 0.00001f;
constexpr float kRadiansToDegrees = 57.29577951f;

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const FMOD_VECTOR& v) { return std::sqrt(Dot(v, v)); }
FMOD_VECTOR Difference(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Zero for a vector too short to have a direction (length its length).
FMOD_VECTOR UnitOfLength(const FMOD_VECTOR& v, float length)
{
    return length > kPlacementEpsilon ? FMOD_VECTOR{v.x / length, v.y / length, v.z / length} : FMOD_VECTOR{};
}
// NaN fails the comparison and comes out as 0, so a bad rolloff or level cannot reach the gains.
float Unit01(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

// line: the unit from the source to the listener, zero when they meet.
float ConeGain(const FMOD_VECTOR& orientation, const FMOD_VECTOR& line, float inside, float outside,
               float outsideVolume)
{
    const FMOD_VECTOR axis = UnitOfLength(orientation, Length(orientation));
    // With no axis, or with the listener right on the source, there is no angle to measure and the
    // cone has no effect.
    if (Dot(axis, axis) == 0.0f || Dot(line, line) == 0.0f)
        return 1.0f;
    // Cone settings are full widths, so the off-axis angle is doubled: a listener 45 degrees off
    // the axis compares as 90. The clamp is needed because rounding can push the dot product just
    // past 1, where acos gives NaN.
    const float angle = 2.0f * std::acos(std::clamp(Dot(axis, line), -1.0f, 1.0f)) * kRadiansToDegrees;
    if (angle <= inside)
        return 1.0f;
    if (angle >= outside || outside <= inside)
        return outsideVolume;
    // Linear between the two angles: inside 90, outside 180 and outside volume 0.5 give 0.75 at
    // 135.
    return 1.0f + (outsideVolume - 1.0f) * (angle - inside) / (outside - inside);
}
}  // namespace

FMOD_VECTOR Listener3DRight(const FMOD_VECTOR& forward, const FMOD_VECTOR& up)
{
    // The operand order sets the sign: up (0,1,0) and forward (0,0,1) give right as (1,0,0).
    // Parallel inputs give the zero vector, which leaves sources without a side.
    const FMOD_VECTOR right = Cross(up, forward);
    return UnitOfLength(right, Length(right));
}

// Works out the placement from the settings and the listener and writes it to mix alone. The voice
// itself changes only when Publish3D stores the result.
void Channel::Compute3D(const Channel3DContext& context, Channel3DMix& mix)
{
    const FMOD_VECTOR toListener = Difference(context.position, m_Pos);
    const float distance = Length(toListener);
    // Without a callback the gain is full up to the minimum distance and falls inversely beyond
    // it: minimum 1 and distance 4 give 0.25.
    float rolloff = context.rolloff != nullptr ? context.rolloff(this, distance)
                                               : m_MinDistance / std::max(distance, m_MinDistance);
    rolloff = Unit01(rolloff);
    const FMOD_VECTOR line = UnitOfLength(toListener, distance);
    const float cone = ConeGain(m_Orientation, line, m_ConeInside, m_ConeOutside, m_ConeVolume);
    // Blends each result between its plain 2D value and its 3D value. At level 0.5, a rolloff and
    // cone product of 0.2 gives a gain of 0.6.
    const float level = Unit01(m_PanLevel);
    // The direction to the source is the line's opposite, to the last bit.
    const float side = std::clamp(-Dot(context.right, line), -1.0f, 1.0f) * (1.0f - Unit01(m_Spread / 360.0f));
    const float scale = m_Doppler * context.dopplerScale;
    // Speeds are measured along the line from source to listener, so a positive listener speed
    // means moving away and a positive source speed means approaching.
    const float listenerSpeed = Dot(context.velocity, line) * scale;
    const float sourceSpeed = Dot(m_Vel, line) * scale;
    // A source approaching a still listener at 34 gives 340 / 306, about 1.11. The floor on the
    // divisor covers sources at or above the speed of sound, and the clamp below then limits the
    // factor to 10.
    float doppler = (kSpeedOfSound - listenerSpeed) / std::max(kSpeedOfSound - sourceSpeed, kPlacementEpsilon);
    doppler = std::isfinite(doppler) ? std::clamp(doppler, kMinimumDopplerFactor, kMaximumDopplerFactor) : 1.0f;
    // Written in place: a returned three-float struct went through a split store and a stalled reload.
    mix.gain = 1.0f + level * (rolloff * cone - 1.0f);
    mix.pan = std::clamp((1.0f - level) * m_Pan + level * side, -1.0f, 1.0f);
    mix.doppler = 1.0f + level * (doppler - 1.0f);
}

void Channel::Publish3D(const Channel3DMix& mix)
{
    m_Gain3D = mix.gain;
    m_MixPan = mix.pan;
    m_DopplerFactor = mix.doppler;
    // Until this is first set, the mix uses the plain pan, unit gain and unshifted pitch.
    m_Placed = true;
}

// Room is in hundredths of a decibel: -2000 gives 0.1. Values above 0 count as 0, so the send
// never amplifies, and -10000 or less is exact silence.
float Channel::ReverbSendGain() const
{
    if (m_Reverb.Room <= -10000)
        return 0.0f;
    return std::pow(10.0f, static_cast<float>(std::min(0, m_Reverb.Room)) / 2000.0f);
}

void Channel::MixUnitInto(float* out, const DSP::MixBlock& block)
{
    const float* produced = m_Unit->Mix(block);
    // A published placement is ignored while the voice lacks the FMOD_3D bit.
    const bool placed = m_Placed && (m_Mode & FMOD_3D) != 0;
    const float gain = m_Mute ? 0.0f : m_Volume * (placed ? m_Gain3D : 1.0f);
    const float pan = placed ? m_MixPan : m_Pan;
    // Pan only lowers the opposite side: 0.25 gives 0.75 on the left and 1 on the right.
    const float left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    const float right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
    const size_t stride = static_cast<size_t>(block.channels);
    for (size_t frame = 0; frame < block.frames; ++frame)
    {
        float* target = out + frame * stride;
        const float* source = produced + frame * stride;
        target[0] += source[0] * left;
        // Each channel after the first takes the right gain.
        for (size_t channel = 1; channel < stride; ++channel)
            target[channel] += source[channel] * right;
    }
}

void Channel::MixInto(float* out, unsigned int frames, int channels, int rate, uint64_t clock)
{
    // A unit's voice has nothing to advance outside the blocks it is heard in.
    if (m_Unit != nullptr)
        return;
    const int sourceChannels = m_Sound->Channels();
    const unsigned int length = m_Sound->Frames();
    // Ends the voice before anything is computed from it. The later length - 1 and loop arithmetic
    // rely on at least one frame.
    if (length == 0 || sourceChannels <= 0 || (m_Sound->DecodesPerVoice() && m_Decoder == nullptr))
    {
        m_Ended = true;
        return;
    }
    const bool placed = m_Placed && (m_Mode & FMOD_3D) != 0;
    const float groupPitch = m_Group != nullptr ? m_Group->PitchOfTree() : 1.0f;
    // Source frames per output frame: a 44100 Hz sound in a 48000 Hz mix advances 0.91875 a frame,
    // before Doppler and group pitch.
    const double step =
        static_cast<double>(m_Frequency) * (placed ? m_DopplerFactor : 1.0f) * groupPitch / static_cast<double>(rate);
    const float gain = m_Mute ? 0.0f : m_Volume * (placed ? m_Gain3D : 1.0f);
    const float pan = placed ? m_MixPan : m_Pan;
    const float left = gain * (pan > 0.0f ? 1.0f - pan : 1.0f);
    const float right = gain * (pan < 0.0f ? 1.0f + pan : 1.0f);
    // The delays cut the block into silence before the start and a stop or
    // pause at their tick; the frames between them mix without further tests.
    unsigned int first = 0;
    unsigned int last = frames;
    bool endsHere = false, pausesHere = false;
    // With a start tick of 1000, a block at clock 900 stays silent for 100 frames. The minimum is
    // taken in 64 bits, so a distant tick cannot wrap when narrowed.
    const uint64_t start = m_Delay[FMOD_DELAYTYPE_DSPCLOCK_START];
    if (start > clock)
        first = static_cast<unsigned int>(std::min<uint64_t>(frames, start - clock));
    // A tick already past gives an empty range, and max keeps last from dropping below first.
    const uint64_t end = m_Delay[FMOD_DELAYTYPE_DSPCLOCK_END];
    if (end != 0 && end < clock + frames)
    {
        last = std::max(first, static_cast<unsigned int>(end > clock ? end - clock : 0));
        endsHere = true;
    }
    // Compared with the range already cut by the end delay, so only a pause that comes before the
    // end counts. It then cancels the end for this block; the end tick stays set and takes effect
    // once the voice is resumed.
    const uint64_t pause = m_Delay[FMOD_DELAYTYPE_DSPCLOCK_PAUSE];
    if (pause != 0 && pause < clock + last)
    {
        last = std::max(first, static_cast<unsigned int>(pause > clock ? pause - clock : 0));
        pausesHere = true;
        endsHere = false;
    }
    // Constant gains: a voice's first block starts at full level instead of fading in.
    VoiceGains gains{step, left, right};
    // Later blocks slide from the previous gains to the new ones, since a jump would click. Going
    // from 0.5 to 1 over 256 frames adds about 0.00195 a frame. Unchanged gains give zero steps,
    // which keeps the fast runs available.
    if (m_HasMixed && last > first && out != nullptr)
    {
        const float frames = static_cast<float>(last - first);
        gains =
            VoiceGains{step, m_MixedLeft, m_MixedRight, (left - m_MixedLeft) / frames, (right - m_MixedRight) / frames};
    }
    // Stored even when the block mixed nothing, so the next glide starts from these values.
    m_MixedLeft = left;
    m_MixedRight = right;
    m_HasMixed = true;
    const bool ended = m_Decoder != nullptr ? MixDecodedFrames(out, channels, first, last, gains)
                                            : MixSampleFrames(out, channels, first, last, gains);
    m_Ended = m_Ended || ended;
    if (endsHere)
        m_Ended = true;
    // The tick must be cleared, as it would lie in the past after a resume and pause the voice
    // again at once.
    if (pausesHere)
    {
        m_Paused = true;
        m_Delay[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
    }
}

bool Channel::MixSampleFrames(float* out, int channels, unsigned int first, unsigned int last, const VoiceGains& gains)
{
    const unsigned int length = m_Sound->Frames();
    const bool looping = (m_Mode & FMOD_LOOP_NORMAL) != 0;
    // The loop end is cut to the last frame, so wrapping never reads beyond the samples. MixInto
    // has already ruled out a length of 0.
    const VoiceFrames source{m_Sound->Samples().data(),
                             static_cast<size_t>(m_Sound->Channels()),
                             length,
                             looping,
                             static_cast<double>(m_Sound->LoopStart()),
                             std::min<double>(m_Sound->LoopEnd(), length - 1)};
    return MixVoiceFrames(source, m_Position, out, static_cast<size_t>(channels), first, last, gains);
}

bool Channel::MixDecodedFrames(float* out, int channels, unsigned int first, unsigned int last, const VoiceGains& gains)
{
    const size_t stride = static_cast<size_t>(m_Sound->Channels());
    // The window holds the frames in play order, loops unrolled, from the one
    // under the position to one past the last this block interpolates.
    const double needed = m_WindowPosition + gains.step * static_cast<double>(last - first) + 2.0;
    // From window position 0.5 at step 1, a 256-frame block asks for 258 frames. The last output
    // frame reads 255 and 256, so one is spare.
    FillWindow(static_cast<size_t>(needed));
    const size_t windowFrames = m_Window.size() / stride;
    // Nothing left and nothing more to decode: the voice is over.
    if (windowFrames == 0)
        return true;
    // Passed as not looping because FillWindow has already laid the loops out in a row. Running
    // off the window's end thus means the source ran out.
    const VoiceFrames source{m_Window.data(), stride, static_cast<unsigned int>(windowFrames),
                             false,           0.0,    static_cast<double>(windowFrames - 1)};
    const bool ended = MixVoiceFrames(source, m_WindowPosition, out, static_cast<size_t>(channels), first, last, gains);
    // Frames behind the position are never read again.
    const size_t passed = std::min(static_cast<size_t>(m_WindowPosition), windowFrames);
    // Whole frames go and the fraction stays: window position 256.5 drops 256 frames and continues
    // at 0.5.
    m_Window.erase(m_Window.begin(), m_Window.begin() + static_cast<std::ptrdiff_t>(passed * stride));
    m_WindowPosition -= static_cast<double>(passed);
    m_WindowFrontSource = AdvanceSourceFrame(m_WindowFrontSource, passed);
    // Turned back into a place in the sound, so getPosition answers as it does for a voice without
    // a decoder.
    m_Position = static_cast<double>(m_WindowFrontSource) + (m_WindowPosition - std::floor(m_WindowPosition));
    return ended;
}

// Decodes until the window holds the requested number of frames or the source ends, so callers
// must check how many it really got.
void Channel::FillWindow(size_t frames)
{
    const size_t stride = static_cast<size_t>(m_Sound->Channels());
    const bool looping = (m_Mode & FMOD_LOOP_NORMAL) != 0;
    const uint64_t loopStart = m_Sound->LoopStart();
    const uint64_t loopEnd = std::min<uint64_t>(m_Sound->LoopEnd(), m_Sound->Frames() - 1);
    // Set after a rewind until a frame arrives. It is what stops a loop that yields no frames from
    // spinning here forever.
    bool justWrapped = false;
    while (m_Window.size() / stride < frames && !m_SourceEnded)
    {
        if (looping && m_NextSourceFrame > loopEnd)
        {
            if (!m_Decoder->Seek(loopStart))
            {
                m_SourceEnded = true;
                break;
            }
            m_NextSourceFrame = loopStart;
            justWrapped = true;
        }
        size_t take = frames - m_Window.size() / stride;
        // Stops the read at the loop's last frame, so the next pass can rewind before decoding
        // more.
        if (looping)
            take = static_cast<size_t>(std::min<uint64_t>(take, loopEnd + 1 - m_NextSourceFrame));
        const size_t filled = m_Window.size();
        m_Window.resize(filled + take * stride);
        // The pointer is taken after the resize, which may move the buffer. The resize that
        // follows trims the frames the decoder did not deliver.
        const size_t got = m_Decoder->Read(m_Window.data() + filled, take);
        m_Window.resize(filled + got * stride);
        m_NextSourceFrame += got;
        if (got < take)
        {
            // Bytes that end before the frames their header promised end the
            // sound there, or, looping, the loop; a loop with nothing in it ends.
            if (!looping || (got == 0 && justWrapped))
                m_SourceEnded = true;
            else
                m_NextSourceFrame = loopEnd + 1;
        }
        if (got > 0)
            justWrapped = false;
    }
}

uint64_t Channel::AdvanceSourceFrame(uint64_t frame, size_t count) const
{
    const uint64_t loopStart = m_Sound->LoopStart();
    const uint64_t loopEnd = std::min<uint64_t>(m_Sound->LoopEnd(), m_Sound->Frames() - 1);
    frame += count;
    // The same wrap as in the mix, in whole frames: with a loop of 10 to 19, frame 18 advanced by
    // 5 becomes 13.
    if ((m_Mode & FMOD_LOOP_NORMAL) != 0 && frame > loopEnd && loopEnd >= loopStart)
        frame = loopStart + (frame - loopEnd - 1) % (loopEnd - loopStart + 1);
    return frame;
}

// Needs a decoder, and takes no lock because setPosition already holds it. The window and both
// source counters must be reset together, or the reported position would drift from what is heard.
void Channel::RestartDecoding(uint64_t frame)
{
    m_Window.clear();
    m_WindowPosition = 0.0;
    m_WindowFrontSource = frame;
    m_NextSourceFrame = frame;
    // After a failed seek the window stays empty, so the next mix ends the voice. A successful one
    // lets decoding go on even if the source had run out before.
    m_SourceEnded = !m_Decoder->Seek(frame);
}
}  // namespace FMOD
