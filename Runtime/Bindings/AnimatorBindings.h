// Internal calls of Animator: the name hash, trigger parameters by name and
// the runtime controller.
#pragma once

void RegisterAnimatorBindings();
