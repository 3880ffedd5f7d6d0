// The routines of single fields, one per value kind and transfer kind: the
// field's managed value moves through the native value of the same layout
// (engine value types in place, strings through UTF-8, references through
// instance IDs, the engine's wrapper classes through their native values),
// and the transfer kind does the rest.
#pragma once

#include <cstring>
#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"
#include "Runtime/Mono/Serialization/ScriptFieldSelection.h"
#include "Runtime/Mono/Serialization/ScriptManagedAccess.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// An engine-object reference on its way between a field and a stream. The
// converting read matches it whatever class the stored reference names.
struct ScriptObjectPPtr
{
    static const char* GetTypeString() { return "PPtr<$>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }

    int32_t instanceID = 0;
};

enum class ScriptValueCategory
{
    kPlain,
    kString,
    kReference,
    kSpecial,
};

template <ScriptValueKind kKind>
struct ScriptNativeValue;

#define SCRIPT_NATIVE_VALUE(Kind, Native, Category)                                                                  \
    template <>                                                                                                      \
    struct ScriptNativeValue<ScriptValueKind::Kind>                                                                  \
    {                                                                                                                \
        using Type = Native;                                                                                         \
        static constexpr ScriptValueCategory kCategory = ScriptValueCategory::Category;                              \
    };

SCRIPT_NATIVE_VALUE(kUInt8, uint8_t, kPlain)
SCRIPT_NATIVE_VALUE(kSInt8, int8_t, kPlain)
SCRIPT_NATIVE_VALUE(kSInt16, int16_t, kPlain)
SCRIPT_NATIVE_VALUE(kUInt16, uint16_t, kPlain)
SCRIPT_NATIVE_VALUE(kInt32, int32_t, kPlain)
SCRIPT_NATIVE_VALUE(kUInt32, uint32_t, kPlain)
SCRIPT_NATIVE_VALUE(kInt64, int64_t, kPlain)
SCRIPT_NATIVE_VALUE(kUInt64, uint64_t, kPlain)
SCRIPT_NATIVE_VALUE(kFloat, float, kPlain)
SCRIPT_NATIVE_VALUE(kDouble, double, kPlain)
SCRIPT_NATIVE_VALUE(kVector3, Vector3f, kPlain)
SCRIPT_NATIVE_VALUE(kVector2, Vector2f, kPlain)
SCRIPT_NATIVE_VALUE(kVector4, Vector4f, kPlain)
SCRIPT_NATIVE_VALUE(kRect, Rectf, kPlain)
SCRIPT_NATIVE_VALUE(kQuaternion, Quaternionf, kPlain)
SCRIPT_NATIVE_VALUE(kMatrix4x4, Matrix4x4f, kPlain)
SCRIPT_NATIVE_VALUE(kBounds, AABB, kPlain)
SCRIPT_NATIVE_VALUE(kColor, ColorRGBAf, kPlain)
SCRIPT_NATIVE_VALUE(kColor32, ColorRGBA32, kPlain)
SCRIPT_NATIVE_VALUE(kLayerMask, BitField, kPlain)
SCRIPT_NATIVE_VALUE(kString, CoreString, kString)
SCRIPT_NATIVE_VALUE(kReference, ScriptObjectPPtr, kReference)
SCRIPT_NATIVE_VALUE(kAnimationCurve, AnimationCurve, kSpecial)
SCRIPT_NATIVE_VALUE(kGradient, Gradient, kSpecial)
SCRIPT_NATIVE_VALUE(kRectOffset, RectOffset, kSpecial)
SCRIPT_NATIVE_VALUE(kGUIStyle, GUIStyle, kSpecial)

#undef SCRIPT_NATIVE_VALUE

// One- and two-byte values leave the stream unaligned.
template <class Native>
constexpr bool kAlignsAfter = std::is_arithmetic_v<Native> && sizeof(Native) < 4;

// The special value of a slot holding a wrapper object; created (and
// stored) when the slot is null.
template <class Native>
Native* GetOrCreateSpecialValue(void* slot, ScriptingClassPtr klass, ScriptingObjectRef& wrapper)
{
    wrapper = GetOrCreateFieldObject(slot, klass, true);
    return GetScriptWrapperNative<Native>(wrapper.Get());
}

template <class TransferFunction>
void TransferReferenceField(const ScriptFieldPayload& payload, ScriptFieldTarget& target, void* address)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    ScriptObjectPPtr reference;
    if (address != nullptr)
        reference.instanceID = GetScriptReferenceInstanceID(LoadScriptReference(address));

    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        CoreString typeName;
        MakePPtrTypeName(typeName, payload.fieldClass);
        transfer.BeginField(payload.name, typeName.c_str(), nullptr, ToMetaFlags(payload.metaFlags));
        transfer.TransferPPtr(reference.instanceID);
        transfer.EndField();
        return;
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        transfer.TransferPPtr(reference.instanceID);
        return;
    }
    else if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        ScopedRemapMetaFlags<PPtrRemapTransfer> scope(transfer, payload.metaFlags);
        transfer.TransferPPtr(reference.instanceID);
    }
    else
    {
        transfer.Transfer(reference, payload.name, ToMetaFlags(payload.metaFlags));
        if (!DidReadScriptField(transfer))
            return;
    }
    if (address != nullptr)
        StoreScriptReference(
            address, ResolveScriptReference(reference.instanceID, transfer.GetFlags(), payload.fieldClass).Get());
}

