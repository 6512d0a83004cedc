#include "platform/storage/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace kf {
namespace fs = std::filesystem;

namespace {
std::string g_dataPath;
}

bool DataFolder::Init(const std::string& dir) {
  std::string path = dir;
  if (path.empty()) {
    char* p = SDL_GetPrefPath("KestrelFall", "kestrel-fall");
    if (!p) {
      Log::Error("no per-user data folder: ", SDL_GetError(), "; using ./data");
      path = "data";
    } else {
      path = p;
      SDL_free(p);
    }
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!Files::CreateDirectories(path)) return false;
  g_dataPath = path;
  return true;
}

const std::string& DataFolder::Path() { return g_dataPath; }

std::string DataFolder::File(const std::string& name) {
  return g_dataPath.empty() ? name : g_dataPath + "/" + name;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

bool Files::WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("cannot write ", path);
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    Log::Error("writing ", path, " failed");
    return false;
  }
  return true;
}

bool Files::Replace(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    Log::Error("cannot write ", tmp);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      Log::Error("writing ", tmp, " failed");
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // On disk before the rename, so the new name never points at missing bytes.
  ::fsync(fd);
  ::close(fd);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Log::Error("cannot replace ", path);
    return false;
  }
  return true;
}

std::string Files::MoveAside(const std::string& path, const std::string& why) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::string target = path + ".bad-" + std::to_string(stamp);
  for (int i = 1; Exists(target); ++i) target = path + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("cannot move aside ", path, " (", why, "): ", ec.message());
    return "";
  }
  Log::Error(path, " ", why, "; kept as ", target);
  return target;
}

bool Files::Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec && !fs::is_directory(path)) {
    Log::Error("cannot create folder ", path, ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace kf
