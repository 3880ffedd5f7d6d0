// The GI light inputs: collection, content hash and conversion for the kit.
#include "Runtime/GI/Enlighten/GILightInputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightAttenuation.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderSettings/RenderSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/SpookyHash.h"

// Gathers the lights that take part in GI, converts them into the kit's light records, and hashes
// lights and environment so that a change of input shows as a change of hash. The hashes are
// SpookyHash chains in which each item is seeded with the result so far, so the order and the byte
// width of the items are part of the result. The environment hash builds on the skybox hash, which
// in turn continues the material hash; a default Hash128 stands for an environment that gives no
// light. Two things are shared between calls: the falloff table, built on first use, and the
// colour space query, which counts as 0 until one is set.
const float kGIFalloffDistances[kGIFalloffDistanceCount] = {
    0.68138516f, 0.5345225f,  0.44320264f, 0.37796447f, 0.32732683f, 0.2857143f,  0.25f,
    0.2182179f,  0.18898223f, 0.1611646f,  0.13363062f, 0.10482848f, 0.071428575f};

namespace
{
// Three decimal places are kept: values that round to the same thousandth hash alike.
constexpr float kGIQuantisationScale = 1000.0f;
constexpr int kGIFirstFalloffDistanceEntry = 2;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The chain's running seeds.
struct GIHashChain
{
    uint64_t first = 0;
    uint64_t second = 0;

    GIHashChain() = default;
    // Continues the chain of an earlier hash.
    explicit GIHashChain(const Hash128& seeds) : first(seeds.FirstHalf()), second(seeds.SecondHalf()) {}

    // The two seeds go in as the state so far and come out as the new state, so adding A then B
    // differs from adding B then A.
    void Add(const void* bytes, size_t count) { SpookyHash128(bytes, count, &first, &second); }
    template <class Value>
    void AddValue(const Value& value)
    {
        // Hashes the value's raw bytes, so a type passed here must have no padding, whose contents
        // would make equal values hash differently.
        Add(&value, sizeof(value));
    }
    Hash128 Result() const { return Hash128(first, second); }
};

// The pointer is tested first because GetGameObject is dereferenced directly. Callers must cope
// with null.
Transform* GILightTransform(Light& light)
{
    return light.GetGameObjectPtr() != nullptr ? light.GetGameObject().QueryComponent<Transform>() : nullptr;
}

// The light's +Z axis in world space; a light without a transform looks along world +Z.
Vector3f GILightForward(Transform* transform)
{
    if (transform == nullptr)
        return Vector3f(0.0f, 0.0f, 1.0f);
    return RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
}

// One NaN or infinity among the colour, both intensities, the range and the spot angle is enough
// to refuse the light.
bool GILightIsFinite(const Light& light)
{
    const ColorRGBAf& color = light.GetColor();
    for (float value : {color.r, color.g, color.b, color.a, light.GetIntensity(), light.GetBounceIntensity(),
                        light.GetRange(), light.GetSpotAngle()})
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Area lights fall into the default case, and ConvertLight then refuses them as unknown.
Enlighten::InputLightType GIKitLightType(LightType type)
{
    switch (type)
    {
        case kLightSpot:
            return Enlighten::kInputLightSpot;
        case kLightDirectional:
            return Enlighten::kInputLightDirectional;
        case kLightPoint:
            return Enlighten::kInputLightPoint;
        default:
            return Enlighten::kInputLightUnknown;
    }
}
}  // namespace

// An area light answers with the fixed mode whatever its own setting says, so CollectGILights
// filters it by that mode.
int32_t GetGILightmappingMode(const Light& light)
{
    return light.GetType() == kLightArea ? kGIAreaLightLightmappingMode : light.GetLightmappingMode();
}

// Appends to the list without clearing it and returns the number appended by this call, not the
// list's size.
size_t CollectGILights(int32_t mask, DynamicArray<Light*>& lights)
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return 0;
    size_t appended = 0;
    LightManager::Lights& all = manager->GetAllLights();
    for (ListNode<Light>* node = all.begin(); node != all.end(); node = node->GetNext())
    {
        Light* light = node->GetOwner();
        const int32_t mode = GetGILightmappingMode(*light);
        // All bits of the light's mode must be in the mask. Mode 4 passes mask 6, but mode 6 does
        // not pass mask 4; a mode of 0 passes any mask.
        if (light->IsPersistent() || !light->GetEnabled() || !light->IsActive() || (mode & mask) != mode)
            continue;
        lights.push_back(light);
        ++appended;
    }
    return appended;
}

