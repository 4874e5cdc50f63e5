// TList: insertion order, and walks that survive the list changing under them (effects
// remove themselves and spawn new effects while their list is being walked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/list.h"

namespace {

// The id is only a label for the checks. The list compares objects, so two items with the same id
// are still different values.
struct Item : TObject {
  explicit Item(int i) : id(i) {}
  int id;
};

using Items = TList<Item>;

Ref<Items> ListOf(std::initializer_list<int> ids) {
  auto list = NewList<Item>();
  for (int id : ids) list->AddLast(NewInstance<Item>(id));
  return list;
}

// Reads the list through a walk of its own, so it also checks the forward links after each change.
std::vector<int> Ids(const Items& list) {
  std::vector<int> ids;
  for (const auto& item : list) ids.push_back(item->id);
  return ids;
}

// Hands back the very object in the list, which Remove needs, or null if the id is not there.
Ref<Item> Find(const Items& list, int id) {
  for (const auto& item : list)
    if (item->id == id) return item;
  return nullptr;
}

TEST(TList, KeepsInsertionOrder) {
  auto list = ListOf({1, 2, 3});
  list->AddFirst(NewInstance<Item>(0));
  EXPECT_EQ(Ids(*list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(list->First()->id, 0);
  EXPECT_EQ(list->Last()->id, 3);
  EXPECT_EQ(list->ValueAtIndex(2)->id, 2);
  // Indices start at 0, so with four elements 4 is the first one out of range. Both ends answer
  // with null.
  EXPECT_EQ(list->ValueAtIndex(4), nullptr);
  EXPECT_EQ(list->ValueAtIndex(-1), nullptr);
  EXPECT_EQ(list->Contains(list->Last()), 1);
  EXPECT_EQ(list->Contains(NewInstance<Item>(3)), 0);  // another object with the same id

  Items empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Last(), nullptr);
  EXPECT_EQ(empty.RemoveFirst(), nullptr);
  EXPECT_EQ(empty.RemoveLast(), nullptr);
  EXPECT_EQ(Ids(empty), std::vector<int>{});
}

TEST(TList, RemoveTakesTheFirstEqualValue) {
  // One object goes in twice, at both ends, so the remaining order shows which copy was removed:
  // 7, 8, 7 becomes 8, 7.
  auto twice = NewInstance<Item>(7);
  Items list;
  list.AddLast(twice);
  list.AddLast(NewInstance<Item>(8));
  list.AddLast(twice);
  EXPECT_EQ(list.Remove(twice), 1);
  EXPECT_EQ(Ids(list), (std::vector<int>{8, 7}));
  // A new object with an id that is in the list matches nothing, so 0 comes back and the list
  // stays as it is.
  EXPECT_EQ(list.Remove(NewInstance<Item>(8)), 0);
  EXPECT_EQ(list.Remove(twice), 1);
  EXPECT_EQ(list.Remove(twice), 0);
  EXPECT_EQ(Ids(list), (std::vector<int>{8}));
  EXPECT_EQ(list.Count(), 1);
}

TEST(TList, RemoveFirstAndLastAndTheirLinks) {
  auto list = ListOf({1, 2, 3, 4});
  EXPECT_EQ(list->RemoveFirst()->id, 1);
  EXPECT_EQ(list->RemoveLast()->id, 4);
  EXPECT_EQ(list->Last()->id, 3);
  auto link = list->AddLast(NewInstance<Item>(5));
  EXPECT_FALSE(link->IsRemoved());
  link->Remove();
  link->Remove();  // a second time changes nothing
  EXPECT_TRUE(link->IsRemoved());
  EXPECT_EQ(Ids(*list), (std::vector<int>{2, 3}));
  // Removing the last link has to move the list's end back to 3. The append that follows would
  // otherwise hang 6 on a dead link.
  EXPECT_EQ(list->Last()->id, 3);
  list->AddLast(NewInstance<Item>(6));
  EXPECT_EQ(Ids(*list), (std::vector<int>{2, 3, 6}));
  EXPECT_EQ(list->Count(), 3);
}

TEST(TListWalk, RemovingTheCurrentElementVisitsTheRest) {
  auto list = ListOf({1, 2, 3, 4, 5, 6});
  std::vector<int> visited;
  for (const auto& item : *list) {
    visited.push_back(item->id);
    // The walk has to find its way onward from a link that has just left the list.
    if (item->id % 2 == 1) list->Remove(item);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Ids(*list), (std::vector<int>{2, 4, 6}));
}

TEST(TListWalk, RemovingOtherElementsDuringAWalk) {
  auto list = ListOf({1, 2, 3, 4, 5, 6});
  std::vector<int> visited;
  // At 2 the next element goes, so 3 is skipped. At 4 both the current element and 2 go, and the
  // walk still reaches 5. There 1 goes, which is behind the walk, leaving 5 and 6.
  for (const auto& item : *list) {
    visited.push_back(item->id);
    if (item->id == 2) list->Remove(Find(*list, 3));  // the next one: never visited
    if (item->id == 4) {                               // the current one and the one before
      list->Remove(item);
      list->Remove(Find(*list, 2));
    }
    if (item->id == 5) list->Remove(Find(*list, 1));  // long gone from the walk
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(Ids(*list), (std::vector<int>{5, 6}));
  EXPECT_EQ(list->Count(), 2);
}

TEST(TListWalk, ElementsAppendedDuringAWalkAreVisited) {
  auto list = ListOf({1, 2});
  std::vector<int> visited;
  for (const auto& item : *list) {
    visited.push_back(item->id);
    // 1 adds 10 and 2 adds 20. Neither of those is below 10, so the growth stops and the walk
    // ends.
    if (item->id < 10) list->AddLast(NewInstance<Item>(item->id * 10));
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 10, 20}));

  // The last element removes itself and spawns another: the walk goes on to it.
  auto spawner = ListOf({1});
  visited.clear();
  for (const auto& item : *spawner) {
    visited.push_back(item->id);
    // The list is empty for a moment here, before the next element is added. The item is still
    // read afterwards, which works because the walk keeps the removed element alive.
    spawner->Remove(item);
    if (item->id < 4) spawner->AddLast(NewInstance<Item>(item->id + 1));
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(spawner->IsEmpty());
}

TEST(TListWalk, ClearingDuringAWalkEndsItUnlessSomethingIsAdded) {
  auto list = ListOf({1, 2, 3});
  std::vector<int> visited;
  for (const auto& item : *list) {
    visited.push_back(item->id);
    // 3 is never visited: after the clear nothing follows the element the walk stands on.
    if (item->id == 2) list->Clear();
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
  EXPECT_EQ(list->Count(), 0);

  list = ListOf({1, 2, 3});
  visited.clear();
  for (const auto& item : *list) {
    visited.push_back(item->id);
    if (item->id == 2) {
      list->Clear();
      // Added after the clear, so the walk must go from the cleared 2 to the new first element 9.
      list->AddLast(NewInstance<Item>(9));
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 9}));
}

TEST(TListWalk, NestedWalksOverTheSameList) {
  auto list = ListOf({1, 2, 3, 4});
  std::vector<std::string> pairs;
  // Outer 2 is removed while the inner walk stands on 3. The inner walk then finds 4 gone and ends
  // after 23. The outer one moves from the removed 2 to 3 and pairs it with what is left, giving
  // 31 and 33.
  for (const auto& outer : *list) {
    for (const auto& inner : *list) {
      pairs.push_back(std::to_string(outer->id) + std::to_string(inner->id));
      // The inner walk removes the outer walk's current element and one it has not
      // reached yet.
      if (outer->id == 2 && inner->id == 3) {
        list->Remove(outer);
        list->Remove(Find(*list, 4));
      }
    }
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"11", "12", "13", "14", "21", "22", "23",
                                             "31", "33"}));
  EXPECT_EQ(Ids(*list), (std::vector<int>{1, 3}));
}

