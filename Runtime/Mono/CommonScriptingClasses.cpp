// The table of the common script classes and methods, and its lookup.
#include "Runtime/Mono/CommonScriptingClasses.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace
{
// Assembly names as the lookups expect them, with the file extension. They also appear in the log
// messages between square brackets.
constexpr const char* kEngine = "MoxelEngine.dll";
constexpr const char* kCore = "mscorlib.dll";

// One row of the class table: which field to fill, where to look the class up, and whether its
// absence is worth a message.
struct ClassEntry
{
    // A pointer to a data member, not an address: it names a field of the struct without needing
    // an instance, so the table can be constant and serve whichever CommonScriptingClasses object
    // is being filled.
    ScriptingClassPtr CommonScriptingClasses::*slot;
    const char* assembly;
    // Kept apart from the name because short names repeat: Object exists in MoxelEngine and in
    // System, and only the assembly and namespace tell engineObject from systemObject.
    const char* nameSpace;
    const char* name;
    // Affects logging alone. The field becomes null for a class that is not found whether or not
    // the row is required, so code using an optional class has to test its field for null.
    bool required;
};

// A class added to this cache needs a field in CommonScriptingClasses and a row here; a field
// without a row is not touched by the loop. Rows do not depend on each other, so their order
// changes only the order of the log messages. The field name is free and sometimes has to differ
// from the script name, as in double_ for System.Double, where the plain word is a C++ keyword.
// What connects the two is the row itself, so a wrong slot would put a class in another's field
// without any message.
const ClassEntry kClasses[] = {
    {&CommonScriptingClasses::monoBehaviour, kEngine, "MoxelEngine", "MonoBehaviour", true},
    {&CommonScriptingClasses::component, kEngine, "MoxelEngine", "Component", true},
    {&CommonScriptingClasses::scriptableObject, kEngine, "MoxelEngine", "ScriptableObject", true},
    {&CommonScriptingClasses::vector2, kEngine, "MoxelEngine", "Vector2", true},
    {&CommonScriptingClasses::vector3, kEngine, "MoxelEngine", "Vector3", true},
    {&CommonScriptingClasses::vector4, kEngine, "MoxelEngine", "Vector4", true},
    {&CommonScriptingClasses::rect, kEngine, "MoxelEngine", "Rect", true},
    {&CommonScriptingClasses::rectOffset, kEngine, "MoxelEngine", "RectOffset", true},
    {&CommonScriptingClasses::quaternion, kEngine, "MoxelEngine", "Quaternion", true},
    {&CommonScriptingClasses::matrix4x4, kEngine, "MoxelEngine", "Matrix4x4", true},
    {&CommonScriptingClasses::bounds, kEngine, "MoxelEngine", "Bounds", true},
    {&CommonScriptingClasses::resolution, kEngine, "MoxelEngine", "Resolution", true},
    {&CommonScriptingClasses::particle, kEngine, "MoxelEngine", "Particle", true},
    {&CommonScriptingClasses::color, kEngine, "MoxelEngine", "Color", true},
    {&CommonScriptingClasses::color32, kEngine, "MoxelEngine", "Color32", true},
    {&CommonScriptingClasses::camera, kEngine, "MoxelEngine", "Camera", true},
    {&CommonScriptingClasses::renderTexture, kEngine, "MoxelEngine", "RenderTexture", true},
    {&CommonScriptingClasses::layerMask, kEngine, "MoxelEngine", "LayerMask", true},
    {&CommonScriptingClasses::serializeField, kEngine, "MoxelEngine", "SerializeField", true},
    {&CommonScriptingClasses::waitForSeconds, kEngine, "MoxelEngine", "WaitForSeconds", true},
    {&CommonScriptingClasses::waitForFixedUpdate, kEngine, "MoxelEngine", "WaitForFixedUpdate", true},
    {&CommonScriptingClasses::waitForEndOfFrame, kEngine, "MoxelEngine", "WaitForEndOfFrame", true},
    {&CommonScriptingClasses::characterInfo, kEngine, "MoxelEngine", "CharacterInfo", true},
    {&CommonScriptingClasses::assetBundleCreateRequest, kEngine, "MoxelEngine", "AssetBundleCreateRequest", true},
    {&CommonScriptingClasses::coroutine, kEngine, "MoxelEngine", "Coroutine", true},
    {&CommonScriptingClasses::event, kEngine, "MoxelEngine", "Event", true},
    {&CommonScriptingClasses::engineObject, kEngine, "MoxelEngine", "Object", true},
    {&CommonScriptingClasses::iSerializationCallbackReceiver, kEngine, "MoxelEngine", "ISerializationCallbackReceiver", true},
    {&CommonScriptingClasses::guiStyle, kEngine, "MoxelEngine", "GUIStyle", true},
    {&CommonScriptingClasses::textGenerator, kEngine, "MoxelEngine", "TextGenerator", true},
    {&CommonScriptingClasses::animationCurve, kEngine, "MoxelEngine", "AnimationCurve", true},
    {&CommonScriptingClasses::keyframe, kEngine, "MoxelEngine", "Keyframe", true},
    {&CommonScriptingClasses::boneWeight, kEngine, "MoxelEngine", "BoneWeight", true},
    {&CommonScriptingClasses::animationEvent, kEngine, "MoxelEngine", "AnimationEvent", true},
    {&CommonScriptingClasses::assetBundleRequest, kEngine, "MoxelEngine", "AssetBundleRequest", true},
    {&CommonScriptingClasses::asyncOperation, kEngine, "MoxelEngine", "AsyncOperation", true},
    {&CommonScriptingClasses::resourceRequest, kEngine, "MoxelEngine", "ResourceRequest", true},
    {&CommonScriptingClasses::cacheIndex, kEngine, "MoxelEngine", "CacheIndex", true},
    {&CommonScriptingClasses::assemblyIsEditorAssembly, kEngine, "MoxelEngine", "AssemblyIsEditorAssembly", true},
    {&CommonScriptingClasses::gradient, kEngine, "MoxelEngine", "Gradient", true},
    {&CommonScriptingClasses::gradientColorKey, kEngine, "MoxelEngine", "GradientColorKey", true},
    {&CommonScriptingClasses::gradientAlphaKey, kEngine, "MoxelEngine", "GradientAlphaKey", true},
    {&CommonScriptingClasses::animator, kEngine, "MoxelEngine", "Animator", true},
    {&CommonScriptingClasses::animatorStateInfo, kEngine, "MoxelEngine", "AnimatorStateInfo", true},
    {&CommonScriptingClasses::animatorTransitionInfo, kEngine, "MoxelEngine", "AnimatorTransitionInfo", true},
    {&CommonScriptingClasses::animatorClipInfo, kEngine, "MoxelEngine", "AnimatorClipInfo", true},
    {&CommonScriptingClasses::skeletonBone, kEngine, "MoxelEngine", "SkeletonBone", true},
    {&CommonScriptingClasses::humanBone, kEngine, "MoxelEngine", "HumanBone", true},
    {&CommonScriptingClasses::sharedBetweenAnimatorsAttribute, kEngine, "MoxelEngine", "SharedBetweenAnimatorsAttribute", true},
    {&CommonScriptingClasses::stateMachineBehaviour, kEngine, "MoxelEngine", "StateMachineBehaviour", true},
    {&CommonScriptingClasses::uiVertex, kEngine, "MoxelEngine", "UIVertex", true},
    {&CommonScriptingClasses::uiCharInfo, kEngine, "MoxelEngine", "UICharInfo", true},
    {&CommonScriptingClasses::uiLineInfo, kEngine, "MoxelEngine", "UILineInfo", true},
    {&CommonScriptingClasses::display, kEngine, "MoxelEngine", "Display", true},
    {&CommonScriptingClasses::sphericalHarmonicsL2, kEngine, "MoxelEngine.Rendering", "SphericalHarmonicsL2", true},
    {&CommonScriptingClasses::reflectionProbeBlendInfo, kEngine, "MoxelEngine.Rendering", "ReflectionProbeBlendInfo", true},
    {&CommonScriptingClasses::gameCenterPlatform, kEngine, "MoxelEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", true},
    {&CommonScriptingClasses::gcScoreData, kEngine, "MoxelEngine.SocialPlatforms.GameCenter", "GcScoreData", true},
    {&CommonScriptingClasses::gcAchievementData, kEngine, "MoxelEngine.SocialPlatforms.GameCenter", "GcAchievementData", true},
    {&CommonScriptingClasses::gcAchievementDescriptionData, kEngine, "MoxelEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData", true},
    {&CommonScriptingClasses::gcUserProfileData, kEngine, "MoxelEngine.SocialPlatforms.GameCenter", "GcUserProfileData", true},
    {&CommonScriptingClasses::raycastHit, kEngine, "MoxelEngine", "RaycastHit", false},
    {&CommonScriptingClasses::raycastHit2D, kEngine, "MoxelEngine", "RaycastHit2D", false},
    {&CommonScriptingClasses::animationState, kEngine, "MoxelEngine", "AnimationState", false},
    {&CommonScriptingClasses::collider, kEngine, "MoxelEngine", "Collider", false},
    {&CommonScriptingClasses::www, kEngine, "MoxelEngine", "WWW", false},
    {&CommonScriptingClasses::mesh, kEngine, "MoxelEngine", "Mesh", false},
    {&CommonScriptingClasses::lod, kEngine, "MoxelEngine", "LOD", false},
    {&CommonScriptingClasses::collision, kEngine, "MoxelEngine", "Collision", false},
    {&CommonScriptingClasses::contactPoint, kEngine, "MoxelEngine", "ContactPoint", false},
    {&CommonScriptingClasses::controllerColliderHit, kEngine, "MoxelEngine", "ControllerColliderHit", false},
    {&CommonScriptingClasses::collision2D, kEngine, "MoxelEngine", "Collision2D", false},
    {&CommonScriptingClasses::contactPoint2D, kEngine, "MoxelEngine", "ContactPoint2D", false},
    {&CommonScriptingClasses::clothSphereColliderPair, kEngine, "MoxelEngine", "ClothSphereColliderPair", false},
    {&CommonScriptingClasses::rpc, kEngine, "MoxelEngine", "RPC", false},
    {&CommonScriptingClasses::hostData, kEngine, "MoxelEngine", "HostData", false},
    {&CommonScriptingClasses::bitStream, kEngine, "MoxelEngine", "BitStream", false},
    {&CommonScriptingClasses::networkPlayer, kEngine, "MoxelEngine", "NetworkPlayer", false},
    {&CommonScriptingClasses::networkViewID, kEngine, "MoxelEngine", "NetworkViewID", false},
    {&CommonScriptingClasses::networkMessageInfo, kEngine, "MoxelEngine", "NetworkMessageInfo", false},
    {&CommonScriptingClasses::terrain, kEngine, "MoxelEngine", "Terrain", false},
    {&CommonScriptingClasses::detailPrototype, kEngine, "MoxelEngine", "DetailPrototype", false},
    {&CommonScriptingClasses::treePrototype, kEngine, "MoxelEngine", "TreePrototype", false},
    {&CommonScriptingClasses::treeInstance, kEngine, "MoxelEngine", "TreeInstance", false},
    {&CommonScriptingClasses::splatPrototype, kEngine, "MoxelEngine", "SplatPrototype", false},
    {&CommonScriptingClasses::cachedFile, kEngine, "MoxelEngine", "CachedFile", false},
    {&CommonScriptingClasses::imageEffectOpaque, kEngine, "MoxelEngine", "ImageEffectOpaque", false},
    {&CommonScriptingClasses::imageEffectTransformsToLDR, kEngine, "MoxelEngine", "ImageEffectTransformsToLDR", false},
    {&CommonScriptingClasses::proceduralPropertyDescription, kEngine, "MoxelEngine", "ProceduralPropertyDescription", false},
    {&CommonScriptingClasses::webCamDevice, kEngine, "MoxelEngine", "WebCamDevice", false},
    {&CommonScriptingClasses::commandBuffer, kEngine, "MoxelEngine.Rendering", "CommandBuffer", false},
    {&CommonScriptingClasses::graphicsDeviceType, kEngine, "MoxelEngine.Rendering", "GraphicsDeviceType", false},
    {&CommonScriptingClasses::adBannerView, kEngine, "MoxelEngine.iOS", "ADBannerView", false},
    {&CommonScriptingClasses::adInterstitialAd, kEngine, "MoxelEngine.iOS", "ADInterstitialAd", false},
    {&CommonScriptingClasses::localNotification, kEngine, "MoxelEngine.iOS", "LocalNotification", false},
    {&CommonScriptingClasses::remoteNotification, kEngine, "MoxelEngine.iOS", "RemoteNotification", false},
    {&CommonScriptingClasses::systemEnum, kCore, "System", "Enum", true},
    {&CommonScriptingClasses::systemObject, kCore, "System", "Object", true},
    {&CommonScriptingClasses::intPtr, kCore, "System", "IntPtr", true},
    {&CommonScriptingClasses::uInt16, kCore, "System", "UInt16", true},
    {&CommonScriptingClasses::uInt32, kCore, "System", "UInt32", true},
    {&CommonScriptingClasses::int16, kCore, "System", "Int16", true},
    {&CommonScriptingClasses::int64, kCore, "System", "Int64", true},
    {&CommonScriptingClasses::boolean, kCore, "System", "Boolean", true},
    {&CommonScriptingClasses::multicastDelegate, kCore, "System", "MulticastDelegate", true},
    {&CommonScriptingClasses::dateTime, kCore, "System", "DateTime", true},
    {&CommonScriptingClasses::byte, kCore, "System", "Byte", true},
    {&CommonScriptingClasses::int32, kCore, "System", "Int32", true},
    {&CommonScriptingClasses::string, kCore, "System", "String", true},
    {&CommonScriptingClasses::single, kCore, "System", "Single", true},
    {&CommonScriptingClasses::double_, kCore, "System", "Double", true},
    {&CommonScriptingClasses::iEnumerator, kCore, "System.Collections", "IEnumerator", true},
    {&CommonScriptingClasses::hashtable, kCore, "System.Collections", "Hashtable", true},
    {&CommonScriptingClasses::arrayList, kCore, "System.Collections", "ArrayList", true},
    {&CommonScriptingClasses::iDictionary, kCore, "System.Collections", "IDictionary", true},
    {&CommonScriptingClasses::iList, kCore, "System.Collections", "IList", true},
};

// The counterpart of ClassEntry for methods. The row identifies its class by name and not by a
// field of the class table, so methods can be cached for classes that have no field of their own,
// such as Font, GUIUtility or IDisposable.
struct MethodEntry
{
    // Has the method handle type, so a method row cannot be pointed at a class field by mistake:
    // the compiler rejects it.
    ScriptingMethodPtr CommonScriptingClasses::*slot;
    const char* assembly;
    const char* nameSpace;
    const char* className;
    // The name as it stands in the assembly's metadata. A property is found through its accessor,
    // so the Current property of IEnumerator is listed as get_Current.
    const char* name;
    // Has the same meaning as in ClassEntry. The advertisement callbacks and the networking update
    // are optional here, and their fields may therefore be null without a trace in the log.
    bool required;
};

// Rows carry a name and no parameter list, so a row cannot say which overload it means; a listed
// name should be unambiguous within its class. The last row spells out its assembly because it is
// the only one outside the two shared constants.
const MethodEntry kMethods[] = {
    {&CommonScriptingClasses::fontInvokeTextureRebuilt, kEngine, "MoxelEngine", "Font", "InvokeTextureRebuilt_Internal", true},
    {&CommonScriptingClasses::onBeforeSerialize, kEngine, "MoxelEngine", "ISerializationCallbackReceiver", "OnBeforeSerialize", true},
    {&CommonScriptingClasses::onAfterDeserialize, kEngine, "MoxelEngine", "ISerializationCallbackReceiver", "OnAfterDeserialize", true},
    {&CommonScriptingClasses::setupCoroutineInvokeMember, kEngine, "MoxelEngine", "SetupCoroutine", "InvokeMember", true},
    {&CommonScriptingClasses::setupCoroutineInvokeStatic, kEngine, "MoxelEngine", "SetupCoroutine", "InvokeStatic", true},
    {&CommonScriptingClasses::attributeHelperEngineCheckIsEditorScript, kEngine, "MoxelEngine", "AttributeHelperEngine", "CheckIsEditorScript", true},
    {&CommonScriptingClasses::extractStackTrace, kEngine, "MoxelEngine", "StackTraceUtility", "ExtractStackTrace", true},
    {&CommonScriptingClasses::extractStringFromExceptionInternal, kEngine, "MoxelEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal", true},
    {&CommonScriptingClasses::postprocessStacktrace, kEngine, "MoxelEngine", "StackTraceUtility", "PostprocessStacktrace", true},
    {&CommonScriptingClasses::applicationCallLogCallback, kEngine, "MoxelEngine", "Application", "CallLogCallback", true},
    {&CommonScriptingClasses::attributeHelperEngineGetRequiredComponents, kEngine, "MoxelEngine", "AttributeHelperEngine", "GetRequiredComponents", true},
    {&CommonScriptingClasses::attributeHelperEngineGetParentTypeDisallowingMultipleInclusion, kEngine, "MoxelEngine", "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", true},
    {&CommonScriptingClasses::guiUtilityBeginGUI, kEngine, "MoxelEngine", "GUIUtility", "BeginGUI", true},
    {&CommonScriptingClasses::guiUtilityEndGUI, kEngine, "MoxelEngine", "GUIUtility", "EndGUI", true},
    {&CommonScriptingClasses::guiCallWindowDelegate, kEngine, "MoxelEngine", "GUI", "CallWindowDelegate", true},
    {&CommonScriptingClasses::eventMakeMasterEventCurrent, kEngine, "MoxelEngine", "Event", "Internal_MakeMasterEventCurrent", true},
    {&CommonScriptingClasses::sendMouseEventsDoSendMouseEvents, kEngine, "MoxelEngine", "SendMouseEvents", "DoSendMouseEvents", true},
    {&CommonScriptingClasses::setProjectFolder, kEngine, "MoxelEngine", "StackTraceUtility", "SetProjectFolder", true},
    {&CommonScriptingClasses::displayRecreateDisplayList, kEngine, "MoxelEngine", "Display", "RecreateDisplayList", true},
    {&CommonScriptingClasses::displayFireDisplaysUpdated, kEngine, "MoxelEngine", "Display", "FireDisplaysUpdated", true},
    {&CommonScriptingClasses::cameraFireOnPreCull, kEngine, "MoxelEngine", "Camera", "FireOnPreCull", true},
    {&CommonScriptingClasses::cameraFireOnPreRender, kEngine, "MoxelEngine", "Camera", "FireOnPreRender", true},
    {&CommonScriptingClasses::cameraFireOnPostRender, kEngine, "MoxelEngine", "Camera", "FireOnPostRender", true},
    {&CommonScriptingClasses::iEnumeratorMoveNext, kCore, "System.Collections", "IEnumerator", "MoveNext", true},
    {&CommonScriptingClasses::iEnumeratorGetCurrent, kCore, "System.Collections", "IEnumerator", "get_Current", true},
    {&CommonScriptingClasses::iDisposableDispose, kCore, "System", "IDisposable", "Dispose", true},
    {&CommonScriptingClasses::adBannerViewFireBannerWasClicked, kEngine, "MoxelEngine.iOS", "ADBannerView", "FireBannerWasClicked", false},
    {&CommonScriptingClasses::adBannerViewFireBannerWasLoaded, kEngine, "MoxelEngine.iOS", "ADBannerView", "FireBannerWasLoaded", false},
    {&CommonScriptingClasses::adInterstitialAdFireInterstitialWasLoaded, kEngine, "MoxelEngine.iOS", "ADInterstitialAd", "FireInterstitialWasLoaded", false},
    {&CommonScriptingClasses::networkIdentityVUzoStaticUpdate, "MoxelEngine.Networking.dll", "MoxelEngine.Networking", "NetworkIdentity", "VUzoStaticUpdate", false},
};
}  // namespace

