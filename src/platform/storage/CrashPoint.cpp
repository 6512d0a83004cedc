/*
 * Kills the process at the point whose name matches an environment setting.
 */
#include "platform/storage/CrashPoint.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kf {

void CrashPoint(const char* name) {
  // Read once, at the first call; later changes go unseen.
  static const char* wanted = std::getenv("KF_CRASH_POINT");
  if (!wanted || std::strcmp(wanted, name) != 0) return;
  std::fprintf(stderr, "crash point \"%s\": the process dies here\n", name);
  std::fflush(stderr);
  std::raise(SIGKILL);
  std::_Exit(137);
}

}  // namespace kf
