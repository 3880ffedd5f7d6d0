// The clock media playback is timed by: the monotonic clock in seconds, or a
// source the tests set so that playback time moves only when they move it.
#pragma once

using MediaTimeSource = double (*)();

double MediaHostTimeSeconds();
// Null restores the monotonic clock.
void SetMediaTimeSource(MediaTimeSource source);
