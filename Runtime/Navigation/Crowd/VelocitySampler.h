// VelocitySampler: picks a member's new velocity from an adaptive pattern of
// candidates, each scored by how far it strays from the desired and the
// current velocity and how soon it would hit a moving circle, a thick
// segment or a wall. One sampler per job, on its stack.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/Crowd/CrowdTypes.h"
#include "Runtime/Numerics/Vector3.h"

class VelocitySampler
{
public:
    static constexpr int kMaxCircles = 104;
    static constexpr int kMaxWalls = 104;
    static constexpr int kMaxSegments = 104;

    void Reset(const Vector3f& position, float radius, float height);
    void AddCircle(const Vector3f& position, const Vector3f& velocity, float radius, float weight);
    void AddWall(const Vector3f& start, const Vector3f& end);
    void AddCapsuleObstacle(const CrowdObstacle& obstacle);
    void AddBoxObstacle(const CrowdObstacle& obstacle);
    void Prepare(const AvoidanceQuality& quality, float maxSpeed, float horizon);
    float SampleCost(const Vector3f& candidate, const Vector3f& position, const Vector3f& velocity,
                     const Vector3f& desiredVelocity) const;
    // The number of candidates scored.
    int SampleAdaptive(const Vector3f& velocity, const Vector3f& desiredVelocity, Vector3f& newVelocity,
                       const AvoidanceQuality& quality, float maxSpeed, float horizon);

    int GetCircleCount() const { return m_CircleCount; }
    int GetWallCount() const { return m_WallCount; }
    int GetSegmentCount() const { return m_SegmentCount; }

private:
    struct Circle
    {
        float px, pz, vx, vz, radius, weight;
    };
    struct Wall
    {
        float sx, sz, ex, ez, weight;
        uint8_t touching;
    };
    struct ThickSegment
    {
        float sx, sz, ex, ez, vx, vz, mx, mz, dx, dz, halfLength, halfWidth, weight;
    };

    void AddThickSegment(float sx, float sz, float ex, float ez, const Vector3f& velocity, float halfWidth);

    Circle m_Circles[kMaxCircles];
    Wall m_Walls[kMaxWalls];
    ThickSegment m_Segments[kMaxSegments];
    AvoidanceQuality m_Quality = {};
    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    float m_Horizon = 0.0f;
    float m_InvHorizon = 0.0f;
    float m_InvMaxSpeed = 0.0f;
    int m_CircleCount = 0;
    int m_WallCount = 0;
    int m_SegmentCount = 0;
};
