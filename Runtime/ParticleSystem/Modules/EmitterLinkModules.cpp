// The stored forms of the sub-emitter and texture sheet modules, and the
// sheet positions of particles.
#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"

#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/Modules/ModuleClamps.h"
#include "Runtime/ParticleSystem/Modules/ModuleCurveLoops.h"
#include "Runtime/ParticleSystem/ParticleSubEmitters.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

template <class TransferFunction>
void SubModule::Transfer(TransferFunction& transfer)
{
    // Stored names, index for index with emitters: two slots per kind, in the order of Kind.
    // GetKind computes its index from this layout, so the names, the enum and the slot count have
    // to change together.
    static const char* const kNames[kEmitterCount] = {"subEmitterBirth",      "subEmitterBirth1", "subEmitterCollision",
                                                      "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
    TransferBase(transfer);
    for (int i = 0; i < kEmitterCount; ++i)
        transfer.Transfer(emitters[i], kNames[i]);
}

ParticleSystem* SubModule::Resolve(const PPtr<ParticleSystem>& reference)
{
    // Id 0 stands for an empty reference and skips the object lookup.
    const int32_t id = reference.GetInstanceID();
    return id != 0 ? DynamicObjectCast<ParticleSystem>(InstanceIDToObject(id)) : nullptr;
}

int SubModule::GetAll(const ParticleSystem& owner, ParticleSystem* out[kEmitterCount]) const
{
    int count = 0;
    // Each kind writes at most two entries after those already found, so six places are enough
    // however the slots are filled.
    for (int kind = 0; kind < kKindCount; ++kind)
        count += GetKind(owner, kind, out + count);
    return count;
}

// A kind outside the enum gives 0 and leaves out untouched. Slot 1 of kDeath is index 2 * 2 + 1 =
// 5.
int SubModule::GetKind(const ParticleSystem& owner, int kind, ParticleSystem* out[kSlotsPerKind]) const
{
    if (kind < 0 || kind >= kKindCount)
        return 0;
    int count = 0;
    // Unresolved slots are skipped without leaving a gap, so a position in out is not a slot
    // number: with only slot 1 set, its child lands in out[0].
    for (int slot = 0; slot < kSlotsPerKind; ++slot)
        if (ParticleSystem* child = Resolve(emitters[kind * kSlotsPerKind + slot]); child != nullptr && child != &owner)
            out[count++] = child;
    return count;
}

int SubModule::Count(const ParticleSystem& owner, int kind) const
{
    ParticleSystem* children[kSlotsPerKind];
    return GetKind(owner, kind, children);
}

// Every birth child keeps its own row of carries, one per particle, so fractions of a particle
// emitted in one step count in the next.
void SubModule::UpdateBirth(ParticleSubEmitters& triggers, const ParticleSystemConfig& config,
                            const ParticleSystemPlayback& playback, ParticleBuffer& particles, size_t first, size_t end,
                            float dt) const
{
    // A child without an accumulator row has nowhere to keep its carry and is not run.
    const int births = std::min(triggers.GetCount(kBirth), particles.GetEmitAccumulatorCount());
    for (int k = 0; k < births; ++k)
    {
        const SubEmitterSnapshot& snapshot = triggers.Get(kBirth, k);
        float* carried = particles.emitAccumulator[k];
        for (size_t i = first; i < end; ++i)
        {
            // Adding dt back to the remaining lifetime gives the age at the start of the step; the
            // floor at 0 covers particles born within it. With a start lifetime of 5, 4.5 left, a
            // dt of 0.1 and a delay of 0.3, the age is 0.4 and the child's own time 0.1.
            const float age =
                std::max(particles.startLifetime[i] - particles.lifetime[i] - dt, 0.0f) - snapshot.startDelay;
            if (!(age >= 0.0f && age < snapshot.duration))
                continue;
            // Same layout as the emission state: spacing first, then the carry, which is stored
            // back after the trigger.
            float state[2] = {0.0f, carried[i]};
            triggers.Trigger(config, playback, particles, kBirth, k, i, state, age, dt, snapshot.duration);
            carried[i] = state[1];
        }
    }
}

template <class TransferFunction>
void UVModule::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer);
    TRANSFER(frameOverTime);
    TRANSFER(tilesX);
    TRANSFER(tilesY);
    TRANSFER(animationType);
    TRANSFER(rowIndex);
    TRANSFER(cycles);
    TRANSFER(randomRow);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, 0, 1);
    // The frame count is their product: capped, it stays far from overflow.
    tilesX = std::clamp(tilesX, 1, kMaxTiles);
    tilesY = std::clamp(tilesY, 1, kMaxTiles);
    // Whole cycles only, at least one: 2.7 becomes 2, while 0.4 and NaN become 1.
    cycles = std::isfinite(cycles) ? std::trunc(cycles) : 1.0f;
    cycles = std::max(cycles, 1.0f);
    // Relies on tilesY being clamped already, as the last valid row is derived from it.
    rowIndex = tilesY < 2 ? 0 : std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampFinite(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.baked = frameOverTime.Bake(frameOverTime.scalar);
}

namespace
{
// Separate offsets let one particle seed give two random values, one for the frame curve and one
// for the row. Both come from the seed instead of a running generator, so a particle keeps its row
// from call to call.
constexpr uint32_t kSheetFrameRandomOffset = 0x13740583u;
constexpr uint32_t kSheetRowRandomOffset = 0xAF502044u;
}  // namespace

void UVModule::Apply(const ParticleBuffer& particles, float* positions, size_t first, size_t end)
{
    const float rowHeight = 1.0f / static_cast<float>(tilesY);
    for (size_t i = first; i < end; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float f = cycles * frameOverTime.Evaluate(NormalizedAge(particles, i),
                                                        ParticleRandom01(seed, kSheetFrameRandomOffset));
        // Only the fraction counts, so 3 cycles at a curve value of 0.5 give 1.5 and show 0.5. A
        // whole number wraps to 0, the first frame.
        const float u = std::isfinite(f) ? f - std::floor(f) : 0.0f;
        // Type 0 plays across the whole sheet, so the fraction is already the position; type 1
        // stays within one row.
        if (animationType == 0)
        {
            positions[i] = u;
            continue;
        }
        int32_t row = rowIndex;
        if (randomRow)
            row = std::min(
                static_cast<int32_t>(static_cast<float>(tilesY) * ParticleRandom01(seed, kSheetRowRandomOffset)),
                tilesY - 1);
        // From the integers: a product of the row height rounds a row's start
        // below it (row 1 of five would start at 0.19999999 and play row 0).
        const float start = static_cast<float>(row) / static_cast<float>(tilesY);
        // Row 2 of four at u = 0.5 gives 0.5 + 0.25 * 0.5 = 0.625.
        positions[i] = start + rowHeight * u;
    }
}

#include "Runtime/Objects/ObjectTransfers.h"
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SubModule);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(UVModule);
