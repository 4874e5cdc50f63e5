// A signed overflow must end the program where it happens. Run by CTest, which expects
// the report and fails on the line after it.
#include <climits>
#include <cstdio>

int main(int argc, char**) {
  volatile int score = INT_MAX;
  const int next = score + argc;
  std::printf("carried on past the overflow: %d\n", next);
  return 0;
}
