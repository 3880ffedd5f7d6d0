// The output choice of the run and the WAV capture of the mix.
#include "Classes/Shell/App/ShellAudio.h"

#include <sndfile.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "Platform/AudioKit/System.h"
#include "Platform/Host/FrameTimer.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr int kDefaultCaptureRate = 48000;
constexpr int kDefaultCaptureChannels = 2;
constexpr char kTemporarySuffix[] = ".part";

// Written on the mixer thread, finished on the main thread.
struct WavCapture
{
    // Guards the fields below once the callback is set; the main thread writes path before that,
    // so the first block already finds it.
    std::mutex mutex;
    std::string path;
    SNDFILE* file = nullptr;
    bool failed = false;
    bool finished = false;

    // The caller holds the mutex and has set path. Opening waits for the first block because only
    // that block tells the rate and channel count. A failure sets failed, so later blocks return
    // at once and do not try again.
    bool Open(int rate, int channels)
    {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        file = sf_open((path + kTemporarySuffix).c_str(), SFM_WRITE, &info);
        failed = file == nullptr;
        return !failed;
    }
};

WavCapture g_Capture;

void CaptureBlock(const float* samples, unsigned int frames, int channels, int rate, void*)
{
    std::lock_guard<std::mutex> lock(g_Capture.mutex);
    // finished is tested under the mutex, so a block that arrives after the run ended cannot open
    // the file anew, although file is null again by then.
    if (g_Capture.finished || g_Capture.failed)
        return;
    if (g_Capture.file == nullptr && !g_Capture.Open(rate, channels))
        return;
    // The count is in frames, not single samples: 512 stereo frames are 1024 floats but must
    // return 512. A short write drops the later blocks and leaves the closing to FinishShellAudio.
    if (sf_writef_float(g_Capture.file, samples, frames) != static_cast<sf_count_t>(frames))
        g_Capture.failed = true;
}
}  // namespace

void ConfigureShellAudio(bool window)
{
    FMOD_SetAutodetectOutput(window ? FMOD_OUTPUTTYPE_SDL : FMOD_OUTPUTTYPE_HEADLESS);
    FMOD_SetMixClock(window ? nullptr : &GetManualClockSeconds);
    if (!HasCommandLineArgument("capture-wav"))
        return;
    // Set before the callback, which reads it on another thread. A path that is not empty also
    // tells FinishShellAudio that there is a capture to finish.
    g_Capture.path = GetCommandLineValue("capture-wav");
    FMOD_SetCaptureCallback(&CaptureBlock, nullptr);
}

bool FinishShellAudio()
{
    if (g_Capture.path.empty())
        return true;
    FMOD_SetCaptureCallback(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(g_Capture.mutex);
    g_Capture.finished = true;
    // A run that mixed nothing still leaves an empty file of the kit's format.
    if (g_Capture.file == nullptr && !g_Capture.failed)
        g_Capture.Open(kDefaultCaptureRate, kDefaultCaptureChannels);
    const std::string temporary = g_Capture.path + kTemporarySuffix;
    if (g_Capture.file != nullptr && sf_close(g_Capture.file) != 0)
        g_Capture.failed = true;
    g_Capture.file = nullptr;
    // The rename comes after a successful close, so the requested name never receives a partial
    // capture. After a failure it is not tried, and the temporary file is removed.
    if (g_Capture.failed || std::rename(temporary.c_str(), g_Capture.path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "-capture-wav: could not write '%s'\n", g_Capture.path.c_str());
        return false;
    }
    return true;
}
