#include "platform/services/LocalAnalytics.h"

#include "platform/storage/Files.h"

namespace kf {

LocalAnalytics::LocalAnalytics(std::string fileName) : fileName_(std::move(fileName)) {}

LocalAnalytics::~LocalAnalytics() { SendBufferedEvents(); }

std::string LocalAnalytics::path() const { return DataFolder::Path().empty() ? "" : DataFolder::File(fileName_); }

void LocalAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
  buffer_.push_back(EventJsonLine(name, params));
  // A file that stays unwritable must not grow the buffer without end.
  if (buffer_.size() > kMaxBuffered) buffer_.erase(buffer_.begin());
}

void LocalAnalytics::SendBufferedEvents() {
  if (buffer_.empty()) return;
  if (!AppendLines(path(), buffer_)) return;  // kept for the next send
  sent_ += static_cast<int>(buffer_.size());
  buffer_.clear();
}

}  // namespace kf
