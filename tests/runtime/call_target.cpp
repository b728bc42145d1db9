// A library of ours for the library-call tests: functions that leave their
// arguments to the caller and one that removes as many as the call can
// have. CountCalls shows by its count whether the library stayed loaded
// between two calls. The weighted sums show the order of the values.
#include <cstdarg>
#include <cstdint>

#define EIGHT_PARAMETERS(p)                                                                       \
  std::int32_t p##1, std::int32_t p##2, std::int32_t p##3, std::int32_t p##4, std::int32_t p##5, \
      std::int32_t p##6, std::int32_t p##7, std::int32_t p##8
#define EIGHT_WEIGHTED(p, before)                                                                  \
  ((before) + 1) * p##1 + ((before) + 2) * p##2 + ((before) + 3) * p##3 + ((before) + 4) * p##4 + \
      ((before) + 5) * p##5 + ((before) + 6) * p##6 + ((before) + 7) * p##7 + ((before) + 8) * p##8

extern "C" {

// count, then count values: the sum of (i + 1) * value i.
std::int32_t __cdecl WeightedSum(std::int32_t count, ...) {
  va_list values;
  va_start(values, count);
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < count; ++i) sum += (i + 1) * va_arg(values, std::int32_t);
  va_end(values);
  return sum;
}

// The same sum over exactly 56 values, removed from the stack on return.
std::int32_t __stdcall WeightedSum56(EIGHT_PARAMETERS(a), EIGHT_PARAMETERS(b), EIGHT_PARAMETERS(c),
                                     EIGHT_PARAMETERS(d), EIGHT_PARAMETERS(e), EIGHT_PARAMETERS(f),
                                     EIGHT_PARAMETERS(g)) {
  return EIGHT_WEIGHTED(a, 0) + EIGHT_WEIGHTED(b, 8) + EIGHT_WEIGHTED(c, 16) + EIGHT_WEIGHTED(d, 24) +
         EIGHT_WEIGHTED(e, 32) + EIGHT_WEIGHTED(f, 40) + EIGHT_WEIGHTED(g, 48);
}

std::int32_t __cdecl CountCalls() {
  static std::int32_t calls = 0;
  return ++calls;
}
}
