// The game view's content orientation as other threads may read it: the
// view code publishes each change on the main thread, and the motion
// queue's accelerometer handler reads the latest value.
#pragma once

void PublishContentOrientation(int orientation);
// Portrait (1) until the view publishes.
int ReadContentOrientation();
