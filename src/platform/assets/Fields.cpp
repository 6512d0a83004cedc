/*
 * Reads described fields from JSON, writes them back, and redirects references after cloning. A
 * describe function hands each field to one of three visitors, which calls read, write or remap
 * from that field's FieldType; nested records come back in through ReadDescribed and its siblings.
 * A failed read adds a message to the shared ReadContext and returns false, while the visitor goes
 * on to the next field, so one pass can collect several errors. Object references are only queued
 * with the resolver here and get their targets later.
 */
#include "platform/assets/Fields.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

namespace kf {

// With where "a.json: Door", field "size" and what "expected a number" the message is: a.json:
// Door: "size": expected a number. An empty field drops the quoted part.
void ReadContext::Error(const std::string& field, const std::string& what) {
  errors.push_back(where + (field.empty() ? "" : ": \"" + field + "\"") + ": " + what);
}

namespace json_access {
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
bool IsString(const Json& j) { return j.is_string(); }
std::size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, std::size_t i) { return j.at(i); }
bool GetString(const Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
// A float counts when it has no fraction: 3.0 gives 3, while 3.5 is refused and leaves out
// untouched.
bool GetInt(const Json& j, long long& out) {
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (std::floor(d) != d) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}
// The new element starts as null for the caller to fill. Use the returned reference before the
// next push, which may move the elements.
Json& PushBack(Json& arr) {
  if (!arr.is_array()) arr = Json::array();
  arr.push_back(nullptr);
  return arr.back();
}
void SetString(Json& j, const std::string& s) { j = s; }
void SetInt(Json& j, long long v) { j = v; }
void SetNull(Json& j) { j = nullptr; }
// A member that is present but null still gives a pointer, to a null value, so callers can tell it
// from a missing one. The pointer refers into j and lives no longer than j does.
const Json* Member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace json_access

void MakeEmptyArray(Json& out) { out = Json::array(); }

// An integer is taken as it stands, so enums without names still read. A name gives its position
// in the list: with {"Saw", "Hammer"}, "Hammer" gives 1. The names must therefore follow the
// enum's values from 0 without gaps.
bool ReadEnumValue(const Json& j, const char* const* names, int count, long long& out) {
  if (json_access::GetInt(j, out)) return true;
  if (j.is_string() && names) {
    const std::string s = j.get<std::string>();
    for (int i = 0; i < count; ++i)
      if (s == names[i]) {
        out = i;
        return true;
      }
  }
  return false;
}

namespace {
// Reads the members of one record, then reports members nothing asked for.
class JsonReadVisitor final : public FieldVisitor {
 public:
  JsonReadVisitor(const Json& j, ReadContext& ctx, std::string prefix) : j_(j), ctx_(ctx), prefix_(std::move(prefix)) {}
  void Visit(const char* name, void* value, const FieldType& type) override {
    seen_.insert(name);
    auto it = j_.find(name);
    if (it == j_.end()) return;  // missing members keep their defaults
    // The &= has no short circuit, so a field is read even after an earlier one failed. Inside a
    // record at "door", the field "size" is passed on as "door.size".
    ok_ &= type.read(value, *it, ctx_, prefix_.empty() ? name : prefix_ + "." + name);
  }
  // Call this after the describe function has run: it compares the JSON's members with the names
  // collected in seen_, and before that every member would look unknown. Names in skip are members
  // the caller accepts although no field claims them.
  void ReportUnknown(const std::set<std::string>& skip) {
    for (auto& [k, v] : j_.items())
      if (!seen_.count(k) && !skip.count(k) && k.rfind("//", 0) != 0) {  // "//..." members are comments
        ctx_.Error(prefix_.empty() ? k : prefix_ + "." + k, "unknown field");
        ok_ = false;
      }
  }
  bool ok() const { return ok_; }

 private:
  const Json& j_;
  ReadContext& ctx_;
  std::string prefix_;
  std::set<std::string> seen_;
  bool ok_ = true;
};

class JsonWriteVisitor final : public FieldVisitor {
 public:
  explicit JsonWriteVisitor(Json& out) : out_(out) {}
  // Indexing by name creates the member as null, and write then fills it. The ordered JSON type
  // keeps members in the order they are described.
  void Visit(const char* name, void* value, const FieldType& type) override { type.write(value, out_[name]); }

 private:
  Json& out_;
};

class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const RefRemapper& m) : m_(m) {}
  void Visit(const char*, void* value, const FieldType& type) override {
    // Types that hold no references have a null remap and are passed over.
    if (type.remap) type.remap(value, m_);
  }

 private:
  const RefRemapper& m_;
};
}  // namespace

