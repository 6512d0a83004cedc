// These tests must never reach the machine's sound card, however they are run
// (CTest, or the executable by hand): OpenAL Soft's null driver is chosen
// before the library first reads its settings, unless the caller chose one.
#include <cstdlib>

namespace {
const bool kNullDriver = [] {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();
}  // namespace
