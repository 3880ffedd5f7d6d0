#include "Platform/Host/AudioRouteChange.h"

#include "Platform/Host/NotificationCenter.h"

const char* const kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

void PostAudioRouteChange() { PostNotification(kAudioSessionRouteChangeNotification, nullptr, nullptr); }
