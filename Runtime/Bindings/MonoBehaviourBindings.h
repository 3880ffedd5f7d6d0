// Internal calls of MoxelEngine.MonoBehaviour: starting and stopping
// coroutines. (The Coroutine handle's release is the script glue's own.)
#pragma once

void RegisterMonoBehaviourBindings();
