// The kit's record of one input light and the falloff table lights share.
// The engine fills the fields it knows (type, position, direction, colour,
// range, spot angles, table) and the kit keeps the rest for itself.
//
// What the kit reads from the record:
// - type: kInputLightSpot, kInputLightPoint or kInputLightDirectional;
//   kInputLightUnknown marks a light the kit must leave out;
// - position and direction with w = 1 and w = 0; a point light's direction
//   is zero;
// - colour: linear RGB radiance, alpha passed through unconverted;
// - falloffModel: kFalloffModelTable (the only model) lights by the table;
// - spotAngle: the cone's full angle in radians; innerSpotAngle: the full
//   angle of the unattenuated core, 2 atan(0.71875 tan(spotAngle / 2));
// - falloffTable: 16 entries over the normalised squared distance, entry i
//   at squared distance i / 15.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Enlighten
{
enum InputLightType : int32_t
{
    kInputLightUnknown = -1,
    kInputLightSpot = 0,
    kInputLightPoint = 1,
    kInputLightDirectional = 2,
};

constexpr int32_t kFalloffModelTable = 0;
constexpr int kFalloffTableSize = 16;
constexpr float kFalloffTableDefault = 1.0f;

struct InputLightFalloffTable
{
    float values[kFalloffTableSize];

    InputLightFalloffTable()
    {
        for (float& value : values)
            value = kFalloffTableDefault;
    }
};

struct InputLight
{
    int32_t type = kInputLightUnknown;
    uint8_t kitState[12] = {};
    float position[4] = {};
    float direction[4] = {};
    uint8_t kitLightState[32] = {};
    float colour[4] = {};
    int32_t falloffModel = kFalloffModelTable;
    float range = 0.0f;
    float spotAngle = 0.0f;
    float innerSpotAngle = 0.0f;
    uint8_t kitShapeState[24] = {};
    const InputLightFalloffTable* falloffTable = nullptr;
};

static_assert(offsetof(InputLight, position) == 16);
static_assert(offsetof(InputLight, direction) == 32);
static_assert(offsetof(InputLight, colour) == 80);
static_assert(offsetof(InputLight, falloffModel) == 96);
static_assert(offsetof(InputLight, range) == 100);
static_assert(offsetof(InputLight, spotAngle) == 104);
static_assert(offsetof(InputLight, innerSpotAngle) == 108);
static_assert(offsetof(InputLight, falloffTable) == 136);
}  // namespace Enlighten
