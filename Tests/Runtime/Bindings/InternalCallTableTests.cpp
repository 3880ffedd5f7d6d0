// Every internal call that the scripting API's classes make is registered
// before script code runs, by exactly one binding group: a missing binding
// shows here rather than when a script first reaches it. Each row is the
// full name a managed class's call site asks for; adding a binding adds
// its row.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/CoroutineBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
// clang-format off
const char* const kInternalCallsOfTheScriptingApi[] = {
    "MoxelEngine.Coroutine::ReleaseCoroutine()",
    "MoxelEngine.Object::Destroy(MoxelEngine.Object,System.Single)",
    "MoxelEngine.Object::DestroyImmediate(MoxelEngine.Object,System.Boolean)",
    "MoxelEngine.Object::DontDestroyOnLoad(MoxelEngine.Object)",
    "MoxelEngine.Object::FindObjectsOfType(System.Type)",
    "MoxelEngine.Object::FindSceneObjectsOfType(System.Type)",
    "MoxelEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(MoxelEngine.Object,MoxelEngine.Vector3&,MoxelEngine.Quaternion&)",
    "MoxelEngine.Object::Internal_CloneSingle(MoxelEngine.Object)",
    "MoxelEngine.Object::ToString(MoxelEngine.Object)",
    "MoxelEngine.Object::get_name()",
    "MoxelEngine.Object::set_hideFlags(MoxelEngine.HideFlags)",
    "MoxelEngine.Object::set_name(System.String)",
    "MoxelEngine.Component::BroadcastMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)",
    "MoxelEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)",
    "MoxelEngine.Component::GetComponentsForListInternal(System.Type,System.Object)",
    "MoxelEngine.Component::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)",
    "MoxelEngine.Component::get_gameObject()",
    "MoxelEngine.Component::get_transform()",
    "MoxelEngine.Behaviour::get_enabled()",
    "MoxelEngine.Behaviour::get_isActiveAndEnabled()",
    "MoxelEngine.Behaviour::set_enabled(System.Boolean)",
    "MoxelEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)",
    "MoxelEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)",
    "MoxelEngine.MonoBehaviour::StopAllCoroutines()",
    "MoxelEngine.MonoBehaviour::StopCoroutine(System.String)",
    "MoxelEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)",
    "MoxelEngine.MonoBehaviour::StopCoroutine_Auto(MoxelEngine.Coroutine)",
    "MoxelEngine.GameObject::Find(System.String)",
    "MoxelEngine.GameObject::FindGameObjectWithTag(System.String)",
    "MoxelEngine.GameObject::FindGameObjectsWithTag(System.String)",
    "MoxelEngine.GameObject::GetComponent(System.Type)",
    "MoxelEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)",
    "MoxelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)",
    "MoxelEngine.GameObject::Internal_AddComponentWithType(System.Type)",
    "MoxelEngine.GameObject::Internal_CreateGameObject(MoxelEngine.GameObject,System.String)",
    "MoxelEngine.GameObject::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)",
    "MoxelEngine.GameObject::SetActive(System.Boolean)",
    "MoxelEngine.GameObject::SetActiveRecursively(System.Boolean)",
    "MoxelEngine.GameObject::get_active()",
    "MoxelEngine.GameObject::get_activeInHierarchy()",
    "MoxelEngine.GameObject::get_activeSelf()",
    "MoxelEngine.GameObject::get_layer()",
    "MoxelEngine.GameObject::get_tag()",
    "MoxelEngine.GameObject::get_transform()",
    "MoxelEngine.GameObject::set_active(System.Boolean)",
    "MoxelEngine.GameObject::set_layer(System.Int32)",
    "MoxelEngine.GameObject::set_tag(System.String)",
    "MoxelEngine.ScriptableObject::CreateInstance(System.String)",
    "MoxelEngine.ScriptableObject::CreateInstanceFromType(System.Type)",
    "MoxelEngine.ScriptableObject::Internal_CreateScriptableObject(MoxelEngine.ScriptableObject)",
    "MoxelEngine.Transform::INTERNAL_get_position(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_set_position(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_get_localPosition(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_set_localPosition(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_get_localEulerAngles(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_set_localEulerAngles(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_get_rotation(MoxelEngine.Quaternion&)",
    "MoxelEngine.Transform::INTERNAL_set_rotation(MoxelEngine.Quaternion&)",
    "MoxelEngine.Transform::INTERNAL_get_localRotation(MoxelEngine.Quaternion&)",
    "MoxelEngine.Transform::INTERNAL_set_localRotation(MoxelEngine.Quaternion&)",
    "MoxelEngine.Transform::INTERNAL_get_localScale(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_set_localScale(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_get_lossyScale(MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_get_worldToLocalMatrix(MoxelEngine.Matrix4x4&)",
    "MoxelEngine.Transform::INTERNAL_get_localToWorldMatrix(MoxelEngine.Matrix4x4&)",
    "MoxelEngine.Transform::INTERNAL_CALL_TransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformDirection(MoxelEngine.Transform,MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_CALL_TransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::INTERNAL_CALL_InverseTransformPoint(MoxelEngine.Transform,MoxelEngine.Vector3&)",
    "MoxelEngine.Transform::get_parentInternal()",
    "MoxelEngine.Transform::set_parentInternal(MoxelEngine.Transform)",
    "MoxelEngine.Transform::SetParent(MoxelEngine.Transform,System.Boolean)",
    "MoxelEngine.Transform::get_childCount()",
    "MoxelEngine.Transform::GetChildCount()",
    "MoxelEngine.Transform::GetChild(System.Int32)",
    "MoxelEngine.Transform::SetAsFirstSibling()",
    "MoxelEngine.Transform::Find(System.String)",
    "MoxelEngine.RectTransform::INTERNAL_get_rect(MoxelEngine.Rect&)",
    "MoxelEngine.RectTransform::INTERNAL_get_anchorMin(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_set_anchorMin(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_get_anchorMax(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_set_anchorMax(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_get_anchoredPosition(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_set_anchoredPosition(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_get_sizeDelta(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_set_sizeDelta(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_get_pivot(MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransform::INTERNAL_set_pivot(MoxelEngine.Vector2&)",
    "MoxelEngine.Quaternion::INTERNAL_CALL_LookRotation(MoxelEngine.Vector3&,MoxelEngine.Vector3&)",
    "MoxelEngine.Quaternion::INTERNAL_CALL_Slerp(MoxelEngine.Quaternion&,MoxelEngine.Quaternion&,System.Single)",
    "MoxelEngine.Quaternion::INTERNAL_CALL_Inverse(MoxelEngine.Quaternion&)",
    "MoxelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(MoxelEngine.Quaternion&)",
    "MoxelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(MoxelEngine.Vector3&)",
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Inverse(MoxelEngine.Matrix4x4&)",
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Transpose(MoxelEngine.Matrix4x4&)",
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_Invert(MoxelEngine.Matrix4x4&,MoxelEngine.Matrix4x4&)",
    "MoxelEngine.Matrix4x4::get_isIdentity()",
    "MoxelEngine.Matrix4x4::INTERNAL_CALL_TRS(MoxelEngine.Vector3&,MoxelEngine.Quaternion&,MoxelEngine.Vector3&)",
    "MoxelEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,System.Single)",
    "MoxelEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)",
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_Contains(MoxelEngine.Bounds&,MoxelEngine.Vector3&)",
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(MoxelEngine.Bounds&,MoxelEngine.Vector3&)",
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(MoxelEngine.Ray&,MoxelEngine.Bounds&,System.Single&)",
    "MoxelEngine.Bounds::INTERNAL_CALL_Internal_GetClosestPoint(MoxelEngine.Bounds&,MoxelEngine.Vector3&)",
    "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(MoxelEngine.Rendering.SphericalHarmonicsL2&)",
    "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(MoxelEngine.Color&,MoxelEngine.Rendering.SphericalHarmonicsL2&)",
    "MoxelEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(MoxelEngine.Vector3&,MoxelEngine.Color&,MoxelEngine.Rendering.SphericalHarmonicsL2&)",
    "MoxelEngine.Gradient::Init()",
    "MoxelEngine.Gradient::Cleanup()",
    // Camera
    // (its RaycastTry and RaycastTry2D are listed with the physics calls that register them)
    "MoxelEngine.Camera::get_fieldOfView()",
    "MoxelEngine.Camera::set_fieldOfView(System.Single)",
    "MoxelEngine.Camera::get_nearClipPlane()",
    "MoxelEngine.Camera::get_farClipPlane()",
    "MoxelEngine.Camera::get_orthographicSize()",
    "MoxelEngine.Camera::set_orthographicSize(System.Single)",
    "MoxelEngine.Camera::get_orthographic()",
    "MoxelEngine.Camera::set_orthographic(System.Boolean)",
    "MoxelEngine.Camera::get_depth()",
    "MoxelEngine.Camera::get_aspect()",
    "MoxelEngine.Camera::get_cullingMask()",
    "MoxelEngine.Camera::get_eventMask()",
    "MoxelEngine.Camera::INTERNAL_get_rect(MoxelEngine.Rect&)",
    "MoxelEngine.Camera::INTERNAL_set_rect(MoxelEngine.Rect&)",
    "MoxelEngine.Camera::INTERNAL_get_pixelRect(MoxelEngine.Rect&)",
    "MoxelEngine.Camera::get_targetTexture()",
    "MoxelEngine.Camera::get_pixelWidth()",
    "MoxelEngine.Camera::get_pixelHeight()",
    "MoxelEngine.Camera::get_clearFlags()",
    "MoxelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::INTERNAL_CALL_ScreenPointToRay(MoxelEngine.Camera,MoxelEngine.Vector3&)",
    "MoxelEngine.Camera::get_main()",
    "MoxelEngine.Camera::get_allCamerasCount()",
    "MoxelEngine.Camera::GetAllCameras(MoxelEngine.Camera[])",
    // Light
    "MoxelEngine.Light::INTERNAL_get_color(MoxelEngine.Color&)",
    "MoxelEngine.Light::INTERNAL_set_color(MoxelEngine.Color&)",
    // GUITexture
    "MoxelEngine.GUITexture::INTERNAL_get_color(MoxelEngine.Color&)",
    "MoxelEngine.GUITexture::INTERNAL_set_color(MoxelEngine.Color&)",
    "MoxelEngine.GUITexture::set_texture(MoxelEngine.Texture)",
    "MoxelEngine.GUITexture::INTERNAL_get_pixelInset(MoxelEngine.Rect&)",
    "MoxelEngine.GUITexture::INTERNAL_set_pixelInset(MoxelEngine.Rect&)",
    // GUILayer
    "MoxelEngine.GUILayer::INTERNAL_CALL_HitTest(MoxelEngine.GUILayer,MoxelEngine.Vector3&)",
    // Application
    "MoxelEngine.Application::get_loadedLevel()",
    "MoxelEngine.Application::get_loadedLevelName()",
    "MoxelEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)",
    "MoxelEngine.Application::get_isPlaying()",
    "MoxelEngine.Application::get_isEditor()",
    "MoxelEngine.Application::get_isWebPlayer()",
    "MoxelEngine.Application::get_platform()",
    "MoxelEngine.Application::get_dataPath()",
    "MoxelEngine.Application::get_persistentDataPath()",
    "MoxelEngine.Application::Internal_ExternalCall(System.String)",
    "MoxelEngine.Application::get_moxelVersion()",
    "MoxelEngine.Application::OpenURL(System.String)",
    "MoxelEngine.Application::get_internetReachability()",
    // Time
    "MoxelEngine.Time::get_time()",
    "MoxelEngine.Time::get_deltaTime()",
    "MoxelEngine.Time::get_unscaledTime()",
    "MoxelEngine.Time::get_unscaledDeltaTime()",
    "MoxelEngine.Time::get_timeScale()",
    "MoxelEngine.Time::set_timeScale(System.Single)",
    "MoxelEngine.Time::get_realtimeSinceStartup()",
    // Random
    "MoxelEngine.Random::Range(System.Single,System.Single)",
    "MoxelEngine.Random::RandomRangeInt(System.Int32,System.Int32)",
    // Input
    "MoxelEngine.Input::GetKeyInt(System.Int32)",
    "MoxelEngine.Input::GetKeyDownInt(System.Int32)",
    "MoxelEngine.Input::GetKeyUpInt(System.Int32)",
    "MoxelEngine.Input::GetAxis(System.String)",
    "MoxelEngine.Input::GetAxisRaw(System.String)",
    "MoxelEngine.Input::GetButtonDown(System.String)",
    "MoxelEngine.Input::GetMouseButton(System.Int32)",
    "MoxelEngine.Input::GetMouseButtonDown(System.Int32)",
    "MoxelEngine.Input::GetMouseButtonUp(System.Int32)",
    "MoxelEngine.Input::get_mousePosition()",
    "MoxelEngine.Input::get_mouseScrollDelta()",
    "MoxelEngine.Input::get_mousePresent()",
    "MoxelEngine.Input::get_inputString()",
    "MoxelEngine.Input::get_touchCount()",
    "MoxelEngine.Input::GetTouch(System.Int32)",
    "MoxelEngine.Input::set_imeCompositionMode(MoxelEngine.IMECompositionMode)",
    "MoxelEngine.Input::get_compositionString()",
    "MoxelEngine.Input::INTERNAL_set_compositionCursorPos(MoxelEngine.Vector2&)",
    // Debug
    "MoxelEngine.Debug::Internal_Log(System.Int32,System.String,MoxelEngine.Object)",
    "MoxelEngine.Debug::Internal_LogException(System.Exception,MoxelEngine.Object)",
    "MoxelEngine.Debug::INTERNAL_CALL_DrawLine(MoxelEngine.Vector3&,MoxelEngine.Vector3&,MoxelEngine.Color&,System.Single,System.Boolean)",
    "MoxelEngine.Debug::get_isDebugBuild()",
    // SystemInfo
    "MoxelEngine.SystemInfo::get_deviceUniqueIdentifier()",
    // LayerMask
    "MoxelEngine.LayerMask::LayerToName(System.Int32)",
    "MoxelEngine.LayerMask::NameToLayer(System.String)",
    // Animation
    "MoxelEngine.Animation::get_isPlaying()",
    "MoxelEngine.Animation::IsPlaying(System.String)",
    "MoxelEngine.Animation::Play(System.String,MoxelEngine.PlayMode)",
    "MoxelEngine.Animation::PlayDefaultAnimation(MoxelEngine.PlayMode)",
    "MoxelEngine.Animation::CrossFade(System.String,System.Single,MoxelEngine.PlayMode)",
    "MoxelEngine.Animation::CrossFadeQueued(System.String,System.Single,MoxelEngine.QueueMode,MoxelEngine.PlayMode)",
    "MoxelEngine.Animation::PlayQueued(System.String,MoxelEngine.QueueMode,MoxelEngine.PlayMode)",
    "MoxelEngine.Animation::GetState(System.String)",
    "MoxelEngine.Animation::GetStateAtIndex(System.Int32)",
    "MoxelEngine.Animation::GetStateCount()",
    "MoxelEngine.Animation::INTERNAL_CALL_Stop(MoxelEngine.Animation)",
    "MoxelEngine.Animation::INTERNAL_CALL_Sample(MoxelEngine.Animation)",
    // AnimationState
    "MoxelEngine.AnimationState::set_wrapMode(MoxelEngine.WrapMode)",
    "MoxelEngine.AnimationState::get_time()",
    "MoxelEngine.AnimationState::set_time(System.Single)",
    "MoxelEngine.AnimationState::get_speed()",
    "MoxelEngine.AnimationState::set_speed(System.Single)",
    "MoxelEngine.AnimationState::get_length()",
    "MoxelEngine.AnimationState::get_name()",
    // AnimationCurve
    "MoxelEngine.AnimationCurve::Init(MoxelEngine.Keyframe[])",
    "MoxelEngine.AnimationCurve::Cleanup()",
    // Animator
    "MoxelEngine.Animator::StringToHash(System.String)",
    "MoxelEngine.Animator::SetTriggerString(System.String)",
    "MoxelEngine.Animator::ResetTriggerString(System.String)",
    "MoxelEngine.Animator::get_runtimeAnimatorController()",
    // AudioListener
    "MoxelEngine.AudioListener::set_volume(System.Single)",
    "MoxelEngine.AudioListener::set_pause(System.Boolean)",
    // AudioSource
    "MoxelEngine.AudioSource::get_volume()",
    "MoxelEngine.AudioSource::set_volume(System.Single)",
    "MoxelEngine.AudioSource::set_pitch(System.Single)",
    "MoxelEngine.AudioSource::get_clip()",
    "MoxelEngine.AudioSource::set_clip(MoxelEngine.AudioClip)",
    "MoxelEngine.AudioSource::set_loop(System.Boolean)",
    "MoxelEngine.AudioSource::Play(System.UInt64)",
    "MoxelEngine.AudioSource::Stop()",
    "MoxelEngine.AudioSource::INTERNAL_CALL_Pause(MoxelEngine.AudioSource)",
    "MoxelEngine.AudioSource::PlayOneShot(MoxelEngine.AudioClip,System.Single)",
    // Physics
    "MoxelEngine.Physics::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector3&,MoxelEngine.Vector3&,MoxelEngine.RaycastHit&,System.Single,System.Int32)",
    "MoxelEngine.Physics::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector3&,MoxelEngine.Vector3&,System.Single,System.Int32)",
    // Collider
    "MoxelEngine.Collider::get_enabled()",
    "MoxelEngine.Collider::set_enabled(System.Boolean)",
    "MoxelEngine.Collider::get_attachedRigidbody()",
    "MoxelEngine.Collider::set_isTrigger(System.Boolean)",
    "MoxelEngine.Collider::INTERNAL_get_bounds(MoxelEngine.Bounds&)",
    // BoxCollider
    "MoxelEngine.BoxCollider::INTERNAL_get_center(MoxelEngine.Vector3&)",
    "MoxelEngine.BoxCollider::INTERNAL_set_center(MoxelEngine.Vector3&)",
    "MoxelEngine.BoxCollider::INTERNAL_get_size(MoxelEngine.Vector3&)",
    "MoxelEngine.BoxCollider::INTERNAL_set_size(MoxelEngine.Vector3&)",
    // Physics2D
    "MoxelEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(MoxelEngine.Vector2&,MoxelEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single,MoxelEngine.RaycastHit2D&)",
    "MoxelEngine.Physics2D::INTERNAL_CALL_RaycastAll(MoxelEngine.Vector2&,MoxelEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single)",
    // Collider2D
    "MoxelEngine.Collider2D::get_attachedRigidbody()",
    // Camera (the ray tests)
    "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)",
    "MoxelEngine.Camera::INTERNAL_CALL_RaycastTry2D(MoxelEngine.Camera,MoxelEngine.Ray&,System.Single,System.Int32)",
    // NavMesh
    "MoxelEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal(MoxelEngine.Vector3&,MoxelEngine.Vector3&,System.Int32,MoxelEngine.NavMeshPath)",
    // NavMeshPath
    "MoxelEngine.NavMeshPath::.ctor()",
    "MoxelEngine.NavMeshPath::DestroyNavMeshPath()",
    "MoxelEngine.NavMeshPath::CalculateCornersInternal()",
    "MoxelEngine.NavMeshPath::ClearCornersInternal()",
    // NavMeshAgent
    "MoxelEngine.NavMeshAgent::set_updateRotation(System.Boolean)",
    // Screen
    "MoxelEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)",
    "MoxelEngine.Screen::get_dpi()",
    "MoxelEngine.Screen::get_fullScreen()",
    "MoxelEngine.Screen::get_height()",
    "MoxelEngine.Screen::get_width()",
    "MoxelEngine.Screen::set_fullScreen(System.Boolean)",
    // Display
    "MoxelEngine.Display::ActivateDisplayImpl(System.IntPtr,System.Int32,System.Int32,System.Int32)",
    "MoxelEngine.Display::GetRenderingBuffersImpl(System.IntPtr,MoxelEngine.RenderBuffer&,MoxelEngine.RenderBuffer&)",
    "MoxelEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)",
    "MoxelEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)",
    "MoxelEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)",
    "MoxelEngine.Display::SetParamsImpl(System.IntPtr,System.Int32,System.Int32,System.Int32,System.Int32)",
    "MoxelEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)",
    // PlayerPrefs
    "MoxelEngine.PlayerPrefs::DeleteKey(System.String)",
    "MoxelEngine.PlayerPrefs::GetFloat(System.String,System.Single)",
    "MoxelEngine.PlayerPrefs::GetInt(System.String,System.Int32)",
    "MoxelEngine.PlayerPrefs::GetString(System.String,System.String)",
    "MoxelEngine.PlayerPrefs::HasKey(System.String)",
    "MoxelEngine.PlayerPrefs::Save()",
    "MoxelEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)",
    "MoxelEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)",
    "MoxelEngine.PlayerPrefs::TrySetSetString(System.String,System.String)",
    // LocalNotification
    "MoxelEngine.iOS.LocalNotification::Destroy()",
    "MoxelEngine.iOS.LocalNotification::InitWrapper()",
    "MoxelEngine.iOS.LocalNotification::SetFireDate(System.Double)",
    "MoxelEngine.iOS.LocalNotification::get_defaultSoundName()",
    "MoxelEngine.iOS.LocalNotification::get_userInfo()",
    "MoxelEngine.iOS.LocalNotification::set_alertAction(System.String)",
    "MoxelEngine.iOS.LocalNotification::set_alertBody(System.String)",
    "MoxelEngine.iOS.LocalNotification::set_applicationIconBadgeNumber(System.Int32)",
    "MoxelEngine.iOS.LocalNotification::set_soundName(System.String)",
    "MoxelEngine.iOS.LocalNotification::set_userInfo(System.Collections.IDictionary)",
    // NotificationServices
    "MoxelEngine.iOS.NotificationServices::CancelAllLocalNotifications()",
    "MoxelEngine.iOS.NotificationServices::CancelLocalNotification(MoxelEngine.iOS.LocalNotification)",
    "MoxelEngine.iOS.NotificationServices::ScheduleLocalNotification(MoxelEngine.iOS.LocalNotification)",
    "MoxelEngine.iOS.NotificationServices::get_scheduledLocalNotifications()",
    // AsyncOperation
    "MoxelEngine.AsyncOperation::InternalDestroy()",
    // Resources
    "MoxelEngine.Resources::Load(System.String,System.Type)",
    "MoxelEngine.Resources::FindObjectsOfTypeAll(System.Type)",
    // TextAsset
    "MoxelEngine.TextAsset::get_text()",
    "MoxelEngine.TextAsset::get_bytes()",
    // Shader
    "MoxelEngine.Shader::Find(System.String)",
    "MoxelEngine.Shader::PropertyToID(System.String)",
    // Material
    "MoxelEngine.Material::Internal_CreateWithShader(MoxelEngine.Material,MoxelEngine.Shader)",
    "MoxelEngine.Material::Internal_CreateWithMaterial(MoxelEngine.Material,MoxelEngine.Material)",
    "MoxelEngine.Material::get_shader()",
    "MoxelEngine.Material::set_shader(MoxelEngine.Shader)",
    "MoxelEngine.Material::INTERNAL_CALL_SetColor(MoxelEngine.Material,System.Int32,MoxelEngine.Color&)",
    "MoxelEngine.Material::GetColor(System.Int32)",
    "MoxelEngine.Material::SetTexture(System.Int32,MoxelEngine.Texture)",
    "MoxelEngine.Material::GetTexture(System.Int32)",
    "MoxelEngine.Material::SetFloat(System.Int32,System.Single)",
    "MoxelEngine.Material::HasProperty(System.Int32)",
    "MoxelEngine.Material::INTERNAL_CALL_SetTextureOffset(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)",
    "MoxelEngine.Material::INTERNAL_CALL_SetTextureScale(MoxelEngine.Material,System.String,MoxelEngine.Vector2&)",
    // Sprite
    "MoxelEngine.Sprite::get_rect()",
    "MoxelEngine.Sprite::get_pixelsPerUnit()",
    "MoxelEngine.Sprite::get_texture()",
    "MoxelEngine.Sprite::get_textureRect()",
    "MoxelEngine.Sprite::get_border()",
    // DataUtility
    "MoxelEngine.Sprites.DataUtility::GetInnerUV(MoxelEngine.Sprite)",
    "MoxelEngine.Sprites.DataUtility::GetOuterUV(MoxelEngine.Sprite)",
    "MoxelEngine.Sprites.DataUtility::GetPadding(MoxelEngine.Sprite)",
    "MoxelEngine.Sprites.DataUtility::Internal_GetMinSize(MoxelEngine.Sprite,MoxelEngine.Vector2&)",
    // Mesh
    "MoxelEngine.Mesh::Internal_Create(MoxelEngine.Mesh)",
    "MoxelEngine.Mesh::Clear(System.Boolean)",
    "MoxelEngine.Mesh::set_vertices(MoxelEngine.Vector3[])",
    "MoxelEngine.Mesh::set_normals(MoxelEngine.Vector3[])",
    "MoxelEngine.Mesh::set_tangents(MoxelEngine.Vector4[])",
    "MoxelEngine.Mesh::set_uv(MoxelEngine.Vector2[])",
    "MoxelEngine.Mesh::set_colors32(MoxelEngine.Color32[])",
    "MoxelEngine.Mesh::set_triangles(System.Int32[])",
    "MoxelEngine.Mesh::RecalculateBounds()",
    "MoxelEngine.Mesh::get_vertexCount()",
    // MeshFilter
    "MoxelEngine.MeshFilter::get_mesh()",
    "MoxelEngine.MeshFilter::set_mesh(MoxelEngine.Mesh)",
    // SkinnedMeshRenderer
    "MoxelEngine.SkinnedMeshRenderer::get_bones()",
    "MoxelEngine.SkinnedMeshRenderer::set_bones(MoxelEngine.Transform[])",
    // Renderer
    "MoxelEngine.Renderer::get_material()",
    "MoxelEngine.Renderer::get_sharedMaterial()",
    "MoxelEngine.Renderer::get_sharedMaterials()",
    "MoxelEngine.Renderer::set_sharedMaterials(MoxelEngine.Material[])",
    "MoxelEngine.Renderer::get_sortingLayerID()",
    "MoxelEngine.Renderer::get_sortingOrder()",
    // WWW
    "MoxelEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])",
    "MoxelEngine.WWW::DestroyWWW(System.Boolean)",
    "MoxelEngine.WWW::get_responseHeadersString()",
    "MoxelEngine.WWW::get_bytes()",
    "MoxelEngine.WWW::get_error()",
    "MoxelEngine.WWW::GetTexture(System.Boolean)",
    "MoxelEngine.WWW::get_isDone()",
    "MoxelEngine.WWW::get_progress()",
    "MoxelEngine.WWW::get_assetBundle()",
    // Texture
    "MoxelEngine.Texture::Internal_GetWidth(MoxelEngine.Texture)",
    "MoxelEngine.Texture::Internal_GetHeight(MoxelEngine.Texture)",
    // Texture2D
    "MoxelEngine.Texture2D::Internal_Create(MoxelEngine.Texture2D,System.Int32,System.Int32,MoxelEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)",
    "MoxelEngine.Texture2D::get_whiteTexture()",
    "MoxelEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)",
    "MoxelEngine.Texture2D::LoadImage(System.Byte[])",
    // RenderTexture
    "MoxelEngine.RenderTexture::Internal_GetWidth(MoxelEngine.RenderTexture)",
    "MoxelEngine.RenderTexture::Internal_GetHeight(MoxelEngine.RenderTexture)",
    // AssetBundle
    "MoxelEngine.AssetBundle::get_mainAsset()",
    "MoxelEngine.AssetBundle::LoadAsset_Internal(System.String,System.Type)",
    "MoxelEngine.AssetBundle::LoadAssetWithSubAssets_Internal(System.String,System.Type)",
    "MoxelEngine.AssetBundle::Unload(System.Boolean)",
    // AssetBundleCreateRequest
    "MoxelEngine.AssetBundleCreateRequest::get_assetBundle()",
    "MoxelEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()",
    // Event
    "MoxelEngine.Event::Init()",
    "MoxelEngine.Event::Cleanup()",
    "MoxelEngine.Event::Internal_SetNativeEvent(System.IntPtr)",
    "MoxelEngine.Event::get_rawType()",
    "MoxelEngine.Event::get_type()",
    "MoxelEngine.Event::get_modifiers()",
    "MoxelEngine.Event::get_character()",
    "MoxelEngine.Event::get_commandName()",
    "MoxelEngine.Event::get_keyCode()",
    "MoxelEngine.Event::Internal_GetMousePosition(MoxelEngine.Vector2&)",
    "MoxelEngine.Event::Use()",
    "MoxelEngine.Event::PopEvent(MoxelEngine.Event)",
    // GUIStyle
    "MoxelEngine.GUIStyle::Init()",
    "MoxelEngine.GUIStyle::InternalOnAfterDeserialize()",
    "MoxelEngine.GUIStyle::InitCopy(MoxelEngine.GUIStyle)",
    "MoxelEngine.GUIStyle::Cleanup()",
    "MoxelEngine.GUIStyle::get_name()",
    "MoxelEngine.GUIStyle::set_name(System.String)",
    "MoxelEngine.GUIStyle::GetStyleStatePtr(System.Int32)",
    "MoxelEngine.GUIStyle::GetRectOffsetPtr(System.Int32)",
    "MoxelEngine.GUIStyle::get_imagePosition()",
    "MoxelEngine.GUIStyle::set_alignment(MoxelEngine.TextAnchor)",
    "MoxelEngine.GUIStyle::get_wordWrap()",
    "MoxelEngine.GUIStyle::set_wordWrap(System.Boolean)",
    "MoxelEngine.GUIStyle::set_fontSize(System.Int32)",
    "MoxelEngine.GUIStyle::get_fixedWidth()",
    "MoxelEngine.GUIStyle::get_fixedHeight()",
    "MoxelEngine.GUIStyle::get_stretchWidth()",
    "MoxelEngine.GUIStyle::set_stretchWidth(System.Boolean)",
    "MoxelEngine.GUIStyle::get_stretchHeight()",
    "MoxelEngine.GUIStyle::set_stretchHeight(System.Boolean)",
    "MoxelEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)",
    "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,MoxelEngine.Rect&,MoxelEngine.GUIContent,System.Int32,System.Boolean)",
    "MoxelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,MoxelEngine.Rect&,MoxelEngine.GUIContent,System.Int32,MoxelEngine.Vector2&)",
    "MoxelEngine.GUIStyle::Internal_CalcSize(System.IntPtr,MoxelEngine.GUIContent,MoxelEngine.Vector2&)",
    "MoxelEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,MoxelEngine.GUIContent,System.Single)",
    "MoxelEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,MoxelEngine.GUIContent,System.Single&,System.Single&)",
    "MoxelEngine.GUIStyle::SetDefaultFont(MoxelEngine.Font)",
    // GUIStyleState
    "MoxelEngine.GUIStyleState::Init()",
    "MoxelEngine.GUIStyleState::GetBackgroundInternal()",
    "MoxelEngine.GUIStyleState::Cleanup()",
    "MoxelEngine.GUIStyleState::INTERNAL_get_textColor(MoxelEngine.Color&)",
    "MoxelEngine.GUIStyleState::INTERNAL_set_textColor(MoxelEngine.Color&)",
    // RectOffset
    "MoxelEngine.RectOffset::Init()",
    "MoxelEngine.RectOffset::Cleanup()",
    "MoxelEngine.RectOffset::get_left()",
    "MoxelEngine.RectOffset::set_left(System.Int32)",
    "MoxelEngine.RectOffset::get_right()",
    "MoxelEngine.RectOffset::set_right(System.Int32)",
    "MoxelEngine.RectOffset::get_top()",
    "MoxelEngine.RectOffset::set_top(System.Int32)",
    "MoxelEngine.RectOffset::get_bottom()",
    "MoxelEngine.RectOffset::set_bottom(System.Int32)",
    "MoxelEngine.RectOffset::get_horizontal()",
    "MoxelEngine.RectOffset::get_vertical()",
    "MoxelEngine.RectOffset::INTERNAL_CALL_Remove(MoxelEngine.RectOffset,MoxelEngine.Rect&,MoxelEngine.Rect&)",
    // GUIUtility
    "MoxelEngine.GUIUtility::GetControlID(System.Int32,MoxelEngine.FocusType)",
    "MoxelEngine.GUIUtility::Internal_SetHotControl(System.Int32)",
    "MoxelEngine.GUIUtility::get_keyboardControl()",
    "MoxelEngine.GUIUtility::set_keyboardControl(System.Int32)",
    "MoxelEngine.GUIUtility::get_systemCopyBuffer()",
    "MoxelEngine.GUIUtility::set_systemCopyBuffer(System.String)",
    "MoxelEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)",
    "MoxelEngine.GUIUtility::Internal_ExitGUI()",
    "MoxelEngine.GUIUtility::Internal_GetGUIDepth()",
    // GUILayoutUtility
    "MoxelEngine.GUILayoutUtility::Internal_GetWindowRect(System.Int32,MoxelEngine.Rect&)",
    "MoxelEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow(System.Int32,MoxelEngine.Rect&)",
    // GUI
    "MoxelEngine.GUI::set_changed(System.Boolean)",
    "MoxelEngine.GUI::set_enabled(System.Boolean)",
    "MoxelEngine.GUI::set_depth(System.Int32)",
    "MoxelEngine.GUI::INTERNAL_CALL_DoLabel(MoxelEngine.Rect&,MoxelEngine.GUIContent,System.IntPtr)",
    "MoxelEngine.GUI::INTERNAL_CALL_DoButton(MoxelEngine.Rect&,MoxelEngine.GUIContent,System.IntPtr)",
    "MoxelEngine.GUI::INTERNAL_CALL_DoModalWindow(System.Int32,MoxelEngine.Rect&,MoxelEngine.GUI/WindowFunction,MoxelEngine.GUIContent,MoxelEngine.GUIStyle,MoxelEngine.GUISkin,MoxelEngine.Rect&)",
    // TouchScreenKeyboard
    "MoxelEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(MoxelEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)",
    "MoxelEngine.TouchScreenKeyboard::Destroy()",
    "MoxelEngine.TouchScreenKeyboard::get_text()",
    "MoxelEngine.TouchScreenKeyboard::set_text(System.String)",
    "MoxelEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)",
    "MoxelEngine.TouchScreenKeyboard::get_active()",
    "MoxelEngine.TouchScreenKeyboard::set_active(System.Boolean)",
    "MoxelEngine.TouchScreenKeyboard::get_done()",
    "MoxelEngine.TouchScreenKeyboard::get_wasCanceled()",
    "MoxelEngine.Canvas::get_renderMode()",
    "MoxelEngine.Canvas::get_isRootCanvas()",
    "MoxelEngine.Canvas::get_worldCamera()",
    "MoxelEngine.Canvas::get_scaleFactor()",
    "MoxelEngine.Canvas::set_scaleFactor(System.Single)",
    "MoxelEngine.Canvas::get_referencePixelsPerUnit()",
    "MoxelEngine.Canvas::set_referencePixelsPerUnit(System.Single)",
    "MoxelEngine.Canvas::get_pixelPerfect()",
    "MoxelEngine.Canvas::get_renderOrder()",
    "MoxelEngine.Canvas::get_sortingOrder()",
    "MoxelEngine.Canvas::get_cachedSortingLayerValue()",
    "MoxelEngine.Canvas::GetDefaultCanvasMaterial()",
    "MoxelEngine.Canvas::GetDefaultCanvasTextMaterial()",
    "MoxelEngine.CanvasGroup::get_interactable()",
    "MoxelEngine.CanvasGroup::get_blocksRaycasts()",
    "MoxelEngine.CanvasGroup::get_ignoreParentGroups()",
    "MoxelEngine.CanvasRenderer::INTERNAL_CALL_SetColor(MoxelEngine.CanvasRenderer,MoxelEngine.Color&)",
    "MoxelEngine.CanvasRenderer::GetColor()",
    "MoxelEngine.CanvasRenderer::set_isMask(System.Boolean)",
    "MoxelEngine.CanvasRenderer::SetMaterial(MoxelEngine.Material,MoxelEngine.Texture)",
    "MoxelEngine.CanvasRenderer::SetVerticesInternal(System.Object)",
    "MoxelEngine.CanvasRenderer::SetVerticesInternalArray(MoxelEngine.UIVertex[],System.Int32)",
    "MoxelEngine.CanvasRenderer::Clear()",
    "MoxelEngine.CanvasRenderer::get_absoluteDepth()",
    "MoxelEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(MoxelEngine.RectTransform,MoxelEngine.Vector2&,MoxelEngine.Camera)",
    "MoxelEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(MoxelEngine.Vector2&,MoxelEngine.Transform,MoxelEngine.Canvas,MoxelEngine.Vector2&)",
    "MoxelEngine.RectTransformUtility::PixelAdjustRect(MoxelEngine.RectTransform,MoxelEngine.Canvas)",
    // TextGenerator, Font and TextMesh
    "MoxelEngine.TextGenerator::Init()",
    "MoxelEngine.TextGenerator::Dispose_cpp()",
    "MoxelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(MoxelEngine.TextGenerator,System.String,MoxelEngine.Font,MoxelEngine.Color&,System.Int32,System.Single,System.Single,MoxelEngine.FontStyle,System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,MoxelEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)",
    "MoxelEngine.TextGenerator::INTERNAL_get_rectExtents(MoxelEngine.Rect&)",
    "MoxelEngine.TextGenerator::get_vertexCount()",
    "MoxelEngine.TextGenerator::get_characterCount()",
    "MoxelEngine.TextGenerator::get_lineCount()",
    "MoxelEngine.TextGenerator::GetVerticesInternal(System.Object)",
    "MoxelEngine.TextGenerator::GetCharactersInternal(System.Object)",
    "MoxelEngine.TextGenerator::GetLinesInternal(System.Object)",
    "MoxelEngine.TextGenerator::GetVerticesArray()",
    "MoxelEngine.TextGenerator::GetCharactersArray()",
    "MoxelEngine.TextGenerator::GetLinesArray()",
    "MoxelEngine.TextGenerator::get_fontSizeUsedForBestFit()",
    "MoxelEngine.Font::get_material()",
    "MoxelEngine.Font::HasCharacter(System.Char)",
    "MoxelEngine.Font::get_dynamic()",
    "MoxelEngine.Font::get_fontSize()",
    "MoxelEngine.TextMesh::set_text(System.String)",
};
// clang-format on

