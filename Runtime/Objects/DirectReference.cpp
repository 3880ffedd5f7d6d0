// Resolving a read reference to an object of the expected class.
#include "Runtime/Objects/DirectReference.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

Object* ResolveReferencedObject(int32_t instanceID, uint32_t transferFlags, int classID)
{
    Object* object = ResolveInstanceID(instanceID, (transferFlags & kTransferThreadSafeReferences) != 0);
    if (object == nullptr || object->IsDerivedFrom(classID))
        return object;
    LogReferenceOfAnotherClass(Object::ClassIDToString(classID), instanceID, object->GetClassName());
    return nullptr;
}

void LogReferenceOfAnotherClass(const char* expectedClass, int32_t instanceID, const char* objectClass)
{
    LogMessage(FormatString("A reference to a %s was expected, but instance ID %d is a %s. The reference is cleared.",
                            expectedClass, instanceID, objectClass)
                   .c_str(),
               0, "", 0, kLogModeError, instanceID);
}
