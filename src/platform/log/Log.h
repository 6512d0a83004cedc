#pragma once
// Logging for the engine and the game. Failures inside the game are logged, not
// thrown; the log keeps the recent errors so the diagnostics panel can list them
// and tests can assert on them.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kf {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  static void Write(LogLevel level, const std::string& message);

  template <class... A> static void Debug(const A&... a) { Write(LogLevel::Debug, Cat(a...)); }
  template <class... A> static void Info(const A&... a) { Write(LogLevel::Info, Cat(a...)); }
  template <class... A> static void Warning(const A&... a) { Write(LogLevel::Warning, Cat(a...)); }
  template <class... A> static void Error(const A&... a) { Write(LogLevel::Error, Cat(a...)); }

  // Messages below this level are not printed (they still reach sinks).
  static void SetPrintLevel(LogLevel level);
  // Every message reaches every sink; returns a token for RemoveSink.
  static int AddSink(std::function<void(LogLevel, const std::string&)> sink);
  static void RemoveSink(int token);
  // The last errors, oldest first (at most 100 kept).
  static std::vector<std::string> RecentErrors();
  static void ClearRecentErrors();

  template <class... A> static std::string Cat(const A&... a) {
    std::ostringstream s;
    (s << ... << a);
    return s.str();
  }
};

// Collects the messages logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::pair<LogLevel, std::string>>& messages() const { return messages_; }
  bool Contains(const std::string& fragment, LogLevel atLeast = LogLevel::Debug) const;
  std::string Errors() const;  // every error joined by newlines

 private:
  int token_;
  std::vector<std::pair<LogLevel, std::string>> messages_;
};

}  // namespace kf
