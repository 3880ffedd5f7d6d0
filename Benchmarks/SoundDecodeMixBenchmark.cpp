// The audio kit's sound creation and voice mixing beside their peers.
// Decoding: a Vorbis and a WAV source made into kit samples through the file
// callbacks, beside libvorbisfile's ov_read_float and libsndfile's
// sf_readf_float on the same bytes in memory, with a floor of one memcpy of
// the decoded samples. Mixing: 32 playing stereo voices into one 1024-frame
// block, at unit pitch and at pitch 1.1, beside plain loops summing the same
// decoded channels with the same gains and pans (the second interpolating
// linearly), with floors of a memset of the output and memcpy of the
// sources. After the table, prints each ratio.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Benchmarks/RatioReporter.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/SoundDecoder.h"
#include "Platform/AudioKit/System.h"
#include "Tests/Platform/AudioKit/AudioKitTestSounds.h"

namespace
{
using namespace AudioKitTestSounds;

// The decode and mix rows share one lazily built kit, whose file table holds the same two-second
// stereo sine as WAV and as Vorbis. A decode row opens, decodes and closes its source inside the
// timed loop, so setup cost counts on both sides. A mix row builds its own set of voices first,
// which gives the kit and the plain loop the same samples, gains and pans, and times only the
// summing. The printed ratios find their rows by function name once the runs are over.
constexpr int kRate = 48000;
constexpr int kSourceFrames = kRate * 2;
constexpr unsigned int kBlockFrames = 1024;
constexpr int kVoices = 32;

// Owns the one audio system used here and fills the file table that the sounds are created from.
// Code that reads the table directly must have called TheKit() first, since the entries are only
// made in this constructor.
struct Kit
{
    Kit()
    {
        // The output type and the clock are process-wide settings, made before the system exists.
        // With no sound device and a clock that stays at 0.0, the blocks mixed are the ones the
        // benchmark asks for itself.
        FMOD_SetAutodetectOutput(FMOD_OUTPUTTYPE_NOSOUND);
        FMOD_SetMixClock(+[] { return 0.0; });
        FMOD::System_Create(&system);
        Files::Install(*system);
        // One channel per voice: Voices starts exactly kVoices sounds, so a larger voice count has
        // to raise this number too, which sharing the constant does.
        system->init(kVoices, FMOD_INIT_NORMAL, nullptr);
        Files::Table()["wav"] = Wav(2, kRate, Sine(2, kRate, kSourceFrames));
        // Both entries encode the same sine, 96,000 stereo frames, so the WAV and Vorbis rows
        // produce equal amounts of output and can be set against the same memcpy floor.
        Files::Table()["ogg"] = Vorbis(2, kRate, Sine(2, kRate, kSourceFrames));
    }
    ~Kit() { system->release(); }
    FMOD::System* system = nullptr;
};

Kit& TheKit()
{
    // Built on the first call and released at process exit, so the encoding of the two sources is
    // paid once. Call it ahead of a timed loop, or the first iteration would include it.
    static Kit kit;
    return kit;
}

void KitDecode(benchmark::State& state, const char* name)
{
    Kit& kit = TheKit();
    for (auto _ : state)
    {
        FMOD::Sound* sound = nullptr;
        // The name is a key of the file table, not a path on disk. FMOD_CREATESAMPLE asks for the
        // whole sound decoded into memory at creation, which puts the full decode inside this
        // call.
        kit.system->createSound(name, FMOD_CREATESAMPLE, nullptr, &sound);
        benchmark::DoNotOptimize(sound->Samples().data());
        sound->release();
    }
    // An item is one stereo frame, not one float, in all the decode rows, so their items per
    // second compare directly.
    state.SetItemsProcessed(state.iterations() * kSourceFrames);
}

void BM_KitDecodeWav(benchmark::State& state) { KitDecode(state, "wav"); }
void BM_KitDecodeVorbis(benchmark::State& state) { KitDecode(state, "ogg"); }

void BM_SndfileDirect(benchmark::State& state)
{
    // Needed for its side effect: constructing the kit fills the table read on the next line.
    Kit& kit = TheKit();
    const std::vector<unsigned char>& bytes = Files::Table()["wav"];
    // Allocated once outside the loop, so this row times the library's decoding without a buffer
    // allocation per iteration.
    std::vector<float> out(static_cast<size_t>(kSourceFrames) * 2);
    (void)kit;
    for (auto _ : state)
    {
        // A new cursor at offset 0 for each iteration, because the previous pass left its own at
        // the end of the data.
        VirtualFile file{bytes, 0};
        SF_VIRTUAL_IO io{&VirtualLength, &VirtualSeek, &VirtualRead, &VirtualWrite, &VirtualTell};
        // libsndfile wants the format field zero when opening a file for reading, which the empty
        // braces ensure.
        SF_INFO info{};
        SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
        // Counts frames rather than floats: 96,000 frames fill the 192,000 floats of the buffer.
        sf_readf_float(sound, out.data(), kSourceFrames);
        sf_close(sound);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSourceFrames);
}

// Read cursor over an encoded file that it does not own. The position never passes the size,
// because the read callback clamps each request to what is left.
struct VorbisMemory
{
    const std::vector<unsigned char>* bytes;
    size_t position;
};

void BM_VorbisfileDirect(benchmark::State& state)
{
    TheKit();
    const std::vector<unsigned char>& bytes = Files::Table()["ogg"];
    std::vector<float> out(static_cast<size_t>(kSourceFrames) * 2);
    // Only reading is supplied. Without a seek callback libvorbisfile treats the source as a
    // forward-only stream, and without a close callback ov_clear leaves the cursor to the loop
    // body that owns it.
    const ov_callbacks callbacks{+[](void* target, size_t size, size_t count, void* source) -> size_t {
                                     auto* memory = static_cast<VorbisMemory*>(source);
                                     const size_t take =
                                         std::min(size * count, memory->bytes->size() - memory->position);
                                     std::memcpy(target, memory->bytes->data() + memory->position, take);
                                     memory->position += take;
                                     // The contract is that of fread: the count of whole items
                                     // read, with 0 meaning the end of the data.
                                     return take / size;
                                 },
                                 nullptr, nullptr, nullptr};
    for (auto _ : state)
    {
        VorbisMemory memory{&bytes, 0};
        OggVorbis_File file;
        ov_open_callbacks(&memory, &file, nullptr, 0, callbacks);
        size_t frames = 0;
        int section = 0;
        float** planes = nullptr;
        long got = 0;
        // One call hands back at most 4096 frames and often fewer, so the loop runs until 0 at the
        // end of the stream or a negative error code.
        while ((got = ov_read_float(&file, &planes, 4096, &section)) > 0)
        {
            for (long i = 0; i < got; ++i)
            {
                // The decoder returns one plane per channel and keeps ownership of them until its
                // next call. Interleaving here gives the same left, right layout as the other
                // decode rows; frame 3 goes to floats 6 and 7.
                out[(frames + i) * 2] = planes[0][i];
                out[(frames + i) * 2 + 1] = planes[1][i];
            }
            frames += static_cast<size_t>(got);
        }
        ov_clear(&file);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSourceFrames);
}

void BM_MemcpyDecodedFloor(benchmark::State& state)
{
    std::vector<float> in(static_cast<size_t>(kSourceFrames) * 2, 0.25f), out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSourceFrames);
}

