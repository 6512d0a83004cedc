#pragma once
// The iron-chest screen: after a stage finished with three keys, a row of
// closed iron chests, each opened by a tap for one key. Each opening is one
// step of a cycle of nine: eight steps give soft coins (the authored Coins
// list, shuffled each time the screen opens) and one step, placed at random in
// the second or last third of the cycle, gives a skin the player does not own
// (500 coins when none is left). With the keys spent the screen offers three
// more for a rewarded advertisement; it pauses the game while open.
//
// One per level scene (the first keeps Instance; a later copy destroys itself).
//
// What must stay true: a chest costs exactly one key and opens once per
// showing of the screen; a tap without a key changes nothing; the coin chests
// of one showing pay the shuffled list's entries in the order they are opened;
// the advertisement sets the keys to 3, never more; the cycle's number and its
// step count live in Prefs, the cycle's plan only for the run.
#include <string>
#include <vector>

#include "economy/IChestScreen.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceLocator.h"
#include "platform/ui/Sprite.h"

namespace kf {

class Button;
class IAdPanel;
class IHero;
class ILevelRun;
class INewSkinScreen;
class ISkinCatalog;
class ISkinRewardPanel;
class ISkinService;
class ISkinShop;
class ITimeControl;
class ITranslator;
class Image;
class IronChestUI;
class PlayerProfile;
class RandomSource;
class Skin;
class Text;
class Chest;
class ChestItem;

enum class ChestRewardType { Coins, Skin };

struct ChestOpenNumberRewards {
  int ChestOpenNumber = 0;
  std::vector<ChestRewardType> RewardTypes;
};

class ChestOpenningUI final : public Component, public IChestScreen {
 public:
  static constexpr const char* OpenNumberKey = "chestOpenNumber";
  static constexpr const char* ChestNumberKey = "chestNumber";
  static constexpr const char* KeysPlacement = "RewardAds_Keys";
  static constexpr int CycleLength = 9;
  static constexpr int NoSkinCoins = 500;
  static ChestOpenningUI* Instance;

  Ref<GameObject> chooseBoxText;
  Ref<GameObject> keysUI;
  Ref<Button> adsGetKeysButton;
  Ref<GameObject> parent;
  std::vector<Ref<IronChestUI>> ironChestsUI;
  Ref<Button> closePanelButton;
  Ref<Image> bestPrizeImage;
  SpriteRef coinSprite;
  std::vector<int> Coins;
  std::vector<ChestOpenNumberRewards> ChestOpenNumberRewardsList;

  Skin* SkinReward = nullptr;
  int ChestWithCoinsOpenNumber = 0;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // IChestScreen.
  void OpenFromStageComplete() override;
  bool Shown() const override;

  static int OpenNumber();
  static void SetOpenNumber(int v);
  static int ChestNumber();
  static void SetChestNumber(int v);

  void SetActivePanel(bool active);
  void SetActivePanelWithDelay(bool active, float delay);
  // A skin the player does not own and the store does not sell, or null.
  Skin* GetSkinReward();
  void OnClickAdsGetKeys();
  void OnClickClose() { SetActivePanel(false); }
  // The key offer: the prompt and counter while a key is left, else close (and the advertisement).
  void UpdateKeyOffer();

  // The chests' side (IronChestUI calls in).
  bool CanOpen() const;
  void OpenChest(Chest& chest);
  void OnChestOpened(IronChestUI& view, ChestItem* item);

  const std::vector<int>& ShuffledCoins() const { return shuffledCoins_; }
  const ChestOpenNumberRewards* CurrentPlan() const;

 private:
  Routine ActivateAfter(bool active, float delay);
  const ChestOpenNumberRewards& PlanOfCycle();
  void Unlock(Skin& skin);
  PlayerProfile* Profile() const;

  std::vector<int> shuffledCoins_;
  RoutineHandle delayRoutine_;
  EventToken rewardHiddenToken_ = 0;

  ServiceRef<ILevelRun> run_;
  ServiceRef<ITimeControl> timeControl_;
  ServiceRef<ISkinCatalog> catalogue_;
  ServiceRef<ISkinService> skinService_;
  ServiceRef<ISkinRewardPanel> rewardPanel_;
  ServiceRef<INewSkinScreen> newSkin_;
  ServiceRef<IAdPanel> adPanel_;
  ServiceRef<IHero> hero_;
  ServiceRef<ITranslator> translator_;
  ServiceRef<RandomSource> random_;
  ServiceRef<ISkinShop> skinShop_;
};

}  // namespace kf
