// The six built-in filter units (low-pass, high-pass, echo, distortion,
// chorus, SFX reverb) each on a 1024-frame stereo block through their read
// callback, beside a plain loop doing the same arithmetic on a flat buffer
// (the same biquad, delay line, taps, waveshaper and combs, with the units'
// default settings), and a floor of one memcpy of the block. After the
// table, prints each unit's time as a ratio of its loop's and of the floor's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

namespace
{
constexpr unsigned int kBlockFrames = 1024;
constexpr int kChannels = 2;
// 2048 floats, interleaved: channel c of frame i is at i * 2 + c, the index that the flat loops
// compute.
constexpr size_t kBlockSamples = kBlockFrames * kChannels;
constexpr float kRate = 48000.0f;
constexpr float kTwoPi = 6.28318530718f;

struct Kit
{
    // The output type and the mix clock are set before the system is created, and the software
    // format before init, which is when FMOD requires it. With the no-sound output and a clock
    // fixed at zero, no audio device is needed.
    Kit()
    {
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_NOSOUND);
        FMOD_SetMixClock(+[] { return 0.0; });
        FMOD::System_Create(&system);
        system->setSoftwareFormat(static_cast<int>(kRate), FMOD_SOUND_FORMAT_PCMFLOAT, 0, 2, FMOD_DSP_RESAMPLER_LINEAR);
        system->init(4, FMOD_INIT_NORMAL, nullptr);
    }
    FMOD::System* system = nullptr;
};

// One system serves all the unit rows and is created when the first of them asks for it.
Kit& TheKit()
{
    static Kit kit;
    return kit;
}

// A block of a sine at both channels.
std::vector<float> Block()
{
    std::vector<float> block(kBlockSamples);
    // The integer division gives both samples of a frame the same phase: samples 6 and 7 are both
    // 0.5 * sin(0.15). At 48 kHz the step of 0.05 radians per frame is a tone of about 382 Hz.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = 0.5f * std::sin(static_cast<float>(i / 2) * 0.05f);
    return block;
}

