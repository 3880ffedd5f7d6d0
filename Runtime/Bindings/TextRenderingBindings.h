// TextGenerator, Font and TextMesh bindings over the text rendering module.
#pragma once

void RegisterTextRenderingBindings();
