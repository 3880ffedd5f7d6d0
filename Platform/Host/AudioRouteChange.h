// The audio output changing (a device added or removed): posted through the
// notification centre under the audio session's route-change name, so that
// playing media can resume.
#pragma once

extern const char* const AVAudioSessionRouteChangeNotification;

// Posts the route change now, on the main thread.
void PostAudioRouteChange();
