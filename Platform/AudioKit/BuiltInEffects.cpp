// The built-in effect units: their parameter tables and their processing,
// written from the textbook forms (RBJ biquads, a feedback delay line, a
// modulated multi-tap delay, a rational waveshaper and a Schroeder-Moorer
// reverb). Parameter calls and reads both run under the graph mutex.
#include "Platform/AudioKit/BuiltInEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

namespace
{
constexpr float kTwoPi = 6.28318530718f;
// Sizes the value array of every unit. The reverb's table fills all 14, so a longer table needs
// this raised first.
constexpr int kMaxParameters = 14;

// The divisor is 2000 because 100 millibels make a decibel and 20 decibels a factor of ten in
// amplitude: 0 gives 1, -2000 gives 0.1, 1000 about 3.16. The lowest level, -10000, still gives
// 0.00001 and not zero.
float MillibelsToGain(float millibels) { return std::pow(10.0f, millibels / 2000.0f); }

// Value-initialised, so the description pointer stays null. Names and labels longer than 15
// characters are cut and still terminated.
FMOD_DSP_PARAMETERDESC Parameter(const char* name, const char* label, float min, float max, float defaultValue)
{
    FMOD_DSP_PARAMETERDESC parameter{};
    parameter.min = min;
    parameter.max = max;
    parameter.defaultval = defaultValue;
    std::snprintf(parameter.name, sizeof(parameter.name), "%s", name);
    std::snprintf(parameter.label, sizeof(parameter.label), "%s", label);
    return parameter;
}

// The state every unit keeps: its parameter values within their ranges.
class EffectUnit
{
public:
    // Keeps a pointer to the table, which must outlive the unit. A base constructor cannot reach
    // the derived Changed, so units that derive values from their parameters call it in their own
    // constructors.
    EffectUnit(int rate, const FMOD_DSP_PARAMETERDESC* parameters, int count)
        : m_Rate(static_cast<float>(rate)), m_Parameters(parameters), m_Count(count)
    {
        for (int i = 0; i < count; ++i)
            m_Values[static_cast<size_t>(i)] = parameters[i].defaultval;
    }
    virtual ~EffectUnit() = default;

    // Refuses instead of clamping and keeps the old value: a low-pass cutoff of 5 lies below 10
    // and answers FMOD_ERR_INVALID_PARAM. NaN needs the finite test, because it compares false
    // with both bounds.
    FMOD_RESULT Set(int index, float value)
    {
        if (index < 0 || index >= m_Count || !std::isfinite(value) || value < m_Parameters[index].min ||
            value > m_Parameters[index].max)
            return FMOD_ERR_INVALID_PARAM;
        m_Values[static_cast<size_t>(index)] = value;
        // Must follow the store, since the overrides read the new value back through Value.
        Changed();
        return FMOD_OK;
    }
    // Either output may be null when only the other is wanted; a text buffer must hold 16
    // characters.
    FMOD_RESULT Get(int index, float* value, char* text) const
    {
        if (index < 0 || index >= m_Count)
            return FMOD_ERR_INVALID_PARAM;
        if (value != nullptr)
            *value = m_Values[static_cast<size_t>(index)];
        if (text != nullptr)
            std::snprintf(text, 16, "%.2f", m_Values[static_cast<size_t>(index)]);
        return FMOD_OK;
    }
    // Recomputes what the processing derives from the parameters.
    virtual void Changed() {}
    // Forgets the history: delay lines and filter memories fall silent.
    virtual void Clear() = 0;
    // Both buffers are interleaved. Every unit reads a sample before it writes the same position,
    // so in and out may be one buffer.
    virtual void Process(const float* in, float* out, unsigned int frames, int channels) = 0;

protected:
    float Value(int index) const { return m_Values[static_cast<size_t>(index)]; }