// Calls the effect's callbacks directly on a state made here instead of running the mixer, so the
// time is that of the read callback alone. The order matters: create sets the state up before the
// first read, and release takes it down before the unit itself is released.
void RunUnit(benchmark::State& state, FMOD_DSP_TYPE type)
{
    FMOD::DSP* unit = nullptr;
    TheKit().system->createDSPByType(type, &unit);
    FMOD_DSP_DESCRIPTION description{};
    AudioKitBuiltInEffect(type, description);
    FMOD_DSP_STATE unitState{unit, nullptr, 0};
    // Called ahead of the timed loop, so whatever the unit sets up for itself is not measured.
    description.create(&unitState);
    std::vector<float> in = Block();
    std::vector<float> out(kBlockSamples);
    for (auto _ : state)
    {
        // The same input block is fed in each time, but the unit's state runs on from call to
        // call, as it would in a continuous stream.
        description.read(&unitState, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    description.release(&unitState);
    unit->release();
    state.SetItemsProcessed(state.iterations());
}

// The flat loops: the same arithmetic as the units, on plain arrays.
struct FlatBiquad
{
    // Works out second-order filter coefficients for a 5 kHz cutoff and divides them all by a0, so
    // Run needs no division. In the low-pass case b0 and b2 are about 0.079, b1 0.158, a1 -1.216
    // and a2 0.533, which gives a gain of 1 for a constant input: 0.317 / 0.317.
    explicit FlatBiquad(bool highPass)
    {
        const float w0 = kTwoPi * 5000.0f / kRate, cosine = std::cos(w0), alpha = std::sin(w0) / 2.0f;
        const float a0 = 1.0f + alpha, edge = highPass ? 1.0f + cosine : 1.0f - cosine;
        b0 = b2 = edge / 2.0f / a0;
        b1 = (highPass ? -edge : edge) / a0;
        a1 = -2.0f * cosine / a0;
        a2 = (1.0f - alpha) / a0;
    }
    void Run(const float* in, float* out)
    {
        for (int c = 0; c < kChannels; ++c)
        {
            // The history is worked on in locals and stored back after the block, in the same
            // order of x1, x2, y1, y2. Without that, each block would start from silence and click
            // at the seam.
            float x1 = h[c][0], x2 = h[c][1], y1 = h[c][2], y2 = h[c][3];
            for (unsigned int i = 0; i < kBlockFrames; ++i)
            {
                const size_t at = i * kChannels + static_cast<size_t>(c);
                const float x = in[at], y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
                // The older value has to be shifted first, or x2 and y2 would receive the new
                // sample instead of the previous one.
                x2 = x1, x1 = x, y2 = y1, y1 = y;
                out[at] = y;
            }
            h[c] = {x1, x2, y1, y2};
        }
    }
    float b0, b1, b2, a1, a2;
    std::array<std::array<float, 4>, kChannels> h{};
};

struct FlatEcho
{
    FlatEcho() : line(frames * kChannels, 0.0f) {}
    void Run(const float* in, float* out)
    {
        for (unsigned int i = 0; i < kBlockFrames; ++i)
        {
            // Adding the ring's length before subtracting keeps the unsigned result from wrapping
            // below zero: with write at 0 the read position is 240001 - 24000 = 216001.
            const size_t read = (write + frames - delay) % frames;
            for (int c = 0; c < kChannels; ++c)
            {
                const size_t at = i * kChannels + static_cast<size_t>(c);
                const float delayed = line[read * kChannels + static_cast<size_t>(c)], x = in[at];
                // Half of the delayed sample is fed back, while the output takes it in full. A
                // single sample of 1 therefore returns as 1 after half a second, then as 0.5, then
                // 0.25.
                line[write * kChannels + static_cast<size_t>(c)] = x + delayed * 0.5f;
                out[at] = x + delayed;
            }
            // Moves on only after both channels of the frame are done, since they share one write
            // position.
            write = (write + 1) % frames;
        }
    }
    // These have to be declared before the line, because members are initialised in declaration
    // order and the constructor sizes the line from frames.
    size_t frames = static_cast<size_t>(5.0f * kRate) + 1, delay = static_cast<size_t>(0.5f * kRate), write = 0;
    std::vector<float> line;
};

void FlatDistortion(const float* in, float* out)
{
    // A level of 0.5 gives a drive of 2, so the curve is 3x / (1 + 2|x|). It lifts 0.5 to 0.75 and
    // leaves 1 at 1, so input within -1 to 1 stays within that range.
    const double drive = 2.0 * 0.5 / (1.0 - 0.5);
    for (size_t i = 0; i < kBlockSamples; ++i)
    {
        const double x = in[i];
        out[i] = static_cast<float>((1.0 + drive) * x / (1.0 + drive * std::fabs(x)));
    }
}

// A delay ring read with linear interpolation, as the units' lines are.
struct FlatLine
{
    explicit FlatLine(size_t frames) : frames(frames), samples(frames * kChannels, 0.0f) {}
    // The delay counts back from the write position and may be at most the ring's length; a larger
    // one could make the unsigned subtraction wrap.
    float Read(size_t delay, int c) const
    {
        return samples[((write + frames - delay) % frames) * kChannels + static_cast<size_t>(c)];
    }
    float ReadFractional(float delay, int c) const
    {
        // The lower limit of 1 keeps the read off the slot at the write position, which the chorus
        // has not yet filled for this frame. The upper limit keeps whole + 1 within the ring.
        const float clamped = std::clamp(delay, 1.0f, static_cast<float>(frames - 1));
        const auto whole = static_cast<size_t>(clamped);
        const float fraction = clamped - static_cast<float>(whole);
        // Blends the two neighbouring frames by the fraction: a delay of 10.25 takes 0.75 of frame
        // 10 and 0.25 of frame 11.
        return Read(whole, c) * (1.0f - fraction) + Read(whole + 1, c) * fraction;
    }
    size_t frames, write = 0;
    std::vector<float> samples;
};

struct FlatChorus
{
    void Run(const float* in, float* out)
    {
        // 40 ms is 1920 frames, and the step advances the modulation at 0.8 turns per second.
        const float delayFrames = 40.0f * kRate / 1000.0f, step = kTwoPi * 0.8f / kRate;
        for (unsigned int i = 0; i < kBlockFrames; ++i)
        {
            std::array<float, 3> delays{};
            // Three taps, each a quarter turn apart in the modulation and swinging 3 percent
            // around 1920 frames, so between about 1862 and 1978. They are worked out once a frame
            // and shared by both channels.
            for (size_t t = 0; t < 3; ++t)
                delays[t] = delayFrames * (1.0f + 0.03f * std::sin(phase + static_cast<float>(t) * kTwoPi / 4.0f));
            for (int c = 0; c < kChannels; ++c)
            {
                const size_t at = i * kChannels + static_cast<size_t>(c);
                const float x = in[at];
                float sum = x * 0.5f;
                for (float delay : delays)
                    sum += line.ReadFractional(delay, c) * 0.5f;
                // The input is stored after the taps are read and without any of the output, so
                // the chorus has no feedback.
                line.samples[line.write * kChannels + static_cast<size_t>(c)] = x;
                out[at] = sum;
            }
            line.write = (line.write + 1) % line.frames;
            // Wrapping the phase keeps it small; a float that grew without limit would lose the
            // precision that the tiny step needs.
            phase = std::fmod(phase + step, kTwoPi);
        }
    }
    // About 9600 frames, far more than the longest delay of 1978, so the clamp in ReadFractional
    // does not come into play.
    FlatLine line{static_cast<size_t>(0.2f * kRate) + 2};
    float phase = 0.0f;
};

// The reverb's default room: 8 combs and 4 all-passes per channel after the
// shaping poles, with four early taps from the predelay.
struct FlatReverb
{
    // Comb and all-pass lengths are in samples at 44.1 kHz and are rescaled to the running rate in
    // the constructor; the early taps are in seconds.
    static constexpr std::array<size_t, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<size_t, 4> kAllPasses{556, 441, 341, 225};
    static constexpr std::array<float, 4> kTaps{0.0f, 0.0043f, 0.0097f, 0.0151f};
    // One index serves for reading and writing: the slot about to be overwritten holds the oldest
    // sample, so the delay is the length of the loop.
    struct Ring
    {
        std::vector<float> samples;
        size_t at = 0;
    };
    struct Channel
    {
        std::array<Ring, 8> combs;
        std::array<float, 8> stores{};
        std::array<Ring, 4> allPasses;
        float high = 0.0f, low = 0.0f;
    };
    FlatReverb()
    {
        const float scale = kRate / 44100.0f;
        for (size_t i = 0; i < kCombs.size(); ++i)
        {
            length[i] = static_cast<size_t>(static_cast<float>(kCombs[i]) * scale);
            const float seconds = static_cast<float>(length[i]) / kRate;
            // The feedback makes a comb fall by 60 dB in 1 second. The first comb is 1214 frames,
            // or 0.0253 s, which gives 10^-0.0759 = 0.84.
            feedback[i] = std::pow(10.0f, -3.0f * seconds / 1.0f);
            // The ratio is the extra loss per pass that brings high frequencies down by 60 dB in
            // 0.5 seconds. The damping follows from it as the low-pass setting with that gain at
            // the top of the band: a ratio of 0.84 gives 0.16 / 1.84 = 0.087.
            const float ratio = std::pow(10.0f, -3.0f * seconds / 0.5f) / feedback[i];
            damping[i] = ratio >= 1.0f ? 0.0f : std::min(0.99f, (1.0f - ratio) / (1.0f + ratio));
        }
        // The second channel's rings are 23 samples longer before scaling, so the two channels do
        // not produce the same tail.
        for (size_t c = 0; c < kChannels; ++c)
        {
            for (size_t i = 0; i < kCombs.size(); ++i)
                channels[c].combs[i].samples.assign(
                    static_cast<size_t>(static_cast<float>(kCombs[i] + 23 * c) * scale) + 1, 0.0f);
            for (size_t i = 0; i < kAllPasses.size(); ++i)
                channels[c].allPasses[i].samples.assign(
                    static_cast<size_t>(static_cast<float>(kAllPasses[i] + 23 * c) * scale) + 1, 0.0f);
        }
    }
    // Produces one sample of the late tail for one channel: the eight combs run side by side on
    // the same input and are summed, then the sum passes through the four all-passes one after
    // another.
    float Room(Channel& state, float input, int c)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < kCombs.size(); ++i)
        {
            Ring& ring = state.combs[i];
            // The minimum keeps the index inside the buffer. The first comb uses 1214 of its 1215
            // slots in channel 0 and 1237 of 1240 in channel 1.
            const size_t size = std::min(length[i] + 23 * static_cast<size_t>(c), ring.samples.size());
            ring.at %= size;
            const float y = ring.samples[ring.at];
            // A one-pole low-pass inside the feedback loop, so the highs die away faster than the
            // lows. The sum below takes the undamped sample.
            state.stores[i] = y * (1.0f - damping[i]) + state.stores[i] * damping[i];
            ring.samples[ring.at] = input + state.stores[i] * feedback[i];
            ring.at = (ring.at + 1) % size;
            sum += y;
        }
        for (Ring& ring : state.allPasses)
        {
            // The output is computed from the old slot before that slot is overwritten, and then
            // becomes the input of the next all-pass.
            const float delayed = ring.samples[ring.at], y = delayed - sum * 0.7f;
            ring.samples[ring.at] = sum + delayed * 0.7f;
            ring.at = (ring.at + 1) % ring.samples.size();
            sum = y;
        }
        return sum;
    }
    void Run(const float* in, float* out)
    {
        // One-pole coefficients for splitting at 5 kHz and 250 Hz, about 0.48 and 0.032. A larger
        // value follows the input faster.
        const float hfPole = 1.0f - std::exp(-kTwoPi * 5000.0f / kRate);
        const float lfPole = 1.0f - std::exp(-kTwoPi * 250.0f / kRate);
        // 960 frames to the first reflection and 960 + 1920 = 2880 to the late tail, both well
        // within the predelay ring of about 21,600 frames.
        const float reflectionsDelay = 0.02f * kRate, lateDelay = reflectionsDelay + 0.04f * kRate;
        for (unsigned int i = 0; i < kBlockFrames; ++i)
        {
            for (int c = 0; c < kChannels; ++c)
            {
                const size_t at = i * kChannels + static_cast<size_t>(c);
                const float x = in[at];
                Channel& state = channels[static_cast<size_t>(c)];
                state.high += hfPole * (x - state.high);
                state.low += lfPole * (x - state.low);
                // The three bands add back up to x apart from rounding, so this carries the cost
                // of the shaping without changing the signal. It is stored before the taps below
                // read from the ring.
                predelay.samples[predelay.write * kChannels + static_cast<size_t>(c)] =
                    state.low + (state.high - state.low) + (x - state.high);
                float early = 0.0f;
                for (float tap : kTaps)
                    early += predelay.ReadFractional(reflectionsDelay + tap * kRate, c);
                const float late = Room(state, predelay.ReadFractional(lateDelay, c) * 0.015f, c);
                // With both gains at zero the output equals the input, yet the taps and the room
                // are still computed, so the row measures the full amount of work.
                out[at] = x + early * 0.25f * reflections + late * lateGain;
            }
            predelay.write = (predelay.write + 1) % predelay.frames;
        }
    }
    std::array<size_t, 8> length{};
    std::array<float, 8> feedback{}, damping{};
    std::array<Channel, kChannels> channels;
    FlatLine predelay{static_cast<size_t>(0.45f * kRate) + 2};
    // The default room (-10000 mB) silences both, as in the unit.
    float reflections = 0.0f, lateGain = 0.0f;
};