// Works in three stages: the class table, the method table, and then the values derived from
// classes already found. The third stage reads fields written by the first, so it has to stay
// last. Nothing stops at a failed lookup: each one leaves its own null and the rest are still
// filled. Calling it again overwrites every field handled here, so handles from an earlier fill do
// not linger in them. With reporting off the same fields are filled, and this function logs
// nothing itself.
void FillCommonScriptingClasses(CommonScriptingClasses& common, const MonoManager& manager,
                                MissingEntryReports reports)
{
    // Reduced to a bool once because both loops test it and the built-in class lookup below takes
    // its opposite.
    const bool report = reports == MissingEntryReports::kReport;
    for (const ClassEntry& entry : kClasses)
    {
        // The member access in entry.slot binds tighter than the .* operator, so this reads as
        // common.*(entry.slot) and needs no parentheses. The result is stored before it is tested,
        // so a class that has gone missing replaces an older handle with null.
        common.*entry.slot = manager.GetScriptingClass(entry.assembly, entry.nameSpace, entry.name);
        // Three conditions have to hold for a message: nothing found, a required row, and
        // reporting on. A missing Camera gives "Unable to find type
        // [MoxelEngine.dll]MoxelEngine.Camera", while a missing RaycastHit gives nothing because
        // its row is optional.
        if (common.*entry.slot == nullptr && entry.required && report)
            LogError(FormatString("Unable to find type [%s]%s.%s", entry.assembly, entry.nameSpace, entry.name).c_str());
    }
    // Does not read the fields filled by the first loop, so the two loops could trade places
    // without changing a result.
    for (const MethodEntry& entry : kMethods)
    {
        // Looked up afresh for every row, even where neighbouring rows share a class, as the three
        // Camera callbacks do. The result is local: a class named only in this table gets no
        // field.
        ScriptingClassPtr klass = manager.GetScriptingClass(entry.assembly, entry.nameSpace, entry.className);
        common.*entry.slot = FindScriptingMethod(klass, entry.name, -1, 0);
        // The same rule as for classes, with the method named first: a missing MoveNext is logged
        // as "Unable to find method MoveNext in [mscorlib.dll]System.Collections.IEnumerator".
        if (common.*entry.slot == nullptr && entry.required && report)
            LogError(FormatString("Unable to find method %s in [%s]%s.%s", entry.name, entry.assembly,
                                  entry.nameSpace, entry.className)
                         .c_str());
    }
    // The engine's image is reached through one of its classes, so it depends on engineObject from
    // the first loop. That row is required, so when the class is absent and reporting is on, the
    // cause is already in the log and the null here needs no message.
    common.engineImage = common.engineObject != nullptr ? ScriptingClassGetImage(common.engineObject) : nullptr;
    // An array class has no row of its own; it is made from its element class, System.Single. The
    // guard keeps a null element class out of the call and gives a null array class instead.
    common.floatSingleArray =
        common.single != nullptr ? ScriptingArrayClassFromElementClass(common.single, 1) : nullptr;
    // Caches the handle of the field m_Ptr, so that users of Coroutine need not search for it by
    // name each time. This is a field handle and not a pointer value: it belongs to the class and
    // serves every Coroutine object. If the class is found but has no such field, nothing is
    // logged here.
    common.coroutinePointer =
        common.coroutine != nullptr ? ScriptingClassGetFieldFromName(common.coroutine, "m_Ptr") : nullptr;
    // Asked for by name alone, without assembly or namespace, which is why it cannot be a row of
    // the table. The flag is the reverse of report: a reporting fill passes false and a silent one
    // passes true.
    common.serializePrivateVariables = manager.GetBuiltinScriptingClass("SerializePrivateVariables", !report);
    // Fetched outside the table, so it behaves like an optional row: if the attribute is not
    // found, the field is null and this function logs nothing, even with reporting on.
    common.formerlySerializedAsAttribute =
        manager.GetScriptingClass(kEngine, "MoxelEngine.Serialization", "FormerlySerializedAsAttribute");
}
