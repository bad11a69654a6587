/*
 * Tests TVK::List, a doubly linked list with index access, a cached node and an iteration cursor,
 * mostly against std::vector used as a model. The helpers read a list forwards by index and
 * backwards through the prev links from the tail, so every content check also checks that the
 * links agree. The tests cover out-of-range errors, random edits for three element types, sort
 * order and node identity, the cursor under removal, whole-list operations, copying and ownership.
 * Tracked's shared live counter lets a test assert that each smart-pointed element is released
 * exactly once.
 */
#include "tvk2/list.h"

#include "tvk2/error.h"
#include "tvk2/refcount.h"
#include "tvk2/str.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using TVK::List;
using TVK::SmartPtr;
using TVK::String;

namespace {

// Counts live instances, so that a test sees each object deleted exactly once.
struct Tracked : TVK::RefCountedObject {
    // The constructor and destructor move one counter shared by every Tracked, so a nonzero count
    // at the end of a test means a leak or a missed release.
    explicit Tracked(int v = 0) : value(v) { ++live; }
    ~Tracked() override { --live; }
    int value;
    static int live;
};
// Tests compare this against absolute numbers, such as 2 after two allocations, so each test must
// leave it at zero for the tests after it.
int Tracked::live = 0;

// Runs f and returns the message of the FatalErrorException it throws, or "no exception" if it
// returns normally. Any other exception type passes through and fails the test.
std::string fatalText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TVK::FatalErrorException& e) {
        return e.getMessage();
    }
    return "no exception";
}

// Every element by index, forwards; also checks that the prev links and the
// tail agree with the next links.
template <class T>
std::vector<T> contents(const List<T>& list)
{
    // The forward pass goes through at(), and so through whatever node the list caches. The
    // backward pass uses only the tail and the prev links, so the two passes can catch different
    // faults.
    std::vector<T> out;
    for (int32_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i));
    std::vector<T> backwards;
    for (auto* n = list.getTail(); n; n = n->prev)
        backwards.push_back(n->value);
    std::reverse(backwards.begin(), backwards.end());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The caller still gets the forward result to compare.
    EXPECT_TRUE(out == backwards) << "prev links disagree with next links";
    return out;
}

std::vector<int> ints(const List<int>& list)
{
    return contents(list);
}

// Appends in order, so listOf({1, 2, 3}) holds 1 at index 0.
List<int> listOf(std::initializer_list<int> values)
{
    List<int> l;
    for (int v : values)
        l.append(v);
    return l;
}

} // namespace

TEST(ListIndex, OutOfRangeThrowsWithIndexAndCount)
{
    List<int> empty;
    List<int> three = listOf({1, 2, 3});
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    // Each message shows the requested index and the current size. The insertAt case reports 4 for
    // a requested 5, because the failing lookup is the one for index 5 - 1.
    const Case cases[] = {
        {"at(0) on empty", [&] { empty.at(0); }, "List index out of range : 0 (have 0)"},
        {"at(-1) on empty", [&] { empty.at(-1); }, "List index out of range : -1 (have 0)"},
        {"first on empty", [&] { empty.first(); }, "List index out of range : 0 (have 0)"},
        {"last on empty", [&] { empty.last(); }, "List index out of range : 0 (have 0)"},
        {"takeFirst on empty", [&] { empty.takeFirst(); }, "List index out of range : 0 (have 0)"},
        {"at past the end", [&] { three.at(3); }, "List index out of range : 3 (have 3)"},
        {"set", [&] { three.set(-1, 0); }, "List index out of range : -1 (have 3)"},
        {"swap", [&] { three.swap(0, 7); }, "List index out of range : 7 (have 3)"},
        {"takeAt", [&] { three.takeAt(3); }, "List index out of range : 3 (have 3)"},
        {"getNode", [&] { three.getNode(4); }, "List index out of range : 4 (have 3)"},
        // insertAt looks up the node before the index.
        {"insertAt past the end", [&] { three.insertAt(5, 0); }, "List index out of range : 4 (have 3)"},
    };
    // SCOPED_TRACE labels any failure with the name of the case that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fatalText(c.call), c.text);
    }
    // A call that throws must not change the list: both lists still have their size and links
    // afterwards.
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(ints(three), (std::vector<int>{1, 2, 3}));
}

