// The wind zone's stored form and its membership of the active list.
#include "Runtime/Terrain/WindZone.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Constant-initialized, so that it is ready before any zone can exist.
WindZoneNode s_ActiveHead{&s_ActiveHead, &s_ActiveHead, nullptr};

void Unlink(WindZoneNode& node)
{
    // A null next marks a node outside the list. This guard makes a repeated leave harmless, as
    // when RemoveFromManager is followed by the destructor.
    if (!node.IsLinked())
        return;
    // The list is a ring through the sentinel, so both neighbours exist even for the sole member
    // and no end case is needed.
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}
}  // namespace

WindZone::WindZone(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) { m_Node.zone = this; }

WindZone::~WindZone() { Unlink(m_Node); }

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    // The base's fields come first, and the order of the calls is the stored order.
    Super::Transfer(transfer);
    TRANSFER(m_Mode);
    TRANSFER(m_Radius);
    TRANSFER(m_WindMain);
    TRANSFER(m_WindTurbulence);
    TRANSFER(m_WindPulseMagnitude);
    TRANSFER(m_WindPulseFrequency);
}

IMPLEMENT_OBJECT_TRANSFERS(WindZone)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(WindZone);

void WindZone::AddToManager()
{
    // Leaving first keeps a zone that joins twice from being spliced in twice, which would break
    // the ring; it moves to the tail instead.
    Unlink(m_Node);
    m_Node.previous = s_ActiveHead.previous;
    m_Node.next = &s_ActiveHead;
    s_ActiveHead.previous->next = &m_Node;
    s_ActiveHead.previous = &m_Node;
}

void WindZone::RemoveFromManager() { Unlink(m_Node); }

const WindZoneNode& GetActiveWindZones() { return s_ActiveHead; }