// False means at least one field failed or a member was unknown. Fields that did read keep their
// new values, so obj may be partly filled by then.
bool ReadDescribed(void* obj, void (*describe)(void*, FieldVisitor&), const Json& j, ReadContext& ctx,
                   const std::string& field) {
  if (!j.is_object()) {
    ctx.Error(field, "expected an object");
    return false;
  }
  JsonReadVisitor v(j, ctx, field);
  describe(obj, v);
  v.ReportUnknown({});
  return v.ok();
}

void WriteDescribed(const void* obj, void (*describe)(void*, FieldVisitor&), Json& out) {
  out = Json::object();
  JsonWriteVisitor v(out);
  // One description serves reading and writing, so it takes a mutable object. The cast relies on
  // the describe function not changing obj itself; the write visitor passes values on as const.
  describe(const_cast<void*>(obj), v);
}

void RemapDescribed(void* obj, void (*describe)(void*, FieldVisitor&), const RefRemapper& m) {
  RemapVisitor v(m);
  describe(obj, v);
}

// Exposed for the template loader and assets, which read components the same way.
bool ReadFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), const Json& j, ReadContext& ctx,
                  const std::set<std::string>& skip) {
  // The empty prefix makes field names in messages start at this object. Unlike ReadDescribed,
  // nothing here tests the shape of j, so the caller must pass an object.
  JsonReadVisitor v(j, ctx, "");
  describe(obj, v);
  v.ReportUnknown(skip);
  return v.ok();
}
// Adds to whatever out already holds, where WriteDescribed starts from a fresh object. A caller
// can put members of its own in first.
void WriteFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), Json& out) {
  JsonWriteVisitor v(out);
  describe(obj, v);
}
void RemapFieldsOf(void* obj, void (*describe)(void*, FieldVisitor&), const RefRemapper& m) {
  RemapVisitor v(m);
  describe(obj, v);
}

Object* PickGameObject(GameObject* go) { return go; }

// Null clears the reference at once. A path, given as "Base/Door" or {"ref": "Base/Door"}, is only
// queued, because its target may not exist yet; true then means accepted, not resolved. The
// resolver is handed the address of ref, so the storage around it must not move until the resolver
// has finished. The list reader fits this by sizing its vector before reading the elements.
bool ReadRefPath(RefBase* ref, const Json& j, ReadContext& ctx, const std::string& field,
                 Object* (*pick)(GameObject*), void* (*cast)(Object*)) {
  if (j.is_null()) {
    ref->Reset();
    return true;
  }
  std::string path;
  if (j.is_string()) path = j.get<std::string>();
  else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) path = j["ref"].get<std::string>();
  else {
    ctx.Error(field, "expected an object path (text) or null");
    return false;
  }
  // Without a resolver there is no tree to look the path up in, so only null is accepted.
  if (!ctx.resolver) {
    ctx.Error(field, "object references are only allowed inside templates and scenes");
    return false;
  }
  ctx.resolver->Defer(ref, path, pick, cast, field);
  return true;
}

// Map returns null for an object outside the cloned tree, and such a reference keeps its original
// target. A reference into the tree moves to the clone, with the pointer cast again to the field's
// own type; if that cast fails, the reference is cleared rather than left on the original.
void RemapRef(RefBase* ref, const RefRemapper& m, void* (*cast)(Object*)) {
  Object* o = ref->object();
  if (!o) return;
  if (Object* mapped = m.Map(o)) {
    void* p = cast(mapped);
    if (p) ref->Assign(mapped->handle(), p);
    else ref->Reset();
  }
}

