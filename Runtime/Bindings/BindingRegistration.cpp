// The binding groups, in registration order.
#include "Runtime/Bindings/BindingRegistration.h"

#include "Runtime/Bindings/AnimationBindings.h"
#include "Runtime/Bindings/AnimatorBindings.h"
#include "Runtime/Bindings/ApplicationBindings.h"
#include "Runtime/Bindings/AssetBundleBindings.h"
#include "Runtime/Bindings/AudioBindings.h"
#include "Runtime/Bindings/CameraBindings.h"
#include "Runtime/Bindings/CameraRaycastBindings.h"
#include "Runtime/Bindings/CanvasBindings.h"
#include "Runtime/Bindings/ComponentBindings.h"
#include "Runtime/Bindings/DebugBindings.h"
#include "Runtime/Bindings/DisplayBindings.h"
#include "Runtime/Bindings/GameObjectBindings.h"
#include "Runtime/Bindings/GUIElementBindings.h"
#include "Runtime/Bindings/IMGUIBindings.h"
#include "Runtime/Bindings/InputBindings.h"
#include "Runtime/Bindings/LayerMaskBindings.h"
#include "Runtime/Bindings/LightBindings.h"
#include "Runtime/Bindings/LocalNotificationBindings.h"
#include "Runtime/Bindings/MaterialBindings.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Bindings/MeshBindings.h"
#include "Runtime/Bindings/MonoBehaviourBindings.h"
#include "Runtime/Bindings/NavMeshBindings.h"
#include "Runtime/Bindings/ObjectBindings.h"
#include "Runtime/Bindings/Physics2DBindings.h"
#include "Runtime/Bindings/PhysicsBindings.h"
#include "Runtime/Bindings/PlayerPrefsBindings.h"
#include "Runtime/Bindings/RandomBindings.h"
#include "Runtime/Bindings/RectTransformUtilityBindings.h"
#include "Runtime/Bindings/RendererBindings.h"
#include "Runtime/Bindings/ResourcesBindings.h"
#include "Runtime/Bindings/ScreenBindings.h"
#include "Runtime/Bindings/SpriteBindings.h"
#include "Runtime/Bindings/SystemInfoBindings.h"
#include "Runtime/Bindings/TextRenderingBindings.h"
#include "Runtime/Bindings/TextureBindings.h"
#include "Runtime/Bindings/TimeBindings.h"
#include "Runtime/Bindings/TransformBindings.h"
#include "Runtime/Bindings/WWWBindings.h"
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
    {"Texture, Texture2D and RenderTexture", &RegisterTextureBindings},
    {"AssetBundle and AssetBundleCreateRequest", &RegisterAssetBundleBindings},
    {"GUI, GUIUtility, GUIStyle, Event and TouchScreenKeyboard", &RegisterIMGUIBindings},
    {"Canvas, CanvasGroup and CanvasRenderer", &RegisterCanvasBindings},
    {"RectTransformUtility", &RegisterRectTransformUtilityBindings},
    {"TextGenerator, Font and TextMesh", &RegisterTextRenderingBindings},
};
}  // namespace

std::span<const BindingGroup> GetBindingGroups() { return kBindingGroups; }

void RegisterAllBindings()
{
    for (const BindingGroup& group : kBindingGroups)
        group.registerInternalCalls();
}

void InstallBindings() { SetBindingsRegistration(&RegisterAllBindings); }