    float m_Rate;

private:
    const FMOD_DSP_PARAMETERDESC* m_Parameters;
    int m_Count;
    std::array<float, kMaxParameters> m_Values{};
};

// A ring of frames × channels interleaved samples, read at a delay behind the
// frame last written.
class DelayLine
{
public:
    void Reserve(size_t frames, int channels)
    {
        // The units call this at the start of each block, and returning early is what carries the
        // history from block to block. A changed shape starts again from silence.
        if (m_Frames == frames && m_Channels == channels)
            return;
        m_Frames = frames;
        m_Channels = channels;
        m_Samples.assign(frames * static_cast<size_t>(channels), 0.0f);
        m_Write = 0;
    }
    void Clear() { std::fill(m_Samples.begin(), m_Samples.end(), 0.0f); }
    size_t Frames() const { return m_Frames; }
    // The sample delay frames (1 … Frames()) behind the frame to be written.
    float Read(size_t delay, int channel) const
    {
        // Adding m_Frames first keeps the unsigned difference from wrapping: with 10 frames,
        // m_Write 2 and a delay of 5, (2 + 10 - 5) % 10 reads frame 7.
        const size_t frame = (m_Write + m_Frames - delay) % m_Frames;
        return m_Samples[frame * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)];
    }
    // Linear interpolation for a fractional delay of at least 1 frame.
    float ReadFractional(float delay, int channel) const
    {
        // The upper bound is one short of the length because the second read goes one frame
        // further back. A delay of 2.25 takes three quarters of Read(2) and a quarter of Read(3).
        // The line needs at least two frames.
        const float clamped = std::clamp(delay, 1.0f, static_cast<float>(m_Frames - 1));
        const auto whole = static_cast<size_t>(clamped);
        const float fraction = clamped - static_cast<float>(whole);
        return Read(whole, channel) * (1.0f - fraction) + Read(whole + 1, channel) * fraction;
    }
    void Write(int channel, float sample)
    {
        m_Samples[m_Write * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)] = sample;
    }
    // Once per frame, after all channels: advancing between channels would scatter one frame over
    // several slots.
    void Advance() { m_Write = (m_Write + 1) % m_Frames; }

private:
    std::vector<float> m_Samples;
    size_t m_Frames = 0;
    int m_Channels = 0;
    size_t m_Write = 0;
};

const FMOD_DSP_PARAMETERDESC kLowPassParameters[] = {
    Parameter("Cutoff freq", "hz", 10.0f, 22000.0f, 5000.0f),
    Parameter("Resonance", "", 1.0f, 10.0f, 1.0f),
};
const FMOD_DSP_PARAMETERDESC kHighPassParameters[] = {
    Parameter("Cutoff freq", "hz", 10.0f, 22000.0f, 5000.0f),
    Parameter("Resonance", "", 1.0f, 10.0f, 1.0f),
};

