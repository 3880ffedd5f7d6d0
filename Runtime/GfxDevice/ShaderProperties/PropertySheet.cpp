// Property sheets, texture environments with their companion vectors, and
// the resolution of values through built-in, local, global and default.
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"

#include <cmath>
#include <string>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPlayerValues.h"
#include "Runtime/GfxDevice/ShaderProperties/TexEnvSource.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace Shadrix
{
namespace
{
constexpr uint32_t kBuiltinTagMask = FastPropertyName::kTagMask;
constexpr uint32_t kBuiltinIndexMask = FastPropertyName::kPositionMask;
constexpr float kPlacementSnap = 1e-6f;
// Texture colour space 1: the texture decodes to linear values.
constexpr int kLinearColorSpace = 1;

// Indexed by the dimension value, so the order must follow the kTexDim constants. The names appear
// only in messages.
const char* const kDimensionNames[kTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};

uint32_t TagOf(int nameID) { return static_cast<uint32_t>(nameID) & kBuiltinTagMask; }
int BuiltinIndex(int nameID) { return static_cast<int>(static_cast<uint32_t>(nameID) & kBuiltinIndexMask); }
// -1 has every bit set and would pass for a tagged name, so both tests rule it out first. It is
// therefore neither ordinary nor built-in.
bool IsOrdinary(int nameID) { return nameID != -1 && TagOf(nameID) == 0; }
bool IsBuiltin(int nameID) { return nameID != -1 && TagOf(nameID) != 0; }

// Null while there is no device. The finders below accept a null table and then find nothing, so
// lookups made before the device exists end in default values.
BuiltinShaderValues* CurrentBuiltins()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// The tag must be the one for vectors before the index means anything: the same index under the
// matrix or texture tag belongs to another table. The count check keeps an unknown index from
// reading past the array.
const Vector4f* BuiltinVector(const BuiltinShaderValues* builtins, int nameID)
{
    if (builtins == nullptr || TagOf(nameID) != static_cast<uint32_t>(kBuiltinVectorPropertyTag) ||
        BuiltinIndex(nameID) >= kBuiltinVectorCount)
        return nullptr;
    return &builtins->vectors[BuiltinIndex(nameID)];
}

const Matrix4x4f* BuiltinMatrix(const BuiltinShaderValues* builtins, int nameID)
{
    if (builtins == nullptr || TagOf(nameID) != static_cast<uint32_t>(kBuiltinMatrixPropertyTag) ||
        BuiltinIndex(nameID) >= kBuiltinMatrixCount)
        return nullptr;
    return &builtins->matrices[BuiltinIndex(nameID)];
}

const BuiltinTexEnv* BuiltinTexture(const BuiltinShaderValues* builtins, int nameID)
{
    if (builtins == nullptr || TagOf(nameID) != static_cast<uint32_t>(kBuiltinTexturePropertyTag) ||
        BuiltinIndex(nameID) >= kBuiltinTextureCount)
        return nullptr;
    return &builtins->textures[BuiltinIndex(nameID)];
}

// An environment without a texture never matches, which lets the search go on to the next place.
// With kTexDimAny any textured environment will do; otherwise a cubemap does not satisfy a request
// for 2D.
bool Matches(const TexEnv* env, int dimension)
{
    return env != nullptr && env->textureID != 0 && (dimension == kTexDimAny || env->dimension == dimension);
}

// The value of one kind in the built-in table, the local sheet, the global
// sheet, in that order; null (source 4) when none has it.
template <class T, class BuiltinFinder, class SheetFinder>
const T* ResolveIn(const BuiltinShaderValues* builtins, const PropertySheet* local, const PropertySheet* global,
                   int nameID, int& source, BuiltinFinder findBuiltin, SheetFinder findInSheet)
{
    if (nameID == -1)
    {
        source = kSourceUnnamed;
        return nullptr;
    }
    // A built-in name is answered by the table alone. The sheets are not searched, and source
    // stays kSourceBuiltin even when the finder returns null, which Deliver later turns into the
    // default.
    if (IsBuiltin(nameID))
    {
        source = kSourceBuiltin;
        return findBuiltin(builtins, nameID);
    }
    if (local != nullptr)
        if (const T* found = findInSheet(*local))
        {
            source = kSourceLocal;
            return found;
        }
    if (global != nullptr)
        if (const T* found = findInSheet(*global))
        {
            source = kSourceGlobal;
            return found;
        }
    source = kSourceDefault;
    return nullptr;
}

const float* ResolveFloatIn(const BuiltinShaderValues* builtins, const PropertySheet* local,
                            const PropertySheet* global, int nameID, int& source)
{
    return ResolveIn<float>(
        builtins, local, global, nameID, source,
        [](const BuiltinShaderValues* values, int id) -> const float* {
            // Reading a built-in vector as a float yields its x component.
            const Vector4f* vector = BuiltinVector(values, id);
            return vector != nullptr ? &vector->x : nullptr;
        },
        [nameID](const PropertySheet& sheet) { return sheet.FindFloat(nameID); });
}

const Vector4f* ResolveVectorIn(const BuiltinShaderValues* builtins, const PropertySheet* local,
                                const PropertySheet* global, int nameID, int& source)
{
    return ResolveIn<Vector4f>(builtins, local, global, nameID, source, BuiltinVector,
                               [nameID](const PropertySheet& sheet) { return sheet.FindVector(nameID); });
}

const Matrix4x4f* ResolveMatrixIn(const BuiltinShaderValues* builtins, const PropertySheet* local,
                                  const PropertySheet* global, int nameID, int& source)
{
    return ResolveIn<Matrix4x4f>(builtins, local, global, nameID, source, BuiltinMatrix,
                                 [nameID](const PropertySheet& sheet) { return sheet.FindMatrix(nameID); });
}

// Buffers have no built-in table, and a handle of 0 counts as not set. With 0 in the local sheet
// and 7 in the global one, the result is 7 with kSourceGlobal, where the other kinds would have
// stopped at the local entry.
const uint64_t* ResolveBufferIn(const PropertySheet* local, const PropertySheet* global, int nameID, int& source)
{
    if (nameID == -1)
    {
        source = kSourceUnnamed;
        return nullptr;
    }
    const PropertySheet* sheets[2] = {local, global};
    const int codes[2] = {kSourceLocal, kSourceGlobal};
    for (int i = 0; i < 2; ++i)
    {
        const uint64_t* found = sheets[i] != nullptr ? sheets[i]->FindBuffer(nameID) : nullptr;
        if (found != nullptr && *found != 0)
        {
            source = codes[i];
            return found;
        }
    }
    source = kSourceDefault;
    return nullptr;
}

// A built-in texture's record seen as an environment for matching.
struct BuiltinTexEnvView
{
    TexEnv env;
    // Only the fields GetTextureBinding reads are filled. The callers' match has already ensured a
    // non-zero texture ID, so the binding does not fall back to the device's default texture.
    explicit BuiltinTexEnvView(const BuiltinTexEnv& builtin)
    {
        env.textureID = builtin.textureID;
        env.resolvedTexture = builtin.textureID;
        env.dimension = builtin.dimension;
        env.mipBias = builtin.mipBias;
    }
};

// Searches in this order: the built-in table for a built-in name, the local environment, the
// texture that environment names as its default, the global environment of the same name, and last
// the shared default for the dimension. A built-in match returns null and hands its record out
// through builtinOut, so a caller must look at builtinOut before judging the returned pointer.
TexEnv* ResolveTexEnvIn(const BuiltinShaderValues* builtins, const PropertySheet* local, const PropertySheet* global,
                        int nameID, int dimension, int& source, const BuiltinTexEnv** builtinOut)
{
    *builtinOut = nullptr;
    auto matchBuiltin = [&](int builtinName) -> bool {
        const BuiltinTexEnv* builtin = BuiltinTexture(builtins, builtinName);
        if (builtin == nullptr || builtin->textureID == 0 ||
            !(dimension == kTexDimAny || builtin->dimension == dimension))
            return false;
        *builtinOut = builtin;
        source = kSourceBuiltin;
        return true;
    };
    // Unlike the other kinds, a built-in name whose record has no texture or the wrong dimension
    // falls through to the sheets.
    if (IsBuiltin(nameID) && matchBuiltin(nameID))
        return nullptr;
    if (local != nullptr)
        if (TexEnv* env = local->FindTexEnv(nameID))
        {
            if (Matches(env, dimension))
            {
                source = kSourceLocal;
                return env;
            }
            // The local environment exists but has no fitting texture, so its default name is
            // followed one step: an ordinary name through the global sheet, a tagged one through
            // the built-in table. The default of the environment found there is not followed
            // further.
            if (IsOrdinary(env->defaultTextureName) && global != nullptr)
            {
                TexEnv* fallback = global->FindTexEnv(env->defaultTextureName);
                if (Matches(fallback, dimension))
                {
                    source = kSourceGlobal;
                    return fallback;
                }
            }
            else if (IsBuiltin(env->defaultTextureName) && matchBuiltin(env->defaultTextureName))
                return nullptr;
        }
    if (global != nullptr)
        if (TexEnv* env = global->FindTexEnv(nameID); Matches(env, dimension))
        {
            source = kSourceGlobal;
            return env;
        }
    source = kSourceDefault;
    // May be null, when the shared defaults have not been created or the dimension is out of
    // range.
    return GetDefaultTexEnv(dimension);
}

// The Resolve functions return pointers to these when nothing is found, so they must have static
// storage and stay unchanged.
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const float kZeroFloat = 0.0f;
const uint64_t kNullBuffer = 0;
const Matrix4x4f& ZeroMatrix()
{
    static const Matrix4x4f zero = [] {
        Matrix4x4f matrix;
        matrix.SetZero();
        return matrix;
    }();
    return zero;
}

// One texture-less environment per dimension, each declared as its own index.
struct DefaultTexEnvs
{
    DefaultTexEnvs()
    {
        for (int i = 0; i < kTexDimCount; ++i)
        {
            envs[i].dimension = i;
            envs[i].declaredDimension = i;
        }
    }
    TexEnv envs[kTexDimCount];
};
// Empty until CreateDefaultTexEnvs runs and again after DestroyDefaultTexEnvs; GetDefaultTexEnv
// returns null at those times.
RuntimeStaticSlot<DefaultTexEnvs> g_DefaultTexEnvs(kMemShaderId);
}  // namespace

const char* GetTexEnvDimensionName(int dimension)
{
    return dimension >= 0 && dimension < kTexDimCount ? kDimensionNames[dimension] : "";
}

// Finds the target anew on each call, because a built-in slot holds only an index into the current
// device's table. A local vector takes precedence. The result is null for an unset slot, and for a
// built-in one when there is no device or the index is out of range, so writers must test it.
Vector4f* VectorSlot::Get() const
{
    if (local != nullptr)
        return local;
    BuiltinShaderValues* builtins = builtinIndex >= 0 ? CurrentBuiltins() : nullptr;
    return builtins != nullptr && builtinIndex < kBuiltinVectorCount ? &builtins->vectors[builtinIndex] : nullptr;
}

// ---- TexEnv ----

TexEnv::TexEnv(const TexEnv& source)
    : dimension(source.dimension), declaredDimension(source.declaredDimension), textureID(source.textureID),
      resolvedTexture(source.resolvedTexture), mipBias(source.mipBias), defaultTextureName(source.defaultTextureName)
{
    uvScale[0] = source.uvScale[0];
    uvScale[1] = source.uvScale[1];
    scale[0] = source.scale[0];
    scale[1] = source.scale[1];
    offset[0] = source.offset[0];
    offset[1] = source.offset[1];
    // Joining, instead of copying the pointer, registers the copy as a texture user in its own
    // right. stOut and sheet are not taken over, since they refer to the source's sheet; the copy
    // constructor of PropertySheet sets them for its own copies.
    JoinTexture(source.texture);
}

// The default name is stored as an ID here and looked up only when SetTexture is given texture 0.
TexEnv::TexEnv(const char* defaultName, int declared)
    : dimension(declared), declaredDimension(declared), defaultTextureName(GetPropertyNameIndex(defaultName))
{}

// The texture was given a reference to this object in JoinTexture, so the registration has to end
// before the object does.
TexEnv::~TexEnv() { DetachTexture(); }

// Moves the registration from the old texture to the new one; null only leaves the old one.
// Joining the current texture again returns early, which keeps the existing registration and its
// userIndex.
void TexEnv::JoinTexture(TexEnvSource* newTexture)
{
    if (newTexture == texture)
        return;
    DetachTexture();
    if (newTexture != nullptr)
        newTexture->AddTexEnvUser(*this);
}

void TexEnv::DetachTexture()
{
    if (texture != nullptr)
        texture->RemoveTexEnvUser(*this, userIndex);
}

// Assigns a texture by ID, with or without the object behind it. textureID records what was asked
// for, while resolvedTexture is what gets bound: the same ID, or for ID 0 the texture behind the
// default name. The linked vector st is only stored, not written, so the caller has to write the
// scale and offset afterwards.
void TexEnv::SetTexture(int id, int newDimension, TexEnvSource* object, VectorSlot st)
{
    stOut = st;
    textureID = id;
    if (id != 0)
        resolvedTexture = id;
    else if (defaultTextureName == -1)
        resolvedTexture = 0;
    else if (IsOrdinary(defaultTextureName))
    {
        const TexEnv* global =
            HasDefaultPassContext() ? GetDefaultPassContext().properties.FindTexEnv(defaultTextureName) : nullptr;
        // The ID is copied at this moment; a later change of the global environment does not reach
        // this one until it is assigned again.
        resolvedTexture = global != nullptr ? global->resolvedTexture : 0;
    }
    else
    {
        const BuiltinTexEnv* builtin = BuiltinTexture(CurrentBuiltins(), defaultTextureName);
        resolvedTexture = builtin != nullptr ? builtin->textureID : 0;
    }
    dimension = newDimension;
    // Resets what belonged to the previous texture, so an ID without an object ends up with a UV
    // scale of 1 and no mip bias. Callers with their own values must set them after this call.
    uvScale[0] = uvScale[1] = 1.0f;
    mipBias = 0.0f;
    JoinTexture(object);
    if (object == nullptr)
        return;
    uvScale[0] = object->uvScale[0];
    uvScale[1] = object->uvScale[1];
    mipBias = object->mipBias;
    // The assignment has already taken place by now; a mismatch is only logged. A cubemap put on a
    // property declared 2D is reported but stays assigned.
    if (declaredDimension != kTexDimAny && declaredDimension != object->dimension)
        LogError(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                              GetTexEnvDimensionName(object->dimension), GetTexEnvDimensionName(declaredDimension))
                     .c_str());
}