TEST(TListWalk, AWalkOutlivesItsList) {
  auto list = ListOf({1, 2, 3});
  auto walk = list->begin();
  ++walk;
  EXPECT_EQ((*walk)->id, 2);
  list.reset();  // the last owner goes: every link is let go
  // The walk holds its own element, so 2 is still readable without the list.
  EXPECT_EQ((*walk)->id, 2);
  ++walk;
  // A default-made TListEnum is the end of any walk. Though 3 came after 2, it went with the list,
  // so the next step ends.
  EXPECT_TRUE(walk == TListEnum<Item>());
}

TEST(TList, ValuesAreReleasedWhenTheListLetsGo) {
  // Weak references watch the items without keeping them alive, so expired tells whether the last
  // owner has gone.
  WeakRef<Item> removed, kept, parked;
  auto list = NewList<Item>();
  {
    auto a = NewInstance<Item>(1), b = NewInstance<Item>(2), c = NewInstance<Item>(3);
    removed = a;
    kept = b;
    parked = c;
    list->AddLast(a);
    list->AddLast(b);
    list->AddLast(c);
  }
  // The lock lends a strong reference only until the end of this statement, so on the next line
  // the list would be the only possible owner left.
  list->Remove(removed.lock());
  EXPECT_TRUE(removed.expired());
  {
    // With 1 gone the list holds 2 and 3, so a single step reaches 3.
    auto walk = list->begin();
    ++walk;  // parked on 3
    list->Remove(parked.lock());
    EXPECT_FALSE(parked.expired());  // the walk still stands on it
  }
  EXPECT_TRUE(parked.expired());
  EXPECT_FALSE(kept.expired());
  list.reset();
  EXPECT_TRUE(kept.expired());
}

TEST(TList, LongListsAreFreedWithoutDeepRecursion) {
  // Letting each link free the next would nest 200000 calls deep and could exhaust the stack.
  Items list;
  for (int i = 0; i < 200000; ++i) list.AddLast(NewInstance<Item>(i));
  EXPECT_EQ(list.Count(), 200000);
  EXPECT_EQ(list.ValueAtIndex(199999)->id, 199999);
  {
    // Parked on the last element while the list is emptied from the back: the walk
    // holds every removed link behind it.
    auto walk = list.begin();
    for (int i = 0; i < 199999; ++i) ++walk;
    while (!list.IsEmpty()) list.RemoveLast();
    // Steps from the removed last element past all the removed links to the end, since the list is
    // now empty.
    ++walk;
    EXPECT_TRUE(walk == TListEnum<Item>());
  }
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
