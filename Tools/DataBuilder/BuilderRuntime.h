// The engine as the data builder runs it: the runtime, the script root
// domain, the read manager and every engine class, registered and
// initialized as the player has them.
#pragma once

void StartBuilderRuntime();
void StopBuilderRuntime();