// The values that a typed differential test stores, made from an int.
template <class T> struct Make;
// Each specialisation turns a running counter into a distinct element, so that equality checks can
// tell the elements apart.
template <> struct Make<int> {
    static int from(int v) { return v; }
};
template <> struct Make<String> {
    // The value is the content, so 12 gives "s12" and equality compares text.
    static String from(int v) { return String::format("s%d", v); }
};
template <> struct Make<SmartPtr<Tracked>> {
    // Each call allocates a new Tracked. Smart pointers compare by identity, so two calls with the
    // same v still give unequal elements.
    static SmartPtr<Tracked> from(int v) { return SmartPtr<Tracked>(new Tracked(v)); }
};

template <class T>
class ListDifferential : public ::testing::Test {};
using ElementTypes = ::testing::Types<int, String, SmartPtr<Tracked>>;
// Runs every TYPED_TEST of ListDifferential once for each of the three element types.
TYPED_TEST_SUITE(ListDifferential, ElementTypes);

// Hunts cache-invalidation faults: lookups are interleaved with edits, and
// every batch ends with indexed walks in both directions.
TYPED_TEST(ListDifferential, MatchesVectorUnderRandomEdits)
{
    using T = TypeParam;
    // The fixed seed makes every run perform the same edit sequence, so a failure can be
    // reproduced.
    std::mt19937 rng(20240611);
    // pick(n) returns a value in 0..n-1. Every caller guards n > 0 or passes n + 1.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    {
        List<T> list;
        std::vector<T> oracle;
        int next = 0;
        // 60 batches of 40 steps give 2400 random operations per element type.
        for (int batch = 0; batch < 60; ++batch) {
            for (int step = 0; step < 40; ++step) {
                const int n = static_cast<int>(oracle.size());
                // Nine outcomes. Reads take two of them (2 and 3), so a lookup often comes right
                // after an edit.
                switch (pick(9)) {
                case 0: {
                    // i can equal n, which inserts at the end position.
                    const int i = pick(n + 1);
                    T v = Make<T>::from(next++);
                    list.insertAt(i, v);
                    oracle.insert(oracle.begin() + i, v);
                    break;
                }
                case 1:
                    if (n > 0) {
                        const int i = pick(n);
                        // takeAt must return the element it removes. It is compared before the
                        // oracle drops its own copy.
                        ASSERT_TRUE(list.takeAt(i) == oracle[i]);
                        oracle.erase(oracle.begin() + i);
                    }
                    break;
                case 2:
                case 3:
                    if (n > 0) {
                        const int i = pick(n);
                        ASSERT_TRUE(list.at(i) == oracle[i]) << "at " << i;
                    }
                    break;
                case 4:
                    if (n > 0) {
                        const int i = pick(n);
                        T v = Make<T>::from(next++);
                        list.set(i, v);
                        oracle[i] = v;
                    }
                    break;
                case 5:
                    if (n > 0) {
                        // i and j can be equal, which exercises swapping a position with itself.
                        const int i = pick(n), j = pick(n);
                        list.swap(i, j);
                        std::swap(oracle[i], oracle[j]);
                    }
                    break;
                case 6: {
                    T v = Make<T>::from(next++);
                    list.append(v);
                    oracle.push_back(v);
                    break;
                }
                case 7: {
                    T v = Make<T>::from(next++);
                    list.prepend(v);
                    oracle.insert(oracle.begin(), v);
                    break;
                }
                case 8:
                    if (n > 0) {
                        ASSERT_TRUE(list.takeFirst() == oracle.front());
                        oracle.erase(oracle.begin());
                    }
                    break;
                }
            }
            // The checks below run after each batch, so a broken cache or broken link is caught
            // within 40 operations of its cause.
            ASSERT_EQ(list.size(), static_cast<int32_t>(oracle.size()));
            ASSERT_TRUE(contents(list) == oracle) << "batch " << batch;
            // The descending walk reads index n-1 first, then n-2, and so on. A cache that only
            // helps forward walks is still checked in the other direction.
            for (int i = static_cast<int>(oracle.size()) - 1; i >= 0; --i)
                ASSERT_TRUE(list.at(i) == oracle[i]) << "backward walk at " << i;
            if (!oracle.empty()) {
                ASSERT_TRUE(list.first() == oracle.front());
                ASSERT_TRUE(list.last() == oracle.back());
            }
        }
    }
    // Both containers are gone by now, so every Tracked must have been released. For int and
    // String the counter is never touched and stays 0.
    EXPECT_EQ(Tracked::live, 0);
}

