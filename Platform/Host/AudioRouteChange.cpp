/*
 * Posts the audio route change by name, with no object and no user info.
 */
#include "Platform/Host/AudioRouteChange.h"

#include "Platform/Host/NotificationCenter.h"

const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

void PostAudioRouteChange() { PostNotification(AVAudioSessionRouteChangeNotification, nullptr, nullptr); }