// One set of coefficients for all channels, with a history for each channel, so that interleaved
// channels do not filter into one another.
class BiquadUnit : public EffectUnit
{
public:
    BiquadUnit(int rate, bool highPass)
        : EffectUnit(rate, highPass ? kHighPassParameters : kLowPassParameters, 2), m_HighPass(highPass)
    {
        Changed();
    }
    void Changed() override
    {
        // Above the Nyquist limit the cookbook form has no meaning.
        const float cutoff = std::min(Value(0), 0.49f * m_Rate);
        const float w0 = kTwoPi * cutoff / m_Rate;
        const float cosine = std::cos(w0);
        // The resonance acts as the filter's Q: a larger value shrinks alpha and sharpens the peak
        // at the cutoff. Its minimum of 1 keeps the divisor away from zero.
        const float alpha = std::sin(w0) / (2.0f * Value(1));
        const float a0 = 1.0f + alpha;
        // The numerator is edge / 2 times 1, 2, 1 for the low-pass, which passes a constant signal
        // at gain 1 and cancels the Nyquist frequency. With 1, -2, 1 the high-pass does the
        // reverse. Dividing all by a0 spares Process that factor.
        const float edge = m_HighPass ? (1.0f + cosine) : (1.0f - cosine);
        m_B0 = edge / 2.0f / a0;
        m_B1 = (m_HighPass ? -edge : edge) / a0;
        m_B2 = m_B0;
        m_A1 = -2.0f * cosine / a0;
        m_A2 = (1.0f - alpha) / a0;
    }
    void Clear() override { std::fill(m_History.begin(), m_History.end(), History{}); }
    void Process(const float* in, float* out, unsigned int frames, int channels) override
    {
        // The first block comes through here too, as the history starts empty; a later change of
        // channel count restarts every channel from silence.
        if (m_History.size() != static_cast<size_t>(channels))
            m_History.assign(static_cast<size_t>(channels), History{});
        // Locals: the output may alias nothing the compiler can prove, so
        // members would be reloaded and stored at every sample.
        const float b0 = m_B0, b1 = m_B1, b2 = m_B2, a1 = m_A1, a2 = m_A2;
        for (int c = 0; c < channels; ++c)
        {
            History h = m_History[static_cast<size_t>(c)];
            for (unsigned int i = 0; i < frames; ++i)
            {
                const size_t at = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
                const float x = in[at];
                const float y = b0 * x + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2;
                // Older values move first; the other way round, x2 would receive the current
                // sample.
                h.x2 = h.x1;
                h.x1 = x;
                h.y2 = h.y1;
                h.y1 = y;
                out[at] = y;
            }
            // The loop worked on a copy; without this store the next block would resume from stale
            // history and click.
            m_History[static_cast<size_t>(c)] = h;
        }
    }

private:
    struct History
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };
    bool m_HighPass;
    float m_B0 = 1.0f, m_B1 = 0.0f, m_B2 = 0.0f, m_A1 = 0.0f, m_A2 = 0.0f;
    std::vector<History> m_History;
};

const FMOD_DSP_PARAMETERDESC kEchoParameters[] = {
    Parameter("Delay", "ms", 10.0f, 5000.0f, 500.0f), Parameter("Decay ratio", "", 0.0f, 1.0f, 0.5f),
    Parameter("Max channels", "", 0.0f, 16.0f, 0.0f), Parameter("Drymix", "", 0.0f, 1.0f, 1.0f),
    Parameter("Wetmix", "", 0.0f, 1.0f, 1.0f),
};

class EchoUnit : public EffectUnit
{
public:
    explicit EchoUnit(int rate) : EffectUnit(rate, kEchoParameters, 5) {}
    void Clear() override { m_Line.Clear(); }
    void Process(const float* in, float* out, unsigned int frames, int channels) override
    {
        // Sized for the longest delay, 5000 ms, so moving the delay never reallocates or loses the
        // echoes. At 48000 Hz that is 240001 frames, one more than the longest delay.
        m_Line.Reserve(static_cast<size_t>(5.0f * m_Rate) + 1, channels);
        // Rounds to the nearest frame: 500 ms at 48000 Hz is 24000 frames.
        const auto delay =
            std::clamp<size_t>(static_cast<size_t>(Value(0) * m_Rate / 1000.0f + 0.5f), 1, m_Line.Frames() - 1);
        const float decay = Value(1), dry = Value(3), wet = Value(4);
        for (unsigned int i = 0; i < frames; ++i)
        {
            for (int c = 0; c < channels; ++c)
            {
                const size_t at = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
                const float delayed = m_Line.Read(delay, c);
                const float x = in[at];
                // The echo is fed back scaled by the decay. With 500 ms, decay 0.5 and both mixes
                // 1, a single sample of 1 comes out at once, as 1 after 500 ms, 0.5 after 1000 ms
                // and 0.25 after 1500 ms. A decay of 1 repeats without fading.
                m_Line.Write(c, x + delayed * decay);
                out[at] = x * dry + delayed * wet;
            }
            m_Line.Advance();
        }
    }

private:
    DelayLine m_Line;
};

const FMOD_DSP_PARAMETERDESC kDistortionParameters[] = {
    Parameter("Level", "", 0.0f, 1.0f, 0.5f),
};

