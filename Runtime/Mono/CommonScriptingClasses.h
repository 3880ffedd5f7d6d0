// The script classes and methods the engine needs by name, looked up once
// when the script manager wakes. Required entries report a miss once;
// optional ones stay null silently. Script field serialization and the
// message checks compare classes with these entries by identity.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The forward declaration is enough because the manager is only taken by reference below; code
// that calls into it needs its full header.
class MonoManager;

// No member has a default initializer, so value-initialize the struct or run
// FillCommonScriptingClasses before reading it. The fields don't show which entries are required,
// so test a pointer for null before using it. Comparing by identity matches exactly one class:
// neither a derived class nor an implementer of an interface equals the entry.
struct CommonScriptingClasses
{
    // Classes, in lookup order.
    ScriptingClassPtr monoBehaviour;
    ScriptingClassPtr component;
    ScriptingClassPtr scriptableObject;
    ScriptingClassPtr vector2;
    ScriptingClassPtr vector3;
    ScriptingClassPtr vector4;
    ScriptingClassPtr rect;
    ScriptingClassPtr rectOffset;
    ScriptingClassPtr quaternion;
    ScriptingClassPtr matrix4x4;
    ScriptingClassPtr bounds;
    ScriptingClassPtr resolution;
    ScriptingClassPtr particle;
    ScriptingClassPtr color;
    // Kept apart from color because the layouts differ: color holds four floats (16 bytes),
    // color32 four bytes (4 bytes). Taking one for the other would put every later field of a
    // transfer 12 bytes off.
    ScriptingClassPtr color32;
    ScriptingClassPtr camera;
    ScriptingClassPtr renderTexture;
    ScriptingClassPtr layerMask;
    ScriptingClassPtr serializeField;
    ScriptingClassPtr waitForSeconds;
    ScriptingClassPtr waitForFixedUpdate;
    ScriptingClassPtr waitForEndOfFrame;
    ScriptingClassPtr characterInfo;
    ScriptingClassPtr assetBundleCreateRequest;
    // Class of the script-side handle whose m_Ptr leads to the native record. The record can
    // outlive its last native reference: with refCount 1 and heldByManaged set, Coroutine::Release
    // brings the count to 0, marks it done and unlinks it, but leaves deletion to
    // ReleaseFromManaged. If the handle goes first, the last Release deletes it.
    ScriptingClassPtr coroutine;
    ScriptingClassPtr event;
    ScriptingClassPtr engineObject;
    // An interface, so an object's class is never equal to it; finding receivers takes an
    // implements check. onBeforeSerialize and onAfterDeserialize below are its two callbacks.
    ScriptingClassPtr iSerializationCallbackReceiver;
    ScriptingClassPtr guiStyle;
    ScriptingClassPtr textGenerator;
    ScriptingClassPtr animationCurve;
    ScriptingClassPtr keyframe;
    ScriptingClassPtr boneWeight;
    ScriptingClassPtr animationEvent;
    ScriptingClassPtr assetBundleRequest;
    // Base class of the bundle and resource request classes above and below. An identity test
    // against this entry misses those, so they need their own comparison or a walk up the parents.
    ScriptingClassPtr asyncOperation;
    ScriptingClassPtr resourceRequest;
    ScriptingClassPtr cacheIndex;
    ScriptingClassPtr assemblyIsEditorAssembly;
    ScriptingClassPtr gradient;
    ScriptingClassPtr gradientColorKey;
    ScriptingClassPtr gradientAlphaKey;
    ScriptingClassPtr animator;
    ScriptingClassPtr animatorStateInfo;
    ScriptingClassPtr animatorTransitionInfo;
    ScriptingClassPtr animatorClipInfo;
    ScriptingClassPtr skeletonBone;
    ScriptingClassPtr humanBone;
    ScriptingClassPtr sharedBetweenAnimatorsAttribute;
    ScriptingClassPtr stateMachineBehaviour;
    ScriptingClassPtr uiVertex;
    ScriptingClassPtr uiCharInfo;
    ScriptingClassPtr uiLineInfo;
    ScriptingClassPtr display;
    ScriptingClassPtr sphericalHarmonicsL2;
    ScriptingClassPtr reflectionProbeBlendInfo;
    ScriptingClassPtr gameCenterPlatform;
    ScriptingClassPtr gcScoreData;
    ScriptingClassPtr gcAchievementData;
    ScriptingClassPtr gcAchievementDescriptionData;
    ScriptingClassPtr gcUserProfileData;
    ScriptingClassPtr raycastHit;
    ScriptingClassPtr raycastHit2D;
    ScriptingClassPtr animationState;
    ScriptingClassPtr collider;
    ScriptingClassPtr www;
    ScriptingClassPtr mesh;
    ScriptingClassPtr lod;
    ScriptingClassPtr collision;
    ScriptingClassPtr contactPoint;
    ScriptingClassPtr controllerColliderHit;
    ScriptingClassPtr collision2D;
    ScriptingClassPtr contactPoint2D;
    ScriptingClassPtr clothSphereColliderPair;
    ScriptingClassPtr rpc;
    ScriptingClassPtr hostData;
    ScriptingClassPtr bitStream;
    ScriptingClassPtr networkPlayer;
    ScriptingClassPtr networkViewID;
    ScriptingClassPtr networkMessageInfo;
    ScriptingClassPtr terrain;
    ScriptingClassPtr detailPrototype;
    ScriptingClassPtr treePrototype;
    ScriptingClassPtr treeInstance;
    ScriptingClassPtr splatPrototype;
    ScriptingClassPtr cachedFile;
    ScriptingClassPtr imageEffectOpaque;
    ScriptingClassPtr imageEffectTransformsToLDR;
    ScriptingClassPtr proceduralPropertyDescription;
    ScriptingClassPtr webCamDevice;
    ScriptingClassPtr commandBuffer;
    ScriptingClassPtr graphicsDeviceType;
    ScriptingClassPtr adBannerView;
    ScriptingClassPtr adInterstitialAd;
    ScriptingClassPtr localNotification;
    ScriptingClassPtr remoteNotification;
    // Parent of the enum types. A script enum is recognised by comparing its parent with this
    // entry, not the enum class itself.
    ScriptingClassPtr systemEnum;
    ScriptingClassPtr systemObject;
    // Pointer-sized: 4 bytes in a 32-bit process, 8 in a 64-bit one, so it can't stand in for
    // int32 or int64.
    ScriptingClassPtr intPtr;
    ScriptingClassPtr uInt16;
    ScriptingClassPtr uInt32;
    ScriptingClassPtr int16;
    ScriptingClassPtr int64;
    ScriptingClassPtr boolean;
    // Delegate types derive from this class, so compare it with a field class's parent.
    ScriptingClassPtr multicastDelegate;
    ScriptingClassPtr dateTime;
    ScriptingClassPtr byte;
    ScriptingClassPtr int32;
    ScriptingClassPtr string;
    ScriptingClassPtr single;
    // The underscore is needed because double is a C++ keyword; byte, string and single are legal
    // member names.
    ScriptingClassPtr double_;
    ScriptingClassPtr iEnumerator;
    ScriptingClassPtr hashtable;
    ScriptingClassPtr arrayList;
    ScriptingClassPtr iDictionary;
    ScriptingClassPtr iList;

