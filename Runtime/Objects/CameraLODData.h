// CameraLODData: the LOD group manager's record for one camera: the latest
// selection of every LOD group (one state byte and one fade value per group
// index) and when it was computed. Index 0 of both arrays is a placeholder;
// group indices start at 1. The selection is recomputed at most once per
// millisecond per camera.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class Camera;

class CameraLODData
{
public:
    struct Arrays
    {
        uint8_t* lodStates;
        float* fadeValues;
        size_t size;
    };

    // Both arrays get size entries (at least the placeholder), all 0: a new
    // record has no selection and no fade in progress.
    CameraLODData(Camera* camera, size_t size, MemLabelIdentifier label);

    // The clock every record reads (the time since start-up by default);
    // tests put a manual clock here. Null restores the default.
    using TimeSource = double (*)();
    static void SetTimeSource(TimeSource source);

    // True when more than `seconds` have passed since the last update.
    bool IsExpired(float seconds) const;
    // The same at a time read once for many records.
    bool IsExpired(float seconds, double now) const;
    static double Now();
    // Hands out the arrays; true, with the time recorded, when the caller
    // should recompute them (more than a millisecond since the last time).
    bool BeginUpdate(Arrays& out);

    void AddGroup();
    // The last group takes the removed group's index. Logs an error and
    // changes nothing for the placeholder or an index past the end.
    void RemoveGroup(size_t index);
    void Reserve(size_t count);
    // Back to the placeholder alone.
    void Reset();

    Camera* GetCamera() const { return m_Camera; }
    double GetLastUpdateTime() const { return m_LastUpdateTime; }
    size_t GetSize() const { return m_LODStates.size(); }

private:
    Camera* m_Camera;
    double m_LastUpdateTime = 0.0;
    DynamicArray<uint8_t, 1> m_LODStates;
    DynamicArray<float, 4> m_FadeValues;
};