int32_t QuantiseGIValue(float value)
{
    // Worked in double so that a large float cannot overflow when scaled. The added half makes the
    // cast below round positive values: 0.0014 becomes 1 and 0.0016 becomes 2.
    const double scaled = static_cast<double>(value) * kGIQuantisationScale + 0.5;
    // Converting NaN or an out-of-range number to an integer is undefined in C++, so NaN becomes 0
    // and the rest is clamped before the cast.
    if (std::isnan(scaled))
        return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

// Chains the light's type, matrix, range, angle, colour, intensities and shadow type in a fixed
// order. Inserting, dropping or reordering an item changes the hash of every light.
Hash128 ComputeLightHash(Light& light)
{
    GIHashChain chain;
    chain.AddValue(static_cast<int32_t>(light.GetType()));

    Transform* transform = GILightTransform(light);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (transform != nullptr)
        matrix = transform->GetLocalToWorldMatrix();
    if (light.GetType() == kLightDirectional)
    {
        // Clears the translation, so moving a directional light without turning it leaves its hash
        // unchanged.
        matrix.m_Data[12] = 0.0f;
        matrix.m_Data[13] = 0.0f;
        matrix.m_Data[14] = 0.0f;
        matrix.m_Data[15] = 1.0f;
    }
    int32_t quantised[16];
    for (int index = 0; index < 16; ++index)
        quantised[index] = QuantiseGIValue(matrix.m_Data[index]);
    // The matrix gets a chain of its own, and only its 16-byte result joins the light's chain.
    GIHashChain matrixHash;
    matrixHash.Add(quantised, sizeof(quantised));
    const Hash128 matrixItem = matrixHash.Result();
    chain.Add(matrixItem.bytes, sizeof(matrixItem.bytes));

    chain.AddValue(light.GetRange());
    chain.AddValue(light.GetSpotAngle());
    chain.AddValue(light.GetColor());
    chain.AddValue(light.GetIntensity());
    chain.AddValue(light.GetBounceIntensity());
    chain.AddValue(light.GetShadows().m_Type);
    const uint32_t zeroWord = 0;
    const uint64_t zeroDoubleWord = 0;
    // These constant zeros carry no information about the light, but they advance the chain and so
    // are part of the hash.
    chain.AddValue(zeroWord);
    chain.AddValue(zeroWord);
    chain.AddValue(zeroDoubleWord);
    chain.AddValue(kGIHashTail);
    return chain.Result();
}

// The sRGB curve below 1 and a plain 2.2 power from 1 upwards; both give 1 at 1, so the curve has
// no jump there. 0.5 becomes about 0.214 and 2 about 4.59. Negative values take the straight
// segment and never reach pow.
float ToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

const Enlighten::InputLightFalloffTable& GetSharedFalloffTable()
{
    // A function-local static is built once, on the first call, and keeps its address, which is
    // why records can point to it.
    static const Enlighten::InputLightFalloffTable table = [] {
        Enlighten::InputLightFalloffTable made;
        made.values[0] = 0.0f;
        made.values[1] = 0.0f;
        for (int index = 0; index < kGIFalloffDistanceCount; ++index)
        {
            const float distance = kGIFalloffDistances[index];
            // The attenuation function takes the squared distance. Distance 0.25 at index 6 is
            // passed as 0.0625 and fills entry 8. The distances fall with the index, so the
            // entries run from far to near.
            made.values[kGIFirstFalloffDistanceEntry + index] = LightAttenuateNormalized(distance * distance);
        }
        return made;
    }();
    return table;
}

// False means the light gives no record; only the type has been written by then, so the caller
// must not use the rest. Otherwise every field assigned below is filled.
bool ConvertLight(Light& light, Enlighten::InputLight& record)
{
    record.type = GIKitLightType(light.GetType());
    if (record.type == Enlighten::kInputLightUnknown || light.GetBounceIntensity() == 0.0f || !GILightIsFinite(light))
        return false;

    Transform* transform = GILightTransform(light);
    // A light without a transform is placed at the origin.
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const float positionValues[4] = {position.x, position.y, position.z, 1.0f};
    std::memcpy(record.position, positionValues, sizeof(positionValues));
    // A point light has no direction, so zeros are stored in place of its forward axis.
    const Vector3f forward =
        record.type == Enlighten::kInputLightPoint ? Vector3f(0.0f, 0.0f, 0.0f) : GILightForward(transform);
    const float directionValues[4] = {forward.x, forward.y, forward.z, 0.0f};
    std::memcpy(record.direction, directionValues, sizeof(directionValues));

    const ColorRGBAf& color = light.GetColor();
    // Both intensities are multiplied in before the linear conversion, so they pass through the
    // curve too. Intensity 2 with bounce 0.5 gives scale 1, and a channel of 0.5 ends at about
    // 0.214. Alpha is scaled but not converted.
    const float scale = light.GetIntensity() * light.GetBounceIntensity();
    record.colour[0] = ToLinear(scale * color.r);
    record.colour[1] = ToLinear(scale * color.g);
    record.colour[2] = ToLinear(scale * color.b);
    record.colour[3] = scale * color.a;
    record.falloffModel = Enlighten::kFalloffModelTable;
    record.range = light.GetRange();
    record.spotAngle = 0.0f;
    record.innerSpotAngle = 0.0f;
    if (record.type == Enlighten::kInputLightSpot)
    {
        const float radians = light.GetSpotAngle() * kDegreesToRadians;
        record.spotAngle = radians;
        // The scale applies to the tangent of the half angle, not to the angle itself, hence the
        // halving before tan and the doubling after atan. The result is in radians, like the outer
        // angle.
        record.innerSpotAngle = 2.0f * std::atan(kGIInnerSpotTangentScale * std::tan(radians * 0.5f));
    }
    // Every record points to the same table and none owns it, so it must not be freed through a
    // record.
    record.falloffTable = &GetSharedFalloffTable();
    return true;
}

namespace
{
int32_t (*g_GIColorSpaceQuery)() = nullptr;

// A saved property's record: its name continued with its value.
template <class Value>
Hash128 GIPropertyRecord(int nameID, const Value& value)
{
    // The name's text is hashed rather than its ID, so the record does not depend on which number
    // the name was given.
    const char* name = FastPropertyName{nameID}.GetName();
    GIHashChain chain;
    chain.Add(name, std::strlen(name));
    chain.AddValue(value);
    return chain.Result();
}

ColorRGBAf GIScaledColor(const ColorRGBAf& color, float scale)
{
    return ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
}

// Hashed as raw bytes, so the order and width of these fields matter. A new field must leave no
// padding.
struct GITextureItem
{
    int64_t texture;
    Vector2f tiling;
};
}  // namespace

Hash128 ComputeGIMaterialHash(const Material* material)
{
    if (material == nullptr)
        return Hash128();
    const MoxelPropertySheet& sheet = material->GetSavedProperties();
    std::vector<Hash128> records;
    records.reserve(sheet.m_TexEnvs.size() + sheet.m_Floats.size() + sheet.m_Colors.size());
    for (const auto& [nameID, texEnv] : sheet.m_TexEnvs)
        records.push_back(GIPropertyRecord(nameID, GITextureItem{texEnv.m_Texture.GetInstanceID(), texEnv.m_Scale}));
    for (const auto& [nameID, value] : sheet.m_Floats)
        records.push_back(GIPropertyRecord(nameID, value));
    for (const auto& [nameID, color] : sheet.m_Colors)
        records.push_back(GIPropertyRecord(nameID, color));
    // Sorting the finished records makes the hash independent of the order in which the property
    // containers are walked.
    std::sort(records.begin(), records.end());

    GIHashChain chain;
    chain.Add(records.data(), records.size() * sizeof(Hash128));
    chain.AddValue(static_cast<int32_t>(material->GetLightmapFlags()));
    const char* keywords = material->GetKeywordsString();
    chain.Add(keywords, std::strlen(keywords));
    return chain.Result();
}

Hash128 ComputeGISkyboxHash(const Material* skybox, Light* sun)
{
    // Without a sun, or with one that has no transform, this unrotated -Z direction is hashed.
    // Otherwise it is turned by the sun's rotation, so turning the sun changes the hash and moving
    // it does not.
    Vector3f direction(0.0f, 0.0f, -1.0f);
    if (Transform* transform = sun != nullptr ? GILightTransform(*sun) : nullptr)
        direction = RotateVectorByQuat(transform->GetRotation(), direction);
    const int32_t quantised[3] = {QuantiseGIValue(direction.x), QuantiseGIValue(direction.y),
                                  QuantiseGIValue(direction.z)};
    GIHashChain directionHash;
    directionHash.Add(quantised, sizeof(quantised));
    const Hash128 directionItem = directionHash.Result();

    // Seeding with the material's hash makes the result depend on both material and sun direction.
    GIHashChain chain(ComputeGIMaterialHash(skybox));
    chain.Add(directionItem.bytes, sizeof(directionItem.bytes));
    return chain.Result();
}

Hash128 ComputeEnvironmentHash(const RenderSettings& settings, int32_t colorSpace)
{
    const float intensity = settings.GetAmbientIntensity();
    // NaN lights nothing too.
    if (!(intensity > 0.0f))
        return Hash128();
    // Only 1 counts as linear; any other answer is hashed as 0.
    const int32_t linear = colorSpace == 1 ? 1 : 0;
    const Material* skybox = dynamic_cast<const Material*>(Object::IDToPointer(settings.GetSkyboxMaterial()));
    // Skybox mode without a usable material does not stop here: it goes on to the flat colour path
    // at the end.
    if (settings.GetAmbientMode() == kAmbientSkybox && skybox != nullptr)
    {
        GIHashChain chain(ComputeGISkyboxHash(skybox, settings.GetSun()));
        chain.AddValue(intensity);
        chain.AddValue(linear);
        chain.AddValue(kGIHashTail);
        return chain.Result();
    }
    GIHashChain chain;
    if (settings.GetAmbientMode() == kAmbientTrilight)
    {
        // Intensity enters through the scaled colours, so a sky colour of 0.25 at intensity 2
        // hashes like 0.5 at intensity 1.
        chain.AddValue(GIScaledColor(settings.GetAmbientSkyColor(), intensity));
        chain.AddValue(GIScaledColor(settings.GetAmbientEquatorColor(), intensity));
        chain.AddValue(GIScaledColor(settings.GetAmbientGroundColor(), intensity));
        chain.AddValue(linear);
        chain.AddValue(kGIHashTail);
        return chain.Result();
    }
    const ColorRGBAf flat = GIScaledColor(settings.GetAmbientSkyColor(), intensity);
    // Black counts as no light and shares the default hash with zero intensity; alpha is not
    // looked at. The hash below takes no colour space item, unlike the two branches above.
    if (flat.r == 0.0f && flat.g == 0.0f && flat.b == 0.0f)
        return Hash128();
    chain.AddValue(flat);
    chain.AddValue(kGIHashTail);
    return chain.Result();
}

// Supplies the current render settings and the queried colour space to the overload above; without
// settings the answer is the default hash.
Hash128 ComputeEnvironmentHash()
{
    const RenderSettings* settings = GetRenderSettings();
    if (settings == nullptr)
        return Hash128();
    return ComputeEnvironmentHash(*settings, g_GIColorSpaceQuery != nullptr ? g_GIColorSpaceQuery() : 0);
}

// Passing null goes back to colour space 0. The function is called again for each environment
// hash, so its answer is not cached.
void SetGIColorSpaceQuery(int32_t (*query)()) { g_GIColorSpaceQuery = query; }
