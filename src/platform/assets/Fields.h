#pragma once
// Authored fields. Each component (and each configuration asset or nested
// record) describes its fields once:
//
//   void Describe(FieldVisitor& f) override {
//     f("widthStage", widthStage);
//     f("startElevator", startElevator);   // Ref<StartElevator>: a path in the template
//     f("colorScheme", colorScheme);       // AssetRef<StageColorScheme>: an asset by name
//   }
//
// Loading from JSON, cloning on Instantiate and remapping references all walk
// this description. Supported: bool, integers, float, double, enums (as their
// integer, or a name when the enum registers names), std::string, glm vectors,
// quaternions (written as Euler degrees or [x,y,z,w]), Ref<T>, AssetRef<T>,
// std::vector of any of these, and records with a Describe(FieldVisitor&) member.
#include <nlohmann/json_fwd.hpp>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Ref.h"

namespace kf {

using Json = nlohmann::ordered_json;
class GameObject;
class Object;
class FieldVisitor;
struct FieldType;

// Resolves an object path inside the template being read ("" is the root).
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Records a reference to resolve once every object of the template exists.
  virtual void Defer(RefBase* ref, const std::string& path, Object* (*pick)(GameObject*),
                     void* (*cast)(Object*), const std::string& fieldPath) = 0;
};

// Maps objects of a cloned tree to their clones.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  // The clone of `o` when it lies inside the cloned tree, else null.
  virtual Object* Map(Object* o) const = 0;
};

struct ReadContext {
  RefResolver* resolver = nullptr;
  std::string where;      // "file: object path" for messages
  std::vector<std::string> errors;
  void Error(const std::string& field, const std::string& what);
};

struct FieldType {
  const char* name;
  // False (and an error in ctx) when j does not fit.
  bool (*read)(void* p, const Json& j, ReadContext& ctx, const std::string& field);
  void (*write)(const void* p, Json& out);
  void (*copy)(void* dst, const void* src);
  void (*remap)(void* p, const RefRemapper& m);  // null when the type holds no references
};

template <class T>
const FieldType& FieldTypeOf();

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, void* value, const FieldType& type) = 0;

  template <class T>
  void operator()(const char* name, T& value) {
    Visit(name, &value, FieldTypeOf<T>());
  }
};

// ---- Json access without pulling the whole library into every header ----
namespace json_access {
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsNull(const Json& j);
bool IsString(const Json& j);
std::size_t Size(const Json& j);
const Json& At(const Json& j, std::size_t i);
bool GetString(const Json& j, std::string& out);
bool GetInt(const Json& j, long long& out);
Json& PushBack(Json& arr);  // makes out an array when null
}  // namespace json_access
void MakeEmptyArray(Json& out);
namespace json_access {
void SetString(Json& j, const std::string& s);
void SetInt(Json& j, long long v);
void SetNull(Json& j);
// The object's member, or null when missing.
const Json* Member(const Json& j, const char* key);
}  // namespace json_access

// Reads/writes a record through its Describe. Unknown members are errors.
bool ReadDescribed(void* obj, void (*describe)(void*, FieldVisitor&), const Json& j, ReadContext& ctx,
                   const std::string& field);
void WriteDescribed(const void* obj, void (*describe)(void*, FieldVisitor&), Json& out);
void RemapDescribed(void* obj, void (*describe)(void*, FieldVisitor&), const RefRemapper& m);

// Names for an enum's values, so data can say "Hammer" as well as 0.
template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;
  static constexpr int count = 0;
};
#define KF_ENUM_NAMES(E, ...)                                                \
  template <>                                                                \
  struct kf::EnumNames<E> {                                                  \
    static constexpr const char* list[] = {__VA_ARGS__};                     \
    static constexpr const char* const* names = list;                        \
    static constexpr int count = sizeof(list) / sizeof(list[0]);             \
  };

bool ReadEnumValue(const Json& j, const char* const* names, int count, long long& out);

template <class T>
concept Describable = requires(T& t, FieldVisitor& v) { t.Describe(v); };

template <class T>
struct FieldTraits;  // primitives are defined in Fields.cpp

template <class T>
  requires std::is_enum_v<T>
