#pragma once
// The parameters of a reported event: named values in the order they were
// added, each a string, an int or a float. Analytics and the ad-mediation
// service's event log both take them; a JSON line keeps ints as ints and a
// price as a float, so a reader sees what the game reported.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/assets/Fields.h"

namespace kf {

using EventValue = std::variant<std::string, int, float>;

class EventParams {
 public:
  EventParams& Add(std::string key, EventValue value) {
    items_.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // The string literal overload keeps "True" a string, not a bool turned int.
  EventParams& Add(std::string key, const char* value) { return Add(std::move(key), EventValue(std::string(value))); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const std::vector<std::pair<std::string, EventValue>>& items() const { return items_; }
  // The value under `key`, or null.
  const EventValue* Find(const std::string& key) const;
  void Clear() { items_.clear(); }

  // {"key": value, ...} in the order added.
  Json ToJson() const;

 private:
  std::vector<std::pair<std::string, EventValue>> items_;
};

// One event as a single line of JSON text (no line break): {"event": name, "params": {...}}.
std::string EventJsonLine(const std::string& name, const EventParams& params);

// Appends whole lines to a file, creating it when missing, and flushes them to
// the file before returning. False (logged once per path) when it cannot.
bool AppendLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kf
