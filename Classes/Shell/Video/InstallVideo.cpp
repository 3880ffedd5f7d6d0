// The full-screen movie's entry points as the shell reaches them.
#include "Classes/Shell/Video/InstallVideo.h"

#include "Classes/Shell/App/VideoAccess.h"
#include "Classes/Shell/Video/MPVideoContext.h"
#include "Classes/Shell/Video/MoviePresentGLES.h"

namespace
{
const VideoAccess kVideo = {&PresentFullScreenMovie, &MoxelStopFullScreenVideo, &DispatchTouchesToMovie};
}  // namespace

void InstallVideo() { SetVideoAccess(&kVideo); }
