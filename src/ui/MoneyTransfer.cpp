/*
 * Runs two independent routines over the same _transferTime: one moves the number, the other flies
 * a coin image. TransferRoutine reads the sender's text once, then passes each frame's share to
 * Move, which raises the change events; the default handlers write those values into the texts,
 * and the next Move parses the receiver's text again. Amounts thus travel through the displayed
 * texts, so parsers must be set before TransferMoney, or both sides read as 0.
 */
#include "ui/MoneyTransfer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kf {

KF_REGISTER_COMPONENT(MoneyTransfer);

void MoneyTransfer::Describe(FieldVisitor& f) {
  f("_addDefaultHandlers", _addDefaultHandlers);
  f("_targetRect", _targetRect);
  f("_moneyImage", _moneyImage);
  f("_senderMoneyText", _senderMoneyText);
  f("_receiverMoneyText", _receiverMoneyText);
  f("_transferTime", _transferTime);
  f("_animTime", _animTime);
}

int MoneyTransfer::ParseInt(const std::string& s) {
  int v = 0;
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && *b == ' ') ++b;
  // from_chars skips no spaces, hence the loop above, and takes no plus sign. Trailing text, as in
  // "12 coins", or a value too large for int gives 0, not a partial result.
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e) {
    Log::Warning("MoneyTransfer: \"", s, "\" is not a whole number; read as 0");
    return 0;
  }
  return v;
}

void MoneyTransfer::Awake() {
  if (_addDefaultHandlers) AddDefaultHandlers();
}

void MoneyTransfer::OnDefaultSender(int money) {
  if (Text* t = _senderMoneyText.get()) t->SetText(std::to_string(money));
}
void MoneyTransfer::OnDefaultReceiver(int money) {
  if (Text* t = _receiverMoneyText.get()) t->SetText(std::to_string(money));
}

void MoneyTransfer::AddDefaultHandlers() {
  // Removing first keeps a second call from registering the handlers twice.
  RemoveDefaultHandlers();
  OnSenderMoneyChanged.Add(this, &MoneyTransfer::OnDefaultSender);
  OnReceiverMoneyChanged.Add(this, &MoneyTransfer::OnDefaultReceiver);
  SenderMoneyTextParser = &MoneyTransfer::ParseInt;
  ReceiverMoneyTextParser = &MoneyTransfer::ParseInt;
}

void MoneyTransfer::RemoveDefaultHandlers() {
  OnSenderMoneyChanged.Remove(this, &MoneyTransfer::OnDefaultSender);
  OnReceiverMoneyChanged.Remove(this, &MoneyTransfer::OnDefaultReceiver);
  SenderMoneyTextParser = nullptr;
  ReceiverMoneyTextParser = nullptr;
}

RoutineHandle MoneyTransfer::TransferMoney() { return StartRoutine(TransferRoutine()); }
RoutineHandle MoneyTransfer::MoneyTransferAnim() { return StartRoutine(AnimRoutine()); }

void MoneyTransfer::Move(int amount, int& remaining) {
  remaining -= amount;
  OnSenderMoneyChanged.Invoke(remaining);
  const Text* r = _receiverMoneyText.get();
  const int received = r && ReceiverMoneyTextParser ? ReceiverMoneyTextParser(r->text) : 0;
  OnReceiverMoneyChanged.Invoke(received + amount);
  OnTransfer.Invoke(amount);
}

Routine MoneyTransfer::TransferRoutine() {
  const Text* s = _senderMoneyText.get();
  const int start = s && SenderMoneyTextParser ? SenderMoneyTextParser(s->text) : 0;
  int remaining = start;
  int previous = 0;
  for (float t = 0; t < _transferTime;) {
    // Halves go to the even neighbour (the default rounding mode).
    const int a = static_cast<int>(std::nearbyint(static_cast<double>(start) * (t / _transferTime)));
    // The rounded value is a running total, so only its growth is moved and rounding errors do not
    // pile up. With start 10 and _transferTime 1, t = 0.25 gives 2.5, rounded to 2; t = 0.5 then
    // gives 5 and moves 3.
    Move(a - previous, remaining);
    previous = a;
    t += Time::deltaTime();
    co_await NextFrame{};
  }
  // Moves whatever the frames left over and brings the sender to 0. With a _transferTime of 0 the
  // loop is skipped and this moves everything.
  Move(remaining, remaining);
  OnTransferCompleted.Invoke();
}

Routine MoneyTransfer::AnimRoutine() {
  GameObject* original = _moneyImage.get();
  if (!original) co_return;
  GameObject* copy = Instantiate(*original, original->transform().parent());
  if (!copy) co_return;
  Ref<GameObject> copyRef(copy);
  _moneyImages.push_back(copyRef);
  copy->SetActive(true);
  RectTransform* source = RectTransform::Of(*original);
  RectTransform* flying = RectTransform::Of(*copy);
  if (flying && source) flying->SetScreenPosition(source->screenCenter());
  // The time is checked only between flights, so a started flight is finished: with 1.0 and 0.35
  // and short frames, three flights run, the last ending after about 1.05 seconds.
  for (float total = 0; total < _transferTime;) {
    const glm::vec2 from = source ? source->screenCenter() : glm::vec2(0);
    for (float f = 0; f < _animTime;) {
      const glm::vec2 to = _targetRect ? _targetRect->screenCenter() : from;
      const float k = std::clamp(_animTime > 0 ? f / _animTime : 1.0f, 0.0f, 1.0f);
      // The copy may be destroyed while the routine waits, so copyRef is tested before the raw
      // pointer into it is used.
      if (copyRef && flying) flying->SetScreenPosition(from + (to - from) * k);
      const float dt = Time::deltaTime();
      f += dt;
      total += dt;
      co_await NextFrame{};
    }
    OnTransferAnim.Invoke();
    co_await NextFrame{};
    if (!(_animTime > 0)) break;  // a zero flight time would never use the transfer time up
  }
  _moneyImages.erase(std::remove(_moneyImages.begin(), _moneyImages.end(), copyRef), _moneyImages.end());
  if (copyRef) Destroy(copyRef.get());
}

void MoneyTransfer::DestroyCopies() {
  for (auto& c : _moneyImages)
    if (c) Destroy(c.get());
  _moneyImages.clear();
}

// Disabling ends AnimRoutine before it reaches its own cleanup, so the copies are destroyed here.
void MoneyTransfer::OnDisable() { DestroyCopies(); }

std::size_t MoneyTransfer::flyingCoins() const {
  return static_cast<std::size_t>(std::count_if(_moneyImages.begin(), _moneyImages.end(),
                                                [](const Ref<GameObject>& g) { return g && !g->IsDestroying(); }));
}

}  // namespace kf
