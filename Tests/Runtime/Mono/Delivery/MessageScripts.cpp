// Bodies and registrations of the message test scripts.
#include "MessageScripts.h"

#include <sstream>
#include <string>

#include "DeliveryFixture.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace messages
{
namespace
{
template <class T>
void NoteValue(const char* kind, T value)
{
    std::ostringstream text;
    text << kind << " " << value;
    Note(text.str());
}
}  // namespace

void Receiver::NoArgument() { Note("none"); }
void Receiver::TakeInt(int32_t value) { NoteValue("int", value); }
void Receiver::TakeFloat(float value) { NoteValue("float", value); }
void Receiver::TakeDouble(double value) { NoteValue("double", value); }
void Receiver::TakeLong(int64_t value) { NoteValue("long", value); }
// The UTF-8 string is a temporary that lives until the call returns, and NoteValue has copied its
// text into the journal by then.
void Receiver::TakeText(ostrac::String* text) { NoteValue("text", ostrac::StringToUtf8(text).c_str()); }
void Receiver::TakeComponent(MoxelEngine::Component* component)
{
    NoteValue("component", component->GetClass()->GetName());
}
// Notes the sum as one number, so (1, 2, 3) becomes "vector 6".
void Receiver::TakeVector(MoxelEngine::Vector3 vector) { NoteValue("vector", vector.x + vector.y + vector.z); }
void Receiver::TakeObject(ostrac::Object* object) { NoteValue("object", object->GetClass()->GetName()); }
// Ignores its values. A "two" in the journal shows that the call went through, which the count
// mismatch test expects not to happen.
void Receiver::TakeTwo(int32_t, int32_t) { Note("two"); }
// Enum fields are cast to int so that they print as numbers. An absent object reference prints as
// "null" and an absent state sender as "none", so neither is dereferenced.
void Receiver::TakeEvent(MoxelEngine::AnimationEvent* event)
{
    std::ostringstream text;
    text << "event " << event->m_Time << " " << ostrac::StringToUtf8(event->m_FunctionName.Get()) << " "
         << ostrac::StringToUtf8(event->m_StringParameter.Get()) << " "
         << (event->m_ObjectReferenceParameter ? event->m_ObjectReferenceParameter->GetClass()->GetName() : "null")
         << " " << event->m_FloatParameter << " " << event->m_IntParameter << " "
         << static_cast<int>(event->m_MessageOptions) << " source " << static_cast<int>(event->m_Source) << " "
         << (event->m_StateSender ? "state" : "none") << " info " << event->m_AnimatorStateInfo.m_FullPath << " "
         << event->m_AnimatorStateInfo.m_NormalizedTime << " clip " << event->m_AnimatorClipInfo.m_ClipInstanceID << " "
         << event->m_AnimatorClipInfo.m_Weight;
    Note(text.str());
}
void Receiver::Explode() { ostrac::Raise<ostrac::InvalidOperationException>("exploded"); }

// Starting from 2 it notes "countdown 2", waits a frame, notes "countdown 1", waits again and then
// ends without a note. From zero or below it ends at once and notes nothing.
ostrac::Enumerator Receiver::Countdown(int32_t from)
{
    for (int32_t left = from; left > 0; --left)
    {
        NoteValue("countdown", left);
        co_yield nullptr;
    }
}

// The flag is read inside the call, so the note shows its state during delivery and not before or
// after it.
void Receiver::NoteDestructionRefused() { NoteValue("destruction refused", GetDisableImmediateDestruction()); }

void Receiver::OnApplicationPause(bool paused) { NoteValue("pause", paused); }
void Receiver::OnLevelWasLoaded(int32_t level) { NoteValue("level", level); }
void Receiver::OnJointBreak(float force) { NoteValue("break", force); }
void Receiver::OnControllerColliderHit(MoxelEngine::Component* hit) { NoteValue("hit", hit->GetClass()->GetName()); }
void Receiver::OnCollisionEnter() { Note("collision"); }
void Receiver::OnCollisionEnter2D(ostrac::Object* collision)
{
    NoteValue("collision 2D", collision->GetClass()->GetName());
}
void Receiver::OnWillRenderObject() { Note("will render"); }

// Takes no parameter although the message can carry an object. The two notes around the yield show
// which part ran during delivery and which in a later frame.
ostrac::Enumerator Receiver::OnTriggerEnter()
{
    Note("trigger 1");
    co_yield nullptr;
    Note("trigger 2");
}

void Unlisted::Update() { Note("update"); }
void Unlisted::OnMouseUpAsButton() { Note("mouse up as button"); }

// The bodies from here on are empty because the supported-message test looks at which methods a
// class has, not at what they do.
void TriggerStayOnly::OnTriggerStay() {}
void ManyMessages::OnCollisionStay() {}
void ManyMessages::OnCollisionExit() {}
void ManyMessages::OnWillRenderObject() {}
void ManyMessages::OnAnimatorIK(int32_t) {}
void ManyMessages::OnCollisionStay2D() {}
}  // namespace messages

// Methods that tests call by name are listed here, along with OnTriggerEnter. Handlers such as
// OnApplicationPause and OnCollisionEnter are left out, yet the tests expect them to be delivered,
// so a missing entry does not mean an unused method.
OSTRAC_GAME_CLASS(messages::Receiver, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(NoArgument);
    OSTRAC_METHOD(TakeInt);
    OSTRAC_METHOD(TakeFloat);
    OSTRAC_METHOD(TakeDouble);
    OSTRAC_METHOD(TakeLong);
    OSTRAC_METHOD(TakeText);
    OSTRAC_METHOD(TakeComponent);
    OSTRAC_METHOD(TakeVector);
    OSTRAC_METHOD(TakeObject);
    OSTRAC_METHOD(TakeTwo);
    OSTRAC_METHOD(TakeEvent);
    OSTRAC_METHOD(Explode);
    OSTRAC_METHOD(Countdown);
    OSTRAC_METHOD(NoteDestructionRefused);
    OSTRAC_METHOD(OnTriggerEnter);
}
// Must stay empty: the test for unlisted messages relies on Update and OnMouseUpAsButton being
// found without an entry here.
OSTRAC_GAME_CLASS(messages::Unlisted, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(messages::TriggerStayOnly, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(messages::ManyMessages, MoxelEngine::MonoBehaviour) {}