// Replaces just the bound texture: textureID and dimension keep their values. The link to the
// vector is dropped as well, so a later SetUVScale no longer writes into a sheet.
void TexEnv::SetTextureID(int id, float uvScaleX, float uvScaleY)
{
    resolvedTexture = id;
    mipBias = 0.0f;
    DetachTexture();
    uvScale[0] = uvScaleX;
    uvScale[1] = uvScaleY;
    stOut = VectorSlot();
}

void TexEnv::SetScale(float x, float y)
{
    // Snaps only when both components are within 1e-6 of 1, so that a placement that is 1 but for
    // rounding becomes exactly 1. (1.0000005, 1) becomes (1, 1), but (1.0000005, 2) is kept as it
    // is.
    const bool one = std::fabs(x - 1.0f) <= kPlacementSnap && std::fabs(y - 1.0f) <= kPlacementSnap;
    scale[0] = one ? 1.0f : x;
    scale[1] = one ? 1.0f : y;
}

void TexEnv::SetOffset(float x, float y)
{
    // Works as in SetScale, around 0: (5e-7, 0) becomes (0, 0), while (5e-7, 0.25) is left alone.
    const bool zero = std::fabs(x) <= kPlacementSnap && std::fabs(y) <= kPlacementSnap;
    offset[0] = zero ? 0.0f : x;
    offset[1] = zero ? 0.0f : y;
}

