// What the audio manager asks of the player, which sits above it and
// installs the answers at start-up: the player's pause state, the two audio
// switches of the player settings and the frame's delta time. Without the
// player everything answers "off" and 0.
#pragma once

struct AudioPlayerQueries
{
    bool (*isPlayerPaused)() = nullptr;
    bool (*overrideIPodMusic)() = nullptr;
    bool (*prepareIOSForRecording)() = nullptr;
    float (*frameDeltaTime)() = nullptr;
};

void SetAudioPlayerQueries(const AudioPlayerQueries& queries);
bool AudioIsPlayerPaused();
bool AudioOverrideIPodMusic();
bool AudioPrepareIOSForRecording();
float AudioFrameDeltaTime();
