// Templates and scene files: any text is loaded into prototype objects with
// every game component registered, or refused with a message naming the file;
// a loaded template clones. Nested templates and asset fields resolve against
// the shipped data, so cycles and deep nesting reach the guards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/assets/Asset.h"
#include "platform/assets/LayerNames.h"
#include "platform/assets/Template.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  kf::AssetDatabase::SetRoot(KF_SOURCE_ASSETS_DIR);
  kf::LoadLayerNames();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto t = kf::Template::FromText(text, "fuzz.json", error);
  if (!t) {
    if (error.find("fuzz.json") == std::string::npos) std::abort();
    return 0;
  }
  kf::Scene copy("copy", false);
  kf::CloneRoots(t->prototype().rootObjects(), copy);
  return 0;
}