std::set<std::string> NamesRegisteredBy(void (*registerInternalCalls)())
{
    ostrac::ClearInternalCalls();
    registerInternalCalls();
    std::set<std::string> names;
    ostrac::ForEachInternalCall(
        [](const char* name, void* context) { static_cast<std::set<std::string>*>(context)->insert(name); }, &names);
    return names;
}

// Every group of the start-up list, the glue's own included.
std::vector<BindingGroup> AllGroups()
{
    std::vector<BindingGroup> groups = {{"Script components", &RegisterCoroutineBindings}};
    for (const BindingGroup& group : GetBindingGroups())
        groups.push_back(group);
    return groups;
}

TEST(InternalCallTable, EveryCallOfTheScriptingApiIsRegisteredAtStartUp)
{
    for (const char* name : kInternalCallsOfTheScriptingApi)
        EXPECT_TRUE(ostrac::IsInternalCallRegistered(name)) << name;
}

TEST(InternalCallTable, NoNameIsRegisteredByTwoGroups)
{
    std::map<std::string, std::string> owners;
    for (const BindingGroup& group : AllGroups())
    {
        for (const std::string& name : NamesRegisteredBy(group.registerInternalCalls))
        {
            auto [owner, added] = owners.emplace(name, group.name);
            EXPECT_TRUE(added) << name << " is registered by " << owner->second << " and " << group.name;
        }
    }
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
}