void TexEnv::SetUVScale(float x, float y)
{
    uvScale[0] = x;
    uvScale[1] = y;
    // The linked vector holds the product of scale and UV scale, so it has to be rewritten
    // whenever either factor changes.
    if (Vector4f* st = stOut.Get())
        *st = GetScaleOffset();
}

// Fills in a texture to bind even when none was assigned. The device's default for the declared
// dimension is stored in resolvedTexture, so the lookup happens once and this method changes the
// environment. Without a device the ID stays 0 and is looked up again next time.
void TexEnv::GetTextureBinding(GpuTextureBinding& binding)
{
    if (resolvedTexture == 0)
    {
        GfxDevice* device = GetGfxDeviceUnchecked();
        resolvedTexture = device != nullptr ? device->GetDefaultTexture(declaredDimension) : 0;
        // None and any are not dimensions a texture can be bound with, so the fallback is bound as
        // 2D.
        if (dimension == kTexDimNone || dimension == kTexDimAny)
            dimension = kTexDim2D;
    }
    binding.textureID = resolvedTexture;
    binding.mipBias = mipBias;
    // Replaces only the dimension field and keeps the other bits the caller had in the word.
    binding.dimensionBits = (binding.dimensionBits & ~kGpuTextureDimensionMask) |
                            (static_cast<uint32_t>(dimension) & kGpuTextureDimensionMask);
}