class DistortionUnit : public EffectUnit
{
public:
    explicit DistortionUnit(int rate) : EffectUnit(rate, kDistortionParameters, 1) { Changed(); }
    void Changed() override
    {
        // The cap keeps 1 - level above zero: level 0.5 gives a drive of 2, and level 1 stops at
        // 1998.
        const double level = std::min(static_cast<double>(Value(0)), 0.999);
        m_Drive = 2.0 * level / (1.0 - level);
    }
    // Each output depends on its own input alone, so there is no history to forget.
    void Clear() override {}
    void Process(const float* in, float* out, unsigned int frames, int channels) override
    {
        const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        // Double keeps (1 + k) x finite for every finite float x.
        for (size_t i = 0; i < samples; ++i)
        {
            const double x = in[i];
            // A drive of 2 lifts 0.5 to 1.5 / 2 = 0.75 and leaves 1 at 1; a drive of 0 returns the
            // input. Louder input stays below (1 + k) / k, here 1.5.
            out[i] = static_cast<float>((1.0 + m_Drive) * x / (1.0 + m_Drive * std::fabs(x)));
        }
    }

private:
    double m_Drive = 0.0;
};

const FMOD_DSP_PARAMETERDESC kChorusParameters[] = {
    Parameter("Dry mix", "", 0.0f, 1.0f, 0.5f),       Parameter("Wet mix tap 1", "", 0.0f, 1.0f, 0.5f),
    Parameter("Wet mix tap 2", "", 0.0f, 1.0f, 0.5f), Parameter("Wet mix tap 3", "", 0.0f, 1.0f, 0.5f),
    Parameter("Delay", "ms", 0.1f, 100.0f, 40.0f),    Parameter("Rate", "hz", 0.0f, 20.0f, 0.8f),
    Parameter("Depth", "", 0.0f, 1.0f, 0.03f),        Parameter("Feedback", "", 0.0f, 1.0f, 0.0f),
};

// One oscillator moves three taps along a shared delay line. The phase advances per frame and not
// per channel, so all channels sway together.
class ChorusUnit : public EffectUnit
{
public:
    explicit ChorusUnit(int rate) : EffectUnit(rate, kChorusParameters, 8) {}
    void Clear() override
    {
        m_Line.Clear();
        m_Phase = 0.0f;
    }
    void Process(const float* in, float* out, unsigned int frames, int channels) override
    {
        // The deepest tap reaches twice the longest delay.
        m_Line.Reserve(static_cast<size_t>(0.2f * m_Rate) + 2, channels);
        const float dry = Value(0);
        const std::array<float, 3> wet{Value(1), Value(2), Value(3)};
        const float delayFrames = Value(4) * m_Rate / 1000.0f;
        const float depth = Value(6), feedback = Value(7);
        const float step = kTwoPi * Value(5) / m_Rate;
        for (unsigned int i = 0; i < frames; ++i)
        {
            // Three taps a quarter cycle apart.
            std::array<float, 3> delays{};
            // Offsets of 0, 90 and 180 degrees. The defaults at 48000 Hz sway by 57.6 frames
            // around 1920. At depth 1 a delay can reach 0, which ReadFractional raises to one
            // frame.
            for (size_t t = 0; t < 3; ++t)
                delays[t] = delayFrames * (1.0f + depth * std::sin(m_Phase + static_cast<float>(t) * kTwoPi / 4.0f));
            for (int c = 0; c < channels; ++c)
            {
                const size_t at = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
                const float x = in[at];
                float sum = x * dry;
                float first = 0.0f;
                for (size_t t = 0; t < 3; ++t)
                {
                    const float tap = m_Line.ReadFractional(delays[t], c);
                    if (t == 0)
                        first = tap;
                    sum += tap * wet[t];
                }
                // Only the first tap feeds back, and before its wet mix, so turning that mix down
                // does not change the regeneration.
                m_Line.Write(c, x + first * feedback);
                out[at] = sum;
            }
            m_Line.Advance();
            // Wrapping at every frame keeps the phase small, where a float still resolves the tiny
            // step.
            m_Phase = std::fmod(m_Phase + step, kTwoPi);
        }
    }

private:
    DelayLine m_Line;
    float m_Phase = 0.0f;
};

