/*
 * Links one chest object, its button and its pictures to the chest screen. A tap goes through
 * OnClickChest to the screen, which is asked to open the chest; the chest's OnOpened event then
 * comes back here and is passed to the screen together with this view, and ShowOpened displays the
 * item. SetClosedState resets both the view and the chest for another round.
 */
#include "economy/IronChestUI.h"

#include <string>

#include "economy/Chest.h"
#include "economy/ChestItem.h"
#include "economy/ChestOpenningUI.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "skins/Skin.h"

namespace kf {

KF_REGISTER_COMPONENT(IronChestUI);

void IronChestUI::Describe(FieldVisitor& f) {
  f("ironChest", ironChest);
  f("image", image);
  f("openedStatePanel", openedStatePanel);
  f("coinsItemOpenedState", coinsItemOpenedState);
  f("coinsItemText", coinsItemText);
  f("skinItemOpenedState", skinItemOpenedState);
  f("skinItemImage", skinItemImage);
  f("openedSprite", openedSprite);
  f("closedSprite", closedSprite);
  f("button", button);
}

void IronChestUI::Awake() {
  if (Chest* c = ironChest.get()) openedToken_ = c->OnOpened.Add(this, &IronChestUI::OnOpened);
  if (button) button->onClick.Add(this, &IronChestUI::OnClickChest);
}

void IronChestUI::OnDestroy() {
  // The token is zero when Awake found no chest to subscribe to, so there is nothing to remove
  // then.
  if (Chest* c = ironChest.get(); c && openedToken_) c->OnOpened.Remove(openedToken_);
  openedToken_ = 0;
  if (button) button->onClick.RemoveReceiver(this);
}

void IronChestUI::OnClickChest() {
  Chest* chest = ironChest.get();
  ChestOpenningUI* screen = screen_.get();
  if (!chest || !screen || chest->IsOpened() || isOpened_ || !screen->CanOpen()) return;
  // Set before the screen is called, so a further tap is refused even while the chest has not yet
  // reported itself opened.
  isOpened_ = true;
  screen->OpenChest(*chest);
}

void IronChestUI::OnOpened(Chest&, ChestItem* item) {
  // Without a screen there is nobody to decide when to show the result, so it appears at once.
  if (ChestOpenningUI* screen = screen_.get()) screen->OnChestOpened(*this, item);
  else ShowOpened(item);
}

void IronChestUI::SetClosedState() {
  if (openedStatePanel) openedStatePanel->SetActive(false);
  // Both item panels are hidden because ShowOpened only switches one on; a skin from the last
  // round would otherwise stay beside new coins.
  if (coinsItemOpenedState) coinsItemOpenedState->SetActive(false);
  if (skinItemOpenedState) skinItemOpenedState->SetActive(false);
  if (Image* i = image.get()) {
    i->gameObject().SetActive(true);
    if (closedSprite) i->sprite = closedSprite;
  }
  if (Chest* c = ironChest.get()) c->SetClosed();
  isOpened_ = false;
}

void IronChestUI::ShowOpened(ChestItem* item) {
  if (Image* i = image.get()) i->gameObject().SetActive(false);
  if (openedStatePanel) openedStatePanel->SetActive(true);
  // A null item, or a skin item without a skin, matches neither branch and leaves the opened panel
  // without contents.
  if (auto* coins = dynamic_cast<CoinChestItem*>(item)) {
    if (Text* t = coinsItemText.get()) t->text = std::to_string(coins->Coins);
    if (coinsItemOpenedState) coinsItemOpenedState->SetActive(true);
  } else if (auto* skin = dynamic_cast<SkinChestItem*>(item); skin && skin->Skin) {
    if (Image* i = skinItemImage.get()) {
      i->sprite = skin->Skin->Sprite;
      i->preserveAspect = true;
    }
    if (skinItemOpenedState) skinItemOpenedState->SetActive(true);
  }
}

}  // namespace kf
