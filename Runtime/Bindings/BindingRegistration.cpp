// The binding groups, in registration order.
#include "Runtime/Bindings/BindingRegistration.h"

#include "Runtime/Bindings/BindingGroups.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
constexpr BindingGroup kBindingGroups[] = {
    {"Object and ScriptableObject", &RegisterObjectBindings},
    {"Component and Behaviour", &RegisterComponentBindings},
    {"GameObject", &RegisterGameObjectBindings},
    {"MonoBehaviour", &RegisterMonoBehaviourBindings},
    {"Transform and RectTransform", &RegisterTransformBindings},
    {"Math", &RegisterMathBindings},
    {"Camera", &RegisterCameraBindings},
    {"Light", &RegisterLightBindings},
    {"GUITexture and GUILayer", &RegisterGUIElementBindings},
    {"Application", &RegisterApplicationBindings},
    {"Time", &RegisterTimeBindings},
    {"Random", &RegisterRandomBindings},
    {"Input", &RegisterInputBindings},
    {"Debug", &RegisterDebugBindings},
    {"SystemInfo", &RegisterSystemInfoBindings},
    {"LayerMask", &RegisterLayerMaskBindings},
    {"Animation, AnimationState and AnimationCurve", &RegisterAnimationBindings},
    {"Animator", &RegisterAnimatorBindings},
    {"AudioListener and AudioSource", &RegisterAudioBindings},
    {"Physics and colliders", &RegisterPhysicsBindings},
    {"Physics2D and Collider2D", &RegisterPhysics2DBindings},
    {"Camera ray tests", &RegisterCameraRaycastBindings},
    {"Navigation", &RegisterNavMeshBindings},
    {"Screen", &RegisterScreenBindings},
    {"Display", &RegisterDisplayBindings},
    {"PlayerPrefs", &RegisterPlayerPrefsBindings},
    {"LocalNotification and NotificationServices", &RegisterLocalNotificationBindings},
    {"Resources, TextAsset and AsyncOperation", &RegisterResourcesBindings},
    {"Shader and Material", &RegisterMaterialBindings},
    {"Sprite and DataUtility", &RegisterSpriteBindings},
    {"Mesh and MeshFilter", &RegisterMeshBindings},
    {"Renderer and SkinnedMeshRenderer", &RegisterRendererBindings},
    {"WWW", &RegisterWWWBindings},
    {"Texture, Texture2D, RenderTexture and WebCamTexture", &RegisterTextureBindings},
    {"AssetBundle and AssetBundleCreateRequest", &RegisterAssetBundleBindings},
    {"GUI, GUIUtility, GUIStyle, Event and TouchScreenKeyboard", &RegisterIMGUIBindings},
    {"Canvas, CanvasGroup and CanvasRenderer", &RegisterCanvasBindings},
    {"RectTransformUtility", &RegisterRectTransformUtilityBindings},
    {"TextGenerator, Font and TextMesh", &RegisterTextRenderingBindings},
    {"GameCenterPlatform and GcLeaderboard", &RegisterGameCenterBindings},
    {"ParseClient and ParseAnalytics", &RegisterParseBindings},
    {"LocalServices", &RegisterLocalServicesBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups() { return kBindingGroups; }

void RegisterAllBindings()
{
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
