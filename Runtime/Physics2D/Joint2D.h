// Joint2D: the base of the 2D joints. It ties the rigid body on its own game
// object to a connected rigid body, or to the world's ground body when none
// is given, through one library joint that it owns: made when the behaviour
// is enabled on an active game object, made again (destroy, then create)
// whenever a definition's input or one of its bodies changes, and destroyed
// on disable and deactivation. Each joint kind fills its definition and
// hands it to FinishCreateJoint.
#pragma once

#include <initializer_list>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

template <>
inline const char* PPtr<Rigidbody2D>::GetTypeString()
{
    return "PPtr<Rigidbody2D>";
}

class Joint2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Joint2D, Behaviour, 230, true)
public:
    Joint2D(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Joint2D() override;

    // The older name of the collide-connected switch, for every joint kind.
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Destroys the library joint; kinds that keep state across re-creation
    // drop it when forgetState.
    virtual void DestroyJoint(bool forgetState);
    // Destroy, then create when enabled on an active game object.
    void RecreateJoint(bool forgetState);
    // The library destroyed the joint on its own (a body or the world went).
    void ForgetJoint() { m_Joint = nullptr; }
    // A body's mass changed: kinds whose springs the library keeps as a
    // stiffness measure it anew.
    virtual void BodyMassChanged() {}

    b2Joint* GetJoint() const { return m_Joint; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable) { ChangeSetting(m_EnableCollision, enable); }
    // Null when none is set or it is gone.
    Rigidbody2D* GetConnectedRigidbody() const;
    // Makes the joint again (or for the first time) with the new body.
    void SetConnectedRigidbody(Rigidbody2D* body);

protected:
    // Fills the kind's definition and calls FinishCreateJoint.
    virtual void CreateJoint() = 0;
    // The game object is active and, when a connected body is set, so is its.
    bool PassesCreationGate() const;
    // The own body (made on demand); null without an own rigid body.
    b2Body* GetOwnBody() const;
    // The connected rigid body's body (made on demand), else the ground body.
    b2Body* GetOtherBody() const;
    // Binds the bodies and creates the joint, unless a value of the
    // settings (the definition's numbers) is not finite or the joint
    // connects a body to itself; both are logged.
    void FinishCreateJoint(b2JointDef& definition, std::initializer_list<float> settings,
                           std::initializer_list<float> moreSettings = {});
    // Recreates a live joint after a setter changed its definition.
    void RecreateIfLive();
    // A setter's work: store, then recreate a live joint.
    template <class Value>
    void ChangeSetting(Value& setting, const Value& value)
    {
        setting = value;
        RecreateIfLive();
    }

private:
    bool m_EnableCollision = false;
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    b2Joint* m_Joint = nullptr;
};

// The component owning a library joint; null for the engine's own joints
// (the rigid bodies' freeze joints).
Joint2D* GetJointOwner2D(const b2Joint& joint);
