#include "economy/InGameValueConfig.h"

namespace kf {

int GetCyclicValue(int repeatFromValue, int value, int valueCount) {
  // C++ remainders truncate toward zero, as the table's rule expects.
  if (value < valueCount) return valueCount == 0 ? 0 : value % valueCount;
  const int span = valueCount + 1 - repeatFromValue;
  if (span <= 0) return repeatFromValue;  // a table whose repeat start lies past its end
  return repeatFromValue + (value - repeatFromValue) % span;
}

std::string FormatConfigMessage(const std::string& message, int number) {
  std::string out = message;
  const std::string key = "{0}";
  const std::string text = std::to_string(number);
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + text.size()))
    out.replace(at, key.size(), text);
  return out;
}

}  // namespace kf
