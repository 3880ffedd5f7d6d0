// The kit's user file callbacks over a download (a WWW request) that may
// still be arriving: the kit opens, reads, seeks and closes the bytes
// received so far. The "file name" the kit passes is the download itself.
// Reads never wait: the end of what has arrived reads as the end of the
// file, a position beyond it as not ready. Every access holds the
// download's partial-data lock, which its transfer holds around appends.
#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"

class WWW;

// One open download file, from a successful open to its close. It does not
// keep the download alive: the clip that reads the download holds it, and
// releases it only after its sound (and with it every read) is gone.
struct WWWStreamHandle
{
    uint32_t position = 0;
    WWW* download = nullptr;
    // The estimated total size given to the kit at opening.
    uint32_t size = 0;
};

// The size the kit is told: received ÷ progress, saturated to 32 bits
// (4294967295 while the total length is unknown and the progress 0).
uint32_t EstimateDownloadSize(double progress, size_t received);

FMOD_RESULT WWWStreamOpen(const char* name, int unicode, unsigned int* filesize, void** handle, void** userdata);
FMOD_RESULT WWWStreamClose(void* handle, void* userdata);
FMOD_RESULT WWWStreamRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread, void* userdata);
FMOD_RESULT WWWStreamSeek(void* handle, unsigned int pos, void* userdata);