// The order must match the FMOD_DSP_SFXREVERB_ indexes by which Changed reads the values. Room
// starts at -10000 mB and scales both wet parts, so an untouched unit is practically dry.
const FMOD_DSP_PARAMETERDESC kReverbParameters[] = {
    Parameter("Dry Level", "mB", -10000.0f, 0.0f, 0.0f), Parameter("Room", "mB", -10000.0f, 0.0f, -10000.0f),
    Parameter("Room HF", "mB", -10000.0f, 0.0f, 0.0f),   Parameter("Decay Time", "s", 0.1f, 20.0f, 1.0f),
    Parameter("Decay HF Ratio", "", 0.1f, 2.0f, 0.5f),   Parameter("Reflections", "mB", -10000.0f, 1000.0f, -10000.0f),
    Parameter("Reflect Delay", "s", 0.0f, 0.3f, 0.02f),  Parameter("Reverb", "mB", -10000.0f, 2000.0f, 0.0f),
    Parameter("Reverb Delay", "s", 0.0f, 0.1f, 0.04f),   Parameter("Diffusion", "%", 0.0f, 100.0f, 100.0f),
    Parameter("Density", "%", 0.0f, 100.0f, 100.0f),     Parameter("HF Reference", "Hz", 20.0f, 20000.0f, 5000.0f),
    Parameter("Room LF", "mB", -10000.0f, 0.0f, 0.0f),   Parameter("LF Reference", "Hz", 20.0f, 1000.0f, 250.0f),
};

// Comb and all-pass lengths in frames at 44100 Hz; later channels are spread
// by a few frames so that they decorrelate.
constexpr std::array<size_t, 8> kCombLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<size_t, 4> kAllPassLengths{556, 441, 341, 225};
// Seconds added to the reflections delay: with the default 0.02 s the four reflections arrive
// after 20, 24.3, 29.7 and 35.1 ms.
constexpr std::array<float, 4> kReflectionTaps{0.0f, 0.0043f, 0.0097f, 0.0151f};
constexpr size_t kChannelSpread = 23;
// Turns the input down before the combs, because eight resonating outputs are added up.
constexpr float kCombInputGain = 0.015f;

