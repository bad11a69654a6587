/*
 * Tests the intrusive reference counting of RefCountedObject, both through SmartPtr and through
 * manual addRef and release. Counted tracks live and deleted instances in static counters. The
 * fixture zeroes these counters before each test and checks them after it, so any object left
 * alive fails the test. The tests trace how the count rises or falls on copy, assignment, move,
 * raw-pointer assignment and casts. They also check that deletion happens exactly once, when the
 * last holder lets go.
 */
#include "tvk2/refcount.h"

#include <gtest/gtest.h>

#include <utility>

using TVK::RefCountedObject;
using TVK::SmartPtr;

namespace {

struct Counted : RefCountedObject {
    Counted() { ++live; }
    // A copy counts as live like any other construction, so stack copies are balanced by the
    // destructor.
    Counted(const Counted& other) : RefCountedObject(other) { ++live; }
    ~Counted() override
    {
        --live;
        ++deleted;
    }
    // next lets objects form a chain in which each object holds the only reference to its
    // successor.
    SmartPtr<Counted> next;
    static int live;
    static int deleted;
};
int Counted::live = 0;
int Counted::deleted = 0;

struct Other : RefCountedObject {};

class RefCount : public ::testing::Test {
protected:
    void SetUp() override { Counted::live = Counted::deleted = 0; }
    void TearDown() override { EXPECT_EQ(Counted::live, 0) << "an object leaked"; }
};

} // namespace

TEST_F(RefCount, LastHolderDeletesExactlyOnce)
{
    Counted* raw = new Counted;
    // A new object starts at zero; the first SmartPtr that takes it raises the count to one.
    EXPECT_EQ(raw->getRefCount(), 0);
    {
        SmartPtr<Counted> a(raw);
        SmartPtr<Counted> b(a);
        EXPECT_EQ(raw->getRefCount(), 2);
        // Dropping a still leaves b as a holder, so the object survives.
        a.reset();
        EXPECT_EQ(Counted::deleted, 0);
    }
    EXPECT_EQ(Counted::deleted, 1);

    // Manual references follow the same rule.
    Counted* cached = new Counted;
    cached->addRef();
    cached->addRef();
    // release reports whether it dropped the last reference, which is when the object is deleted.
    EXPECT_FALSE(cached->release());
    EXPECT_TRUE(cached->release());
    EXPECT_EQ(Counted::deleted, 2);
}

TEST_F(RefCount, CopyOfAnObjectStartsWithNoHolders)
{
    SmartPtr<Counted> p(new Counted);
    Counted copy(*p);
    EXPECT_EQ(copy.getRefCount(), 0);
    EXPECT_EQ(p->getRefCount(), 1);
}

TEST_F(RefCount, AssignmentKeepsOrReleases)
{
    SmartPtr<Counted> p(new Counted);
    SmartPtr<Counted> same(p);
    SmartPtr<Counted>& alias = p;
    // Self-assignment, and assignment from another pointer to the same object, must leave the
    // count at two rather than release and free the object.
    p = alias;
    p = same;
    EXPECT_EQ(p->getRefCount(), 2);
    EXPECT_EQ(Counted::deleted, 0);

    // Over the last holder: the old object goes, the new one is held once.
    SmartPtr<Counted> q(new Counted);
    Counted* fresh = new Counted;
    // Assigning a raw pointer over the sole holder deletes the old object and adopts the new one
    // at a count of one.
    q = fresh;
    EXPECT_EQ(Counted::deleted, 1);
    EXPECT_EQ(fresh->getRefCount(), 1);

    q = SmartPtr<Counted>();
    EXPECT_EQ(Counted::deleted, 2);
    EXPECT_TRUE(q.isNull());

    SmartPtr<Counted> moved(std::move(same));
    EXPECT_TRUE(same.isNull());
    EXPECT_EQ(p->getRefCount(), 2);
    moved = std::move(p);
    // moved and p both held the same object; moving p into moved releases moved's old reference,
    // which leaves one.
    EXPECT_EQ(moved->getRefCount(), 1);
}

TEST_F(RefCount, ChainWalkKeepsTheNextObjectAlive)
{
    // In p = p->next the old object holds the only reference to the next
    // one: releasing it first would free the target before it is taken.
    SmartPtr<Counted> p(new Counted);
    Counted* tail = p.get();
    for (int i = 0; i < 4; ++i) {
        tail->next = new Counted;
        tail = tail->next.get();
    }
    int walked = 0;
    while (p->next) {
        p = p->next;
        ++walked;
        EXPECT_EQ(Counted::deleted, walked);
        // Each step frees the previous head, and the new head is held only by p.
        EXPECT_EQ(p->getRefCount(), 1);
    }
    EXPECT_EQ(p.get(), tail);
}

TEST_F(RefCount, DynamicCast)
{
    SmartPtr<RefCountedObject> base(new Counted);
    // A failed cast gives a null pointer and leaves the count unchanged; the successful cast below
    // adds a holder.
    SmartPtr<Other> wrong = base.cast<Other>();
    EXPECT_TRUE(wrong.isNull());
    EXPECT_EQ(base->getRefCount(), 1);

    SmartPtr<Counted> right = TVK::dynamicCast<Counted>(base);
    EXPECT_FALSE(right.isNull());
    EXPECT_EQ(base->getRefCount(), 2);

    SmartPtr<RefCountedObject> up = right;   // derived to base
    EXPECT_EQ(base->getRefCount(), 3);
    // Equal because both point to the same object.
    EXPECT_TRUE(up == base);
}