// 32 voices of the WAV, each with its own gain and pan.
struct Voices
{
    explicit Voices(float pitch)
    {
        Kit& kit = TheKit();
        // Looping matters because the source lasts only 96,000 / 1024 = 93.75 blocks at unit
        // pitch, and the benchmark mixes for far longer. Without it the voices would run out and
        // later blocks would cost less.
        kit.system->createSound("wav", FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL, nullptr, &sound);
        for (int i = 0; i < kVoices; ++i)
        {
            FMOD::Channel* channel = nullptr;
            kit.system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
            // Gains run from 0.5 to 0.81 and pans from -1 to 0.9375, with voice 16 in the centre.
            // The values are kept so that PlainMix can apply exactly what the channels were given.
            gains.push_back(0.5f + 0.01f * i);
            pans.push_back(-1.0f + 2.0f * i / kVoices);
            channel->setVolume(gains.back());
            channel->setPan(pans.back());
            // Pitch is expressed as a playback rate: 1.1 turns 48,000 into 52,800.
            channel->setFrequency(kRate * pitch);
            channels.push_back(channel);
        }
    }
    ~Voices() { sound->release(); }
    FMOD::Sound* sound = nullptr;
    std::vector<FMOD::Channel*> channels;
    std::vector<float> gains, pans;
};

