// The indexed set: order after removals, membership and positions kept
// true by every change, and the operations it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContainerTestItems.h"
#include "Managed/EngineUI/IndexedSet.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace
{
using containeritems::Item;
using containeritems::MakeItem;
using ItemSet = MoxelEngine::UI::IndexedSet<Item>;
using ostrac::Ref;

// Fills a set with the items A to D and checks it after each kind of change. Names() does most of
// the checking: it walks the set by index, joins the names and asks IndexOf and Contains about
// each element, so a stale position fails even when the order looks right. m_Items holds the same
// items apart from the set, which lets Named() find one that the set has dropped. Operations that
// raise run inside CallScript, which hands the exception back as an object.
class IndexedSetTest : public testing::Test
{
protected:
    IndexedSetTest()
    {
        for (const char* name : {"A", "B", "C", "D"})
        {
            // The rank is the item's index, taken before the push: A gets 0 and D gets 3.
            m_Items.push_back(MakeItem(name, static_cast<int32_t>(m_Items.size())));
            m_Set->Add(m_Items.back().Get());
        }
    }

    // The names in set order; every element's position checked on the way.
    std::string Names() const
    {
        std::string names;
        for (int32_t i = 0; i < m_Set->Count(); ++i)
        {
            names += m_Set->Get(i)->name;
            EXPECT_EQ(i, m_Set->IndexOf(m_Set->Get(i))) << m_Set->Get(i)->name;
            EXPECT_TRUE(m_Set->Contains(m_Set->Get(i)));
        }
        return names;
    }
    // Returns null for a name that is not in m_Items. The pointer stays valid because m_Items
    // holds a reference to the item.
    Item* Named(const char* name) const
    {
        for (const Ref<Item>& item : m_Items)
        {
            if (item->name == name)
                return item.Get();
        }
        return nullptr;
    }

    // The initialiser runs before the constructor body, which can therefore add to the set at
    // once.
    Ref<ItemSet> m_Set = ostrac::New<ItemSet>();
    std::vector<Ref<Item>> m_Items;
};

TEST_F(IndexedSetTest, RemovalMovesTheLastElementIntoTheGap)
{
    struct Case
    {
        const char* removed;
        const char* left;
    };
    // Removing B from ABCD moves D to index 1 and gives ADC. D is already last, so removing it
    // moves nothing.
    const Case cases[] = {{"B", "ADC"}, {"A", "DBC"}, {"D", "ABC"}, {"C", "ABD"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        Ref<ItemSet> set = ostrac::New<ItemSet>();
        for (const Ref<Item>& item : m_Items)
            set->Add(item.Get());
        // Names() reads m_Set, so each case puts its full new set there.
        m_Set = set;
        EXPECT_TRUE(m_Set->Remove(Named(c.removed)));
        EXPECT_EQ(c.left, Names());
        EXPECT_FALSE(m_Set->Contains(Named(c.removed)));
        EXPECT_EQ(-1, m_Set->IndexOf(Named(c.removed)));
        EXPECT_FALSE(m_Set->Remove(Named(c.removed)));
    }
}

TEST_F(IndexedSetTest, AddingAPresentElementChangesNothing)
{
    m_Set->Add(Named("B"));
    EXPECT_EQ(4, m_Set->Count());
    EXPECT_EQ("ABCD", Names());
    EXPECT_FALSE(m_Set->IsReadOnly());
}

TEST_F(IndexedSetTest, RemoveAllTestsTheMovedElementAgain)
{
    // Removing A moves D to index 0, giving DBC. A walk that went straight on to index 1 would
    // never test D and would leave DC.
    m_Set->RemoveAll([](Item* item) { return item->name != "C"; });
    EXPECT_EQ("C", Names());
    m_Set->RemoveAll([](Item*) { return true; });
    EXPECT_EQ(0, m_Set->Count());
    EXPECT_FALSE(m_Set->Contains(Named("C")));
}

TEST_F(IndexedSetTest, SortingStoresEveryNewPositionAndAThrowingComparisonLeavesTheSetWhole)
{
    // A negative result puts a first, so the higher rank leads and D comes before C.
    m_Set->Sort([](Item* a, Item* b) { return b->rank - a->rank; });
    EXPECT_EQ("DCBA", Names());

    int comparisons = 0;
    Ref<ostrac::Exception> raised;
    ostrac::CallScript(
        [&] {
            m_Set->Sort([&](Item* a, Item* b) {
                // Ordering four elements takes at least three comparisons, so the third is reached
                // under any sorting method.
                if (++comparisons == 3)
                    ostrac::Raise<ostrac::InvalidOperationException>("no order");
                return a->rank - b->rank;
            });
            return 0;
        },
        &raised);
    EXPECT_TRUE(raised);
    // Neither a half-sorted order nor a changed position may remain; the finished sort would have
    // read ABCD.
    EXPECT_EQ("DCBA", Names());
}

TEST_F(IndexedSetTest, TheIndexerReplacesAnElementInPlace)
{
    Ref<Item> e = MakeItem("E");
    // E takes index 0 and A loses its entry, while B, C and D stay where they are.
    m_Set->Set(0, e.Get());
    EXPECT_TRUE(m_Set->Contains(e.Get()));
    EXPECT_FALSE(m_Set->Contains(Named("A")));
    EXPECT_EQ(0, m_Set->IndexOf(e.Get()));
    EXPECT_EQ("EBCD", Names());
}

TEST_F(IndexedSetTest, CopyingClearingAndTheRefusedOperations)
{
    // Four elements from index 2 exactly fill slots 2 to 5, and the slots before them stay null.
    auto array = ostrac::Array<Ref<Item>>::Create(6);
    m_Set->CopyTo(array, 2);
    EXPECT_EQ(nullptr, array[1].Get());
    EXPECT_EQ(Named("A"), array[2].Get());
    EXPECT_EQ(Named("D"), array[5].Get());

    struct Case
    {
        const char* name;
        std::function<void()> run;
        ostrac::Class* expectedClass;
        const char* expectedMessage;
    };
    // Index 4 is one past the last element. A copy to index 3 would need 3 + 4 = 7 slots, and the
    // array has six.
    const Case cases[] = {
        {"insert", [&] { m_Set->Insert(0, Named("A")); }, ostrac::ClassOf<ostrac::NotSupportedException>(),
         "Random Insertion is semantically invalid, since this structure does not guarantee ordering."},
        {"enumerate", [&] { m_Set->GetEnumerator(); }, ostrac::ClassOf<ostrac::NotImplementedException>(), ""},
        {"remove at", [&] { m_Set->RemoveAt(4); }, ostrac::ClassOf<ostrac::ArgumentOutOfRangeException>(), nullptr},
        {"get", [&] { m_Set->Get(-1); }, ostrac::ClassOf<ostrac::ArgumentOutOfRangeException>(), nullptr},
        {"set", [&] { m_Set->Set(4, Named("A")); }, ostrac::ClassOf<ostrac::ArgumentOutOfRangeException>(), nullptr},
        {"copy", [&] { m_Set->CopyTo(array, 3); }, ostrac::ClassOf<ostrac::ArgumentException>(), nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<ostrac::Exception> raised;
        ostrac::CallScript(
            [&] {
                c.run();
                return 0;
            },
            &raised);
        // Stops the test here, since the next lines read the exception.
        ASSERT_TRUE(raised);
        EXPECT_EQ(c.expectedClass, raised->GetClass());
        // A null message means that only the exception's class is compared.
        if (c.expectedMessage != nullptr)
        {
            EXPECT_EQ(c.expectedMessage, std::string(ostrac::StringToUtf8(raised->GetMessage()).c_str()));
        }
    }
    // All the refused calls ran on the same set, so one look shows that none of them changed it.
    EXPECT_EQ("ABCD", Names());

    m_Set->Clear();
    EXPECT_EQ(0, m_Set->Count());
    EXPECT_FALSE(m_Set->Contains(Named("A")));
}
} // namespace
