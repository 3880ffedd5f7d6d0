// Waking queued objects.
#include "Runtime/Objects/AwakeQueue.h"

#include "Runtime/Objects/Object.h"

void AwakeQueue::Add(Object& object) { m_Items.push_back(Item{object.GetInstanceID(), object.GetCachedClassID()}); }

void AwakeQueue::AwakeObjects(int awakeMode, bool checkConsistency)
{
    for (size_t i = 0; i < m_Items.size(); ++i)
    {
        Object* object = Object::IDToPointer(m_Items[i].instanceID);
        if (object == nullptr)
            continue;
        if (checkConsistency)
            object->CheckConsistency();
        object->AwakeFromLoad(awakeMode);
    }
}
