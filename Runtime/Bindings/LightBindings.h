// Internal calls of MoxelEngine.Light: its colour.
#pragma once

void RegisterLightBindings();
