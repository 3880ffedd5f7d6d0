// Type trees of engine objects through the class registry.
#include "Runtime/Objects/ObjectTypeTree.h"

#include "Runtime/Objects/ClassInfo.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Empties the tree, then has the object's own virtual transfer fill it, with the registered class
// size as bound, or 0 when the class has no record.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree.Reset();
    const ClassInfo* info = Object::ClassIDToClassInfo(object.GetClassIDVirtual());
    TypeTreeTransfer transfer(tree, flags, &object, info != nullptr ? static_cast<size_t>(info->size) : 0);
    object.VirtualTransferTypeTree(transfer);
}
