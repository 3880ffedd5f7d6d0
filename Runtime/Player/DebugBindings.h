// How Debug's internal calls map a script log level to the engine's log mode.
#pragma once

// The log mode of a script log level: 0 log, 1 warning, 2 error; any other
// level (negative included) is logged as an assertion.
int ScriptLogLevelToMode(int level);