Vector4f TexEnv::GetScaleOffset() const
{
    // The UV scale applies to the scale but not to the offset: scale (2, 1), UV scale (0.5, 0.5)
    // and offset (0.25, 0) give (1, 0.5, 0.25, 0).
    return Vector4f(scale[0] * uvScale[0], scale[1] * uvScale[1], offset[0], offset[1]);
}

// Assigns a texture and publishes its texel size and decode values, each to a vector of the
// caller, to a slot of the built-in table, or to both. A null pointer or a slot of -1 skips that
// target; any other slot must be a valid vector index. A null object clears the texture and leaves
// all four targets untouched.
void TexEnv::SetBuiltinTexture(TexEnvSource* object, Vector4f* texelSizeOut, int texelSizeSlot, Vector4f* hdrOut,
                               int hdrSlot)
{
    if (object == nullptr)
    {
        ClearTexture(VectorSlot());
        return;
    }
    SetTexture(object->textureID, object->dimension, object, VectorSlot());
    const Vector4f texelSize(object->texelSize[0], object->texelSize[1], static_cast<float>(object->deviceWidth),
                             static_cast<float>(object->deviceHeight));
    const Vector4f hdr = GetTextureDecodeValues(object->usageMode, object->colorSpace == kLinearColorSpace, 1.0f);
    BuiltinShaderValues* builtins = CurrentBuiltins();
    if (texelSizeOut != nullptr)
        *texelSizeOut = texelSize;
    if (texelSizeSlot != -1 && builtins != nullptr)
        builtins->vectors[texelSizeSlot] = texelSize;
    if (hdrOut != nullptr)
        *hdrOut = hdr;
    if (hdrSlot != -1 && builtins != nullptr)
        builtins->vectors[hdrSlot] = hdr;
}

// ---- PropertySheet ----

PropertySheet::PropertySheet() : ThreadSharedObject(kMemShaderId) {}

