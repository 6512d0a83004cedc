/*
 * Sweeps a cursor along a row of cells and highlights the one beneath it. Run derives the position
 * from the game clock through PingPong each frame and hands it to PlaceCursor, which finds the
 * cell and tells the old and new ones when the hover changes. Cells cache their rect in Awake; one
 * without a rect is passed over.
 */
#include "ui/RouletteUI.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(RouletteCellUI);
KF_REGISTER_COMPONENT(RouletteUI);

void RouletteCellUI::Describe(FieldVisitor& f) {
  f("Multiplier", Multiplier);
  f("MultiplierText", MultiplierText);
  f("Shadow", Shadow);
}

void RouletteCellUI::Awake() {
  rect_ = RectTransform::Of(gameObject());
  animator_ = gameObject().GetComponent<Animator>();
  if (Shadow) Shadow->SetActive(false);
}

void RouletteCellUI::Start() { SetMultiplierText("x" + std::to_string(Multiplier)); }

void RouletteCellUI::SetMultiplierText(const std::string& s) {
  if (MultiplierText) MultiplierText->SetText(s);
}

void RouletteCellUI::PlayHoveredAnim(bool hovered) {
  hovered_ = hovered;
  if (animator_) animator_->SetBool("Hovered", hovered);
  const float s = hovered ? HoveredScale : 1.0f;
  transform().SetLocalScale(Vec3(s, s, 1.0f));
  if (Shadow) Shadow->SetActive(hovered);
}

void RouletteUI::Describe(FieldVisitor& f) {
  f("_cells", _cells);
  f("_cursor", _cursor);
  f("_minCursorPos", _minCursorPos);
  f("_maxCursorPos", _maxCursorPos);
  f("_cursorSpeed", _cursorSpeed);
}

void RouletteUI::Start() { StartRoulette(); }

void RouletteUI::StartRoulette() {
  // Ends an earlier sweep so that two routines never place the cursor at once.
  StopRoutine(routine_);
  routine_ = StartRoutine(Run());
}

void RouletteUI::StopRoulette() { StopRoutine(routine_); }

float RouletteUI::PingPong(float t, float length) {
  if (!(length > 0)) return 0.0f;
  const float period = 2.0f * length;
  float m = std::fmod(t, period);
  if (m < 0) m += period;
  // With length 1000 and t 1300, m is 1300 and the result 700, on the way back; from a minimum of
  // -500 the cursor stands at 200.
  return length - std::fabs(m - length);
}

void RouletteUI::PlaceCursor(float x) {
  if (_cursor) _cursor->anchoredPosition.x = x;
  RouletteCellUI* found = nullptr;
  for (auto& c : _cells) {
    RectTransform* r = c ? c->rect() : nullptr;
    if (!r) continue;
    // The authored layout: the cells and the cursor share one parent, pivots centred.
    const float centre = r->anchoredPosition.x;
    const float half = r->sizeDelta.x * 0.5f;
    if (x >= centre - half && x < centre + half) {
      found = c.get();
      break;
    }
  }
  // Hover calls go out only on a change, not every frame. In a gap between cells found is null, so
  // the old cell is released and none is current.
  if (found == currCell_.get()) return;
  if (RouletteCellUI* old = currCell_.get()) old->PlayHoveredAnim(false);
  currCell_ = Ref<RouletteCellUI>(found);
  if (found) found->PlayHoveredAnim(true);
}

Routine RouletteUI::Run() {
  for (;;) {
    // The position follows the clock, not the last placement, so a restarted sweep jumps to where
    // the clock puts it.
    PlaceCursor(_minCursorPos + PingPong(static_cast<float>(Time::time()) * _cursorSpeed, _maxCursorPos - _minCursorPos));
    co_await NextFrame{};
  }
}

}  // namespace kf
