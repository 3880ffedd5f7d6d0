// The colour, size and rotation modules: their stored forms, the render
// data's tint and scale and the step's spin.
#include "Runtime/ParticleSystem/Modules/LookModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace
{
// The least gap Separate puts between the two ends of a speed range.
constexpr float kMinSpeedRangeWidth = 0.001f;
const Vector2f kDefaultSpeedRange(0.0f, 1.0f);

// The prepared table's colour at a 16-bit time clamped to its key times.
ColorRGBA32 EvaluateTable(const OptimizedGradient& table, uint32_t time)
{
    // Needs at least two keys, which TintColours checks first; with none, the unsigned subtraction
    // would wrap.
    const uint32_t last = table.m_Count - 1;
    // Keeps the time at or after the first key, so the unsigned difference below cannot wrap.
    time = std::clamp(time, table.m_Times[0], table.m_Times[last]);
    // Stops at the first key at or after the time, or at the last one, so k - 1 and k always
    // enclose it.
    uint32_t k = 1;
    while (k < last && table.m_Times[k] < time)
        ++k;
    // The reciprocal scales the distance into the segment so that the shift leaves a weight from 0
    // to 256. At 256 the later colour comes out exactly; at 128, channels 0 and 255 mix to 127.
    const uint32_t f = std::min(((time - table.m_Times[k - 1]) * table.m_Reciprocals[k]) >> 16, 256u);
    const ColorRGBA32 a = table.m_Colors[k - 1], b = table.m_Colors[k];
    auto mix = [f](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * (256u - f) + y * f) >> 8); };
    return ColorRGBA32(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}

// The driving values: a particle's normalized age, or its speed over a range.
struct ByAge
{
    const ParticleBuffer& particles;
    float operator()(size_t i) const { return NormalizedAge(particles, i); }
};

struct BySpeed
{
    BySpeed(const ParticleBuffer& buffer, const Vector2f& range) : particles(buffer), drive(range) {}
    // Uses the particle's own velocity plus what modules added in this step, so the result depends
    // on moduleVelocity being filled in already.
    float operator()(size_t i) const { return drive(Magnitude(particles.velocity[i] + particles.moduleVelocity[i])); }

    const ParticleBuffer& particles;
    const SpeedDrive drive;
};

// Tints colours[first, end) by the gradient at drive(i).
template <class Drive>
void TintColours(const MinMaxGradient& gradient, uint32_t offset, const ParticleBuffer& particles, ColorRGBA32* colours,
                 size_t first, size_t end, Drive drive)
{
    OptimizedGradient tables[2];
    gradient.PrepareEvaluation(tables);
    // Gradients share the curves' state constants, with meanings of their own here: kMinMaxCurve
    // is one gradient over the drive, kMinMaxTwoCurves a random mix of two fixed colours, and
    // kMinMaxTwoScalars a random mix of two gradients. Any other state tints with maxColor.
    const int16_t mode = gradient.minMaxState;
    const bool usesTables = mode == kMinMaxCurve || mode == kMinMaxTwoScalars;
    // A gradient with fewer than two keys has no segment to evaluate, so the colours stay as they
    // are.
    if (usesTables && (tables[0].m_Count < 2 || (mode == kMinMaxTwoScalars && tables[1].m_Count < 2)))
        return;
    for (size_t i = first; i < end; ++i)
    {
        ColorRGBA32 tint = gradient.maxColor;
        if (mode == kMinMaxCurve)
            tint = EvaluateTable(tables[0], GradientTimeOf(drive(i)));
        else if (mode == kMinMaxTwoCurves)
            tint = LerpColor(gradient.minColor, gradient.maxColor, ParticleRandomByte(particles.randomSeed[i], offset));
        else if (mode == kMinMaxTwoScalars)
        {
            const uint32_t time = GradientTimeOf(drive(i));
            // Table 1 is the low end of the mix and table 0 the high end, matching minColor and
            // maxColor above.
            tint = LerpColor(EvaluateTable(tables[1], time), EvaluateTable(tables[0], time),
                             ParticleRandomByte(particles.randomSeed[i], offset));
        }
        colours[i] = MultiplyColor(colours[i], tint);
    }
}

template <class Drive>
void ScaleSizes(MinMaxCurve& curve, uint32_t offset, const ParticleBuffer& particles, float* sizes, size_t first,
                size_t end, Drive drive)
{
    // Multiplies, so size over age and size by speed combine in either order. Negative curve
    // values count as 0 and cannot flip a size.
    ForEachCurveValue(curve, offset, particles, first, end, drive,
                      [sizes](size_t i, float v) { sizes[i] *= std::max(v, 0.0f); });
}

template <class Drive>
void AddSpin(MinMaxCurve& curve, uint32_t offset, ParticleBuffer& particles, size_t first, size_t end, Drive drive)
{
    // The angular velocity array is optional; without it there is nothing to add spin to.
    float* angular = particles.angularVelocity();
    if (angular == nullptr)
        return;
    ForEachCurveValue(curve, offset, particles, first, end, drive, [angular](size_t i, float v) { angular[i] += v; });
}
}  // namespace