// Makes a deep copy: every environment is cloned and its companion slots point into this sheet's
// own vectors. m_Vectors is copied before the loop, so EnsureCompanions finds the copied
// companions and does not create them with initial values. The base is constructed anew instead of
// being copied.
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(kMemShaderId), m_Floats(source.m_Floats), m_Vectors(source.m_Vectors),
      m_Matrices(source.m_Matrices), m_ColorProperties(source.m_ColorProperties), m_Buffers(source.m_Buffers)
{
    for (const auto& [nameID, sourceEntry] : source.m_TexEnvs)
    {
        TexEnvEntry& entry = m_TexEnvs[nameID];
        entry.texEnv = LabelNewObject<TexEnv>(kMemShaderId, *sourceEntry.texEnv);
        entry.texEnv->sheet = this;
        EnsureCompanions(nameID, entry);
        const VectorSlot* companions[3][2] = {
            {&sourceEntry.st, &entry.st}, {&sourceEntry.texelSize, &entry.texelSize}, {&sourceEntry.hdr, &entry.hdr}};
        for (const auto& pair : companions)
        {
            const Vector4f* from = pair[0]->Get();
            Vector4f* to = pair[1]->Get();
            // Two slots for the same built-in vector resolve to one address and need no copy.
            if (from != nullptr && to != nullptr && from != to)
                *to = *from;
        }
        // The cloned environment starts without a link. It gets one to this sheet's vector, not to
        // the source's, and only if the source had one.
        if (sourceEntry.texEnv->stOut.IsSet())
            entry.texEnv->stOut = entry.st;
    }
}

PropertySheet::~PropertySheet() { Clear(); }

void PropertySheet::Clear()
{
    // The entries hold their environments by raw pointer, so these must be deleted before the map
    // is cleared. Deleting them also detaches their textures.
    for (auto& [nameID, entry] : m_TexEnvs)
        LabelDeleteObject(entry.texEnv, kMemShaderId);
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Vectors.clear();
    m_Matrices.clear();
    m_ColorProperties.clear();
    m_Buffers.clear();
}

void PropertySheet::SetVectorComponent(int nameID, int component, float value)
{
    MOXEL_ASSERT(component >= 0 && component < 4);
    // A vector that does not exist yet starts at zero: setting component 2 to 5 on a new name
    // gives (0, 0, 5, 0). The indexing below relies on x, y, z and w lying next to each other.
    auto inserted = m_Vectors.try_emplace(nameID, 0.0f, 0.0f, 0.0f, 0.0f);
    (&inserted.first->second.x)[component] = value;
}

// Finds or makes the vector that accompanies a texture property, named by the property plus a
// suffix: "_MainTex" and "_ST" give "_MainTex_ST". If a built-in vector has that name, the slot
// refers to it by index and the initial value is not used.
VectorSlot PropertySheet::EnsureCompanion(int nameID, const char* suffix, const Vector4f& initial)
{
    const std::string name = std::string(FastPropertyName{nameID}.GetName()) + suffix;
    VectorSlot slot;
    int builtinIndex = -1;
    if (FindBuiltinVector(name.c_str(), &builtinIndex))
    {
        slot.builtinIndex = builtinIndex;
        return slot;
    }
    // try_emplace keeps a value that was set before the texture property existed. The slot keeps
    // the address of the element, so that vector must not be erased or moved while the entry is in
    // use.
    slot.local = &m_Vectors.try_emplace(GetPropertyNameIndex(name.c_str()), initial).first->second;
    return slot;
}

