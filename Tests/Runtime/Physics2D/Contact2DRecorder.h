// A component that writes down the 2D collision and trigger messages its
// game object gets, as "receiver:message:other" by game object names, with
// the normal each collision receiver is given; a test may act on a message
// (deactivate something, rebuild a shape) through the shared action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/Component.h"

struct Collision2D;

class Contact2DRecorder : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Contact2DRecorder, Moxel::Component, 293, false)
public:
    Contact2DRecorder(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

struct Contact2DMessage
{
    std::string text;
    // The collision's normal as the receiver gets it; zero for triggers.
    Vector2f normal;
};

// Every recorder's messages since the last clear, in order.
std::vector<Contact2DMessage>& Contact2DMessages();
std::vector<std::string> Contact2DTexts();
// Called after each recorded message with its text; empty by default.
std::function<void(const std::string&)>& Contact2DAction();