template <class TransferFunction, class Native>
void TransferSpecialField(const ScriptFieldPayload& payload, ScriptFieldTarget& target, void* address)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    const TransferMetaFlags metaFlags = ToMetaFlags(payload.metaFlags);
    Native value;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.Transfer(value, payload.name, metaFlags);
        return;
    }
    else
    {
        if (address == nullptr)
            return;
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        {
            // Members the stored data lacks keep the field's values.
            if (const Native* current = GetScriptWrapperNative<Native>(LoadScriptReference(address)))
                value = *current;
        }
        ScriptingObjectRef wrapper;
        if constexpr (!TransferFunction::kIsReading)
        {
            if (Native* current = GetOrCreateSpecialValue<Native>(address, payload.fieldClass, wrapper))
                value = *current;
        }
        transfer.Transfer(value, payload.name, metaFlags);
        if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
            return;
        else
        {
            if (!DidReadScriptField(transfer) || IsTransferCorrupted(transfer))
                return;
            if (Native* native = GetOrCreateSpecialValue<Native>(address, payload.fieldClass, wrapper))
                *native = value;
            if constexpr (std::is_same_v<Native, GUIStyle>)
                CallGUIStyleAfterDeserialize(wrapper.Get());
        }
    }
}

template <class TransferFunction>
void TransferStringField(const ScriptFieldPayload& payload, ScriptFieldTarget& target, void* address)
{
    TransferFunction& transfer = target.Transfer<TransferFunction>();
    CoreString text;
    if constexpr (!TransferFunction::kIsReading)
    {
        if (address != nullptr)
        {
            const std::string utf8 = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(LoadScriptReference(address)));
            text.assign(utf8.data(), utf8.size());
        }
    }
    transfer.Transfer(text, payload.name, ToMetaFlags(payload.metaFlags));
    if constexpr (TransferFunction::kIsReading)
    {
        if (address != nullptr && DidReadScriptField(transfer))
            StoreScriptReference(address, CreateScriptingString(text.c_str()).Get());
    }
}

// The command routine of a single field of one value kind.
template <class TransferFunction, ScriptValueKind kKind>
void TransferScriptValueField(const ScriptFieldPayload& payload, ScriptFieldTarget& target)
{
    using Native = typename ScriptNativeValue<kKind>::Type;
    constexpr ScriptValueCategory kCategory = ScriptNativeValue<kKind>::kCategory;
    void* address = GetScriptFieldAddress(payload, target);
    if constexpr (kCategory == ScriptValueCategory::kPlain)
    {
        TransferFunction& transfer = target.Transfer<TransferFunction>();
        Native scratch{};
        Native* value = address != nullptr ? static_cast<Native*>(address) : &scratch;
        transfer.Transfer(*value, payload.name, ToMetaFlags(payload.metaFlags));
        if constexpr (kAlignsAfter<Native>)
            transfer.Align();
    }
    else if constexpr (kCategory == ScriptValueCategory::kString)
        TransferStringField<TransferFunction>(payload, target, address);
    else if constexpr (kCategory == ScriptValueCategory::kReference)
        TransferReferenceField<TransferFunction>(payload, target, address);
    else
        TransferSpecialField<TransferFunction, Native>(payload, target, address);
}
