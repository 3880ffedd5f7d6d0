// How the shell reaches video playback, a library above it (the movies stand
// on its controller, views and surfaces): the video layer installs its
// full-screen movie's entry points when the program starts (InstallVideo).
// Without them no movie shows, nothing is stopped and every touch reaches
// the game.
#pragma once

#include "Platform/Host/HostTouch.h"

struct VideoAccess
{
    // False when no movie was presented.
    bool (*presentFullScreenMovie)();
    void (*stopFullScreenMovie)();
    // True when the showing movie took the touches.
    bool (*dispatchTouchesToMovie)(const HostTouchEvent& event);
};

// Null removes it; the access must outlive its installation.
void SetVideoAccess(const VideoAccess* access);

bool PresentInstalledFullScreenMovie();
void StopInstalledFullScreenMovie();
bool DispatchTouchesToInstalledMovie(const HostTouchEvent& event);
