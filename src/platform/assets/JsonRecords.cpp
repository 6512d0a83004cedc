#include "platform/assets/JsonRecords.h"

#include "platform/assets/JsonFile.h"

namespace kf {

namespace {
// Stored records are read leniently: what a record does not know is left alone,
// what the text does not have keeps the record's default.
class LenientVisitor final : public FieldVisitor {
 public:
  LenientVisitor(const Json& j, ReadContext& ctx) : j_(j), ctx_(ctx) {}
  void Visit(const char* name, void* value, const FieldType& type) override {
    auto it = j_.find(name);
    if (it == j_.end() || it->is_null()) return;
    type.read(value, *it, ctx_, name);
  }

 private:
  const Json& j_;
  ReadContext& ctx_;
};
}  // namespace

bool ReadRecordLenient(void* record, void (*describe)(void*, FieldVisitor&), const Json& j, std::string& error) {
  if (!j.is_object()) {
    error = "expected a JSON object";
    return false;
  }
  ReadContext ctx;
  LenientVisitor v(j, ctx);
  describe(record, v);
  if (!ctx.errors.empty()) {
    error = ctx.errors.front();
    return false;
  }
  return true;
}

bool RecordFromJsonText(void* record, const FieldType& type, const std::string& text, std::string& error) {
  const auto j = ParseJson(text, "the stored record", error, JsonShape::Any);
  if (!j) return false;
  ReadContext ctx;
  if (!type.read(record, *j, ctx, "") || !ctx.errors.empty()) {
    error = ctx.errors.empty() ? "does not fit the record" : ctx.errors.front();
    return false;
  }
  return true;
}

}  // namespace kf
