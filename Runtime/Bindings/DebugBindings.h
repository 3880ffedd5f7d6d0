// Internal calls of Debug: script log messages at their levels against a
// context object, script exceptions, the no-op line drawing and the build's
// debug flag.
#pragma once

// The log mode of a script log level: 0 log, 1 warning, 2 error; any other
// level (negative included) is logged as an assertion.
int ScriptLogLevelToMode(int level);

void RegisterDebugBindings();
