// The kit's error texts, one per result.
#include <iterator>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace
{
// Indexed by the numeric value of FMOD_RESULT, so the position of a line is its meaning:
// FMOD_ERR_FILE_NOTFOUND is 23 and reads the entry at index 23. Numbers the enum leaves out still
// need a line here, because dropping one would shift every later text onto the wrong result.
const char* const kErrorTexts[] = {
    "No errors.",
    "The resource is already locked.",
    "The kit was asked for something it cannot do in its current state.",
    "Error 3 (not used by this kit).",
    "Error 4 (not used by this kit).",
    "Error 5 (not used by this kit).",
    "Error 6 (not used by this kit).",
    "Error 7 (not used by this kit).",
    "Error 8 (not used by this kit).",
    "Error 9 (not used by this kit).",
    "No free channel is left to play on.",
    "The channel was taken by a sound of higher priority.",
    "Error 12 (not used by this kit).",
    "Error 13 (not used by this kit).",
    "The DSP units cannot be connected that way.",
    "The DSP unit's channel format does not fit its connection.",
    "The DSP unit was not found.",
    "The DSP unit is running and cannot be changed now.",
    "The DSP unit has too many connections.",
    "The file could not be read or closed.",
    "The file could not be positioned.",
    "The medium holding the file went away.",
    "The end of the file came before the data asked for.",
    "The file was not found or may not be opened.",
    "The file is not wanted.",
    "The data is in a format the kit does not know.",
    "A web request failed.",
    "Error 27 (not used by this kit).",
    "Error 28 (not used by this kit).",
    "Error 29 (not used by this kit).",
    "Error 30 (not used by this kit).",
    "The kit system is not initialised.",
    "The kit system is already initialised.",
    "An internal error of the kit.",
    "The address is not valid.",
    "A value that is not a finite number was given.",
    "The object handle is not valid.",
    "A parameter is not valid for this call.",
    "The position is not valid.",
    "The speaker is not valid for the speaker mode.",
    "The sync point is not valid.",
    "The vector is not valid.",
    "The most audible channels are already playing.",
    "Not enough memory.",
    "Memory cannot be referenced in place.",
    "Not enough sound memory.",
    "The call needs a 2D sound.",
    "The call needs a 3D sound.",
    "The call needs hardware mixing.",
    "The call needs software mixing.",
    "The network connection failed.",
    "A network socket could not be opened.",
    "The URL is not valid.",
    "The network operation would block.",
    "The data is not ready yet.",
    "The output device is in use by another program.",
    "The output buffer could not be created.",
    "The output device refused a call.",
    "The output devices could not be listed.",
    "The output device does not take this format.",
    "The output device could not be initialised.",
    "The output has no hardware mixing.",
    "The output has no software mixing.",
    "Panning is not possible here.",
    "A plug-in failed.",
    "A plug-in has no instances left.",
    "A plug-in is missing.",
    "A plug-in's resource is missing.",
    "The sound is preloaded and cannot be changed.",
    "The kit does not support this.",
    "The kit's version does not match.",
};
constexpr char kUnknownError[] = "Unknown error.";
}  // namespace

// The text is static and never null; the caller must not free it.
const char* FMOD_ErrorString(FMOD_RESULT result)
{
    // Stops the build when the table outgrows the range the enum reserves. It does not check that
    // each text sits at the right index.
    static_assert(std::size(kErrorTexts) <= FMOD_RESULT_COUNT);
    const int index = static_cast<int>(result);
    // A cast can bring in any integer, so the range is checked before the number becomes an index.
    if (index < 0 || index >= FMOD_RESULT_COUNT)
        return kUnknownError;
    // The table ends at FMOD_ERR_VERSION, 70, while the range runs to 95: 69 finds its own text,
    // 80 falls through to the shared one.
    if (index < static_cast<int>(std::size(kErrorTexts)))
        return kErrorTexts[index];
    return "Error of the kit's reserved range.";
}

int FMOD_SpeakerModeChannels(FMOD_SPEAKERMODE mode)
{
    // Indexed by mode: surround is mode 4 with 5 channels, 5.1 is mode 5 with 6. If
    // FMOD_SPEAKERMODE_MAX grows without a new number here, the language fills the entry with 0.
    constexpr int kChannels[FMOD_SPEAKERMODE_MAX] = {0, 1, 2, 4, 5, 6, 8, 2};
    if (mode <= FMOD_SPEAKERMODE_RAW || mode >= FMOD_SPEAKERMODE_MAX)
        return 0;
    return kChannels[mode];
}
