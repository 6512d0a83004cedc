#pragma once
// The analytics service: it takes events with a name and parameters into its
// buffer, and sends the buffer when told to.
#include <string>

#include "platform/services/EventParams.h"

namespace kf {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void ReportEvent(const std::string& name, const EventParams& params) = 0;
  // Sends every buffered event now.
  virtual void SendBufferedEvents() = 0;
};

}  // namespace kf
