#pragma once
// The multiplier roulette of the stage-complete screen: a cursor sweeps back
// and forth over a row of cells, and the cell under it is the multiplier a
// claim would pay.
//
// What must stay true: the current cell is the first whose extent, from its
// centre - half its width (included) to its centre + half its width
// (excluded), holds the cursor, so a cursor exactly on a boundary selects the
// right-hand cell; stopping leaves the cursor (and the cell) where they are.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class Animator;
class RectTransform;
class Text;

class RouletteCellUI final : public Component {
 public:
  static constexpr float HoveredScale = 1.18f;

  int Multiplier = 1;
  Ref<Text> MultiplierText;
  // Shown while the cell is under the cursor (a glow behind it).
  Ref<GameObject> Shadow;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;

  void SetMultiplierText(const std::string& s);
  // The cursor came onto the cell (true) or left it: the "Hovered" animation
  // parameter when the cell has an animator, and the cell grows a little.
  void PlayHoveredAnim(bool hovered);
  bool hovered() const { return hovered_; }
  RectTransform* rect() const { return rect_; }

 private:
  RectTransform* rect_ = nullptr;
  Animator* animator_ = nullptr;
  bool hovered_ = false;
};

class RouletteUI final : public Component {
 public:
  std::vector<Ref<RouletteCellUI>> _cells;
  Ref<RectTransform> _cursor;
  float _minCursorPos = -500.0f;
  float _maxCursorPos = 500.0f;
  float _cursorSpeed = 900.0f;

  void Describe(FieldVisitor& f) override;
  void Start() override;

  void StartRoulette();
  void StopRoulette();
  bool running() const { return routine_.running(); }
  RouletteCellUI* CurrCell() const { return currCell_.get(); }

  // Puts the cursor at x (in the cells' parent space) and updates the current cell.
  void PlaceCursor(float x);
  // 0 .. L .. 0 with period 2L.
  static float PingPong(float t, float length);

 private:
  Routine Run();
  RoutineHandle routine_;
  Ref<RouletteCellUI> currCell_;
};

}  // namespace kf
