#pragma once
// Shared by the fuzz harnesses: a quiet log (the harnesses feed broken data on
// purpose, and printing every error would slow the search a hundredfold).
#include "platform/log/Log.h"

namespace kf::fuzz {

inline void QuietLog() { Log::SetPrintLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1)); }

}  // namespace kf::fuzz
