// The notification centre: observers by name or of everything, in the order
// they were added, and observers that remove themselves while posting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/NotificationCenter.h"

TEST(NotificationCenter, DeliversToObserversOfTheNameAndOfEverythingInOrder)
{
    // Observers are registered for the whole process, so the test starts by clearing what others
    // may have left.
    RemoveAllNotificationObservers();
    std::vector<std::string> seen;
    AddNotificationObserver("a", [&seen](const HostNotification& n) { seen.push_back("a:" + n.name); });
    AddNotificationObserver("", [&seen](const HostNotification& n) { seen.push_back("all:" + n.name); });
    AddNotificationObserver("b", [&seen](const HostNotification& n) { seen.push_back("b:" + n.name); });
    int object = 0;
    PostNotification("a", &object, nullptr);
    PostNotification("c", &object, nullptr);
    // "a" reaches its own observer and then the general one, in the order they were added; "c"
    // reaches only the general one, and the observer of "b" stays silent.
    EXPECT_EQ((std::vector<std::string>{"a:a", "all:a", "all:c"}), seen);
    // The lambdas hold references to locals of this test, so they must be gone before it returns.
    RemoveAllNotificationObservers();
}

TEST(NotificationCenter, AnObserverRemovedWhilePostingStillCompletesThePost)
{
    RemoveAllNotificationObservers();
    int calls = 0;
    // Declared before the lambda, which captures it by reference and so sees the token assigned
    // after registration.
    NotificationObserverToken self = 0;
    self = AddNotificationObserver("n", [&](const HostNotification&) {
        ++calls;
        RemoveNotificationObserver(self);
    });
    AddNotificationObserver("n", [&](const HostNotification&) { ++calls; });
    PostNotification("n", nullptr, nullptr);
    PostNotification("n", nullptr, nullptr);
    // Two calls in the first post, since the removal must not make the second observer be skipped,
    // and one in the second post.
    EXPECT_EQ(3, calls);
    RemoveAllNotificationObservers();
}

TEST(DictionaryValue, KeepsKeysInInsertionOrderAndReplacesARepeatedKey)
{
    DictionaryValue dictionary = DictionaryValue::Dictionary();
    dictionary.Set("url", DictionaryValue::String("app://x"));
    dictionary.Set("count", DictionaryValue::Number(2));
    dictionary.Set("url", DictionaryValue::String("app://y"));
    ASSERT_EQ(2u, dictionary.GetCount());
    // A repeated key takes the new value but keeps its old place, so "url" is still first.
    EXPECT_EQ("url", dictionary.GetKey(0));
    EXPECT_EQ("app://y", dictionary.Find("url")->GetString());
    EXPECT_EQ(nullptr, dictionary.Find("missing"));
    DictionaryValue text = DictionaryValue::String("t");
    text.Set("k", DictionaryValue::Number(1));
    EXPECT_EQ(0u, text.GetCount()) << "only dictionaries take keys";
}
