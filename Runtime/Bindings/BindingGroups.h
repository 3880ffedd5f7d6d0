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

// Internal calls of MoxelEngine.MonoBehaviour: starting and stopping
// coroutines. (The Coroutine handle's release is the script glue's own.)
void RegisterMonoBehaviourBindings();

// Internal calls of Transform and RectTransform: positions, rotations and
// scales in local and world space, matrices and conversions, the hierarchy
// (parent, children, sibling order, search by path) and the rectangle's
// anchors, position, size and pivot.
void RegisterTransformBindings();

// The internal calls of the math value types: Quaternion, Matrix4x4,
// Bounds, Rendering.SphericalHarmonicsL2, and the native half of Gradient.
void RegisterMathBindings();

// Internal calls of MoxelEngine.Camera: projection settings, viewport,
// point conversions, the ray through a screen point, the main camera and
// the camera lists. The camera's ray casts are the physics groups'.
void RegisterCameraBindings();

// Internal calls of MoxelEngine.Light: its colour.
void RegisterLightBindings();

// Internal calls of the screen elements: MoxelEngine.GUITexture's colour,
// texture and pixel inset, and MoxelEngine.GUILayer's hit test.
void RegisterGUIElementBindings();

// Internal calls of Application: the loaded scene and scene loading, the
// player's facts (playing, platform, version), its data folders, calls to
// a hosting page (logged only), opening URLs and network reachability.
void RegisterApplicationBindings();

// Internal calls of Time: the time manager's frame time, deltas, time scale
// and real time.
void RegisterTimeBindings();

// Internal calls of Random, on the engine's draws (RandomBindings.h).
void RegisterRandomBindings();

// Internal calls of Input: keys and mouse buttons by code (checked before
// the input manager is asked), virtual axes and buttons by name, the mouse
// as the touch screen reports it, touches, typed text and the input
// method's composition.
void RegisterInputBindings();

// Internal calls of Debug: script log messages at their levels against a
// context object, script exceptions, the no-op line drawing and the build's
// debug flag.
void RegisterDebugBindings();

// Internal calls of SystemInfo: the device's unique identifier, which here
// is the installation's own UUID.
void RegisterSystemInfoBindings();

// Internal calls of LayerMask: the tag manager's layer names and numbers.
void RegisterLayerMaskBindings();

// Internal calls of AudioListener (output volume and pause) and AudioSource
// (volume, pitch, clip, looping, play, stop, pause, one-shots). Registering
// them also gives the audio area its call of AudioSettings' handler.
void RegisterAudioBindings();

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

// Internal calls of MoxelEngine.Shader (lookup by name, property IDs) and
// MoxelEngine.Material (creation, shader, property values by ID).
void RegisterMaterialBindings();

// Internal calls of MoxelEngine.Sprite (its rectangles, border, texture and
// pixels-per-unit) and MoxelEngine.Sprites.DataUtility (texture rectangles,
// padding and minimum size for the UI).
void RegisterSpriteBindings();

// Internal calls of MoxelEngine.Mesh (creation, clearing, vertex channels,
// triangles, bounds) and MoxelEngine.MeshFilter (its mesh).
void RegisterMeshBindings();

// Internal calls of MoxelEngine.WWW: making the engine request behind a
// script's WWW (its m_Ptr), reading its body, text headers, error, progress,
// texture and bundle, and letting go of it. Every call but InitWWW and
// DestroyWWW raises "WWW class has already been disposed." once m_Ptr is null.
void RegisterWWWBindings();

// Internal calls of MoxelEngine.Texture (its size through the texture's own
// class), Texture2D (creation, the white texture, bilinear reads and image
// loading), RenderTexture (its stored size) and WebCamTexture (playing its
// camera).
void RegisterTextureBindings();

// Internal calls of MoxelEngine.AssetBundle (its main asset, assets by name
// and type, unloading) and MoxelEngine.AssetBundleCreateRequest (the bundle
// its creation operation made, and turning its compatibility check off).
void RegisterAssetBundleBindings();

// The immediate-mode GUI's binding group: GUI, GUIUtility and
// GUILayoutUtility, GUIStyle with GUIStyleState and RectOffset, Event and
// TouchScreenKeyboard.
void RegisterIMGUIBindings();

// Internal calls of MoxelEngine.Canvas, CanvasGroup and CanvasRenderer.
void RegisterCanvasBindings();

// Internal calls of MoxelEngine.RectTransformUtility.
void RegisterRectTransformUtilityBindings();

// TextGenerator, Font and TextMesh bindings over the text rendering module.
void RegisterTextRenderingBindings();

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