// Fills only the slots that are still unset. The initial values describe a property without a
// texture: scale 1, offset 0, texel size all 1 and the decode values of usage mode 0.
void PropertySheet::EnsureCompanions(int nameID, TexEnvEntry& entry)
{
    if (!entry.st.IsSet())
        entry.st = EnsureCompanion(nameID, "_ST", Vector4f(1.0f, 1.0f, 0.0f, 0.0f));
    if (!entry.texelSize.IsSet())
        entry.texelSize = EnsureCompanion(nameID, "_TexelSize", Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    if (!entry.hdr.IsSet())
        entry.hdr = EnsureCompanion(nameID, "_HDR", GetTextureDecodeValues(0, false, 1.0f));
}

TexEnvEntry& PropertySheet::GetOrCreateTexEnv(int nameID)
{
    TexEnvEntry& entry = m_TexEnvs[nameID];
    // The subscript above inserts an empty entry for a new name, and the null pointer marks it as
    // such. After this block the entry has an environment and companions, which the setters use
    // without testing the environment pointer.
    if (entry.texEnv == nullptr)
    {
        entry.texEnv = LabelNewObject<TexEnv>(kMemShaderId);
        entry.texEnv->sheet = this;
        EnsureCompanions(nameID, entry);
    }
    return entry;
}

TexEnv* PropertySheet::FindTexEnv(int nameID) const
{
    const TexEnvEntry* entry = Find(m_TexEnvs, nameID);
    return entry != nullptr ? entry->texEnv : nullptr;
}

void PropertySheet::WriteScaleOffset(TexEnvEntry& entry)
{
    if (Vector4f* st = entry.st.Get())
        *st = entry.texEnv->GetScaleOffset();
}

// Writes the texel size and decode vectors from the texture. Null puts back the values of a
// property without a texture, so nothing of the previous one remains.
void PropertySheet::UpdateTextureCompanions(TexEnvEntry& entry, TexEnvSource* texture)
{
    Vector4f texelSize(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4f hdr = GetTextureDecodeValues(0, false, 1.0f);
    if (texture != nullptr)
    {
        texelSize = Vector4f(texture->texelSize[0], texture->texelSize[1], static_cast<float>(texture->deviceWidth),
                             static_cast<float>(texture->deviceHeight));
        // The texture's own colour space counts only while the active one is 1; otherwise it is
        // treated as 0 and the decode values are the non-linear ones.
        const int colorSpace = GetShaderPlayerValues().activeColorSpace == 1 ? texture->colorSpace : 0;
        hdr = GetTextureDecodeValues(texture->usageMode, colorSpace == kLinearColorSpace, 1.0f);
    }
    if (Vector4f* out = entry.texelSize.Get())
        *out = texelSize;
    if (Vector4f* out = entry.hdr.Get())
        *out = hdr;
}

// Scale and offset survive a change of texture, but the UV scale may be different, so the combined
// vector is written again after the assignment.
void PropertySheet::SetTexture(int nameID, TexEnvSource* texture)
{
    TexEnvEntry& entry = AssignTexture(nameID, texture);
    WriteScaleOffset(entry);
}

void PropertySheet::SetTextureWithPlacement(int nameID, TexEnvSource* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY)
{
    TexEnvEntry& entry = AssignTexture(nameID, texture);
    // Both go through the snapping setters before the vector is written, so the shader sees the
    // snapped values.
    entry.texEnv->SetOffset(offsetX, offsetY);
    entry.texEnv->SetScale(scaleX, scaleY);
    WriteScaleOffset(entry);
}

// Shared part of the two texture setters. It leaves the scale and offset vector out of date, so
// the caller must finish with WriteScaleOffset, after any change of placement.
TexEnvEntry& PropertySheet::AssignTexture(int nameID, TexEnvSource* texture)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    TexEnv& env = *entry.texEnv;
    if (texture != nullptr)
    {
        env.SetTexture(texture->textureID, texture->dimension, texture, entry.st);
        if (env.declaredDimension != kTexDimAny && env.declaredDimension != texture->dimension)
            LogError(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                  GetTexEnvDimensionName(texture->dimension),
                                  GetTexEnvDimensionName(env.declaredDimension), FastPropertyName{nameID}.GetName())
                         .c_str());
    }
    else
        env.ClearTexture(entry.st);
    UpdateTextureCompanions(entry, texture);
    return entry;
}

// Assigns a device texture that has no texture object, so everything normally read from the object
// comes from the arguments. It is always taken as 2D, and the environment is not registered with
// any texture.
void PropertySheet::SetRawTexture(int nameID, int textureID, int width, int height, float texelWidth, float texelHeight,
                                  float uvScaleX, float uvScaleY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    TexEnv& env = *entry.texEnv;
    Vector4f texelSize(1.0f, 1.0f, 1.0f, 1.0f);
    if (textureID != 0)
    {
        env.SetTexture(textureID, kTexDim2D, nullptr, entry.st);
        // Has to follow SetTexture, which resets the UV scale to 1.
        env.SetUVScale(uvScaleX, uvScaleY);
        texelSize = Vector4f(texelWidth, texelHeight, static_cast<float>(width), static_cast<float>(height));
    }
    else
        env.ClearTexture(entry.st);
    if (Vector4f* out = entry.texelSize.Get())
        *out = texelSize;
    WriteScaleOffset(entry);
    // With no object there is no usage mode to decode by, so the values go back to the defaults
    // and replace those of an earlier texture.
    if (Vector4f* out = entry.hdr.Get())
        *out = GetTextureDecodeValues(0, false, 1.0f);
}

// Takes over another environment's texture ID, mip bias and placement, but not its texture object,
// so this environment is not registered as a user. The texel size and decode companions are not
// updated.
void PropertySheet::SetTexEnv(int nameID, const TexEnv& values)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    TexEnv& env = *entry.texEnv;
    env.SetTexture(values.textureID, values.dimension, nullptr, entry.st);
    // SetTexture has just reset the mip bias and UV scale, so they are restored after it; the
    // vector is then written once, when all its factors are in place.
    env.mipBias = values.mipBias;
    env.uvScale[0] = values.uvScale[0];
    env.uvScale[1] = values.uvScale[1];
    env.SetScale(values.scale[0], values.scale[1]);
    env.SetOffset(values.offset[0], values.offset[1]);
    WriteScaleOffset(entry);
}

void PropertySheet::SetTextureOffset(int nameID, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    entry.texEnv->SetOffset(x, y);
    if (Vector4f* st = entry.st.Get())
    {
        // The offset takes no UV scale, so z and w can be written without touching x and y.
        st->z = x;
        st->w = y;
    }
}

