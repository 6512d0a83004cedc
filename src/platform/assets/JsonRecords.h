#pragma once
// Stored JSON records (Prefs values such as "Inventory" or "skinsdata"): keys in
// declaration order, no indentation, booleans as true/false, and members that
// are missing read as zero/false/empty, so older saves keep loading. Include
// this header only in .cpp files: the JSON library is heavy to compile.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/assets/Fields.h"

namespace kf {

// Serialises a described record to compact JSON text.
template <class T>
std::string RecordToJson(const T& record) {
  Json j;
  FieldTypeOf<T>().write(&record, j);
  return j.dump();
}

// Fills a record from JSON text with the lenient rules above. False (and the
// reason in `error`) when the text is not JSON or a member has the wrong type.
bool RecordFromJsonText(void* record, const FieldType& type, const std::string& text, std::string& error);
template <class T>
bool RecordFromJson(T& record, const std::string& text, std::string& error) {
  return RecordFromJsonText(&record, FieldTypeOf<T>(), text, error);
}

// Lenient reading: a described record where missing members keep their value
// and unknown ones are ignored (stored data written by another version).
bool ReadRecordLenient(void* record, void (*describe)(void*, FieldVisitor&), const Json& j, std::string& error);
template <class T>
bool ReadRecordLenient(T& record, const Json& j, std::string& error) {
  return ReadRecordLenient(&record, &FieldTraits<T>::Describe, j, error);
}
template <class T>
Json RecordToJsonValue(const T& record) {
  Json j;
  FieldTypeOf<T>().write(&record, j);
  return j;
}

// Polymorphic records chosen by a discriminator member ("ChildType").
template <class Base>
class PolymorphicRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;
  void Register(const std::string& typeName, Factory f) { factories_[typeName] = std::move(f); }
  std::unique_ptr<Base> Create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
  }
  // Reads one record: picks the class from j[discriminator], then its fields.
  template <class DescribeFn>
  std::unique_ptr<Base> Read(const Json& j, const std::string& discriminator, DescribeFn describe,
                             std::string& error) const {
    if (!j.is_object() || !j.contains(discriminator) || !j[discriminator].is_string()) {
      error = "record has no \"" + discriminator + "\" member";
      return nullptr;
    }
    auto obj = Create(j[discriminator].get<std::string>());
    if (!obj) {
      error = "unknown " + discriminator + " \"" + j[discriminator].get<std::string>() + "\"";
      return nullptr;
    }
    describe(*obj, j, error);
    return obj;
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace kf