// The counterpart of RunUnit for the plain loops, with the same input, buffers and barriers, so
// that a pair of rows differs only in what processes the block. Filter state lives in the caller's
// object and runs on across iterations.
template <class Loop> void RunFlat(benchmark::State& state, Loop&& loop)
{
    std::vector<float> in = Block();
    std::vector<float> out(kBlockSamples);
    for (auto _ : state)
    {
        loop(in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LowPassUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_LOWPASS); }
void BM_LowPassLoop(benchmark::State& state)
{
    FlatBiquad biquad(false);
    RunFlat(state, [&](const float* in, float* out) { biquad.Run(in, out); });
}
void BM_HighPassUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_HIGHPASS); }
void BM_HighPassLoop(benchmark::State& state)
{
    FlatBiquad biquad(true);
    RunFlat(state, [&](const float* in, float* out) { biquad.Run(in, out); });
}
void BM_EchoUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_ECHO); }
void BM_EchoLoop(benchmark::State& state)
{
    FlatEcho echo;
    RunFlat(state, [&](const float* in, float* out) { echo.Run(in, out); });
}
void BM_DistortionUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_DISTORTION); }
void BM_DistortionLoop(benchmark::State& state) { RunFlat(state, &FlatDistortion); }
void BM_ChorusUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_CHORUS); }
void BM_ChorusLoop(benchmark::State& state)
{
    FlatChorus chorus;
    RunFlat(state, [&](const float* in, float* out) { chorus.Run(in, out); });
}
void BM_ReverbUnit(benchmark::State& state) { RunUnit(state, FMOD_DSP_TYPE_SFXREVERB); }
void BM_ReverbLoop(benchmark::State& state)
{
    // Constructed before RunFlat starts timing, so sizing the rings and computing the feedback are
    // not measured.
    FlatReverb reverb;
    RunFlat(state, [&](const float* in, float* out) { reverb.Run(in, out); });
}
void BM_MemcpyFloor(benchmark::State& state)
{
    // Copies the 2048 floats of the block, which is the least that any row here has to read and
    // write.
    RunFlat(state, [](const float* in, float* out) { std::memcpy(out, in, sizeof(float) * kBlockSamples); });
}

