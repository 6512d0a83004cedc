#pragma once
// One booster button as another screen wires it (the failure panel's med-kit
// button): its main, get-for-an-advertisement and buy-for-coins buttons, the
// price, the count, and the moment it has bound its own actions.
//
// What must stay true: OnInited is raised once, before the button's first
// frame, after it bound its default purchase actions; a screen that clears and
// rebinds them afterwards keeps its own.
#include "platform/events/Event.h"

namespace kf {

class Button;
class GameObject;

class IBoosterButton {
 public:
  virtual ~IBoosterButton() = default;
  virtual GameObject& ButtonObject() = 0;
  virtual Button* MainButton() const = 0;
  virtual Button* AdsButton() const = 0;
  virtual Button* SoftButton() const = 0;
  // The price in soft coins of one booster bought here.
  virtual int Price() const = 0;
  // The number shown; the counter panel shows exactly when it is above 0.
  virtual void ShowCount(int count) = 0;
  virtual bool IsInited() const = 0;
  virtual Event<IBoosterButton&>& OnInited() = 0;
};

}  // namespace kf
