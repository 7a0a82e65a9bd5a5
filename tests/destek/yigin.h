#pragma once
// Hostile-input cases run on a thread with a 1 MiB stack, so that a reader whose depth a file
// chooses fails the test instead of passing on the main thread's larger stack.

#include <functional>

namespace zm::test {

// Runs `is` on a thread with a 1 MiB stack and waits for it. An exception of `is` is rethrown here.
void kucuk_yiginda(const std::function<void()>& is);

}  // namespace zm::test