// A component is written as the path of its object, without saying which component it was. Reading
// finds it again through the pick function for the field's type.
void WriteRef(const RefBase* ref, Json& out) {
  Object* o = ref->object();
  if (!o) {
    out = nullptr;
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) out = go->transform().Path();
  else if (auto* c = dynamic_cast<Component*>(o)) out = c->transform().Path();
  else out = "?";
}

// ---- primitives ----
namespace {
// The bool branch must come first, since bool also counts as an integral type and would otherwise
// be read as a whole number.
template <class T>
bool ReadNumber(void* p, const Json& j, ReadContext& ctx, const std::string& f) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) {
      ctx.Error(f, "expected true or false");
      return false;
    }
    *static_cast<bool*>(p) = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    long long v;
    if (!json_access::GetInt(j, v)) {
      ctx.Error(f, "expected a whole number");
      return false;
    }
    // The upper bound is compared as unsigned so that the maximum of an unsigned type fits. The v
    // > 0 test keeps negative values out of that comparison, where they would wrap to huge ones.
    // For int, 3000000000 exceeds 2147483647 and is refused; for unsigned, -1 falls below the
    // minimum of 0.
    if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
      ctx.Error(f, "number out of range");
      return false;
    }
    *static_cast<T*>(p) = static_cast<T>(v);
    return true;
  } else {
    if (!j.is_number()) {
      ctx.Error(f, "expected a number");
      return false;
    }
    *static_cast<T*>(p) = j.get<T>();
    return true;
  }
}

// A list must have exactly N numbers. An object may be partial: {"y": 2} sets y and leaves the
// other components at their defaults.
template <int N, class V>
bool ReadVec(void* p, const Json& j, ReadContext& ctx, const std::string& f) {
  V& v = *static_cast<V*>(p);
  if (j.is_array() && j.size() == N) {
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) {
        ctx.Error(f, "expected " + std::to_string(N) + " numbers");
        return false;
      }
      v[i] = j[i].get<typename V::value_type>();
    }
    return true;
  }
  if (j.is_object()) {
    static const char* keys[] = {"x", "y", "z", "w"};
    for (int i = 0; i < N; ++i)
      if (j.contains(keys[i]) && j[keys[i]].is_number()) v[i] = j[keys[i]].get<typename V::value_type>();
    return true;
  }
  ctx.Error(f, "expected a list of " + std::to_string(N) + " numbers");
  return false;
}
// Writes the list form, which ReadVec accepts back at the same N.
template <int N, class V>
void WriteVec(const void* p, Json& out) {
  const V& v = *static_cast<const V*>(p);
  out = Json::array();
  for (int i = 0; i < N; ++i) out.push_back(v[i]);
}
template <class T>
void Copy(void* d, const void* s) {
  *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
void WriteScalar(const void* p, Json& out) {
  out = *static_cast<const T*>(p);
}
}  // namespace

// Each type gets one shared FieldType, built on first use; its last entry, remap, is null because
// numbers hold no references. A type added below also needs its KF_DECLARE_PRIMITIVE_FIELD in the
// header.
#define KF_PRIMITIVE(T, NAME)                                                             \
  const FieldType& FieldTraits<T>::Get() {                                                \
    static const FieldType t{NAME, &ReadNumber<T>, &WriteScalar<T>, &Copy<T>, nullptr};   \
    return t;                                                                             \
  }
KF_PRIMITIVE(bool, "bool")
KF_PRIMITIVE(int, "int")
KF_PRIMITIVE(unsigned, "unsigned")
KF_PRIMITIVE(long, "long")
KF_PRIMITIVE(long long, "long long")
KF_PRIMITIVE(float, "float")
KF_PRIMITIVE(double, "double")
#undef KF_PRIMITIVE

