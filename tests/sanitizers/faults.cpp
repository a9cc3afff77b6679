// One deliberate fault of each kind the sanitizer build must stop: if any of these tests ever
// passes, the build has lost its sanitizers and the clean run of the unit tests proves nothing.
// Built only in that build; each test is expected to end the program with the sanitizer's report.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Volatile, so that the compiler cannot see the fault coming and fold it away or warn.
volatile int g_index = 4;
volatile int g_largest = INT_MAX;

// Kept out of line so that the report names it: the check looks for this frame.
__attribute__((noinline)) void LoseABlock() {
    char* volatile block = new char[48];
    std::memset(block, 'x', 48);
    block = nullptr;
}

TEST(SanitizerFault, ReadPastTheEndOfAHeapBlock) {
    int* values = new int[4]{1, 2, 3, 4};
    const int past = values[g_index];
    delete[] values;
    EXPECT_NE(past, past + 1);
}

TEST(SanitizerFault, SignedOverflow) {
    const int sum = g_largest + 1;
    EXPECT_NE(sum, 0);
}

TEST(SanitizerFault, LeakedBlock) {
    LoseABlock();
    SUCCEED();
}

}  // namespace
