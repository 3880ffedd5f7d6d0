#pragma once

// GUI's internal calls: the settings, labels, buttons and modal windows.
void RegisterGUIBindings();