    // Methods, any parameter count.
    ScriptingMethodPtr fontInvokeTextureRebuilt;
    ScriptingMethodPtr onBeforeSerialize;
    ScriptingMethodPtr onAfterDeserialize;
    ScriptingMethodPtr setupCoroutineInvokeMember;
    ScriptingMethodPtr setupCoroutineInvokeStatic;
    ScriptingMethodPtr attributeHelperEngineCheckIsEditorScript;
    ScriptingMethodPtr extractStackTrace;
    ScriptingMethodPtr extractStringFromExceptionInternal;
    ScriptingMethodPtr postprocessStacktrace;
    ScriptingMethodPtr applicationCallLogCallback;
    ScriptingMethodPtr attributeHelperEngineGetRequiredComponents;
    ScriptingMethodPtr attributeHelperEngineGetParentTypeDisallowingMultipleInclusion;
    ScriptingMethodPtr guiUtilityBeginGUI;
    ScriptingMethodPtr guiUtilityEndGUI;
    ScriptingMethodPtr guiCallWindowDelegate;
    ScriptingMethodPtr eventMakeMasterEventCurrent;
    ScriptingMethodPtr sendMouseEventsDoSendMouseEvents;
    ScriptingMethodPtr setProjectFolder;
    ScriptingMethodPtr displayRecreateDisplayList;
    ScriptingMethodPtr displayFireDisplaysUpdated;
    ScriptingMethodPtr cameraFireOnPreCull;
    ScriptingMethodPtr cameraFireOnPreRender;
    ScriptingMethodPtr cameraFireOnPostRender;
    ScriptingMethodPtr iEnumeratorMoveNext;
    // CreateCoroutine doesn't read this entry or iEnumeratorMoveNext itself. It gets both methods
    // from ResolveEnumeratorMethods, stores them in the record, and starts nothing if either is
    // null.
    ScriptingMethodPtr iEnumeratorGetCurrent;
    ScriptingMethodPtr iDisposableDispose;
    ScriptingMethodPtr adBannerViewFireBannerWasClicked;
    ScriptingMethodPtr adBannerViewFireBannerWasLoaded;
    ScriptingMethodPtr adInterstitialAdFireInterstitialWasLoaded;
    ScriptingMethodPtr networkIdentityVUzoStaticUpdate;

    // Derived from the entries above.
    ScriptingImagePtr engineImage;
    // The array class, distinct from its element class, so a float field never matches it. It can
    // only be set once the entries it derives from are filled.
    ScriptingClassPtr floatSingleArray;
    // The coroutine handle's m_Ptr, which points at its native record.
    ScriptingFieldPtr coroutinePointer;
    // Looked up in the first assembly image.
    ScriptingClassPtr serializePrivateVariables;
    ScriptingClassPtr formerlySerializedAsAttribute;
};

// Whether missing required entries are logged; tools that only transfer
// script fields leave the player's start-up report to the player.
enum class MissingEntryReports
{
    // The default argument of FillCommonScriptingClasses, so a caller that passes nothing gets the
    // log.
    kReport,
    // Silences the log only; a missing entry is still missing, and the caller has to handle it.
    kIgnore,
};

// Looks every entry up through the manager's class lookup, in table order.
void FillCommonScriptingClasses(CommonScriptingClasses& common, const MonoManager& manager,
                                MissingEntryReports reports = MissingEntryReports::kReport);
