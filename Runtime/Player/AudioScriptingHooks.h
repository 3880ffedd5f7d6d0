// The scripting side of sound: managed sample arrays, the script filters'
// and script clips' calls, the kit threads' attachment and the script
// components' filter units, installed over the audio code's hooks while the
// audio manager's class is registered.
#pragma once

void InstallAudioScriptingHooks();
void RemoveAudioScriptingHooks();
