#pragma once
// The on-screen error list of the developer overlay: every error the log
// receives while it lives, one per line under "Error log: ". The first one
// keeps the place; a second destroys its own object.
#include <exception>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Text;

class ErrorLogUI final : public Component {
 public:
  static ErrorLogUI* Singleton;

  Ref<Text> text;
  std::string textName = "Error log: ";

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void ReportError(const std::string& log);
  static std::string ConvertExceptionToString(const std::exception& e);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  int sink_ = -1;
};

}  // namespace kf