TEST(ListSort, EqualKeysComeOutInReverseInsertionOrder)
{
    // Each element is (key, payload). The merge takes the right run's node on
    // a tie, which is what reversing and then sorting stably gives.
    typedef std::pair<int, int> Item;
    // Compares keys only, so the payload shows where an element with an equal key ended up.
    auto byKey = [](const Item& a, const Item& b) { return a.first < b.first; };
    std::mt19937 rng(77);
    // The sizes include the empty list and a single element, along with uneven lengths that leave
    // the merge runs unbalanced.
    for (int n : {0, 1, 2, 3, 5, 8, 13, 64, 100, 1000}) {
        SCOPED_TRACE(n);
        List<Item> list;
        std::vector<Item> oracle;
        std::vector<List<Item>::Node*> nodeOf(n);
        for (int i = 0; i < n; ++i) {
            // Keys come from 0..6, so longer lists have many ties. The payload i records insertion
            // order.
            Item item(static_cast<int>(rng() % 7), i);
            // append returns the node it created, which is kept to check node identity after the
            // sort.
            nodeOf[i] = list.append(item);
            oracle.push_back(item);
        }
        if (n > 0)
            list.at(n / 2);   // leave a cached node behind
        list.sortBy(byKey);
        // Builds the expected order: reversing and then sorting stably places equal keys with the
        // latest inserted first.
        std::reverse(oracle.begin(), oracle.end());
        std::stable_sort(oracle.begin(), oracle.end(), byKey);
        ASSERT_TRUE(contents(list) == oracle);
        // Relinked, not rebuilt: every payload is still in its own node.
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(list.nodeAt(i), nodeOf[oracle[i].second]);
    }
}

TEST(ListSort, FixedCases)
{
    List<std::pair<int, char>> pairs;
    pairs.append({1, 'a'});
    pairs.append({0, 'x'});
    pairs.append({1, 'b'});
    // Keys 1, 0, 1: on the tie between 'a' and 'b', the later 'b' comes first, which gives x, b,
    // a.
    pairs.sortBy([](std::pair<int, char> a, std::pair<int, char> b) { return a.first < b.first; });
    EXPECT_EQ(pairs.at(0).second, 'x');
    EXPECT_EQ(pairs.at(1).second, 'b');
    EXPECT_EQ(pairs.at(2).second, 'a');

    List<String> words;
    for (const char* w : {"b", "a", "c"})
        words.append(w);
    // Without a comparator, sort uses the String ordering, so "b", "a", "c" becomes a, b, c.
    words.sort();
    EXPECT_TRUE(words.at(0) == "a" && words.at(1) == "b" && words.at(2) == "c");
}

