/*
 * Holds one table of function pointers and answers the audio code's questions through it, with
 * false or 0 for a pointer that is null.
 */
#include "Runtime/Audio/AudioPlayerQueries.h"

namespace
{
AudioPlayerQueries g_Queries;
}  // namespace

// Replaces the whole table, so a pointer left null here also drops the earlier answer.
void SetAudioPlayerQueries(const AudioPlayerQueries& queries) { g_Queries = queries; }

bool AudioIsPlayerPaused() { return g_Queries.isPlayerPaused != nullptr && g_Queries.isPlayerPaused(); }

bool AudioOverrideIPodMusic() { return g_Queries.overrideIPodMusic != nullptr && g_Queries.overrideIPodMusic(); }

bool AudioPrepareIOSForRecording()
{
    return g_Queries.prepareIOSForRecording != nullptr && g_Queries.prepareIOSForRecording();
}

float AudioFrameDeltaTime() { return g_Queries.frameDeltaTime != nullptr ? g_Queries.frameDeltaTime() : 0.0f; }
