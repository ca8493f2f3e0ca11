// Counts every heap allocation of the benchmark program it is linked into, so a still frame can
// show that it allocates nothing.
#pragma once
#include <atomic>

namespace bench {
// Allocations made so far by the program.
unsigned long allocations();
}  // namespace bench
