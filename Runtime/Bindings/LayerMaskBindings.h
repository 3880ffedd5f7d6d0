// Internal calls of LayerMask: the tag manager's layer names and numbers.
#pragma once

void RegisterLayerMaskBindings();
