// The engine's services handed to the audio kit: its memory under the
// audio labels and its file access through the virtual file system. The
// file callbacks open only files inside the bundle's data folder or a
// mounted archive, since the names come from data files that may have been
// downloaded.
#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Memory/MemoryLabels.h"

MemLabelIdentifier AudioKitMemoryLabel(FMOD_MEMORY_TYPE type);
void* AudioKitMemoryAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
void* AudioKitMemoryRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char* source);
void AudioKitMemoryFree(void* pointer, FMOD_MEMORY_TYPE type, const char* source);

// True when the absolute path is owned by a mounted handler or lies inside the data folder.
bool IsAudioFilePathAllowed(const char* absolutePath);

FMOD_RESULT AudioKitFileOpen(const char* name, int unicode, unsigned int* filesize, void** handle, void** userdata);
FMOD_RESULT AudioKitFileClose(void* handle, void* userdata);
FMOD_RESULT AudioKitFileRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                             void* userdata);
FMOD_RESULT AudioKitFileSeek(void* handle, unsigned int position, void* userdata);
