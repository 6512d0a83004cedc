#pragma once
// One iron chest of the chest screen: the closed picture until a tap opens it,
// then the coins or the skin it gave.
//
// What must stay true: a view opens at most once per showing of its screen
// (SetClosedState starts it over); the screen decides whether a tap may open it.
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Sprite.h"

namespace kf {

class Button;
class Chest;
class ChestItem;
class ChestOpenningUI;
class Image;
class Text;

class IronChestUI final : public Component {
 public:
  Ref<kf::Chest> ironChest;
  Ref<Image> image;
  Ref<GameObject> openedStatePanel;
  Ref<GameObject> coinsItemOpenedState;
  Ref<Text> coinsItemText;
  Ref<GameObject> skinItemOpenedState;
  Ref<Image> skinItemImage;
  SpriteRef openedSprite;
  SpriteRef closedSprite;
  Ref<Button> button;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnDestroy() override;

  void SetScreen(ChestOpenningUI* screen) { screen_ = Ref<ChestOpenningUI>(screen); }
  void OnClickChest();
  void SetClosedState();
  // What the screen shows once the chest reported it opened.
  void ShowOpened(ChestItem* item);
  bool isOpened() const { return isOpened_; }
  kf::Chest* IronChest() const { return ironChest.get(); }

 private:
  void OnOpened(kf::Chest& chest, ChestItem* item);

  Ref<ChestOpenningUI> screen_;
  EventToken openedToken_ = 0;
  bool isOpened_ = false;
};

}  // namespace kf