// Shapes the input by frequency and writes it to a pre-delay. Four taps of that make the early
// reflections; a later tap runs through eight parallel combs and then four all-passes in series to
// make the tail. Changed derives the gains and lengths, Size the memory per channel.
class ReverbUnit : public EffectUnit
{
public:
    explicit ReverbUnit(int rate) : EffectUnit(rate, kReverbParameters, kMaxParameters) { Changed(); }
    void Changed() override
    {
        m_Dry = MillibelsToGain(Value(FMOD_DSP_SFXREVERB_DRYLEVEL));
        const float room = MillibelsToGain(Value(FMOD_DSP_SFXREVERB_ROOM));
        m_Reflections = room * MillibelsToGain(Value(FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL));
        m_Late = room * MillibelsToGain(Value(FMOD_DSP_SFXREVERB_REVERBLEVEL));
        m_RoomHF = MillibelsToGain(Value(FMOD_DSP_SFXREVERB_ROOMHF));
        m_RoomLF = MillibelsToGain(Value(FMOD_DSP_SFXREVERB_ROOMLF));
        m_HFPole = OnePole(Value(FMOD_DSP_SFXREVERB_HFREFERENCE));
        m_LFPole = OnePole(Value(FMOD_DSP_SFXREVERB_LFREFERENCE));
        // At most 0.7, and it must stay below 1 for the all-pass loops to die away. Diffusion 0
        // turns them into plain delays.
        m_AllPassGain = 0.7f * Value(FMOD_DSP_SFXREVERB_DIFFUSION) / 100.0f;
        m_ReflectionsDelay = Value(FMOD_DSP_SFXREVERB_REFLECTIONSDELAY) * m_Rate;
        // The tail's delay counts from the first reflection and so uses the value set just above:
        // 0.02 s and 0.04 s make 2880 frames at 48000 Hz.
        m_LateDelay = m_ReflectionsDelay + Value(FMOD_DSP_SFXREVERB_REVERBDELAY) * m_Rate;
        // Lower density shortens the combs, thinning the echo pattern.
        const float scale = m_Rate / 44100.0f * (0.6f + 0.4f * Value(FMOD_DSP_SFXREVERB_DENSITY) / 100.0f);
        const float decay = Value(FMOD_DSP_SFXREVERB_DECAYTIME);
        const float decayHF = decay * Value(FMOD_DSP_SFXREVERB_DECAYHFRATIO);
        for (size_t i = 0; i < kCombLengths.size(); ++i)
        {
            Comb& comb = m_Combs[i];
            // At 44100 Hz the first comb has 1116 frames at full density and 669 at density 0.
            comb.length = std::max<size_t>(1, static_cast<size_t>(static_cast<float>(kCombLengths[i]) * scale));
            const float seconds = static_cast<float>(comb.length) / m_Rate;
            // Gains that decay by 60 dB in the decay time, at low and high frequencies.
            comb.feedback = std::pow(10.0f, -3.0f * seconds / decay);
            // How much more the highs lose per pass than the lows. A one-pole low-pass passes the
            // highest frequency at (1 - d) / (1 + d); setting that to the ratio gives d. With the
            // defaults at 44100 Hz the first comb gets feedback 0.84, ratio 0.84 and damping
            // 0.087. A decay HF ratio of 1 or more gives no damping.
            const float ratio = std::pow(10.0f, -3.0f * seconds / decayHF) / comb.feedback;
            comb.damping = ratio >= 1.0f ? 0.0f : std::min(0.99f, (1.0f - ratio) / (1.0f + ratio));
        }
    }
    void Clear() override
    {
        for (ChannelState& state : m_Channels)
            state = ChannelState{};
        m_Predelay.Clear();
        // The fresh states hold empty rings. Zero makes the next Size allocate them again before
        // RunRoom takes remainders by their lengths, which would otherwise divide by zero.
        m_Sized = 0;
    }
    void Process(const float* in, float* out, unsigned int frames, int channels) override
    {
        Size(channels);
        for (unsigned int i = 0; i < frames; ++i)
        {
            for (int c = 0; c < channels; ++c)
            {
                const size_t at = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
                const float x = in[at];
                ChannelState& state = m_Channels[static_cast<size_t>(c)];
                // Room HF and LF shape what enters the room.
                state.high += m_HFPole * (x - state.high);
                state.low += m_LFPole * (x - state.low);
                // Three bands: below the LF reference, between the two, and above the HF
                // reference. With both gains at 1 they add up to x again.
                const float shaped = state.low * m_RoomLF + (state.high - state.low) + (x - state.high) * m_RoomHF;
                m_Predelay.Write(c, shaped);
                float early = 0.0f;
                for (float tap : kReflectionTaps)
                    early += m_Predelay.ReadFractional(m_ReflectionsDelay + tap * m_Rate, c);
                const float late = RunRoom(state, m_Predelay.ReadFractional(m_LateDelay, c) * kCombInputGain, c);
                // The factor 0.25 averages the four taps, so the reflections level does not depend
                // on their number.
                out[at] = x * m_Dry + early * 0.25f * m_Reflections + late * m_Late;
            }
            m_Predelay.Advance();
        }
    }

private:
    struct Comb
    {
        size_t length = 1;
        float feedback = 0.0f;
        float damping = 0.0f;
    };
    // A circular buffer; at is the slot read next and then overwritten.
    struct Ring
    {
        std::vector<float> samples;
        size_t at = 0;
    };
    struct ChannelState
    {
        std::array<Ring, 8> combs;
        // The memory of the low-pass in each comb's feedback path.
        std::array<float, 8> stores{};
        std::array<Ring, 4> allPasses;
        float high = 0.0f;
        float low = 0.0f;
    };