const FieldType& FieldTraits<std::string>::Get() {
  static const FieldType t{"string",
                           [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
                             if (!j.is_string()) {
                               ctx.Error(f, "expected text");
                               return false;
                             }
                             *static_cast<std::string*>(p) = j.get<std::string>();
                             return true;
                           },
                           &WriteScalar<std::string>, &Copy<std::string>, nullptr};
  return t;
}
const FieldType& FieldTraits<glm::vec2>::Get() {
  static const FieldType t{"vec2", &ReadVec<2, glm::vec2>, &WriteVec<2, glm::vec2>, &Copy<glm::vec2>, nullptr};
  return t;
}
const FieldType& FieldTraits<glm::vec3>::Get() {
  static const FieldType t{"vec3", &ReadVec<3, glm::vec3>, &WriteVec<3, glm::vec3>, &Copy<glm::vec3>, nullptr};
  return t;
}
const FieldType& FieldTraits<glm::vec4>::Get() {
  // Colours are vec4 too: "#rrggbb" / "#rrggbbaa" text reads as one.
  static const FieldType t{"vec4",
                           [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
                             if (j.is_string()) {
                               std::string s = j.get<std::string>();
                               if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
                                 // Alpha starts at 1, so the six-digit form is opaque. The colour
                                 // is built in a local, and a failed parse leaves the field as it
                                 // was.
                                 glm::vec4 c(1.0f);
                                 try {
                                   // Each step takes the two digits after the '#' and the pairs
                                   // already read. "#ff8000" gives 255/255 = 1, 128/255 = about
                                   // 0.502 and 0; the loop ends at i = 6, and only the
                                   // nine-character form goes on to fill alpha.
                                   for (std::size_t i = 0; i + 1 < s.size(); i += 2)
                                     c[i / 2] = std::stoi(s.substr(i + 1, 2), nullptr, 16) / 255.0f;
                                 } catch (...) {
                                   // std::stoi throws when a pair does not start with a number,
                                   // which ends up here as an ordinary read error.
                                   ctx.Error(f, "bad colour \"" + s + "\"");
                                   return false;
                                 }
                                 *static_cast<glm::vec4*>(p) = c;
                                 return true;
                               }
                               ctx.Error(f, "bad colour \"" + s + "\"");
                               return false;
                             }
                             if (j.is_array() && j.size() == 3) {  // rgb, opaque
                               glm::vec4& v = *static_cast<glm::vec4*>(p);
                               for (int i = 0; i < 3; ++i) {
                                 if (!j[i].is_number()) {
                                   ctx.Error(f, "expected numbers");
                                   return false;
                                 }
                                 v[i] = j[i].get<float>();
                               }
                               v[3] = 1.0f;
                               return true;
                             }
                             // Takes four-number lists and x, y, z, w objects. Three-number lists
                             // had to be handled before this, as ReadVec would refuse them for
                             // their length.
                             return ReadVec<4, glm::vec4>(p, j, ctx, f);
                           },
                           &WriteVec<4, glm::vec4>, &Copy<glm::vec4>, nullptr};
  return t;
}
const FieldType& FieldTraits<glm::ivec2>::Get() {
  static const FieldType t{"ivec2", &ReadVec<2, glm::ivec2>, &WriteVec<2, glm::ivec2>, &Copy<glm::ivec2>, nullptr};
  return t;
}
const FieldType& FieldTraits<glm::quat>::Get() {
  static const FieldType t{"rotation",
                           [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
                             glm::quat& q = *static_cast<glm::quat*>(p);
                             if (j.is_array() && j.size() == 3) {
                               // Read into a local first, so a bad element leaves the rotation
                               // unchanged.
                               glm::vec3 e;
                               if (!ReadVec<3, glm::vec3>(&e, j, ctx, f)) return false;
                               q = QuatFromEuler(e);
                               return true;
                             }
                             if (j.is_array() && j.size() == 4) {
                               glm::vec4 v;
                               if (!ReadVec<4, glm::vec4>(&v, j, ctx, f)) return false;
                               // The JSON order is x, y, z, w but the glm constructor takes w
                               // first. Normalizing lets authored values be of any non-zero
                               // length: [0, 0, 0, 2] becomes the identity.
                               q = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
                               return true;
                             }
                             ctx.Error(f, "expected Euler degrees [x,y,z] or a quaternion [x,y,z,w]");
                             return false;
                           },
                           [](const void* p, Json& out) {
                             // Writes Euler angles whichever form was read, so a rotation authored
                             // as a quaternion comes back as three numbers.
                             const glm::vec3 e = EulerFromQuat(*static_cast<const glm::quat*>(p));
                             out = Json::array({e.x, e.y, e.z});
                           },
                           &Copy<glm::quat>, nullptr};
  return t;
}

}  // namespace kf
