// Internal calls of MoxelEngine.Component and MoxelEngine.Behaviour.
#pragma once

void RegisterComponentBindings();
