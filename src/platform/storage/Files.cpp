#include "platform/storage/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <chrono>
#include <cstring>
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
  // A folder or a device opens like a file but is none: it reads as nothing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

std::optional<std::string> Files::ReadAtMost(const std::string& path, std::size_t limit, bool& tooLarge) {
  tooLarge = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // One byte past the limit tells a file that is too large from one that fits.
  std::string out(limit + 1, '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > limit) {
    tooLarge = true;
    return std::nullopt;
  }
  out.resize(got);
  return out;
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
  // A name no other writer uses (another process, another thread, an earlier
  // crashed run): two writers must never write through the same temporary file.
  static std::atomic<unsigned> counter{0};
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
  // The rename itself on disk too, so a power cut does not bring the old file back.
  const std::string dir = fs::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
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

InstanceLock::InstanceLock(const std::string& folder) : path_(folder + "/" + kFileName) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = "cannot create " + path_ + ": " + std::strerror(errno);
    return;
  }
  // flock belongs to the open file: it goes with the process however it ends,
  // a crash or SIGKILL included, so a stale lock never keeps the game out.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno == EWOULDBLOCK ? "another Kestrel Fall is already running with the data folder " + folder
                                  : "cannot lock " + path_ + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Temporaries of a run that was killed between writing and renaming: with the
  // folder held nobody else writes here, so any left over is stale.
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) continue;
    const std::string tail = name.substr(at + 5);
    const auto dash = tail.find('-');
    auto digits = [](const std::string& d) { return !d.empty() && d.find_first_not_of("0123456789") == std::string::npos; };
    if (dash == std::string::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
  // The process number is only a hint for a person; the lock is what counts.
  if (::ftruncate(fd_, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::write(fd_, pid.data(), pid.size());
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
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
