#include "ui/ErrorLogUI.h"

#include <typeinfo>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/ui/Text.h"
#include "ui/MainThreadDispatcher.h"

namespace kf {

KF_REGISTER_COMPONENT(ErrorLogUI);

ErrorLogUI* ErrorLogUI::Singleton = nullptr;

// The list only ever shows this many: a loop that logs every frame must not grow it without end.
constexpr std::size_t kMaxErrors = 40;

void ErrorLogUI::Describe(FieldVisitor& f) {
  f("text", text);
  f("textName", textName);
}

void ErrorLogUI::Awake() {
  // A developer tool: players never see it, and nothing listens to the log for them.
  const auto* options = Services().FindService<EngineOptions>();
  if (!options || !options->dev) {
    gameObject().SetActive(false);
    return;
  }
  if (Singleton && Singleton != this) {
    Destroy(&gameObject());
    return;
  }
  Singleton = this;
  // The log is written from the services' threads too: the entry reaches the
  // list on the main thread, and finds the list there (or none) when it runs.
  sink_ = Log::AddSink([](LogLevel level, const std::string& message) {
    if (level != LogLevel::Error) return;
    MainThreadDispatcher::Enqueue([message] {
      if (ErrorLogUI* list = ErrorLogUI::Singleton) list->ReportError(message);
    });
  });
}

void ErrorLogUI::OnDestroy() {
  if (sink_ >= 0) Log::RemoveSink(sink_);
  sink_ = -1;
  if (Singleton == this) Singleton = nullptr;
}

void ErrorLogUI::ReportError(const std::string& log) {
  errors_.push_back(log);
  if (errors_.size() > kMaxErrors) errors_.erase(errors_.begin());
  std::string shown = textName + "\n";
  for (const auto& e : errors_) shown += e + "\n";
  if (text) text->SetText(shown);
}

std::string ErrorLogUI::ConvertExceptionToString(const std::exception& e) {
  // C++ exceptions carry a type and a message; there is no source, help link or stack to add.
  return std::string(typeid(e).name()) + " " + e.what() + "\n";
}

}  // namespace kf
