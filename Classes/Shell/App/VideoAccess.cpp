// The installed video layer's entry points.
#include "Classes/Shell/App/VideoAccess.h"

namespace
{
// Borrowed, never freed here; null while no video layer is installed.
const VideoAccess* g_Access = nullptr;
}  // namespace

void SetVideoAccess(const VideoAccess* access) { g_Access = access; }

// The null test comes first, so without a layer this gives the same false as a movie that was not
// presented.
bool PresentInstalledFullScreenMovie() { return g_Access != nullptr && g_Access->presentFullScreenMovie(); }

void StopInstalledFullScreenMovie()
{
    if (g_Access != nullptr)
        g_Access->stopFullScreenMovie();
}

bool DispatchTouchesToInstalledMovie(const HostTouchEvent& event)
{
    return g_Access != nullptr && g_Access->dispatchTouchesToMovie(event);
}
