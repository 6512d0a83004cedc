#pragma once
// The analytics service of this build: events wait in a buffer and "sending"
// appends each as one JSON line ({"event": ..., "params": {...}}) to a file in
// the data folder, flushed before it returns. Whatever is still buffered is
// sent when the service goes away.
//
// What must stay true: an event is written once, whole, on its own line, in
// the order reported; a file that cannot be written keeps the events buffered
// (logged once), it never stops the game.
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace kf {

class LocalAnalytics final : public AnalyticsService {
 public:
  // `fileName` in the data folder (DataFolder::File), resolved at each send.
  explicit LocalAnalytics(std::string fileName = "analytics.jsonl");
  ~LocalAnalytics() override;

  void ReportEvent(const std::string& name, const EventParams& params) override;
  void SendBufferedEvents() override;

  static constexpr std::size_t kMaxBuffered = 1000;
  std::size_t buffered() const { return buffer_.size(); }
  int sent() const { return sent_; }
  std::string path() const;

 private:
  std::string fileName_;
  std::vector<std::string> buffer_;
  int sent_ = 0;
};

}  // namespace kf
