// JSON records the game keeps in Prefs: read leniently (missing members keep
// their defaults, unknown ones are ignored), or refused with a reason; never
// an exception, and a record that was read writes out and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/JsonRecords.h"

namespace {

// The shapes of the stored records: skin states with their slots, and booster
// records chosen by "ChildType" with nested lists.
struct SkinState {
  std::string Name;
  bool IsUnlocked = false;
  int AdsWatched = 0;
  float Progress = 0;
  std::vector<int> Slots;
  void Describe(kf::FieldVisitor& f) {
    f("Name", Name);
    f("IsUnlocked", IsUnlocked);
    f("AdsWatched", AdsWatched);
    f("Progress", Progress);
    f("Slots", Slots);
  }
};

struct Purchases {
  std::vector<std::string> Ids;
  std::vector<int> Counts;
  std::vector<SkinState> Skins;
  void Describe(kf::FieldVisitor& f) {
    f("Ids", Ids);
    f("Counts", Counts);
    f("Skins", Skins);
  }
};

struct Booster {
  virtual ~Booster() = default;
  int Count = 0;
  virtual void Describe(kf::FieldVisitor& f) { f("Count", Count); }
};
struct Hammer : Booster {
  float Duration = 0;
  void Describe(kf::FieldVisitor& f) override {
    Booster::Describe(f);
    f("Duration", Duration);
  }
};

template <class T>
void RoundTrip(const std::string& text) {
  T record;
  std::string error;
  if (!kf::RecordFromJson(record, text, error)) {
    if (error.empty()) std::abort();
    return;
  }
  T again;
  if (!kf::RecordFromJson(again, kf::RecordToJson(record), error)) std::abort();
  if (kf::RecordToJson(again) != kf::RecordToJson(record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<SkinState>(text);
  RoundTrip<Purchases>(text);

  // A list of polymorphic boosters, as the inventory stores them.
  std::string error;
  const auto parsed = kf::ParseJson(text, "fuzz", error, kf::JsonShape::Any);
  if (!parsed) return 0;
  kf::PolymorphicRegistry<Booster> registry;
  registry.Register("Hammer", [] { return std::make_unique<Hammer>(); });
  registry.Register("MedKit", [] { return std::make_unique<Booster>(); });
  const kf::Json& list = parsed->is_object() && parsed->contains("Boosters") ? (*parsed)["Boosters"] : *parsed;
  if (!list.is_array()) return 0;
  for (const auto& item : list) {
    auto b = registry.Read(item, "ChildType",
                           [](Booster& r, const kf::Json& j, std::string& e) {
                             kf::ReadRecordLenient(&r, [](void* p, kf::FieldVisitor& v) { static_cast<Booster*>(p)->Describe(v); }, j, e);
                           },
                           error);
    (void)b;
  }
  return 0;
}
