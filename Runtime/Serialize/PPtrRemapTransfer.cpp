// The meta-flag stack of the reference remap transfer.
#include "Runtime/Serialize/PPtrRemapTransfer.h"

PPtrRemapTransfer::PPtrRemapTransfer(uint32_t flags, bool writeBack)
    : m_Flags(flags), m_MetaFlags(kMemTempAllocId), m_WriteBack(writeBack)
{
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(kNoTransferMetaFlags);
}

void PPtrRemapTransfer::PushMetaFlag(TransferMetaFlags flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlags.push_back(m_CurrentMetaFlags);
}

void PPtrRemapTransfer::PopMetaFlag()
{
    // The initial entry stays: an unpaired pop must not empty the stack.
    if (m_MetaFlags.size() > 1)
        m_MetaFlags.pop_back();
    m_CurrentMetaFlags = m_MetaFlags.back();
}
