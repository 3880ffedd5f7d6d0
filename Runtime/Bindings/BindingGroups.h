// The registration function of every binding group: each registers the
// internal calls of one group of scripting-API classes at the script
// runtime's start-up. BindingRegistration.cpp lists the groups in
// registration order; the immediate-mode GUI group registers the sub-groups
// that follow it here.
#pragma once

// Internal calls of MoxelEngine.Object and MoxelEngine.ScriptableObject:
// cloning, destruction, search by type, names, hide flags and the native
// half of scriptable objects.
void RegisterObjectBindings();

// Internal calls of MoxelEngine.Component and MoxelEngine.Behaviour.
void RegisterComponentBindings();

// Internal calls of MoxelEngine.GameObject: creation, search by name and
// tag, activation, layer, tag, component queries, AddComponent and
// SendMessage. The component bindings share the game-object side of the
// operations they forward to their game object.
void RegisterGameObjectBindings();

// Internal calls of Transform and RectTransform: positions, rotations and
// scales in local and world space, matrices and conversions, the hierarchy
// (parent, children, sibling order, search by path) and the rectangle's
// anchors, position, size and pivot.
void RegisterTransformBindings();

// The internal calls of the math value types: Quaternion, Matrix4x4,
// Bounds, Rendering.SphericalHarmonicsL2, and the native half of Gradient.
void RegisterMathBindings();

// Internal calls of the screen elements: MoxelEngine.GUITexture's colour,
// texture and pixel inset, and MoxelEngine.GUILayer's hit test.
void RegisterGUIElementBindings();

// Internal calls of Application: the loaded scene and scene loading, the
// player's facts (playing, platform, version), its data folders, calls to
// a hosting page (logged only), opening URLs and network reachability.
void RegisterApplicationBindings();

// The camera's ray tests into the 3D and 2D physics scenes.
void RegisterCameraRaycastBindings();

// Internal calls of MoxelEngine.Screen: the screen manager's size, DPI,
// full-screen state and resolution requests.
void RegisterScreenBindings();

// Internal calls of MoxelEngine.Display over the shell's display manager.
// A display is named by the native handle the script holds; only handles of
// displays the display manager lists now are used, any other reads as no
// display (zero sizes, null buffers, requests ignored).
void RegisterDisplayBindings();

// Internal calls of MoxelEngine.PlayerPrefs over the host's preference store.
void RegisterPlayerPrefsBindings();

// Internal calls of MoxelEngine.iOS.LocalNotification and
// NotificationServices: each script notification owns a native holder of
// one notification dictionary, scheduled, cancelled and listed through the
// host's scheduler, with its user info converted to and from script
// collections.
void RegisterLocalNotificationBindings();

// Internal calls of MoxelEngine.Resources (assets by path from the resource
// table, every object of a type), MoxelEngine.TextAsset (its text and
// bytes) and MoxelEngine.AsyncOperation (releasing the native operation).
void RegisterResourcesBindings();

// Internal calls of MoxelEngine.WWW: making the engine request behind a
// script's WWW (its m_Ptr), reading its body, text headers, error, progress,
// texture and bundle, and letting go of it. Every call but InitWWW and
// DestroyWWW raises "WWW class has already been disposed." once m_Ptr is null.
void RegisterWWWBindings();

// Internal calls of MoxelEngine.AssetBundle (its main asset, assets by name
// and type, unloading) and MoxelEngine.AssetBundleCreateRequest (the bundle
// its creation operation made, and turning its compatibility check off).
void RegisterAssetBundleBindings();

// The immediate-mode GUI's binding group: GUI, GUIUtility and
// GUILayoutUtility, GUIStyle with GUIStyleState and RectOffset, Event and
// TouchScreenKeyboard.
void RegisterIMGUIBindings();

// Internal calls of MoxelEngine.SocialPlatforms.GameCenter's GameCenterPlatform
// and GcLeaderboard, over the layer the shell installs (GameCenterBindings.h).
void RegisterGameCenterBindings();

// GUI's internal calls: the settings, labels, buttons and modal windows.
void RegisterGUIBindings();

// GUIUtility's and GUILayoutUtility's internal calls.
void RegisterGUIUtilityBindings();

// GUIStyle's, GUIStyleState's and RectOffset's internal calls.
void RegisterGUIStyleBindings();

// Event's internal calls.
void RegisterEventBindings();

// TouchScreenKeyboard's internal calls, over the keyboard functions the shell
// installs (TouchScreenKeyboardBindings.h).
void RegisterTouchScreenKeyboardBindings();

// Internal calls of the backend SDK's Parse.ParseClient,
// Parse.ParseAnalytics, queries, objects and tasks: the client's start over
// its store, analytics events, queries and saves as tasks.
void RegisterParseBindings();
// Drops the tasks scripts hold and closes the client ParseClient.Initialize
// opened, once its worker is idle: the engine's teardown does it before the
// runtime stops under the worker, and a test before its next Initialize
// opens a client of its own folder.
void CloseParseClient();

// Tollfen.LocalServices' internal call: whether the environment variable
// below is "1", which has the service SDKs answer from the data's fixtures.
inline constexpr char kLocalServicesVariable[] = "PELLMORA_LOCAL_SERVICES";
void RegisterLocalServicesBindings();
