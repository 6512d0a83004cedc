/*
 * Counts its own updates and, whenever more than a second has passed, shows the count as the frame
 * rate and starts over.
 */
#include "ui/DiagnosticUI.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/EngineModule.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(DiagnosticUI);

void DiagnosticUI::Describe(FieldVisitor& f) { f("fpsText", fpsText); }

void DiagnosticUI::Awake() {
  // A developer tool: players never see it.
  const auto* options = Services().FindService<EngineOptions>();
  if (!options || !options->dev) gameObject().SetActive(false);
  timer_ = Stopwatch::StartNew();
}

void DiagnosticUI::Update() {
  ++count_;
  // The window closes on the first update past 1000 ms: 60 updates in 1010 ms read "FPS: 60".
  if (timer_.ElapsedMilliseconds() <= 1000) return;
  if (fpsText) fpsText->SetText("FPS: " + std::to_string(count_));
  count_ = 0;
  timer_.Restart();
}

}  // namespace kf
