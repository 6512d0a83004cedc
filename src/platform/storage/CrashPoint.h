#pragma once
// A named moment between two writes at which a test may have the process die
// on the spot, as a phone's system kills an app: when the environment variable
// KF_CRASH_POINT names the point, the process kills itself there (SIGKILL, no
// clean-up, no flush). Anywhere else it costs one string comparison.
namespace kf {

void CrashPoint(const char* name);

}  // namespace kf
