// Input scripts (--script, recorded bug reports): any text is parsed into
// steps or refused with "input script line N: ..."; never an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kf::InputScript script;
  std::string error;
  if (!script.Parse(text, error)) {
    if (error.rfind("input script line ", 0) != 0) std::abort();
    return 0;
  }
  // Feeding the steps and writing them back as a recording must hold too.
  for (long long frame = 1; frame <= 4 && !script.finished(); ++frame) {
    (void)script.ClockAt(frame);
    script.Feed(frame, frame / 60.0);
    kf::Input::BeginFrame();
    for (const auto& e : kf::Input::appliedThisFrame()) {
      kf::InputScript back;
      if (!back.Parse(kf::InputScript::LineFor(frame, e), error)) std::abort();
    }
  }
  kf::Input::Reset();
  return 0;
}
