// RuntimeInitializeOnLoadManager: the global manager (class ID 300, manager
// context slot 17) listing static script methods to run once after the
// first scene has loaded: the engine's own list first, then the game's.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Support/CoreString.h"

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, 300, false)
public:
    struct ClassInfo
    {
        static const char* GetTypeString() { return "ClassInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);

        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        CoreString m_ClassName;
        // Kept and written back; the player does not use them.
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsMoxelClass = false;
    };

    struct ClassMethodInfo
    {
        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer);

        int32_t m_ClassIndex = 0;
        CoreString m_MethodName;
        // Kept and written back; the lists are already in call order.
        int32_t m_OrderNumber = 0;
    };

    template <class T>
    using List = std::vector<T, stl_allocator<T, kMemManagerId>>;
    using IndexList = List<int32_t>;

    RuntimeInitializeOnLoadManager(MemLabelIdentifier label, ObjectCreationMode mode);

    // Runs both lists, each from a copy, so changes made by the methods do
    // not affect this run.
    void ExecuteInitializeOnLoad();
    // Calls the method of each index in list order. Only static methods
    // without parameters that their class lets scripts call by name run; an
    // index out of range, an unknown class or a method that does not fit is
    // skipped (logged, except an unknown class). A thrown exception is logged.
    void ExecuteMethods(const IndexList& methodIndices);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    List<CoreString> m_AssemblyNames;
    List<CoreString> m_NamespaceNames;
    List<ClassInfo> m_ClassInfos;
    List<ClassMethodInfo> m_ClassMethodInfos;
    IndexList m_MoxelMethodExecutionOrders;
    IndexList m_MethodExecutionOrders;

private:
    void ExecuteMethod(int32_t methodIndex);
};

// The manager in global manager slot 17; null before it is loaded.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();