void PropertySheet::SetTextureScale(int nameID, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    TexEnv& env = *entry.texEnv;
    env.SetScale(x, y);
    if (Vector4f* st = entry.st.Get())
    {
        // The environment keeps the plain scale, while the vector gets the product: a scale of (2,
        // 3) with a UV scale of 0.5 gives x = 1 and y = 1.5.
        st->x = env.uvScale[0] * x;
        st->y = env.uvScale[1] * y;
    }
}

void PropertySheet::SetTextureScaleOffsetComponent(int nameID, int component, float value)
{
    MOXEL_ASSERT(component >= 0 && component < 4);
    TexEnvEntry& entry = GetOrCreateTexEnv(nameID);
    TexEnv& env = *entry.texEnv;
    // Components follow the layout of the combined vector: 0 and 1 are the scale, 2 and 3 the
    // offset. Component 1 set to 4 with a UV scale of 0.5 stores scale[1] = 4 and writes y = 2;
    // component 3 goes to offset[1] and w unchanged. The value is not snapped.
    float* placement = component < 2 ? &env.scale[component] : &env.offset[component - 2];
    *placement = value;
    if (Vector4f* st = entry.st.Get())
        (&st->x)[component] = component < 2 ? env.uvScale[component] * value : value;
}

// Looks for the name under every kind of value. Companion vectors kept in the sheet count too, so
// after "_MainTex" is set, "_MainTex_ST" is normally found as well.
bool PropertySheet::HasProperty(int nameID) const
{
    return m_Floats.count(nameID) != 0 || m_Vectors.count(nameID) != 0 || m_Matrices.count(nameID) != 0 ||
           m_TexEnvs.count(nameID) != 0 || m_Buffers.count(nameID) != 0;
}

int PropertySheet::GetMemorySize() const
{
    // An estimate from entry counts with a fixed weight per kind: two floats and one vector give
    // 168 + 16 + 20 = 204.
    return static_cast<int>(168 + 8 * (m_Floats.size() + m_ColorProperties.size()) + 20 * m_Vectors.size() +
                            68 * m_Matrices.size() + 36 * m_TexEnvs.size() + 12 * m_Buffers.size());
}

// Ends the registrations with the textures but keeps the entries, so companion slots stay usable.
void PropertySheet::UnregisterTextures()
{
    for (auto& [nameID, entry] : m_TexEnvs)
        entry.texEnv->DetachTexture();
}

bool PropertySheet::IsEmpty() const
{
    // Entries in m_ColorProperties do not count.
    return m_Floats.empty() && m_Vectors.empty() && m_Matrices.empty() && m_TexEnvs.empty() && m_Buffers.empty();
}

// ---- Resolution ----

const float* ResolveFloatProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID, int& source)
{
    // The pointer returned is never null. When nothing is found it points at a shared zero, which
    // must not be written to; source tells the cases apart.
    const float* found = ResolveFloatIn(CurrentBuiltins(), local, &context.properties, nameID, source);
    return found != nullptr ? found : &kZeroFloat;
}

const Vector4f* ResolveVectorProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                      int& source)
{
    const Vector4f* found = ResolveVectorIn(CurrentBuiltins(), local, &context.properties, nameID, source);
    return found != nullptr ? found : &kZeroVector;
}

const Matrix4x4f* ResolveMatrixProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                        int& source)
{
    const Matrix4x4f* found = ResolveMatrixIn(CurrentBuiltins(), local, &context.properties, nameID, source);
    return found != nullptr ? found : &ZeroMatrix();
}

const uint64_t* ResolveBufferProperty(const PropertySheet* local, const ShaderPassContext& context, int nameID,
                                      int& source)
{
    const uint64_t* found = ResolveBufferIn(local, &context.properties, nameID, source);
    return found != nullptr ? found : &kNullBuffer;
}

// The result can still be null, when the search reaches the shared defaults before they are
// created or with a dimension out of range.
TexEnv* ResolveTexEnv(const PropertySheet* local, const ShaderPassContext& context, int nameID, int dimension,
                      int& source)
{
    const BuiltinTexEnv* builtin = nullptr;
    TexEnv* env = ResolveTexEnvIn(CurrentBuiltins(), local, &context.properties, nameID, dimension, source, &builtin);
    // On a built-in match source remains kSourceBuiltin, although the environment returned below
    // is the default one.
    if (builtin == nullptr)
        return env;
    // The built-in environments live in the device's table as plain records;
    // callers that need an environment object get the default one's values.
    return GetDefaultTexEnv(dimension);
}

TexEnv* FindTexEnv(const PropertySheet* local, const ShaderPassContext& context, int nameID, int& source)
{
    return ResolveTexEnv(local, context, nameID, kTexDimAny, source);
}