    float OnePole(float frequency) const
    {
        // The smoothing factor of a one-pole low-pass: 5000 Hz at 48000 Hz gives about 0.48. The
        // limit keeps the frequency under Nyquist.
        return 1.0f - std::exp(-kTwoPi * std::min(frequency, 0.49f * m_Rate) / m_Rate);
    }

    void Size(int channels)
    {
        // The furthest read lies 0.4 s back, 0.3 s of reflections delay and 0.1 s of reverb delay,
        // so no setting needs a longer line.
        m_Predelay.Reserve(static_cast<size_t>(0.45f * m_Rate) + 2, channels);
        if (m_Sized == channels)
            return;
        m_Sized = channels;
        m_Channels.assign(static_cast<size_t>(channels), ChannelState{});
        const float scale = m_Rate / 44100.0f;
        for (size_t c = 0; c < m_Channels.size(); ++c)
        {
            // Allocated at full-density length, the longest a comb gets, so a density change only
            // uses less of each ring and needs no new memory.
            for (size_t i = 0; i < kCombLengths.size(); ++i)
                m_Channels[c].combs[i].samples.assign(
                    static_cast<size_t>(static_cast<float>(kCombLengths[i] + kChannelSpread * c) * scale) + 1, 0.0f);
            for (size_t i = 0; i < kAllPassLengths.size(); ++i)
                m_Channels[c].allPasses[i].samples.assign(
                    static_cast<size_t>(static_cast<float>(kAllPassLengths[i] + kChannelSpread * c) * scale) + 1, 0.0f);
        }
    }

    float RunRoom(ChannelState& state, float input, int channel)
    {
        const size_t spread = kChannelSpread * static_cast<size_t>(channel);
        float sum = 0.0f;
        for (size_t i = 0; i < m_Combs.size(); ++i)
        {
            Ring& ring = state.combs[i];
            // The minimum keeps the index inside the ring whatever the rounding of rate and
            // spread. At 44100 Hz and full density the second channel uses 1139 of 1140 slots.
            const size_t length = std::min(m_Combs[i].length + spread, ring.samples.size());
            // A parameter change may have shortened the comb since the last frame: position 1100
            // with a new length of 669 goes on at 431.
            ring.at %= length;
            const float y = ring.samples[ring.at];
            // Damps the delayed sample before it is fed back, so the highs lose more on each
            // round; the undamped sample goes to the sum.
            state.stores[i] = y * (1.0f - m_Combs[i].damping) + state.stores[i] * m_Combs[i].damping;
            ring.samples[ring.at] = input + state.stores[i] * m_Combs[i].feedback;
            ring.at = (ring.at + 1) % length;
            sum += y;
        }
        // In series, each taking the previous one's output through sum, which smears the combs'
        // echoes into a denser tail.
        for (Ring& ring : state.allPasses)
        {
            const float delayed = ring.samples[ring.at];
            const float y = delayed - sum * m_AllPassGain;
            ring.samples[ring.at] = sum + delayed * m_AllPassGain;
            ring.at = (ring.at + 1) % ring.samples.size();
            sum = y;
        }
        return sum;
    }

    float m_Dry = 1.0f, m_Reflections = 0.0f, m_Late = 0.0f, m_RoomHF = 1.0f, m_RoomLF = 1.0f;
    float m_HFPole = 1.0f, m_LFPole = 0.0f, m_AllPassGain = 0.7f;
    float m_ReflectionsDelay = 0.0f, m_LateDelay = 0.0f;
    std::array<Comb, 8> m_Combs{};
    std::vector<ChannelState> m_Channels;
    DelayLine m_Predelay;
    int m_Sized = 0;
};

// Reads back the pointer the create callback stored; valid from then until release. It relies on
// every unit deriving singly from EffectUnit.
EffectUnit* UnitOf(FMOD_DSP_STATE* state) { return static_cast<EffectUnit*>(state->plugindata); }

