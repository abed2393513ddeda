// `quenlory_bench --speed`: runs the benchmarks behind each line of the speed
// budgets and prints every figure beside its budget.
#pragma once

namespace quenlory::bench {

int speedReport();

}  // namespace quenlory::bench
