/*
 * Switches a set of objects so that the current language's entry is the active one. Awake
 * subscribes to language switches and OnEnable does the first Apply; the subscription lasts until
 * OnDestroy. Apply starts from everything hidden, then shows the first entry that matches.
 */
#include "localization/LocalizedObjectDisplay.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/services/LocaleService.h"

namespace kf {

KF_REGISTER_COMPONENT(LocalizedObjectDisplay);

void LocalizedObject::Describe(FieldVisitor& f) {
  f("Language", language);
  f("Object", Object);
}

void LocalizedObjectDisplay::Describe(FieldVisitor& f) { f("_localizedObjects", _localizedObjects); }

void LocalizedObjectDisplay::Awake() {
  locale_ = Services().Ref<LocaleService>();
  if (LocaleService* l = locale_.get()) {
    changed_ = l->LanguageChanged().Add([this](const std::string&) { Apply(); });
    subscribed_ = true;
  }
}

void LocalizedObjectDisplay::OnEnable() { Apply(); }

void LocalizedObjectDisplay::OnDestroy() {
  if (subscribed_)
    if (LocaleService* l = locale_.get()) l->LanguageChanged().Remove(changed_);
  subscribed_ = false;
}

void LocalizedObjectDisplay::Apply() {
  // Hiding is a pass of its own: an object listed for both languages is hidden, then shown,
  // whereas a single loop could hide it again at its second entry.
  for (auto& e : _localizedObjects)
    if (e.Object) e.Object->SetActive(false);
  const LocaleService* l = locale_.get();
  if (!l || l->CurrentLanguage().empty()) return;
  Language language = Language::English;
  if (!ParseLanguage(l->CurrentLanguage(), language)) return;
  for (auto& e : _localizedObjects)
    if (e.language == language) {
      if (e.Object) e.Object->SetActive(true);
      return;
    }
  Log::Error("localization: ", gameObject().name, " has nothing to show in ", l->CurrentLanguage());
}

}  // namespace kf
