// Path search through the transform tree and sibling order.
#include "Runtime/Objects/TransformPaths.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace
{
constexpr int kMaximumNesting = 2000;
// One counter for all searches: the main thread alone runs them.
int g_Nesting = 0;

// Counts one active search call for its scope, so every return path gives the level back. The
// relative and absolute searches call each other, hence the shared counter.
struct NestingGuard
{
    NestingGuard() { ++g_Nesting; }
    ~NestingGuard() { --g_Nesting; }
    bool TooDeep() const { return g_Nesting > kMaximumNesting; }
};

// The first part of a path: its length up to "/" or the end.
size_t FirstPartLength(const char* path)
{
    const char* slash = std::strchr(path, '/');
    return slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
}

bool NameMatches(const char* name, const char* part, size_t length)
{
    // The part is not terminated at its slash, so the lengths must agree first: for "Arm/Hand" the
    // length is 3, and a child named "Armor" is refused before any bytes are compared.
    return std::strlen(name) == length && std::memcmp(name, part, length) == 0;
}

// Siblings may share a name. When the rest of the path fails below one match, the loop goes on to
// the next, so "A/B" finds a B under the second A if the first has none.
Transform* FindInChildren(Transform& transform, const char* path, bool activeOnly)
{
    const size_t length = FirstPartLength(path);
    const bool last = path[length] == '\0';
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        Moxel::GameObject* gameObject = child->GetGameObjectPtr();
        if (activeOnly && (gameObject == nullptr || !gameObject->IsActive()))
            continue;
        if (!NameMatches(child->GetName(), path, length))
            continue;
        if (last)
            return child;
        // The filter covers only the children tested here; deeper levels are searched with it off.
        // A trailing slash, as in "A/", leaves an empty rest, which resolves to the child itself.
        if (Transform* found = FindRelativeTransformWithPath(*child, path + length + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindFromCandidates(List<Moxel::GameObject>& candidates, const char* path, size_t length, bool rooted)
{
    const bool last = path[length] == '\0';
    for (ListNode<Moxel::GameObject>* node = candidates.begin(); node != candidates.end(); node = node->GetNext())
    {
        Moxel::GameObject* gameObject = node->GetOwner();
        if (!NameMatches(gameObject->GetName(), path, length))
            continue;
        Transform* transform = gameObject->QueryTransform();
        if (transform == nullptr || (rooted && transform->GetParent() != nullptr))
            continue;
        if (last)
            return transform;
        // Passing true means the candidate's direct children must be active, while levels below
        // those are not filtered.
        if (Transform* found = FindRelativeTransformWithPath(*transform, path + length + 1, true))
            return found;
    }
    return nullptr;
}
}  // namespace

void SetSiblingIndex(Transform& transform, int index, bool notify)
{
    Transform* parent = transform.GetParent();
    if (parent == nullptr)
        return;
    // This access also clears the already-invalid marks and marks the hierarchy unordered, which
    // the reordering below relies on.
    Transform::TransformChildren& siblings = parent->GetChildrenInternal();
    const size_t count = siblings.size();
    // Going through unsigned turns -1 into 4294967295, which the clamp below reduces to the last
    // place.
    const size_t wanted = static_cast<size_t>(static_cast<unsigned int>(index));
    if (wanted < count && siblings[wanted] == &transform)
        return;
    // The target is an index into the list after removal, which is one shorter. With 4 siblings,
    // index 9 becomes 3, the end of the remaining three. The test for zero keeps count - 1 from
    // wrapping.
    const size_t target = count == 0 ? 0 : std::min(wanted, count - 1);
    RemoveChildEntry(*parent, transform);
    siblings.insert(siblings.begin() + static_cast<ptrdiff_t>(target), &transform);
    if (notify)
        transform.SendTransformChanged(kSiblingOrderChanged);
}

Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly)
{
    NestingGuard guard;
    if (guard.TooDeep() || path == nullptr)
        return nullptr;
    // This ends the recursion when a path has been used up.
    if (path[0] == '\0')
        return &transform;
    // The third character must end the part, so a child named "..x" is still looked up by name.
    if (path[0] == '.' && path[1] == '.' && (path[2] == '/' || path[2] == '\0'))
    {
        Transform* parent = transform.GetParent();
        if (path[2] == '\0' || parent == nullptr)
            return parent;
        // Skips "../" and continues from the parent, so "../B" searches for B among the siblings,
        // including this transform.
        return FindRelativeTransformWithPath(*parent, path + 3, false);
    }
    if (path[0] == '/')
        return FindTransformWithAbsolutePath(path);
    return FindInChildren(transform, path, activeOnly);
}

Transform* FindTransformWithAbsolutePath(const char* path)
{
    NestingGuard guard;
    Moxel::ActiveGameObjectLists* lists = Moxel::GameObject::GetActiveLists();
    if (guard.TooDeep() || path == nullptr || lists == nullptr)
        return nullptr;
    const bool rooted = path[0] == '/';
    if (rooted)
        ++path;
    // Unlike the relative search, an empty path has no transform to stand for, so both "" and "/"
    // give null.
    if (path[0] == '\0')
        return nullptr;
    const size_t length = FirstPartLength(path);
    // A match in the tagged list wins over one in the untagged list.
    if (Transform* found = FindFromCandidates(lists->tagged, path, length, rooted))
        return found;
    return FindFromCandidates(lists->untagged, path, length, rooted);
}

std::string CalculateTransformPath(const Transform* transform, const Transform* root)
{
    // Names are gathered from the bottom up and joined in reverse. For A > B > C with root A the
    // array holds C, B and the result is "B/C"; when the transform is the root itself, the result
    // is empty.
    DynamicArray<const char*> names(kMemTempAllocId);
    for (const Transform* level = transform; level != nullptr && level != root; level = level->GetParent())
        names.push_back(level->GetName());
    std::string path;
    for (size_t i = names.size(); i > 0; --i)
    {
        path += names[i - 1];
        if (i > 1)
            path += '/';
    }
    return path;
}

int GetHierarchyDepth(const Transform& transform)
{
    int depth = 0;
    // Counting starts at the parent, so a root has depth 0 and its grandchild 2.
    for (const Transform* level = transform.GetParent(); level != nullptr; level = level->GetParent())
        ++depth;
    return depth;
}
