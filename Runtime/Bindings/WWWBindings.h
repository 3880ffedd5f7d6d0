// Internal calls of MoxelEngine.WWW: making the engine request behind a
// script's WWW (its m_Ptr), reading its body, text headers, error, progress,
// texture and bundle, and letting go of it. Every call but InitWWW and
// DestroyWWW raises "WWW class has already been disposed." once m_Ptr is null.
#pragma once

void RegisterWWWBindings();
