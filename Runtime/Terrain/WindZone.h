// WindZone: the component that blows wind into the scene, along its forward
// axis everywhere or outwards from its position within a radius. Every
// enabled zone on an active game object is a member of one program-wide
// list, in the order the zones joined it.
#pragma once

#include <cstdint>

#include "Runtime/Objects/Behaviour.h"

class WindZone;

// A node of the active list; the list's head is a sentinel with no zone.
struct WindZoneNode
{
    WindZoneNode* previous = nullptr;
    WindZoneNode* next = nullptr;
    WindZone* zone = nullptr;
    bool IsLinked() const { return next != nullptr; }
};

class WindZone : public Behaviour
{
    DECLARE_OBJECT_CLASS(WindZone, Behaviour, 182, false)
public:
    enum Mode : int32_t
    {
        kDirectional = 0,
        kSpherical = 1,
    };

    WindZone(MemLabelIdentifier label, ObjectCreationMode mode);
    // Leaves the list, so that no reader meets a destroyed zone.
    ~WindZone() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Joins the tail of the active list (leaving it first if linked), and leaves it.
    void AddToManager() override;
    void RemoveFromManager() override;

    static constexpr float kDefaultRadius = 20.0f;
    static constexpr float kDefaultWindMain = 1.0f;
    static constexpr float kDefaultWindTurbulence = 1.0f;
    static constexpr float kDefaultPulseMagnitude = 0.5f;
    static constexpr float kDefaultPulseFrequency = 0.01f;

    // Stored as read, unclamped; readers judge the values.
    int32_t m_Mode = kDirectional;
    float m_Radius = kDefaultRadius;
    float m_WindMain = kDefaultWindMain;
    float m_WindTurbulence = kDefaultWindTurbulence;
    float m_WindPulseMagnitude = kDefaultPulseMagnitude;
    float m_WindPulseFrequency = kDefaultPulseFrequency;

private:
    WindZoneNode m_Node;
};

// The sentinel head: readers follow next from it until they are back at it.
// Main thread only; the list has no lock.
const WindZoneNode& GetActiveWindZones();
