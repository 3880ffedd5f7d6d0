// IntermediateRenderer: a renderer made for drawing a mesh without a game
// object of its own. While it draws a mesh it is linked into that mesh's
// intermediate users, and the mesh tells it when its bounds change and
// when the mesh is deleted (after which the link is let go).
#pragma once

#include "Runtime/Objects/LinkedList.h"

class Mesh;

class IntermediateRenderer
{
public:
    IntermediateRenderer() = default;
    virtual ~IntermediateRenderer() = default;
    IntermediateRenderer(const IntermediateRenderer&) = delete;
    IntermediateRenderer& operator=(const IntermediateRenderer&) = delete;

    virtual void OnMeshBoundsChanged(Mesh& mesh) = 0;
    virtual void OnMeshDeleted(Mesh& mesh) = 0;

    ListNode<IntermediateRenderer>& GetMeshUserNode() { return m_MeshUserNode; }

private:
    ListNode<IntermediateRenderer> m_MeshUserNode{this};
};