TEST(ListCursor, TakingTheCursorNodeMovesTheCursor)
{
    // Without the move the cursor is left on a freed node (AddressSanitizer).
    struct Case {
        const char* what;
        int cursorAt;
        std::function<void(List<int>&)> take;
        int expectedCurrent;   // -1: past the end
    };
    // In the list 0..4, each value equals its index, so expectedCurrent names a position. Removing
    // index 1 while the cursor is on 3 leaves the cursor on the value 3. Removing the tail, or
    // clearing the list, puts the cursor past the end.
    const Case cases[] = {
        {"takeNode", 2, [](List<int>& l) { l.takeNode(l.nodeAt(2)); }, 3},
        {"takeAt", 1, [](List<int>& l) { l.takeAt(1); }, 2},
        {"takeAt of the tail", 4, [](List<int>& l) { l.takeAt(4); }, -1},
        {"takeFirst", 0, [](List<int>& l) { l.takeFirst(); }, 1},
        {"clear", 3, [](List<int>& l) { l.clear(); }, -1},
        {"takeAt before the cursor", 3, [](List<int>& l) { l.takeAt(1); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List<int> l = listOf({0, 1, 2, 3, 4});
        // iterStart and then cursorAt calls to iterNext leave the cursor on the element whose
        // value is cursorAt.
        l.iterStart();
        for (int i = 0; i < c.cursorAt; ++i)
            l.iterNext();
        c.take(l);
        if (c.expectedCurrent < 0) {
            EXPECT_TRUE(l.iterAtEnd());
        } else {
            ASSERT_FALSE(l.iterAtEnd());
            EXPECT_EQ(l.getCurrent(), c.expectedCurrent);
        }
    }
}

TEST(ListCursor, RemovingWhileWalking)
{
    List<int> l = listOf({0, 1, 2, 3, 4, 5, 6});
    // The loop advances only on odd values, so it relies on iterRemove leaving the cursor on the
    // following element. Otherwise the loop would skip an element or never end.
    for (l.iterStart(); !l.iterAtEnd();) {
        if (l.getCurrent() % 2 == 0)
            l.iterRemove();
        else
            l.iterNext();
    }
    EXPECT_EQ(ints(l), (std::vector<int>{1, 3, 5}));

    // The walk has left the cursor past the end, where getCurrent has no item and throws
    // BadStateException.
    try {
        l.getCurrent();
        FAIL() << "no exception";
    } catch (const TVK::BadStateException& e) {
        EXPECT_STREQ(e.getMessage(), "List::getCurrent : no current item");
    }
    EXPECT_THROW(l.iterRemove(), TVK::BadStateException);
    List<int> fresh = listOf({1});
    EXPECT_TRUE(fresh.iterAtEnd()) << "a new list's cursor stands past the end";
}

TEST(ListWholeList, AppendPrependAssignReverse)
{
    struct Case {
        const char* what;
        std::function<void(List<int>&)> op;
        std::vector<int> expected;
    };
    // other is const, so appendAll, prependAll and assign must accept a const source.
    const List<int> other = listOf({7, 8});
    // In the self cases l is both the target and the source. The expected lists show that the
    // source is copied once rather than growing while it is read.
    const Case cases[] = {
        {"appendAll", [&](List<int>& l) { l.appendAll(other); }, {1, 2, 3, 7, 8}},
        {"appendAll of itself doubles once", [](List<int>& l) { l.appendAll(l); }, {1, 2, 3, 1, 2, 3}},
        {"prependAll", [&](List<int>& l) { l.prependAll(other); }, {7, 8, 1, 2, 3}},
        {"prependAll of itself", [](List<int>& l) { l.prependAll(l); }, {1, 2, 3, 1, 2, 3}},
        {"assign", [&](List<int>& l) { l.assign(other); }, {7, 8}},
        {"assign of itself", [](List<int>& l) { l.assign(l); }, {1, 2, 3}},
        {"reverse", [](List<int>& l) { l.reverse(); }, {3, 2, 1}},
        {"insertAt the end", [](List<int>& l) { l.insertAt(3, 9); }, {1, 2, 3, 9}},
        {"insertAfter null", [](List<int>& l) { l.insertAfter(nullptr, 9); }, {9, 1, 2, 3}},
        {"insertAfter the tail", [](List<int>& l) { l.insertAfter(l.getTail(), 9); }, {1, 2, 3, 9}},
        {"swap with itself", [](List<int>& l) { l.swap(1, 1); }, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List<int> l = listOf({1, 2, 3});
        l.at(2);   // a cached node that the operation must drop or keep valid
        c.op(l);
        EXPECT_EQ(ints(l), c.expected);
        EXPECT_EQ(l.size(), static_cast<int32_t>(c.expected.size()));
    }

    // Reversing an empty list or a list of one element leaves it unchanged.
    for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{5}}) {
        List<int> l;
        for (int v : small)
            l.append(v);
        l.reverse();
        EXPECT_EQ(ints(l), small);
    }
    // Removing the only element must set both head and tail to null, not just one of them.
    List<int> one = listOf({5});
    EXPECT_EQ(one.takeAt(0), 5);
    EXPECT_EQ(one.getHead(), nullptr);
    EXPECT_EQ(one.getTail(), nullptr);
    EXPECT_EQ(one.size(), 0);
}

TEST(ListValues, IndexOfFindsTheFirstEqualElement)
{
    List<String> words;
    for (const char* w : {"a", "b", "a"})
        words.append(w);
    // "a" is at 0 and at 2; indexOf returns the first match, and -1 when there is none.
    EXPECT_EQ(words.indexOf("a"), 0);
    EXPECT_EQ(words.indexOf("b"), 1);
    EXPECT_EQ(words.indexOf("z"), -1);

    // Smart pointers compare by identity, not by the pointed values.
    SmartPtr<Tracked> x(new Tracked(1)), y(new Tracked(1));
    List<SmartPtr<Tracked>> ptrs(x);
    EXPECT_EQ(ptrs.indexOf(x), 0);
    EXPECT_EQ(ptrs.indexOf(y), -1);
}

TEST(ListCopy, CopyHasItsOwnNodesAndNoHolders)
{
    // The SmartPtr is the list's only holder, so its count is 1.
    SmartPtr<List<int>> held(new List<int>(1, 2));
    ASSERT_EQ(held->getRefCount(), 1);
    List<int> copy(*held);
    // The copy constructor copies the elements but not the holders, so the copy starts at 0.
    EXPECT_EQ(copy.getRefCount(), 0);
    copy.set(0, 9);
    EXPECT_EQ(ints(*held), (std::vector<int>{1, 2}));
    EXPECT_EQ(ints(copy), (std::vector<int>{9, 2}));

    List<List<int>> nested(List<int>(1), List<int>(2, 3));
    List<List<int>> nestedCopy = nested;
    // nodeAt exposes the stored value for changing in place. The original inner list must keep its
    // two elements.
    nestedCopy.nodeAt(1)->value.append(4);
    EXPECT_EQ(nested.at(1).size(), 2) << "lists of lists copy deeply";
    EXPECT_EQ(nestedCopy.at(1).size(), 3);

    // After the move the source is empty rather than sharing nodes with the new list.
    List<int> moved(std::move(copy));
    EXPECT_EQ(ints(moved), (std::vector<int>{9, 2}));
    EXPECT_TRUE(copy.isEmpty());
}

TEST(ListOwnership, DeleteAllSkipsNullAndDeletesEachOnce)
{
    {
        List<Tracked*> raw;
        raw.append(new Tracked(1));
        // deleteAll must skip the null entry and delete each of the other two once.
        raw.append(nullptr);
        raw.append(new Tracked(2));
        ASSERT_EQ(Tracked::live, 2);
        raw.deleteAll();
        EXPECT_EQ(Tracked::live, 0);
        EXPECT_TRUE(raw.isEmpty());
    }
    {
        // Deleting a pointed smart pointer releases its object.
        List<SmartPtr<Tracked>*> boxed(new SmartPtr<Tracked>(new Tracked(3)));
        // Deleting the boxed SmartPtr drops the last reference, which frees the Tracked inside it.
        boxed.deleteAll();
        EXPECT_EQ(Tracked::live, 0);
    }
    {
        SmartPtr<Tracked> kept(new Tracked(4));
        // The list holds a second reference to kept and the only reference to the Tracked with
        // value 5.
        List<SmartPtr<Tracked>> shared(kept, SmartPtr<Tracked>(new Tracked(5)));
        EXPECT_EQ(kept->getRefCount(), 2);
        EXPECT_EQ(Tracked::live, 2);
        // clear releases the list's references: kept goes back to a count of 1, and the Tracked
        // with value 5 is freed.
        shared.clear();
        EXPECT_EQ(kept->getRefCount(), 1);
        EXPECT_EQ(Tracked::live, 1);
    }
    // kept left scope above, so nothing is left.
    EXPECT_EQ(Tracked::live, 0);
}
