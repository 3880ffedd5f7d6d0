// Internal calls of Time: the time manager's frame time, deltas, time scale
// and real time.
#pragma once

void RegisterTimeBindings();
