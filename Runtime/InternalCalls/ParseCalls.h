// The internal calls of the backend SDK's script side (Parse.ParseClient,
// Parse.ParseAnalytics, queries, objects and their tasks). A query or save
// answers a task handle; the task's state, error and result objects are read
// through it until it is released.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class ArrayBase;
class String;
}  // namespace ostrac

namespace Parse::Calls
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<void(String*, String*)> Initialize{
    "Parse.ParseClient::Initialize(System.String,System.String)"};
// Rows (JSON, as BackendObjectsFromJson reads them) saved once into the
// local store when this run made it, now or as soon as the client opens;
// never into a store that was there, nor into a server.
inline const DeclaredCall<void(String*)> SeedNewLocalStore{
    "Parse.ParseClient::Internal_SeedNewLocalStore(System.String)"};
// The event's name and its dimensions as two text arrays of one length.
inline const DeclaredCall<void(String*, ArrayBase*, ArrayBase*)> TrackEvent{
    "Parse.ParseAnalytics::Internal_TrackEvent(System.String,System.String[],System.String[])"};

// The class; the equality filters as two text arrays of one length; the
// membership filter's key (null for none) and texts; the key to order by
// descending (null for none); the limit (negative: none); true for the first
// object only.
inline const DeclaredCall<int32_t(String*, ArrayBase*, ArrayBase*, String*, ArrayBase*, String*, int32_t, bool)> Find{
    "Parse.ParseQuery::Internal_Find(System.String,System.String[],System.String[],System.String,System.String[],"
    "System.String,System.Int32,System.Boolean)"};
inline const DeclaredCall<int32_t(String*, String*)> Get{"Parse.ParseQuery::Internal_Get(System.String,System.String)"};
// The class, the object id (null for a new object) and the keys with their
// texts and integers (three arrays of one length; a key whose text is null
// holds the integer).
inline const DeclaredCall<int32_t(String*, String*, ArrayBase*, ArrayBase*, ArrayBase*)> Save{
    "Parse.ParseObject::Internal_Save(System.String,System.String,System.String[],System.String[],System.Int64[])"};

// The task's state: kTaskCompleted, with kTaskCanceled or kTaskFaulted.
inline constexpr int32_t kTaskCompleted = 1;
inline constexpr int32_t kTaskCanceled = 2;
inline constexpr int32_t kTaskFaulted = 4;
inline const DeclaredCall<int32_t(int32_t)> TaskState{"Parse.Task::Internal_State(System.Int32)"};
inline const DeclaredCall<Ref<String>(int32_t)> TaskException{"Parse.Task::Internal_Exception(System.Int32)"};
// The objects of a completed task: one for a save, none or one for a first
// object or an id, every object found for a find.
inline const DeclaredCall<int32_t(int32_t)> TaskResultCount{"Parse.Task::Internal_ResultCount(System.Int32)"};
inline const DeclaredCall<Ref<String>(int32_t, int32_t)> TaskResultObjectId{
    "Parse.Task::Internal_ResultObjectId(System.Int32,System.Int32)"};
// The object's keys, their texts (null for an integer key) and integers.
inline const DeclaredCall<Ref<ArrayBase>(int32_t, int32_t)> TaskResultKeys{
    "Parse.Task::Internal_ResultKeys(System.Int32,System.Int32)"};
inline const DeclaredCall<Ref<ArrayBase>(int32_t, int32_t)> TaskResultTexts{
    "Parse.Task::Internal_ResultTexts(System.Int32,System.Int32)"};
inline const DeclaredCall<Ref<ArrayBase>(int32_t, int32_t)> TaskResultIntegers{
    "Parse.Task::Internal_ResultIntegers(System.Int32,System.Int32)"};
inline const DeclaredCall<void(int32_t)> ReleaseTask{"Parse.Task::Internal_Release(System.Int32)"};
}  // namespace Parse::Calls