BENCHMARK(BM_LowPassUnit);
BENCHMARK(BM_LowPassLoop);
BENCHMARK(BM_HighPassUnit);
BENCHMARK(BM_HighPassLoop);
BENCHMARK(BM_EchoUnit);
BENCHMARK(BM_EchoLoop);
BENCHMARK(BM_DistortionUnit);
BENCHMARK(BM_DistortionLoop);
BENCHMARK(BM_ChorusUnit);
BENCHMARK(BM_ChorusLoop);
BENCHMARK(BM_ReverbUnit);
BENCHMARK(BM_ReverbLoop);
BENCHMARK(BM_MemcpyFloor);

void PrintRatios(const RatioReporter& reporter)
{
    const double floor = reporter.Time("BM_MemcpyFloor");
    // The row names are put together from these stems, so a filter's two benchmark functions have
    // to be called BM_, the stem, then Unit or Loop.
    for (const char* name : {"LowPass", "HighPass", "Echo", "Distortion", "Chorus", "Reverb"})
    {
        const double unit = reporter.Time(std::string("BM_") + name + "Unit");
        const double loop = reporter.Time(std::string("BM_") + name + "Loop");
        // A filter's line is left out unless its unit, its loop and the floor all have a time
        // above zero, so the ratios do not divide by zero.
        if (unit > 0 && loop > 0 && floor > 0)
            std::printf("%s: unit %.0f ns, flat loop %.0f ns, memcpy floor %.0f ns: unit/loop %.2f, unit/floor %.1f\n",
                        name, unit, loop, floor, unit / loop, unit / floor);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
