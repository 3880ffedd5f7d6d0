// What a run does with its shown frames beyond the player loop, from the
// command line: "-clear-color r,g,b[,a]" (0 to 1) clears the screen at the
// start of every frame; "-capture-png <file>" writes each frame of
// "-capture-frame N[,N...]" (0 when absent, counting the frames the shell
// shows from 0) as a PNG, read from the main display's screen after the frame
// was presented; a "%d" in the file name becomes the frame's number.
// "-screen-size WxH" sizes the headless screen; "-render-size WxH" and
// "-msaa N" ask the main display for that rendering size and sample count;
// "-virtual-displays WxH[,WxH...]" attaches external screens of those sizes;
// "-test-frame" draws the test frame (TestFrame.h) at the start of every frame.
// "-splash-png <file>" writes the splash (image and activity indicator) as
// it shows just before the engine's first frame replaces it.
#pragma once

struct RenderingSurfaceParams;

// Reads the switches for the run; values that do not parse are left out
// (the shell's switch check refuses them before the run starts).
void ReadHeadlessFrameRequest();
// After the frame has started, before its player loop.
void BeginHeadlessFrame();
// After the frame's player loop: captures it when it is a requested one.
void EndHeadlessFrame();
// The rendering size and sample count the run asked for, over the game's own.
void ApplyHeadlessRenderingRequest(RenderingSurfaceParams& params);
// Writes the splash frame when the run asked for it.
void WriteSplashFrameIfRequested();
// Once the run ended. False when a requested frame could not be written,
// the run ended before one (said on standard error with the number of frames
// shown), or the test frame was not drawn: the run then ends with status 1.
bool HeadlessFramesWritten();