void KitMix(benchmark::State& state, float pitch)
{
    Voices voices(pitch);
    std::vector<float> out(kBlockFrames * 2);
    for (auto _ : state)
    {
        // Each call continues from where the last block stopped, so successive iterations walk
        // through the source instead of mixing the same frames again.
        TheKit().system->MixFrames(kBlockFrames, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

void PlainMix(benchmark::State& state, float pitch)
{
    Voices voices(pitch);
    // Reads the kit's own decoded samples, so decoding differences cannot enter the mix ratio. It
    // is a reference, valid while voices holds the sound.
    const AudioKitSampleVector& samples = voices.sound->Samples();
    const size_t frames = samples.size() / 2;
    std::vector<float> out(kBlockFrames * 2);
    // Positions are in source frames and survive from block to block. They are doubles so that a
    // fractional step stays accurate near frame 96,000.
    std::vector<double> positions(kVoices, 0.0);
    for (auto _ : state)
    {
        // The voices are added into the block, so it has to start from silence each time.
        std::memset(out.data(), 0, out.size() * sizeof(float));
        for (int v = 0; v < kVoices; ++v)
        {
            // Panning only turns down the side being moved away from. Voice 24 has gain 0.74 and
            // pan 0.5, giving left 0.37 and right 0.74; voice 0, at pan -1, has right 0.
            const float left = voices.gains[v] * (voices.pans[v] > 0.0f ? 1.0f - voices.pans[v] : 1.0f);
            const float right = voices.gains[v] * (voices.pans[v] < 0.0f ? 1.0f + voices.pans[v] : 1.0f);
            double position = positions[v];
            for (unsigned int f = 0; f < kBlockFrames; ++f)
            {
                const size_t index = static_cast<size_t>(position);
                // The last frame interpolates towards frame 0, which keeps the loop seam
                // continuous and the index in range.
                const size_t next = index + 1 < frames ? index + 1 : 0;
                const float t = static_cast<float>(position - static_cast<double>(index));
                const float l = samples[index * 2] + (samples[next * 2] - samples[index * 2]) * t;
                const float r = samples[index * 2 + 1] + (samples[next * 2 + 1] - samples[index * 2 + 1]) * t;
                out[f * 2] += l * left;
                out[f * 2 + 1] += r * right;
                position += pitch;
                // Subtracting the length instead of resetting to 0 keeps the fraction: 95,999.5 +
                // 1.1 becomes 0.6. One subtraction is enough because the step is far below the
                // source length.
                if (position >= static_cast<double>(frames))
                    position -= static_cast<double>(frames);
            }
            positions[v] = position;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

void BM_KitMixUnitPitch(benchmark::State& state) { KitMix(state, 1.0f); }
void BM_PlainMixUnitPitch(benchmark::State& state) { PlainMix(state, 1.0f); }
void BM_KitMixPitch1_1(benchmark::State& state) { KitMix(state, 1.1f); }
void BM_PlainLerpMixPitch1_1(benchmark::State& state) { PlainMix(state, 1.1f); }

void BM_MemsetOutputFloor(benchmark::State& state)
{
    std::vector<float> out(kBlockFrames * 2);
    for (auto _ : state)
    {
        std::memset(out.data(), 0, out.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

void BM_MemcpySourcesFloor(benchmark::State& state)
{
    // The data a unit-pitch mix reads for one block: 1024 frames x 2 channels x 32 voices = 65,536
    // floats, or 262,144 bytes.
    std::vector<float> in(kBlockFrames * 2 * kVoices, 0.25f), out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

BENCHMARK(BM_KitDecodeWav);
BENCHMARK(BM_SndfileDirect);
BENCHMARK(BM_KitDecodeVorbis);
BENCHMARK(BM_VorbisfileDirect);
BENCHMARK(BM_MemcpyDecodedFloor);
BENCHMARK(BM_KitMixUnitPitch);
BENCHMARK(BM_PlainMixUnitPitch);
BENCHMARK(BM_KitMixPitch1_1);
BENCHMARK(BM_PlainLerpMixPitch1_1);
BENCHMARK(BM_MemsetOutputFloor);
BENCHMARK(BM_MemcpySourcesFloor);

void PrintRatios(const RatioReporter& reporter)
{
    // The names must match the registered functions exactly, as they are the lookup keys. A ratio
    // above 1 means the first row took longer than the second.
    const struct
    {
        const char* what;
        const char* ours;
        const char* peer;
    } kPairs[] = {
        {"WAV decode kit/libsndfile", "BM_KitDecodeWav", "BM_SndfileDirect"},
        {"Vorbis decode kit/libvorbisfile", "BM_KitDecodeVorbis", "BM_VorbisfileDirect"},
        {"WAV decode kit/memcpy floor", "BM_KitDecodeWav", "BM_MemcpyDecodedFloor"},
        {"32-voice mix kit/plain loop", "BM_KitMixUnitPitch", "BM_PlainMixUnitPitch"},
        {"32-voice mix at 1.1 kit/plain lerp loop", "BM_KitMixPitch1_1", "BM_PlainLerpMixPitch1_1"},
        {"plain loop/memset floor", "BM_PlainMixUnitPitch", "BM_MemsetOutputFloor"},
        {"plain loop/memcpy sources floor", "BM_PlainMixUnitPitch", "BM_MemcpySourcesFloor"},
    };
    for (const auto& pair : kPairs)
    {
        const double ours = reporter.Time(pair.ours);
        const double peer = reporter.Time(pair.peer);
        // A pair is printed only when both times are above zero, which also keeps the division
        // valid.
        if (ours > 0 && peer > 0)
            std::printf("%s: %.2f\n", pair.what, ours / peer);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    return RatioReporter::RunAll(argc, argv, [](const RatioReporter& reporter) { PrintRatios(reporter); });
}