// Reports the dimension an environment carries whether or not it has a texture, unlike the
// resolving functions, which skip one without. The local sheet comes before the global one, and -1
// means the name is unknown.
int GetTexEnvDimension(const PropertySheet* local, const ShaderPassContext& context, int nameID)
{
    if (IsBuiltin(nameID))
    {
        const BuiltinTexEnv* builtin = BuiltinTexture(CurrentBuiltins(), nameID);
        return builtin != nullptr ? builtin->dimension : -1;
    }
    if (const TexEnv* env = local != nullptr ? local->FindTexEnv(nameID) : nullptr)
        return env->dimension;
    if (const TexEnv* env = context.properties.FindTexEnv(nameID))
        return env->dimension;
    return -1;
}

void CreateDefaultTexEnvs() { g_DefaultTexEnvs.Create(); }

void DestroyDefaultTexEnvs() { g_DefaultTexEnvs.Destroy(); }

TexEnv* GetDefaultTexEnv(int dimension)
{
    DefaultTexEnvs* defaults = g_DefaultTexEnvs.Get();
    if (defaults == nullptr || dimension < 0 || dimension >= kTexDimCount)
        return nullptr;
    return &defaults->envs[dimension];
}

// Only 3D textures depend on the device; every other value is reported as supported.
bool IsTextureDimensionSupported(int dimension) { return dimension != kTexDim3D || GetDeviceCaps().has3DTextures; }

// ---- The resolver over explicit tables ----

namespace
{
template <class T>
PropertySourceKind Deliver(const T* found, int source, T& value, const void*& where)
{
    // When nothing was found, value keeps what the caller put there beforehand, so each caller
    // sets its default first.
    if (found != nullptr)
        value = *found;
    where = found;
    // A built-in name that is missing from the table is reported as default, because the value
    // delivered is the default one.
    return static_cast<PropertySourceKind>(found == nullptr && source == kSourceBuiltin ? kSourceDefault : source);
}
}  // namespace

PropertySourceKind PropertyResolver::ResolveFloat(int nameID, float& value, const void*& where) const
{
    value = 0.0f;
    int source = kSourceDefault;
    const auto* found = ResolveFloatIn(m_Builtins, m_Local, m_Global, nameID, source);
    return Deliver(found, source, value, where);
}

PropertySourceKind PropertyResolver::ResolveVector(int nameID, Vector4f& value, const void*& where) const
{
    value = kZeroVector;
    int source = kSourceDefault;
    const auto* found = ResolveVectorIn(m_Builtins, m_Local, m_Global, nameID, source);
    return Deliver(found, source, value, where);
}

PropertySourceKind PropertyResolver::ResolveMatrix(int nameID, Matrix4x4f& value, const void*& where) const
{
    // The value for a matrix that is not found is the identity here, whereas ResolveMatrixProperty
    // gives the zero matrix.
    value.SetIdentity();
    int source = kSourceDefault;
    const auto* found = ResolveMatrixIn(m_Builtins, m_Local, m_Global, nameID, source);
    return Deliver(found, source, value, where);
}

PropertySourceKind PropertyResolver::ResolveTexture(int nameID, int dimension, ResolvedTexture& texture) const
{
    texture = ResolvedTexture();
    int source = kSourceDefault;
    const BuiltinTexEnv* builtin = nullptr;
    TexEnv* env = ResolveTexEnvIn(m_Builtins, m_Local, m_Global, nameID, dimension, source, &builtin);
    // Must be tested before env, which is null on a built-in match and would otherwise be taken
    // for a failed search.
    if (builtin != nullptr)
    {
        BuiltinTexEnvView view(*builtin);
        view.env.GetTextureBinding(texture.binding);
        texture.environment = builtin;
        return kPropertySourceBuiltin;
    }
    if (source == kSourceDefault || env == nullptr)
    {
        // A local environment is used because GetTextureBinding stores the device's default
        // texture in the object it is called on; the shared default environments stay unchanged.
        TexEnv fallback;
        fallback.dimension = dimension;
        fallback.declaredDimension = dimension;
        fallback.GetTextureBinding(texture.binding);
        // The texture search itself does not report unnamed properties, so -1 is told apart here.
        return static_cast<PropertySourceKind>(nameID == -1 ? kSourceUnnamed : kSourceDefault);
    }
    // Called on the sheet's own environment, so a default texture looked up here is kept for the
    // next resolve.
    env->GetTextureBinding(texture.binding);
    texture.uvScale[0] = env->uvScale[0];
    texture.uvScale[1] = env->uvScale[1];
    texture.scale[0] = env->scale[0];
    texture.scale[1] = env->scale[1];
    texture.offset[0] = env->offset[0];
    texture.offset[1] = env->offset[1];
    texture.environment = env;
    return static_cast<PropertySourceKind>(source);
}

PropertySourceKind PropertyResolver::ResolveBuffer(int nameID, uint64_t& buffer, const void*& where) const
{
    buffer = 0;
    int source = kSourceDefault;
    const auto* found = ResolveBufferIn(m_Local, m_Global, nameID, source);
    return Deliver(found, source, buffer, where);
}
}  // namespace Shadrix