struct FieldTraits<T> {
  static const FieldType& Get() {
    static const FieldType t{
        "enum",
        [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
          long long v;
          if (!ReadEnumValue(j, EnumNames<T>::names, EnumNames<T>::count, v)) {
            ctx.Error(f, "expected an enum value (integer or name)");
            return false;
          }
          *static_cast<T*>(p) = static_cast<T>(v);
          return true;
        },
        [](const void* p, Json& out) { json_access::SetInt(out, static_cast<long long>(*static_cast<const T*>(p))); },
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); }, nullptr};
    return t;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const FieldType& Get() {
    static const FieldType t{
        "list",
        [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
          auto& v = *static_cast<std::vector<T>*>(p);
          if (!json_access::IsArray(j)) {
            ctx.Error(f, "expected a list");
            return false;
          }
          const FieldType& et = FieldTypeOf<T>();
          v.clear();
          v.resize(json_access::Size(j));
          bool ok = true;
          for (std::size_t i = 0; i < v.size(); ++i)
            ok &= et.read(&v[i], json_access::At(j, i), ctx, f + "[" + std::to_string(i) + "]");
          return ok;
        },
        [](const void* p, Json& out) {
          auto& v = *static_cast<const std::vector<T>*>(p);
          const FieldType& et = FieldTypeOf<T>();
          MakeEmptyArray(out);
          for (auto& e : v) et.write(&e, json_access::PushBack(out));
        },
        [](void* d, const void* s) { *static_cast<std::vector<T>*>(d) = *static_cast<const std::vector<T>*>(s); },
        FieldTypeOf<T>().remap ? +[](void* p, const RefRemapper& m) {
          const FieldType& et = FieldTypeOf<T>();
          for (auto& e : *static_cast<std::vector<T>*>(p)) et.remap(&e, m);
        }
                               : nullptr};
    return t;
  }
};

template <class T>
  requires Describable<T> && (!std::is_polymorphic_v<T> || std::is_copy_assignable_v<T>)
struct FieldTraits<T> {
  static void Describe(void* p, FieldVisitor& v) { static_cast<T*>(p)->Describe(v); }
  static const FieldType& Get() {
    static const FieldType t{
        "record",
        [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
          return ReadDescribed(p, &Describe, j, ctx, f);
        },
        [](const void* p, Json& out) { WriteDescribed(p, &Describe, out); },
        [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
        [](void* p, const RefRemapper& m) { RemapDescribed(p, &Describe, m); }};
    return t;
  }
};

// Ref<T> fields: authored as an object path (string) or null.
Object* PickGameObject(GameObject* go);
template <class T>
Object* PickComponent(GameObject* go);

bool ReadRefPath(RefBase* ref, const Json& j, ReadContext& ctx, const std::string& field,
                 Object* (*pick)(GameObject*), void* (*cast)(Object*));
void RemapRef(RefBase* ref, const RefRemapper& m, void* (*cast)(Object*));
void WriteRef(const RefBase* ref, Json& out);

template <class T>
struct FieldTraits<Ref<T>> {
  static void* Cast(Object* o);
  static const FieldType& Get() {
    static const FieldType t{
        "reference",
        [](void* p, const Json& j, ReadContext& ctx, const std::string& f) {
          return ReadRefPath(static_cast<RefBase*>(p), j, ctx, f, &PickComponent<T>, &Cast);
        },
        [](const void* p, Json& out) { WriteRef(static_cast<const RefBase*>(p), out); },
        [](void* d, const void* s) { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); },
        [](void* p, const RefRemapper& m) { RemapRef(static_cast<RefBase*>(p), m, &Cast); }};
    return t;
  }
};

template <class T>
const FieldType& FieldTypeOf() {
  return FieldTraits<T>::Get();
}

// Primitive traits (defined in Fields.cpp).
#define KF_DECLARE_PRIMITIVE_FIELD(T) \
  template <>                         \
  struct FieldTraits<T> {             \
    static const FieldType& Get();    \
  };
KF_DECLARE_PRIMITIVE_FIELD(bool)
KF_DECLARE_PRIMITIVE_FIELD(int)
KF_DECLARE_PRIMITIVE_FIELD(unsigned)
KF_DECLARE_PRIMITIVE_FIELD(long)
KF_DECLARE_PRIMITIVE_FIELD(long long)
KF_DECLARE_PRIMITIVE_FIELD(float)
KF_DECLARE_PRIMITIVE_FIELD(double)
KF_DECLARE_PRIMITIVE_FIELD(std::string)
KF_DECLARE_PRIMITIVE_FIELD(glm::vec2)
KF_DECLARE_PRIMITIVE_FIELD(glm::vec3)
KF_DECLARE_PRIMITIVE_FIELD(glm::vec4)
KF_DECLARE_PRIMITIVE_FIELD(glm::ivec2)
KF_DECLARE_PRIMITIVE_FIELD(glm::quat)
#undef KF_DECLARE_PRIMITIVE_FIELD

}  // namespace kf

// Ref picking needs GameObject; kept out of the way of headers that only declare fields.
#include "platform/scene/GameObject.h"

namespace kf {
template <class T>
Object* PickComponent(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return &go->transform();
  } else {
    for (auto& c : go->components())
      if (dynamic_cast<T*>(c.get())) return c.get();
    return nullptr;
  }
}
template <class T>
void* FieldTraits<Ref<T>>::Cast(Object* o) {
  if constexpr (std::is_same_v<T, Object>) return o;
  else return dynamic_cast<T*>(o);
}
}  // namespace kf
