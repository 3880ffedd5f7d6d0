// The modules that change how particles look and turn: colour and size over
// lifetime or by speed, which tint and scale the render data's copies, and
// spin over lifetime or by speed, which adds to the step's angular velocity.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"

class ParticleBuffer;

constexpr uint32_t kColorRandomOffset = 0x591BC05Cu;
constexpr uint32_t kColorBySpeedRandomOffset = 0x40EB95E4u;
constexpr uint32_t kSizeRandomOffset = 0x8D2C8431u;
constexpr uint32_t kSizeBySpeedRandomOffset = 0xF3857F6Fu;
constexpr uint32_t kRotationRandomOffset = 0x6AED452Eu;
constexpr uint32_t kRotationBySpeedRandomOffset = 0xDEC4AEA1u;

// The speeds (units per second) mapped to the start and the end of a curve
// or gradient; a read keeps the two apart.
struct SpeedRange
{
    // Which end a read moves when the two come within 0.001.
    enum class Keep
    {
        kUpperEnd,
        kLowerEnd
    };
    // A range that is not finite reads as (0, 1) first.
    static void Separate(Vector2f& range, Keep keep);
};

// A speed's driving value in [0, 1] over a range, mapped in double
// precision; ends still equal after the read drive by a step at them.
struct SpeedDrive
{
    explicit SpeedDrive(const Vector2f& range);
    float operator()(float speed) const;

    double scale = 0.0;
    double offset = 0.0;
    float stepAt = 0.0f;
    bool step = false;
};

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Tints colours[first, end) by the gradient at each particle's age.
    void Apply(const ParticleBuffer& particles, ColorRGBA32* colours, size_t first, size_t end);

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Tints colours[first, end) by the gradient at each particle's speed.
    void Apply(const ParticleBuffer& particles, ColorRGBA32* colours, size_t first, size_t end);

    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Scales sizes[first, end) by the curve at each particle's age, never below 0.
    void Apply(const ParticleBuffer& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Scales sizes[first, end) by the curve at each particle's speed, never below 0.
    void Apply(const ParticleBuffer& particles, float* sizes, size_t first, size_t end);

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Adds the curve at each particle's age to its angular velocity, when
    // the buffer has one.
    void Update(ParticleBuffer& particles, size_t first, size_t end);
    // For a system rebuilt in closed form: turns every particle by the angle
    // the module turned it over its age, with or without an angular velocity.
    void ApplyClosedForm(ParticleBuffer& particles) const;

    // Radians per second.
    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Adds the curve at each particle's speed to its angular velocity, when
    // the buffer has one.
    void Update(ParticleBuffer& particles, size_t first, size_t end);

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};
