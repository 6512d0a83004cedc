#include "platform/services/EventParams.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace kf {

const EventValue* EventParams::Find(const std::string& key) const {
  for (const auto& [k, v] : items_)
    if (k == key) return &v;
  return nullptr;
}

namespace {
// A float as the shortest decimal that reads back as it (0.99f is written 0.99,
// not 0.9900000095367432 as its exact double would be).
double ShortestDecimal(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf) - 1, f);
  if (ec != std::errc()) return f;
  *end = 0;
  return std::strtod(buf, nullptr);
}
}  // namespace

Json EventParams::ToJson() const {
  Json out = Json::object();
  for (const auto& [k, v] : items_) {
    // The slot, not the binding, goes into the lambda: clang before 16 cannot capture a structured binding.
    Json& slot = out[k];
    if (const float* f = std::get_if<float>(&v)) slot = ShortestDecimal(*f);
    else std::visit([&slot](const auto& x) { slot = x; }, v);
  }
  return out;
}

std::string EventJsonLine(const std::string& name, const EventParams& params) {
  Json line = Json::object();
  line["event"] = name;
  line["params"] = params.ToJson();
  // Replace invalid UTF-8 rather than throw: a report must never stop the game.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool AppendLines(const std::string& path, const std::vector<std::string>& lines) {
  if (lines.empty()) return true;
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
  bool ok = f != nullptr;
  if (f) {
    for (const auto& l : lines) {
      ok = ok && std::fwrite(l.data(), 1, l.size(), f) == l.size();
      ok = ok && std::fputc('\n', f) != EOF;
    }
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok) {
    // Once per file: a full disk must not flood the log every event.
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    if (reported.insert(path).second) Log::Error("cannot append events to \"", path, "\"");
  }
  return ok;
}

}  // namespace kf
