// Finding or making the built-in skin.
#include "Runtime/Bindings/DefaultGUISkin.h"

#include <cstring>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Player/BuiltinResources.h"

namespace
{
int32_t g_DefaultSkinID = 0;
bool g_DefaultSkinMadeHere = false;

// How one built-in style of the made skin looks.
struct BuiltinLook
{
    const char* field;
    RectOffset padding;
    RectOffset margin;
    int32_t alignment;
    bool wordWrap;
};

constexpr int32_t kUpperLeft = 0;
constexpr int32_t kUpperCenter = 1;
constexpr int32_t kMiddleLeft = 3;
constexpr int32_t kMiddleCenter = 4;

constexpr BuiltinLook kBuiltinLooks[] = {
    {"m_box", {4, 4, 4, 4}, {4, 4, 4, 4}, kUpperCenter, false},
    {"m_button", {6, 6, 3, 3}, {4, 4, 4, 4}, kMiddleCenter, false},
    {"m_label", {2, 2, 3, 3}, {4, 4, 4, 4}, kUpperLeft, true},
    {"m_textField", {3, 3, 3, 3}, {4, 4, 4, 4}, kMiddleLeft, false},
    {"m_textArea", {3, 3, 3, 3}, {4, 4, 4, 4}, kUpperLeft, true},
    {"m_window", {8, 8, 18, 8}, {0, 0, 0, 0}, kUpperCenter, false},
};
constexpr ColorRGBAf kBuiltinTextColor{0.9f, 0.9f, 0.9f, 1.0f};

::GUIStyle* NativeStyleInField(ScriptingObjectPtr skin, const char* fieldName)
{
    const ostrac::Field* field = skin->GetClass()->FindField(fieldName);
    if (field == nullptr)
        return nullptr;
    ostrac::Object* style = nullptr;
    std::memcpy(&style, reinterpret_cast<const char*>(skin) + field->GetOffset(), sizeof(style));
    return static_cast<::GUIStyle*>(ScriptingOwnerToOptionalStructure(style));
}

void ApplyBuiltinLook(ScriptingObjectPtr skin)
{
    for (const BuiltinLook& look : kBuiltinLooks)
    {
        ::GUIStyle* style = NativeStyleInField(skin, look.field);
        if (style == nullptr)
            continue;
        style->padding = look.padding;
        style->margin = look.margin;
        style->alignment = look.alignment;
        style->wordWrap = look.wordWrap;
        for (GUIStyleState& state : style->states)
            state.textColor = kBuiltinTextColor;
    }
}

ScriptingObjectRef MakeDefaultSkin()
{
    ScriptingObjectRef skin = CreateGUISkinObject();
    if (skin != nullptr)
        ApplyBuiltinLook(skin.Get());
    return skin;
}
}  // namespace

// The engine's own classes have no script asset: the component is bound to
// the class itself.
ScriptingObjectRef CreateGUISkinObject()
{
    ScriptingClassPtr klass = GetScriptingClassByName("MoxelEngine.dll", "MoxelEngine", "GUISkin");
    if (klass == nullptr)
        return nullptr;
    auto* behaviour = ProduceObject<MonoBehaviour>(0, kMemBaseObjectId);
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetClass(klass);
    ResetAndAwakeFromCode(*behaviour);
    if (behaviour->GetCachedScriptingObject() == nullptr)
    {
        DestroySingleObject(behaviour);
        return nullptr;
    }
    return ScriptingObjectRef(FromEngineWrapper(behaviour->GetCachedScriptingObject()));
}

ScriptingObjectRef GetDefaultGUISkin()
{
    if (Object* kept = Object::IDToPointer(g_DefaultSkinID))
        return NativeToScriptingObject(kept);
    BuiltinResources& resources = GetBuiltinResources();
    const bool inData = resources.GetResourceInstanceID(MonoBehaviour::kClassID, kDefaultGUISkinResource) != 0;
    Object* resource = inData ? resources.GetResource(MonoBehaviour::kClassID, kDefaultGUISkinResource) : nullptr;
    g_DefaultSkinMadeHere = resource == nullptr;
    ScriptingObjectRef skin = resource != nullptr ? NativeToScriptingObject(resource) : MakeDefaultSkin();
    Object* native = ScriptingObjectToOptionalNative<Object>(skin.Get());
    g_DefaultSkinID = native != nullptr ? native->GetInstanceID() : 0;
    return skin;
}

void DestroyDefaultGUISkin()
{
    Object* skin = Object::IDToPointer(g_DefaultSkinID);
    g_DefaultSkinID = 0;
    if (skin == nullptr || !g_DefaultSkinMadeHere)
        return;
    DestroySingleObject(skin);
}
