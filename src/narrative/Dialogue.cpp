#include "narrative/Dialogue.h"

#include "narrative/HintFit.h"
#include "narrative/ReplicaUI.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Objects.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kf {

KF_REGISTER_COMPONENT(Dialogue);

void Dialogue::Awake() { camera_ = Ref<kf::Camera>(Camera::main()); }

void Dialogue::ResetDialogueState() { isShowed_ = false; }

void Dialogue::Prepare(Canvas* canvas, Transform* replicasContainer, std::vector<AuthorReplicaUI> authors) {
  canvas_ = Ref<kf::Canvas>(canvas);
  container_ = Ref<Transform>(replicasContainer);
  authors_.clear();
  for (auto& a : authors)
    authors_.push_back(Author{a.Author, a.ReplicaUi, Ref<Transform>(a.AuthorTransform), a.AuthorTransform != nullptr,
                              a.Offset});
  if (!camera_) camera_ = Ref<kf::Camera>(Camera::main());
}

void Dialogue::ShowDialog() {
  StopRoutine(dialogueProcess_);
  dialogueProcess_ = StartRoutine(ShowProcess());
}

const Dialogue::Author* Dialogue::AuthorOf(const Replica& replica) const {
  const Author* found = nullptr;
  int count = 0;
  for (const Author& a : authors_)
    if (a.key == replica.Author) {
      found = &a;
      ++count;
    }
  return count == 1 ? found : nullptr;
}

Routine Dialogue::ShowProcess() {
  for (std::size_t i = 0; i < Replicas.size(); ++i) {
    const Replica line = Replicas[i];
    // 1. Exactly one speaker of that name.
    const Author* author = AuthorOf(line);
    if (!author) {
      Log::Error("dialogue \"", Name, "\": line ", i + 1, " is spoken by \"", line.Author,
                 "\", who is not one speaker of this dialogue; the line is left out");
      continue;
    }
    if (!author->bubble) {
      Log::Error("dialogue \"", Name, "\": \"", line.Author, "\" has no bubble template; line ", i + 1,
                 " is left out");
      continue;
    }
    // 2.
    GameObject* go = container_ ? Instantiate(*author->bubble, container_.get()) : Instantiate(*author->bubble);
    ReplicaUI* bubble = go ? go->GetComponentInChildren<ReplicaUI>(true) : nullptr;
    if (!bubble) {
      Log::Error("dialogue \"", Name, "\": the bubble of \"", line.Author, "\" has no ReplicaUI; the line is left out");
      if (go) Destroy(go);
      continue;
    }
    currentReplicaUi_ = Ref<ReplicaUI>(bubble);
    // 4. Placed at once (the bubble never shows where its template stands), once: it does not follow.
    bubble->SetReplica(line);
    if (author->hasTransform && author->at) {
      if (RectTransform* rect = bubble->RectTransform()) SetScreenSpacePos(*rect, author->at->position(), author->offset);
      bubble->SetSpeakerSide(SideOutOfView(author->at->position()));
    }
    // 3.
    co_await NextFrame{};
    // 5.
    if (!currentReplicaUi_) continue;
    bubble->ShowText();
    while (currentReplicaUi_ && !bubble->IsTextShowed()) co_await NextFrame{};
    // 6.
    co_await WaitSeconds{DelayBetweenReplicas};
    // 7. Hidden, not destroyed.
    if (currentReplicaUi_) bubble->SetActive(false);
  }
  isShowed_ = true;
}

void Dialogue::SetScreenSpacePos(RectTransform& rect, const Vec3& worldPosition, const glm::vec2& offset) const {
  const Canvas* canvas = canvas_.get();
  const Camera* cam = camera_.get();
  if (!canvas || !cam) return;
  const glm::vec2 size = canvas->size();
  const Vec3 v = cam->WorldToViewportPoint(worldPosition);
  glm::vec2 at(offset.x + v.x * size.x - size.x / 2, offset.y + v.y * size.y - size.y / 2);
  // A speaker out of the camera's view (the hero still in its elevator while the camera shows
  // the boss) or at the screen's edge keeps its whole bubble, tail tip included, inside the
  // screen's safe area, at the edge nearest to it: a line nobody can read is a line lost, and a
  // bubble cut by the screen's edge or a phone's rounded corner looks broken. The bubble (its
  // own size about its pivot, the tail's tip) is anchored at the canvas centre.
  const float k = canvas->EffectiveScale();
  const UiRect safe = SafeScreenArea(Canvas::ScreenSize());
  const glm::vec2 safeLo = (k > 0 ? safe.min / k : glm::vec2(0.0f)) - size / 2.0f;
  const glm::vec2 safeHi = (k > 0 ? safe.max() / k : size) - size / 2.0f;
  const glm::vec2 w = rect.sizeDelta;
  const glm::vec2 below = glm::max(rect.pivot * w, glm::vec2(0.0f));                   // pivot to the left/bottom edge
  const glm::vec2 above = glm::max((glm::vec2(1.0f) - rect.pivot) * w, glm::vec2(0.0f));  // pivot to the right/top edge
  const glm::vec2 lo = safeLo + below, hi = safeHi - above;
  rect.anchoredPosition = glm::clamp(at, glm::min(lo, hi), glm::max(lo, hi));
}

int Dialogue::SideOutOfView(const Vec3& worldPosition) const {
  const Camera* cam = camera_.get();
  if (!cam) return 0;
  const Vec3 v = cam->WorldToViewportPoint(worldPosition);
  return v.x < 0.0f ? -1 : v.x > 1.0f ? 1 : 0;
}

void Dialogue::SkipDialogue() {
  if (!dialogueProcess_.running()) return;
  StopRoutine(dialogueProcess_);
  if (ReplicaUI* bubble = currentReplicaUi_.get()) bubble->SetActive(false);
  isShowed_ = true;
}

void Dialogue::SkipCurrentReplica() {
  if (ReplicaUI* bubble = currentReplicaUi_.get()) bubble->ShowTextInstantly();
}

}  // namespace kf
