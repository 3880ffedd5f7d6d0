// The type tree of an engine object from its dynamic type: its most derived
// transfer, with field offsets bounded by the size the class registry holds
// for its class.
#pragma once

#include <cstdint>

class Object;
class TypeTree;

// Replaces the tree. Called with an Object reference, this overload is
// chosen over the template for values with their own Transfer.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
