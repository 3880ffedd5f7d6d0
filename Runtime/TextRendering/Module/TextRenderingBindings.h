// The text rendering module's internal calls, which its descriptor registers.
#pragma once

// TextGenerator, Font and TextMesh bindings over the text module's classes.
void RegisterTextRenderingBindings();
