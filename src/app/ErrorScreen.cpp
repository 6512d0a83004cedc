/*
 * Builds two pieces of interface entirely from code: a full-screen page for a failure the game
 * cannot go on from, and a banner shown while progress is not being saved. Both start from a root
 * object with its own canvas and place children by anchor fractions, so neither needs a scene file
 * or template, which may be the very data that failed to load. The page replaces the active scene
 * and runs its own frame loop until it returns an exit code. The banner lives in the persistent
 * scene and is updated from outside, once per frame.
 */
#include "app/ErrorScreen.h"

#include <SDL.h>

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kf {

namespace {
// A rect stretched over `min`..`max` of its parent, inset by `inset` canvas units.
RectTransform* Stretch(Scene& scene, Transform* parent, const char* name, glm::vec2 min, glm::vec2 max,
                       glm::vec2 inset = {0, 0}) {
  GameObject* go = scene.CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = min;
  rt->anchorMax = max;
  // The inset is taken off both sides of an axis, hence the doubling: an inset of 10 makes the
  // rect 20 units smaller than its anchors span. With the default of zero it fills that span
  // exactly.
  rt->sizeDelta = -2.0f * inset;
  return rt;
}

Text* Label(Scene& scene, Transform* parent, const char* name, glm::vec2 min, glm::vec2 max, const std::string& text,
            float size, TextAnchor anchor, const Color& color) {
  Text* t = Stretch(scene, parent, name, min, max)->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->bestFit = true;
  t->fontSizeMax = size;
  // Best fit may shrink the text to half the requested size, so a title of 72 can go down to 36.
  // Long details such as file paths need this room.
  t->fontSizeMin = size * 0.5f;
  t->alignment = anchor;
  t->color = color;
  return t;
}

// The root has no parent and carries its own canvas. The sorting order decides what covers what:
// the error page uses 1000 and the save banner 900, so the page stays above a banner that is still
// up.
GameObject* Overlay(Scene& scene, const char* name, int sortingOrder) {
  GameObject* root = scene.CreateObject(name);
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return root;
}
}  // namespace

// Only the title and the hint follow the language; the detail is passed on as it came.
StartFailure DamagedData(const std::string& detail, bool russian) {
  return {russian ? "Данные игры повреждены" : "The game's data is damaged", detail,
          russian ? "Ваш прогресс не тронут. Переустановите игру, чтобы восстановить её данные."
                  : "Your progress is untouched. Reinstalling the game repairs its data."};
}

StartFailure SaveInUse(const std::string& path, bool russian) {
  return {russian ? "Сохранение занято другой программой" : "Your saved game is in use by another program", path,
          russian ? "Ваш прогресс не тронут. Закройте ту программу и запустите игру снова."
                  : "Your progress is untouched. Close that program and start the game again."};
}

int RunErrorScreen(Engine& engine, const StartFailure& failure, long long maxFrames) {
  // Reported to the log and stderr before any scene work, so the reason is on record even if
  // drawing goes wrong.
  Log::Error(failure.title, ": ", failure.detail);
  std::fprintf(stderr, "kestrel-fall: %s: %s\n", failure.title.c_str(), failure.detail.c_str());
  Scene& scene = engine.scenes().ResetActive("Error");
  GameObject* root = Overlay(scene, "ErrorScreen", 1000);
  Transform* r = &root->transform();
  Stretch(scene, r, "Backdrop", {0, 0}, {1, 1})->gameObject().AddComponent<Image>()->color = {0.09f, 0.10f, 0.13f, 1};
  // Panel: a lighter card in the middle, clear of the screen's edges.
  auto* card = Stretch(scene, r, "Card", {0.12f, 0.16f}, {0.88f, 0.84f});
  card->gameObject().AddComponent<Image>()->color = {0.16f, 0.18f, 0.23f, 1};
  // Anchors below are fractions of the card, not the screen. The card takes 0.68 of the screen's
  // height, so the stripe's 0.03 comes to about 2% of the screen.
  Transform* c = &card->transform();
  Stretch(scene, c, "Stripe", {0, 0.97f}, {1, 1})->gameObject().AddComponent<Image>()->color = {0.95f, 0.45f, 0.2f, 1};
  Label(scene, c, "Title", {0.06f, 0.66f}, {0.94f, 0.92f}, failure.title, 72, TextAnchor::MiddleCenter, {1, 1, 1, 1});
  Label(scene, c, "Detail", {0.06f, 0.30f}, {0.94f, 0.64f}, failure.detail, 40, TextAnchor::MiddleCenter,
        {0.86f, 0.88f, 0.92f, 1});
  Label(scene, c, "Hint", {0.06f, 0.06f}, {0.94f, 0.26f}, failure.hint, 34, TextAnchor::MiddleCenter,
        {0.62f, 0.66f, 0.74f, 1});
  if (auto* mc = engine.manualClock()) {
    // Headless: one frame to draw it (a screenshot shows it), then out with a failure.
    mc->Advance(1.0 / 60.0);
    engine.Frame();
    return 3;
  }
  // A negative limit runs until quit is requested, and a limit of 0 draws nothing. The manual
  // clock path above ignores the limit.
  for (long long f = 0; !engine.quitRequested() && (maxFrames < 0 || f < maxFrames); ++f) engine.Frame();
  return 3;
}

void TellAlreadyRunning(const std::string& why, bool headless) {
  std::fprintf(stderr, "kestrel-fall: %s\n", why.c_str());
  // The box waits for a click, which would hang an unattended run. SDL allows this call before it
  // is initialised, and main makes it before an engine exists.
  if (!headless)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kestrel Fall",
                             (why + ". Switch to the game that is running, or close it first.").c_str(), nullptr);
}

void SaveNotice::Update(Engine& engine, Reason reason, bool russian) {
  // Called every frame, so an unchanged reason must cost nothing. The language is therefore read
  // only when the reason changes and a banner is built.
  if (reason == shown_) return;
  Scene& scene = engine.scenes().persistent();
  if (GameObject* old = banner_.get()) scene.Destroy(old);
  // Cleared before the early return, so Reason::None leaves no reference to the destroyed banner.
  // A switch from InUse to Unwritable passes through here too and builds a fresh one.
  banner_ = Ref<GameObject>();
  shown_ = reason;
  if (reason == Reason::None) return;
  GameObject* banner = Overlay(scene, "SaveNotice", 900);
  banner_ = Ref<GameObject>(banner);
  Transform* r = &banner->transform();
  auto* bar = Stretch(scene, r, "Bar", {0.14f, 0.012f}, {0.86f, 0.07f});
  bar->gameObject().AddComponent<Image>()->color = {0.55f, 0.12f, 0.1f, 0.92f};
  const char* text =
      reason == Reason::InUse
          ? (russian ? "Прогресс пока не сохраняется: файл занят другой программой. Он сохранится, когда файл освободится."
                     : "Progress can't be saved right now: another program is using the save. It will be saved once it's free.")
          : (russian ? "Прогресс не сохраняется: папку с сохранением нельзя открыть. Прежнее сохранение не тронуто."
                     : "Progress can't be saved: the save folder can't be used. Your earlier save is untouched.");
  Label(scene, &bar->transform(), "Text", {0.03f, 0}, {0.97f, 1}, text, 26, TextAnchor::MiddleCenter, {1, 1, 1, 1});
}

}  // namespace kf
