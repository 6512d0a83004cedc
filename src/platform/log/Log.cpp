/*
 * Sends each message to stderr, to a short history of errors and to registered sinks, all kept in
 * one LogState behind one mutex. Write does the first two under the lock and calls the sinks after
 * releasing it. LogCapture is a sink tied to an object's lifetime.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace kf {
namespace {
// Ads and purchase services call back on their own threads and may log there.
std::mutex& Mutex() {
  // Built on first use, as State() is, so logging works even from another file's static
  // initialisers.
  static std::mutex m;
  return m;
}
struct LogState {
  LogLevel printLevel = LogLevel::Info;
  // Tokens only count up, so a removed sink's token is not handed to a later one.
  int nextToken = 1;
  std::vector<std::pair<int, std::function<void(LogLevel, const std::string&)>>> sinks;
  std::deque<std::string> recentErrors;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& message) {
  // Sinks are copied under the lock and called outside it. The mutex is not recursive, so a sink
  // that logs or adds a sink would otherwise deadlock.
  std::vector<std::function<void(LogLevel, const std::string&)>> sinks;
  {
    std::lock_guard<std::mutex> lock(Mutex());
    auto& s = State();
    if (level >= s.printLevel) std::fprintf(stderr, "[%s] %s\n", Prefix(level), message.c_str());
    if (level == LogLevel::Error) {
      s.recentErrors.push_back(message);
      // The 101st error pushes out the oldest.
      if (s.recentErrors.size() > 100) s.recentErrors.pop_front();
    }
    for (auto& [t, f] : s.sinks) sinks.push_back(f);
  }
  for (auto& f : sinks) f(level, message);
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(Mutex());
  State().printLevel = level;
}

int Log::AddSink(std::function<void(LogLevel, const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(Mutex());
  int t = State().nextToken++;
  State().sinks.emplace_back(t, std::move(sink));
  return t;
}

void Log::RemoveSink(int token) {
  std::lock_guard<std::mutex> lock(Mutex());
  auto& v = State().sinks;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == token) {
      v.erase(it);
      return;
    }
}

std::vector<std::string> Log::RecentErrors() {
  std::lock_guard<std::mutex> lock(Mutex());
  return {State().recentErrors.begin(), State().recentErrors.end()};
}

void Log::ClearRecentErrors() {
  std::lock_guard<std::mutex> lock(Mutex());
  State().recentErrors.clear();
}

LogCapture::LogCapture() {
  // The sink holds this, which is why captures cannot be copied and the destructor must remove it.
  token_ = Log::AddSink([this](LogLevel l, const std::string& m) { messages_.emplace_back(l, m); });
}
LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(const std::string& fragment, LogLevel atLeast) const {
  for (auto& [l, m] : messages_)
    if (l >= atLeast && m.find(fragment) != std::string::npos) return true;
  return false;
}

std::string LogCapture::Errors() const {
  std::string out;
  for (auto& [l, m] : messages_)
    if (l == LogLevel::Error) out += m + "\n";
  return out;
}

}  // namespace kf
