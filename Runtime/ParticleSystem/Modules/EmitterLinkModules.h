// The sub-emitter module (the child systems that emit at a particle's birth,
// collision and death) and the texture sheet module (the place on a sheet
// each particle shows). This build holds the sub-emitters' settings:
// children are not driven.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/Serialize/PPtr.h"

class ParticleBuffer;
class ParticleSubEmitters;
class ParticleSystem;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;

class SubModule : public ParticleSystemModule
{
public:
    // Birth 0, birth 1, collision 0, collision 1, death 0, death 1.
    static constexpr int kEmitterCount = 6;

    static constexpr int kSlotsPerKind = 2;
    enum Kind
    {
        kBirth = 0,
        kCollision = 1,
        kDeath = 2,
        kKindCount = 3,
    };

    SubModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The children that resolve, packed to the front, and their number. A
    // reference to `owner` itself is never reported: a system that emits
    // into itself would stop itself for good as its own sub-emitter.
    int GetAll(const ParticleSystem& owner, ParticleSystem* out[kEmitterCount]) const;
    int GetKind(const ParticleSystem& owner, int kind, ParticleSystem* out[kSlotsPerKind]) const;
    int Count(const ParticleSystem& owner, int kind) const;
    static ParticleSystem* Resolve(const PPtr<ParticleSystem>& reference);
    // The birth children emit along each particle of [first, end) over a
    // step of dt, from their delay after its birth for their duration.
    void UpdateBirth(ParticleSubEmitters& triggers, const ParticleSystemConfig& config,
                     const ParticleSystemPlayback& playback, ParticleBuffer& particles, size_t first, size_t end,
                     float dt) const;

    PPtr<ParticleSystem> emitters[kEmitterCount];
};

class UVModule : public ParticleSystemModule
{
public:
    static constexpr int32_t kMaxTiles = 1024;

    UVModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();
    void GetTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }
    // Each particle's place on the sheet in [0, 1), frames in row-major
    // order, for [first, end).
    void Apply(const ParticleBuffer& particles, float* positions, size_t first, size_t end);

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};