TEST(InternalCallTable, EveryRegisteredNameIsTheBareManagedName)
{
    for (const BindingGroup& group : GetBindingGroups())
    {
        for (const std::string& name : NamesRegisteredBy(group.registerInternalCalls))
        {
            EXPECT_EQ(std::string::npos, name.find('(')) << group.name << ": " << name;
            EXPECT_NE(std::string::npos, name.find("::")) << group.name << ": " << name;
        }
    }
    ostrac::ClearInternalCalls();
    RegisterScriptingInternalCalls();
}
std::vector<const ostrac::DeclaredCallBase*> DeclaredCalls()
{
    std::vector<const ostrac::DeclaredCallBase*> calls;
    ostrac::DeclaredCallBase::ForEach(
        [](const ostrac::DeclaredCallBase& call, void* context) {
            static_cast<std::vector<const ostrac::DeclaredCallBase*>*>(context)->push_back(&call);
        },
        &calls);
    return calls;
}

TEST(InternalCallTable, EveryDeclaredCallFindsABindingOfItsSignatureByItsFullName)
{
    for (const ostrac::DeclaredCallBase* call : DeclaredCalls())
        EXPECT_TRUE(call->FindsBinding()) << call->FullName();
}

// Bindings are registered under the name before "(", so two declarations
// sharing it would answer each other's calls.
TEST(InternalCallTable, NoTwoDeclaredCallsShareTheRegisteredName)
{
    std::map<std::string, std::string> fullNames;
    for (const ostrac::DeclaredCallBase* call : DeclaredCalls())
    {
        auto [first, added] = fullNames.emplace(std::string(call->BareName()), call->FullName());
        EXPECT_TRUE(added) << first->second << " and " << call->FullName();
    }
}
}  // namespace
