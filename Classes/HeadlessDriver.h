// Until the application shell exists, the program drives the shell's calls
// itself, in the shell's order and without a window: engine start without
// graphics, a null graphics device, graphics start, application load, the
// frames, clean-up.
#pragma once

// "-frames <count>"; one frame when absent.
int GetRequestedFrameCount();

// The process's exit status: 0 after a normal run, 1 when a start-up stage
// failed (the shell's line is printed).
int RunHeadless(int frameCount);