// Turns a speed range into a line from 0 to 1: a range of 2 to 6 gives scale 0.25 and offset -0.5,
// so speed 5 maps to 0.75. Doubles keep the width of a very wide range from overflowing.
SpeedDrive::SpeedDrive(const Vector2f& range)
{
    // True for equal, reversed or NaN ends, where the division would fail or run backwards.
    // Separate's small gap can vanish in rounding at large speeds, so a loaded range can still end
    // up here.
    step = !(range.x < range.y);
    stepAt = range.y;
    if (!step)
    {
        scale = 1.0 / (static_cast<double>(range.y) - static_cast<double>(range.x));
        offset = -static_cast<double>(range.x) * scale;
    }
}

float SpeedDrive::operator()(float speed) const
{
    // The drive jumps straight from 0 to 1, and a speed exactly at the threshold counts as 1.
    if (step)
        return speed >= stepAt ? 1.0f : 0.0f;
    return static_cast<float>(std::clamp(static_cast<double>(speed) * scale + offset, 0.0, 1.0));
}

void ColorModule::Apply(const ParticleBuffer& particles, ColorRGBA32* colours, size_t first, size_t end)
{
    // Each module passes its own random offset, so a particle's pick in one is not tied to its
    // pick in another.
    TintColours(gradient, kColorRandomOffset, particles, colours, first, end, ByAge{particles});
}

void ColorBySpeedModule::Apply(const ParticleBuffer& particles, ColorRGBA32* colours, size_t first, size_t end)
{
    TintColours(gradient, kColorBySpeedRandomOffset, particles, colours, first, end, BySpeed{particles, range});
}

void SizeModule::Apply(const ParticleBuffer& particles, float* sizes, size_t first, size_t end)
{
    ScaleSizes(curve, kSizeRandomOffset, particles, sizes, first, end, ByAge{particles});
}

void SizeBySpeedModule::Apply(const ParticleBuffer& particles, float* sizes, size_t first, size_t end)
{
    ScaleSizes(curve, kSizeBySpeedRandomOffset, particles, sizes, first, end, BySpeed{particles, range});
}

void RotationModule::Update(ParticleBuffer& particles, size_t first, size_t end)
{
    AddSpin(curve, kRotationRandomOffset, particles, first, end, ByAge{particles});
}

// Adds the whole rotation gathered since birth in one go, instead of step by step through the
// angular velocity. It adds to the rotation already there, so it must run once on particles that
// still hold their start rotation.
void RotationModule::ApplyClosedForm(ParticleBuffer& particles) const
{
    const CurveIntegral integral(curve, CurveIntegral::kSingle);
    for (size_t i = 0; i < particles.GetCount(); ++i)
    {
        // Same offset as in Update, so a particle gets the same random pick either way.
        const float r = ParticleRandom01(particles.randomSeed[i], kRotationRandomOffset);
        // The integral runs over normalized age, so the start lifetime turns it back into seconds:
        // a constant spin of 90 at half of a 4 s life gives 45 * 4 = 180.
        particles.rotation[i] += particles.startLifetime[i] * integral.Evaluate(NormalizedAge(particles, i), r);
    }
}

void RotationBySpeedModule::Update(ParticleBuffer& particles, size_t first, size_t end)
{
    AddSpin(curve, kRotationBySpeedRandomOffset, particles, first, end, BySpeed{particles, range});
}

// Moves the end that is not kept: (3, 3) becomes (2.999, 3) when the upper end is kept and (3,
// 3.001) when the lower is. A reversed (5, 2) becomes (1.999, 2) or (5, 5.001).
void SpeedRange::Separate(Vector2f& range, Keep keep)
{
    // One bad end discards both, since the other alone does not make a range.
    if (!std::isfinite(range.x) || !std::isfinite(range.y))
        range = kDefaultSpeedRange;
    if (keep == Keep::kUpperEnd)
        range.x = std::min(range.x, range.y - kMinSpeedRangeWidth);
    else
        range.y = std::max(range.y, range.x + kMinSpeedRangeWidth);
}

template <class TransferFunction>
void ColorModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(gradient);
}

template <class TransferFunction>
void ColorBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(gradient);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    // Done on reading only; writing stores the range as it stands.
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kUpperEnd);
}

template <class TransferFunction>
void SizeModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
}

template <class TransferFunction>
void SizeBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kUpperEnd);
}

template <class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
}

template <class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(curve);
    TRANSFER_WITH_FLAGS(range, kMetaCompoundMathType);
    // Unlike the colour and size ranges, this one keeps its lower end and raises the upper.
    if constexpr (TransferFunction::kIsReading)
        SpeedRange::Separate(range, SpeedRange::Keep::kLowerEnd);
}

#include "Runtime/Objects/ObjectTransfers.h"
// The Transfer templates are defined in this source file, so each class needs its instantiation
// here for other files to link against.
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ColorModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ColorBySpeedModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SizeModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SizeBySpeedModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(RotationModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(RotationBySpeedModule);
