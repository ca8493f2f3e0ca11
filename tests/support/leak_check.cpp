// Under AddressSanitizer, leaks are checked once the last test has ended, while every thread the
// tests started (the GL driver's among them) is idle and every library is still loaded, instead
// of during the process's exit, where the order in which singletons, driver threads and libraries
// go is not ours. The check is the same one, and the exit-time check then does not run again.
#if defined(__SANITIZE_ADDRESS__)
#define VE_LEAK_CHECK_AFTER_TESTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VE_LEAK_CHECK_AFTER_TESTS 1
#endif
#endif

#ifdef VE_LEAK_CHECK_AFTER_TESTS
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {
class LeakCheckAfterTheTests : public ::testing::Environment {
    void TearDown() override { __lsan_do_leak_check(); }
};
const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new LeakCheckAfterTheTests);
}  // namespace
#endif
