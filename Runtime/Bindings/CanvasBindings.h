// Internal calls of MoxelEngine.Canvas, CanvasGroup and CanvasRenderer.
#pragma once

void RegisterCanvasBindings();
