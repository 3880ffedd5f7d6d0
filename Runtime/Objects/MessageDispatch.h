// Sending a message to a single object.
#pragma once

#include "Runtime/Objects/MessageDescriptor.h"

class Object;

// Delivered only when the object's class handles the message.
void SendMessageToObject(Object& object, const MessageDescriptor& message, MessageData& data);
