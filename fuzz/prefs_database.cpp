// prefs.sqlite: whatever bytes lie in its place, the store opens (moving a
// damaged file aside) or runs in memory, and every value reads without a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/storage/Prefs.h"

namespace {
std::filesystem::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  g_dir = std::filesystem::temp_directory_path() / ("kf-fuzz-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (g_dir / "prefs.sqlite").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    kf::PrefsStore store(path, 1);
    for (const char* key : {"SoftCoins", "KeysCount", "CurrHP", "diffconf", "Inventory", "FSCD", "", "k"}) {
      (void)store.HasKey(key);
      (void)store.GetInt(key, -1);
      (void)store.GetString(key, "?");
    }
    store.SetInt("SoftCoins", 5);
    (void)store.Save();
  }
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(g_dir, ec)) std::filesystem::remove(e.path(), ec);
  return 0;
}
