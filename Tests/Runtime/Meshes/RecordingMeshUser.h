// Stand-ins for what draws a mesh: an object that records the mesh messages
// it hears, and an intermediate renderer that records its two mesh events.
// Both write into one shared event list, so tests can pin their order.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Objects/Object.h"

std::vector<std::string>& MeshUserEvents();

class RecordingMeshUser : public Object
{
    DECLARE_OBJECT_CLASS(RecordingMeshUser, Object, 295, false)
public:
    RecordingMeshUser(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}

    // Registers the handlers of the three mesh messages.
    static void InitializeClass();

    ListNode<Object> meshNode{this};
};

class RecordingIntermediateRenderer final : public IntermediateRenderer
{
public:
    void OnMeshBoundsChanged(Mesh&) override { MeshUserEvents().push_back("intermediate bounds"); }
    void OnMeshDeleted(Mesh&) override { MeshUserEvents().push_back("intermediate deleted"); }
};
