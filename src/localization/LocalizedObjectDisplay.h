#pragma once
// Shows the one object made for the current language (a logo with lettering,
// a layout that only fits one language) and hides the others; with no current
// language it shows none.
#include <vector>

#include "localization/Language.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

class LocaleService;

struct LocalizedObject {
  Language language = Language::English;
  Ref<GameObject> Object;
  void Describe(FieldVisitor& f);
};

class LocalizedObjectDisplay final : public Component {
 public:
  std::vector<LocalizedObject> _localizedObjects;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Apply();

 private:
  ServiceRef<LocaleService> locale_;
  EventToken changed_ = 0;
  bool subscribed_ = false;
};

}  // namespace kf
