// Motion: the abstract base of the animation assets an animator plays. It
// keeps the users to tell when the motion changes and declares what the
// animation runtime asks of any motion.
#pragma once

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ReferenceLink.h"

class Motion : public NamedObject
{
    DECLARE_OBJECT_CLASS(Motion, NamedObject, 207, true)
public:
    Motion(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode), m_MotionUsers(this) {}
    void CleanupBeforeDestroy() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    virtual float GetAverageDuration() const = 0;
    virtual float GetAverageAngularSpeed() const = 0;
    virtual Vector3f GetAverageSpeed() const = 0;
    virtual float GetApparentSpeed() const = 0;
    virtual bool IsLooping() const = 0;
    virtual bool IsHumanMotion() const = 0;
    virtual bool IsLegacy() const = 0;

    // Links the user's list with this motion's, both ways.
    void AddMotionUser(ReferenceLinkList& user) { ReferenceLinkList::LinkLists(m_MotionUsers, user); }
    // "OnDidModifyMotion" to every user, the last registered first.
    void NotifyMotionUsers();
    size_t GetMotionUserCount() const { return m_MotionUsers.size(); }

private:
    ReferenceLinkList m_MotionUsers;
};
