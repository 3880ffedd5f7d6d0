// Type trees of the value types as one line per node, so a test can state
// the whole expected shape as a list of texts.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/StringFormat.h"
#include "Runtime/Serialize/TypeTree.h"

// "<level> <type> <name> <byte size> <meta flags> v<version>", plus " array" on array nodes.
inline std::vector<std::string> TypeTreeLines(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& data = node.GetNode();
        lines.push_back(FormatString("%d %s %s %d 0x%x v%d%s", data.m_Level, node.Type(), node.Name(),
                                     data.m_ByteSize, data.m_MetaFlag, data.m_Version,
                                     data.m_IsArray ? " array" : ""));
    }
    return lines;
}
