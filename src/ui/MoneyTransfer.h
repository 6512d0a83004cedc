#pragma once
// Moves an amount of coins from a sender text to a receiver text over
// _transferTime seconds of game time, with a coin image flying again and again
// from the sender to _targetRect while it lasts.
//
// What must stay true: the moves of one transfer add up to exactly the amount
// the sender text showed when it started, however the frames fall; the
// receiver amount is read back from its text before every move, so two
// transfers into one receiver add up. Flying copies never outlive the object's
// being enabled.
#include <functional>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace kf {

class RectTransform;
class Text;

class MoneyTransfer final : public Component {
 public:
  using Parser = std::function<int(const std::string&)>;

  Event<int> OnTransfer;
  Event<> OnTransferAnim;
  Event<> OnTransferCompleted;
  Event<int> OnSenderMoneyChanged;
  Event<int> OnReceiverMoneyChanged;
  Parser SenderMoneyTextParser;
  Parser ReceiverMoneyTextParser;

  bool _addDefaultHandlers = false;
  Ref<RectTransform> _targetRect;
  Ref<GameObject> _moneyImage;
  Ref<Text> _senderMoneyText;
  Ref<Text> _receiverMoneyText;
  float _transferTime = 1.0f;
  float _animTime = 0.35f;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDisable() override;

  Text* SenderMoneyText() const { return _senderMoneyText.get(); }
  Text* ReceiverMoneyText() const { return _receiverMoneyText.get(); }

  // The two operations start at once and run frame by frame; the handle says
  // whether each still runs (it also ends when this object is disabled).
  RoutineHandle TransferMoney();
  RoutineHandle MoneyTransferAnim();

  void AddDefaultHandlers();
  void RemoveDefaultHandlers();

  // A plain decimal int; 0 (logged) for a text that is not one.
  static int ParseInt(const std::string& s);
  std::size_t flyingCoins() const;

 private:
  Routine TransferRoutine();
  Routine AnimRoutine();
  void Move(int amount, int& remaining);
  void OnDefaultSender(int money);
  void OnDefaultReceiver(int money);
  void DestroyCopies();

  std::vector<Ref<GameObject>> _moneyImages;
};

}  // namespace kf
