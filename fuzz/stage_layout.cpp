// Stage layouts (assets/templates/stages/layouts/*.stage): any text is a
// layout or a "where:line: what" error; a layout builds its stage template and
// its floor rules report in the same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StageLayout.h"
#include "StageRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  stagegen::Layout layout;
  std::string error;
  if (!stagegen::ParseLayout(text, "fuzz.stage", layout, error)) {
    if (error.rfind("fuzz.stage", 0) != 0) std::abort();
    return 0;
  }
  (void)stagegen::BuildTemplate(layout).dump();
  for (const std::string& m : stagegen::CheckPlayRules(layout, "fuzz.stage"))
    if (m.rfind("fuzz.stage:", 0) != 0) std::abort();
  return 0;
}
