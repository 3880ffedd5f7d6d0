// The player module's internal calls, which its descriptor registers: the
// script-facing classes over the player's own managers and settings, and
// those over the host's services.
#pragma once

// Internal calls of Time: the time manager's frame time, deltas, time scale
// and real time.
void RegisterTimeBindings();

// Internal calls of Random, on the engine's draws
// (Runtime/Player/RandomBindings.h).
void RegisterRandomBindings();

// Internal calls of Debug: script log messages at their levels against a
// context object, script exceptions, the no-op line drawing and the build's
// debug flag.
void RegisterDebugBindings();

// Internal calls of SystemInfo: the device's unique identifier, which here
// is the installation's own UUID.
void RegisterSystemInfoBindings();

// Internal calls of LayerMask: the tag manager's layer names and numbers.
void RegisterLayerMaskBindings();

// Internal calls of Application: the loaded scene and scene loading, the
// player's facts (playing, platform, version), its data folders, calls to
// a hosting page (logged only), opening URLs and network reachability; and
// Object.DontDestroyOnLoad over the loaded scene's record.
void RegisterApplicationBindings();

// Internal calls of MoxelEngine.PlayerPrefs over the host's preference store.
void RegisterPlayerPrefsBindings();

// Internal calls of MoxelEngine.iOS.LocalNotification and
// NotificationServices: each script notification owns a native holder of
// one notification dictionary, scheduled, cancelled and listed through the
// host's scheduler, with its user info converted to and from script
// collections (Runtime/Player/DictionaryConversion.h).
void RegisterLocalNotificationBindings();
