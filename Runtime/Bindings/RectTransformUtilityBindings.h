// Internal calls of MoxelEngine.RectTransformUtility.
#pragma once

void RegisterRectTransformUtilityBindings();
