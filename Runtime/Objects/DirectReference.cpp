// Resolving a read reference to an object of the expected class.
#include "Runtime/Objects/DirectReference.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
struct ClassCheck
{
    int classID;
    Object* match = nullptr;
    const char* otherClass = nullptr;
};

void CheckClass(Object& object, bool, void* user)
{
    auto& check = *static_cast<ClassCheck*>(user);
    if (object.IsDerivedFrom(check.classID))
        check.match = &object;
    else
        check.otherClass = object.GetClassName();
}
}  // namespace

Object* ResolveReferencedObject(int32_t instanceID, uint32_t transferFlags, int classID)
{
    ClassCheck check{classID};
    // A loading thread looks only while the object cannot go; the pointer it
    // keeps is a link, as a stored ID would be.
    if ((transferFlags & kTransferThreadSafeReferences) != 0)
        VisitObjectForThread(instanceID, true, &CheckClass, &check);
    else if (Object* object = InstanceIDToObject(instanceID))
        CheckClass(*object, false, &check);
    if (check.otherClass != nullptr)
        LogReferenceOfAnotherClass(Object::ClassIDToString(classID), instanceID, check.otherClass);
    return check.match;
}

void LogReferenceOfAnotherClass(const char* expectedClass, int32_t instanceID, const char* objectClass)
{
    LogMessage(FormatString("A reference to a %s was expected, but instance ID %d is a %s. The reference is cleared.",
                            expectedClass, instanceID, objectClass)
                   .c_str(),
               0, "", 0, kLogModeError, instanceID);
}
