// AtlasNode: one node of the binary tree that places rectangles in a texture
// atlas. A node has two children or none; a leaf holding a rectangle is
// used. The root is the whole atlas.
#pragma once

#include <memory>

class AtlasNode
{
public:
    AtlasNode(float nodeX, float nodeY, float nodeWidth, float nodeHeight)
        : x(nodeX), y(nodeY), width(nodeWidth), height(nodeHeight)
    {}

    // The leaf a width x height rectangle (with `padding` kept free around
    // it) is placed in, or null when it fits nowhere. With alignToBlocks the
    // leaves beside it start on multiples of 4 pixels.
    AtlasNode* Insert(bool alignToBlocks, float rectWidth, float rectHeight, float padding);
    // Back to an unused leaf.
    void Reset();

    std::unique_ptr<AtlasNode> left;
    std::unique_ptr<AtlasNode> right;
    float x;
    float y;
    float width;
    float height;
    bool used = false;
};
