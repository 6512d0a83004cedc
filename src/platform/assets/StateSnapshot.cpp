/*
 * Keeps a table of named writers and runs them on demand to build one JSON object, returned as
 * text or written to a file.
 */
#include "platform/assets/StateSnapshot.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {
struct Writer {
  std::string name;
  std::function<void(Json&)> fn;
};
// Built on first use, so a Register call during static initialisation finds it ready. Tokens rise,
// so writers run in registration order.
std::map<int, Writer>& Writers() {
  static std::map<int, Writer> w;
  return w;
}
int g_next = 1;
}  // namespace

int StateSnapshot::Register(const std::string& name, std::function<void(Json& out)> writer) {
  const int t = g_next++;
  Writers()[t] = {name, std::move(writer)};
  return t;
}

void StateSnapshot::Unregister(int token) { Writers().erase(token); }

std::string StateSnapshot::Capture(const std::function<void(Json& out)>& header) {
  Json j = Json::object();
  if (header) header(j);
  for (auto& [t, w] : Writers()) {
    try {
      // Indexing creates the member before the writer runs, so a writer that throws leaves it null
      // or half filled while the others still run.
      w.fn(j[w.name]);
    } catch (const std::exception& ex) {
      Log::Error("state snapshot \"", w.name, "\" failed: ", ex.what());
    }
  }
  return j.dump();
}

bool StateSnapshot::WriteTo(const std::string& path, const std::function<void(Json& out)>& header) {
  return Files::Replace(path, Capture(header) + "\n");
}

}  // namespace kf
