// The number of processors, asked of the system once and cached. Tests may
// override it (for example to run the job queue with no workers).
#pragma once

int GetProcessorCount();

// A count above 0 replaces the system's answer; 0 restores it.
void SetProcessorCountOverride(int count);
