// The entry through which a script component serializes the fields of its
// managed instance: one overload per transfer kind. Each runs the script
// class's command list of that kind (built once and cached in the script's
// MonoScriptCache, or built for this call alone when there is no cache or
// the kind is the byte-swapped read) against the instance.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct MonoScriptCache;
class BinaryWriteTransfer;
class ConvertingReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
template <bool kSwap>
class StreamedBinaryRead;

void TransferScriptFields(StreamedBinaryRead<false>& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
void TransferScriptFields(StreamedBinaryRead<true>& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
void TransferScriptFields(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
void TransferScriptFields(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
// The instance may be null: the tree then describes the class alone.
void TransferScriptFields(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
void TransferScriptFields(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                          MonoScriptCache* cache);
