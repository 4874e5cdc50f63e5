// Two game objects that hold each other: nothing points at them once they are made, so
// the leak check must report them at exit. Run by CTest, which expects the report.
#include <thread>

#include "platform/object.h"

namespace {
struct Link : TObject {
  Ref<Link> next;
};

void MakeCycle() {
  Ref<Link> a = NewInstance<Link>(), b = NewInstance<Link>();
  a->next = b;
  b->next = a;
}
}  // namespace

int main() {
  // Made on a thread that has ended, so no stale copy on the main stack looks like a
  // reference to them.
  std::thread(MakeCycle).join();
  return 0;
}