// Asked once, when the unit is created; the unit keeps the rate for life. 48000 stands in when no
// system is given.
int MixRate(FMOD_DSP_STATE* state)
{
    FMOD::System* system = nullptr;
    state->instance->getSystemObject(&system);
    return system != nullptr ? system->GetMixRate() : 48000;
}

template <class Unit> FMOD_DSP_CREATECALLBACK CreateCallback()
{
    // The plus sign turns the lambda, which captures nothing, into the plain function pointer the
    // description needs.
    return +[](FMOD_DSP_STATE* state) -> FMOD_RESULT {
        state->plugindata = new Unit(MixRate(state));
        return FMOD_OK;
    };
}

struct BuiltIn
{
    FMOD_DSP_TYPE type;
    const char* name;
    FMOD_DSP_CREATECALLBACK create;
    const FMOD_DSP_PARAMETERDESC* parameters;
    int count;
};

struct LowPassUnit : BiquadUnit
{
    explicit LowPassUnit(int rate) : BiquadUnit(rate, false) {}
};
struct HighPassUnit : BiquadUnit
{
    explicit HighPassUnit(int rate) : BiquadUnit(rate, true) {}
};

// Must stay below the parameter tables it points at, and each count must equal its table's length,
// as Set and Get check indexes against the same number.
const BuiltIn kBuiltIns[] = {
    {FMOD_DSP_TYPE_LOWPASS, "FMOD Lowpass", CreateCallback<LowPassUnit>(), kLowPassParameters, 2},
    {FMOD_DSP_TYPE_HIGHPASS, "FMOD Highpass", CreateCallback<HighPassUnit>(), kHighPassParameters, 2},
    {FMOD_DSP_TYPE_ECHO, "FMOD Echo", CreateCallback<EchoUnit>(), kEchoParameters, 5},
    {FMOD_DSP_TYPE_DISTORTION, "FMOD Distortion", CreateCallback<DistortionUnit>(), kDistortionParameters, 1},
    {FMOD_DSP_TYPE_CHORUS, "FMOD Chorus", CreateCallback<ChorusUnit>(), kChorusParameters, 8},
    {FMOD_DSP_TYPE_SFXREVERB, "SFX Reverb", CreateCallback<ReverbUnit>(), kReverbParameters, kMaxParameters},
};
}  // namespace

// Returns false for a type without a table entry and then leaves the description untouched. The
// callbacks other than create are shared by all units and reach the right one through plugindata
// and virtual calls.
bool AudioKitBuiltInEffect(FMOD_DSP_TYPE type, FMOD_DSP_DESCRIPTION& description)
{
    const auto* found = std::find_if(std::begin(kBuiltIns), std::end(kBuiltIns),
                                     [type](const BuiltIn& builtIn) { return builtIn.type == type; });
    if (found == std::end(kBuiltIns))
        return false;
    description = AudioKitUnitDescription(found->name);
    description.create = found->create;
    description.release = +[](FMOD_DSP_STATE* state) -> FMOD_RESULT {
        // EffectUnit's virtual destructor makes this free the derived unit with its delay lines.
        delete UnitOf(state);
        state->plugindata = nullptr;
        return FMOD_OK;
    };
    description.reset = +[](FMOD_DSP_STATE* state) -> FMOD_RESULT {
        UnitOf(state)->Clear();
        return FMOD_OK;
    };
    description.read =
        +[](FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels, int) -> FMOD_RESULT {
        // Process writes as many channels as it reads, so inChannels describes both buffers.
        UnitOf(state)->Process(in, out, length, inChannels);
        return FMOD_OK;
    };
    description.numparameters = found->count;
    // The kit copies the description; the table outlives every unit.
    description.paramdesc = const_cast<FMOD_DSP_PARAMETERDESC*>(found->parameters);
    description.setparameter = +[](FMOD_DSP_STATE* state, int index, float value) {
        return UnitOf(state)->Set(index, value);
    };
    description.getparameter = +[](FMOD_DSP_STATE* state, int index, float* value, char* text) {
        return UnitOf(state)->Get(index, value, text);
    };
    return true;
}
