/*
 * Carries out the game's device requests through SDL and the system's list of network interfaces.
 * The constructor looks for a device that can rumble, and Vibrate counts each valid request
 * whether or not one was found. OpenUrl passes an address to the configured opener only after
 * IsSafeWebAddress accepts it. Settings can replace both the opener and the reachability answer,
 * which lets a test run without a browser or a network.
 */
#include "platform/services/LocalDevice.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cctype>

#include "platform/log/Log.h"

namespace kf {

LocalDevice::LocalDevice(LocalDeviceSettings settings) : settings_(std::move(settings)) {
  if (!settings_.openUrl) settings_.openUrl = [](const char* url) { return SDL_OpenURL(url); };
  if (!settings_.useHaptics) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info("device: no haptic support (", SDL_GetError(), "); vibrations are only counted");
    return;
  }
  hapticSubsystem_ = true;
  // Takes the first device that both supports and initialises rumble, which SDL requires before a
  // rumble can be played; the others are closed again.
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      haptic_ = h;
      Log::Info("device: vibrating through \"", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device", "\"");
    } else if (h) {
      SDL_HapticClose(h);
    }
  }
  if (!haptic_) Log::Info("device: no haptic device with rumble; vibrations are only counted");
}

LocalDevice::~LocalDevice() {
  // The device has to be closed before its subsystem shuts down.
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (hapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void LocalDevice::Vibrate(int milliseconds) {
  // Zero and negative lengths are not counted; a negative one would turn into a huge unsigned
  // duration in the cast below.
  if (milliseconds <= 0) return;
  ++vibrations_;
  lastVibrationMs_ = milliseconds;
  // If playing fails, the request falls through to the log line, as it does without a device.
  if (haptic_ && SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, static_cast<Uint32>(milliseconds)) == 0)
    return;
  Log::Debug("device: vibrate ", milliseconds, " ms");
}

namespace {
// `prefix` must be lower case, because only the characters of `s` are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

bool LocalDevice::IsSafeWebAddress(const std::string& url, std::string& why) {
  std::size_t start = 0;
  // `start` is the length of the matched scheme, so it indexes the first character of the host.
  if (StartsWithNoCase(url, "https://")) start = 8;
  else if (StartsWithNoCase(url, "http://")) start = 7;
  else {
    why = "only http and https addresses are opened";
    return false;
  }
  if (url.size() > 2048) {
    why = "the address is longer than 2048 characters";
    return false;
  }
  // The host (with an optional port): letters, digits, '-', '.', ':' and the brackets of an IPv6 address.
  std::size_t i = start;
  // '@' is not accepted here, so an address with a user name before the host is refused, although
  // '@' may appear later in the path.
  while (i < url.size() && url[i] != '/' && url[i] != '?' && url[i] != '#') {
    const char c = url[i];
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']')) {
      why = "the host holds a character that is not allowed";
      return false;
    }
    ++i;
  }
  if (i == start || !(std::isalnum(static_cast<unsigned char>(url[start])) || url[start] == '[')) {
    why = "the address names no host";
    return false;
  }
  // Path, query and fragment: unreserved and reserved characters that a shell
  // gives no meaning to; anything else has to be percent-encoded.
  static const std::string allowed = "-._~:/?#[]@!+,=%";
  for (; i < url.size(); ++i) {
    const char c = url[i];
    if (std::isalnum(static_cast<unsigned char>(c))) continue;
    if (allowed.find(c) == std::string::npos) {
      why = "the address holds a character that must be percent-encoded";
      return false;
    }
    // The length test comes first, so the digits are read only if they exist: for an address
    // ending in "%4", `i + 2` equals the size and it is refused.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
      why = "a '%' is not followed by two hexadecimal digits";
      return false;
    }
  }
  return true;
}

bool LocalDevice::OpenUrl(const std::string& url) {
  std::string why;
  if (!IsSafeWebAddress(url, why)) {
    // Only the length is logged, not the text: it may be anything.
    Log::Error("device: refused to open an address of ", url.size(), " characters: ", why);
    return false;
  }
  if (settings_.openUrl(url.c_str()) != 0) {
    Log::Error("device: the browser did not open ", url, ": ", SDL_GetError());
    return false;
  }
  Log::Info("device: handed ", url, " to the browser");
  return true;
}

Reachability LocalDevice::NetworkReachability() const {
  // A fixed answer wins; it is also the only way to get ViaCarrierData, which the scan below does
  // not tell apart.
  if (settings_.reachability) return *settings_.reachability;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability r = Reachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before the family is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
      continue;
    const int family = a->ifa_addr->sa_family;
    // One interface that is up, running and has an IPv4 or IPv6 address is enough. No connection
    // is tried, so this does not show that a given server can be reached.
    if (family == AF_INET || family == AF_INET6) r = Reachability::ViaLocalAreaNetwork;
  }
  freeifaddrs(list);
  return r;
}

}  // namespace kf
