// The device services: only a plain http(s) address reaches the browser, and
// vibrations without a haptic device are counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/LocalDevice.h"

namespace kf {
namespace {

// Stands in for the browser: it keeps each address it is handed and reports success with 0.
struct Opened {
  std::vector<std::string> urls;
  LocalDevice Device() {
    LocalDeviceSettings s;
    // The callback holds a pointer to this struct, so the struct must outlive the device and stay
    // where it is. The tests declare it before the device for that reason.
    s.openUrl = [this](const char* url) {
      urls.emplace_back(url);
      return 0;
    };
    return LocalDevice(std::move(s));
  }
};

TEST(DeviceTest, OnlyPlainWebAddressesReachTheBrowser) {
  // Covers other schemes, characters with a meaning to a shell, spaces and line breaks, a missing
  // or malformed host, and percent signs not followed by two hex digits, such as %zz and %4.
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(document.cookie)",
      "JavaScript://%0Aalert(1)",
      "data:text/html,<script>alert(1)</script>",
      "ftp://example.com/file",
      "https://example.com/;rm -rf ~",
      "https://example.com/$(id)",
      "https://example.com/`id`",
      "https://example.com/a|b",
      "https://example.com/a&b",
      "https://example.com/a'b",
      "https://example.com/a\"b",
      "https://example.com/a b",
      "https://example.com/a\nb",
      "https://example.com/a>b",
      "https://ex;ample.com/",
      "https://-x/",
      "https://",
      "https:///etc/passwd",
      " https://example.com/",
      "https://example.com/%zz",
      "https://example.com/%4",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // A fresh recorder for each address, so an address that got through is pinned to its own
    // trace.
    Opened o;
    LocalDevice device = o.Device();
    LogCapture log;
    EXPECT_FALSE(device.OpenUrl(url));
    EXPECT_TRUE(o.urls.empty()) << "nothing reaches the browser";
    EXPECT_TRUE(log.Contains("refused to open", LogLevel::Error));
  }
  // The forms that must keep working: an upper-case scheme, a port, a query with a fragment, an
  // IPv6 host and complete percent escapes.
  const char* opened[] = {
      "https://kestrelfall.example/privacy",
      "http://example.com:8080/a/b?x=1#top",
      "HTTPS://EXAMPLE.COM/",
      "https://[::1]/policy",
      "https://example.com/caf%C3%A9?lang=ru",
  };
  for (const char* url : opened) {
    SCOPED_TRACE(url);
    Opened o;
    LocalDevice device = o.Device();
    EXPECT_TRUE(device.OpenUrl(url));
    ASSERT_EQ(o.urls.size(), 1u);
    EXPECT_EQ(o.urls[0], url) << "the address reaches the browser unchanged";
  }
}

TEST(DeviceTest, ABrowserThatDoesNotStartIsAFailure) {
  LocalDeviceSettings s;
  // A result of -1 is a failed start. The address is acceptable, so the log must speak of not
  // opening, not of refusing.
  s.openUrl = [](const char*) { return -1; };
  LocalDevice device(std::move(s));
  LogCapture log;
  EXPECT_FALSE(device.OpenUrl("https://example.com/"));
  EXPECT_TRUE(log.Contains("did not open", LogLevel::Error));
}

TEST(DeviceTest, VibrationsWithoutAHapticDeviceAreCounted) {
  LocalDevice device;
  EXPECT_FALSE(device.hasHaptics());
  device.Vibrate(30);
  device.Vibrate(200);
  device.Vibrate(0);  // nothing to vibrate for
  // Three calls, two counted: the zero-length one changes neither the count nor the last duration,
  // which stays 200.
  EXPECT_EQ(device.vibrations(), 2);
  EXPECT_EQ(device.lastVibrationMs(), 200);
}

TEST(DeviceTest, AFixedReachabilityIsWhatTheDeviceReports) {
  LocalDeviceSettings s;
  s.reachability = Reachability::NotReachable;
  LocalDevice device(std::move(s));
  EXPECT_EQ(device.NetworkReachability(), Reachability::NotReachable);
  // The setter replaces the value from the settings on a running device.
  device.SetReachability(Reachability::ViaCarrierData);
  EXPECT_EQ(device.NetworkReachability(), Reachability::ViaCarrierData);
}

}  // namespace
}  // namespace kf
