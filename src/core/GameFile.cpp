/*
 * Turns a GameFile into one .NET binary-format record stream and back, and brings loaded values
 * into the range the game can play. Serialize writes with PutInt32 and PutString in a fixed order:
 * header, library, class, end. Deserialize reads through Reader and stops at the first mismatch
 * with a reason. It accepts any int32 values, so a caller has to pass the result through Playable
 * before using it.
 */
#include "core/GameFile.h"

#include <map>
#include <vector>

namespace kf {

const char* const GameFile::kLibraryName = "KestrelFallGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

// Record types of the format that this file uses.
enum : std::uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
};
enum : std::uint8_t { kBinaryTypePrimitive = 0 };
enum : std::uint8_t { kPrimitiveInt32 = 8 };

// Writes the low byte first whatever the machine's byte order. Shifting the unsigned copy keeps
// negative values well defined: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

// Length-prefixed string: the length as a 7-bit encoded integer, then the bytes.
void PutString(std::string& out, const std::string& s) {
  std::uint32_t n = static_cast<std::uint32_t>(s.size());
  // Seven bits go out per byte, lowest first, and the high bit says that more follow. A length of
  // 200 becomes C8 01; an empty string still writes one 00, which is why the test comes last.
  do {
    std::uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (n);
  out += s;
}

// Cursor over bytes it does not own, so the string has to outlive it. Each read returns false
// rather than pass the end, and pos_ never exceeds the size, which keeps the subtractions of pos_
// from wrapping.
class Reader {
 public:
  explicit Reader(const std::string& b) : b_(b) {}
  bool Byte(std::uint8_t& v) {
    if (pos_ >= b_.size()) return false;
    v = static_cast<std::uint8_t>(b_[pos_++]);
    return true;
  }
  bool Int32(std::int32_t& v) {
    if (b_.size() - pos_ < 4 || pos_ > b_.size()) return false;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool String(std::string& s) {
    std::uint32_t n = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b;
      // Shifts 0, 7, 14, 21 and 28 allow five length bytes; a sixth is refused before its shift
      // could reach the 32-bit width.
      if (shift > 28 || !Byte(b)) return false;
      n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    if (n > b_.size() - pos_) return false;
    s.assign(b_, pos_, n);
    pos_ += n;
    return true;
  }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  const std::string& b_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string GameFile::Serialize(const GameFile& file, const std::string& libraryName) {
  std::string out;
  out.reserve(160);
  out.push_back(static_cast<char>(kSerializedStreamHeader));
  PutInt32(out, 1);   // root object id
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version

  out.push_back(static_cast<char>(kBinaryLibrary));
  PutInt32(out, 2);
  PutString(out, libraryName);

  out.push_back(static_cast<char>(kClassWithMembersAndTypes));
  // The same id as the root id in the header; Deserialize refuses a class record whose id differs.
  PutInt32(out, 1);
  PutString(out, "GameFile");
  PutInt32(out, 2);
  PutString(out, "CurrentLevel");
  PutString(out, "CurrentStage");
  // All kinds come first, then all primitive codes; the values below follow the order of the
  // names.
  out.push_back(static_cast<char>(kBinaryTypePrimitive));
  out.push_back(static_cast<char>(kBinaryTypePrimitive));
  out.push_back(static_cast<char>(kPrimitiveInt32));
  out.push_back(static_cast<char>(kPrimitiveInt32));
  PutInt32(out, 2);  // library id
  PutInt32(out, file.CurrentLevel);
  PutInt32(out, file.CurrentStage);

  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

std::optional<GameFile> GameFile::Deserialize(const std::string& bytes, std::string& error) {
  Reader r(bytes);
  auto fail = [&](const std::string& why) -> std::optional<GameFile> {
    error = why;
    return std::nullopt;
  };
  std::uint8_t type;
  std::int32_t rootId, headerId, major, minor;
  if (!r.Byte(type) || type != kSerializedStreamHeader) return fail("no serialization header");
  if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor))
    return fail("truncated serialization header");
  if (major != 1 || minor != 0) return fail("unknown format version");

  std::map<std::string, std::int32_t> members;
  bool haveRoot = false;
  // Library records may come before or after the class record, and their names are read only to
  // move past them. The end record is the only way out of the loop without an error.
  for (;;) {
    if (!r.Byte(type)) return fail("truncated: no end record");
    if (type == kMessageEnd) break;
    if (type == kBinaryLibrary) {
      std::int32_t id;
      std::string name;
      if (!r.Int32(id) || !r.String(name)) return fail("truncated library record");
      continue;
    }
    if (type != kClassWithMembersAndTypes) return fail("unexpected record type " + std::to_string(type));
    if (haveRoot) return fail("more than one object in the file");
    std::int32_t objectId, count, libraryId;
    std::string className;
    if (!r.Int32(objectId) || !r.String(className) || !r.Int32(count)) return fail("truncated class record");
    if (className != "GameFile") return fail("the root object is a \"" + className + "\", not a GameFile");
    if (objectId != rootId) return fail("the class record is not the root object");
    // The cap keeps a damaged count from driving a huge allocation.
    if (count < 0 || count > 64) return fail("implausible member count");
    std::vector<std::string> names(static_cast<std::size_t>(count));
    for (auto& n : names)
      if (!r.String(n)) return fail("truncated member names");
    std::vector<std::uint8_t> kinds(names.size()), prims(names.size());
    for (auto& k : kinds)
      if (!r.Byte(k)) return fail("truncated member types");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i] != kBinaryTypePrimitive) return fail("member " + names[i] + " is not a primitive");
      if (!r.Byte(prims[i])) return fail("truncated member types");
      if (prims[i] != kPrimitiveInt32) return fail("member " + names[i] + " is not an int32");
    }
    if (!r.Int32(libraryId)) return fail("truncated class record");
    for (auto& n : names) {
      std::int32_t v;
      if (!r.Int32(v)) return fail("truncated member values");
      // Keyed by name, so the order in the file is free and extra int32 members are ignored; of a
      // repeated name the last value counts.
      members[n] = v;
    }
    haveRoot = true;
  }
  if (!r.AtEnd()) return fail("bytes after the end record");
  if (!haveRoot) return fail("no GameFile record");
  auto level = members.find("CurrentLevel");
  auto stage = members.find("CurrentStage");
  if (level == members.end() || stage == members.end()) return fail("a GameFile member is missing");
  return GameFile{level->second, stage->second};
}

// The level is judged first, because a bad level resets the stage too: (0, 5) becomes (1, 0), (3,
// 9) becomes (3, 0), and (3, 7) comes back unchanged with an empty note.
GameFile GameFile::Playable(const GameFile& stored, std::string& note) {
  note.clear();
  // The rest of the game needs a level of at least 1 and a stage index from 0 to 7.
  if (stored.CurrentLevel < 1) {
    note = "level " + std::to_string(stored.CurrentLevel) + " is out of range; starting from level 1, stage 0";
    return Default();
  }
  if (stored.CurrentStage < 0 || stored.CurrentStage > 7) {
    note = "stage " + std::to_string(stored.CurrentStage) + " is out of range; level " +
           std::to_string(stored.CurrentLevel) + " starts again from stage 0";
    return GameFile{stored.CurrentLevel, 0};
  }
  return stored;
}

}  // namespace kf
