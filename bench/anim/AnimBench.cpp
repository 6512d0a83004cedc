// 30 animated characters with two layers and cross-fades: the cost of one
// frame's animation update (state machines, sampling, blending, writing bones).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/Instantiate.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Objects.h"

namespace kf {
namespace {

// Each row is a bone name and the path of its parent below the character root, empty for the top
// bone. Parents must stand before their children, because Crowd looks each parent up among the
// bones it has already made. PutClip's loop bound of 16 matches the row count, so change both
// together.
const char* kBones[][2] = {{"Hips", ""},
                           {"Spine", "Hips"},
                           {"Chest", "Hips/Spine"},
                           {"Head", "Hips/Spine/Chest"},
                           {"LeftUpperArm", "Hips/Spine/Chest"},
                           {"LeftLowerArm", "Hips/Spine/Chest/LeftUpperArm"},
                           {"LeftHand", "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm"},
                           {"RightUpperArm", "Hips/Spine/Chest"},
                           {"RightLowerArm", "Hips/Spine/Chest/RightUpperArm"},
                           {"RightHand", "Hips/Spine/Chest/RightUpperArm/RightLowerArm"},
                           {"LeftUpperLeg", "Hips"},
                           {"LeftLowerLeg", "Hips/LeftUpperLeg"},
                           {"LeftFoot", "Hips/LeftUpperLeg/LeftLowerLeg"},
                           {"RightUpperLeg", "Hips"},
                           {"RightLowerLeg", "Hips/RightUpperLeg"},
                           {"RightFoot", "Hips/RightUpperLeg/RightLowerLeg"}};

// Row 0 has no parent and gives "Hips"; row 3 gives "Hips/Spine/Chest/Head".
std::string BonePath(int i) {
  std::string p = kBones[i][1];
  return p.empty() ? kBones[i][0] : p + "/" + kBones[i][0];
}

// A five-key clip turning every bone (and bobbing the hips).
void PutClip(const std::string& name, float amp, float length) {
  std::string j = R"({"loop": true, "length": )" + std::to_string(length) + R"(, "interpolation": "smooth", "curves": [)";
  // The hips sink to 0.9 at half length and return to their starting 0.95, so the bob joins up
  // when the clip loops.
  j += R"({"path": "Hips", "position": [[0, [0, 0.95, 0]], [)" + std::to_string(length / 2) +
       R"(, [0, 0.9, 0]], [)" + std::to_string(length) + R"(, [0, 0.95, 0]]]})";
  for (int b = 0; b < 16; ++b) {
    // The leading comma is right even for bone 0, since the hips' position curve is already in the
    // array.
    j += R"(, {"path": ")" + BonePath(b) + R"(", "rotation": [)";
    for (int k = 0; k <= 4; ++k) {
      // The sign flips from key to key and the swing grows by 5% of amp per bone: with amp 35,
      // bone 2 scales by 1.1 and goes -38.5, 38.5, -38.5, 38.5 over keys 0 to 3.
      float a = (k % 2 ? amp : -amp) * (k == 4 ? -1 : 1) * (1 + b * 0.05f);
      // The last key repeats the first, so the rotation does not jump at the loop point.
      if (k == 4) a = -amp * (1 + b * 0.05f);
      // Keys sit at quarters of the length: a 0.6 clip has them at 0, 0.15, 0.3, 0.45 and 0.6.
      j += (k ? ", [" : "[") + std::to_string(length * k / 4) + ", [" + std::to_string(a) + ", " +
           std::to_string(a / 3) + ", 0]]";
    }
    j += "]}";
  }
  j += "]}";
  std::string err;
  auto clip = AnimationClip::FromText(j, name, err);
  if (!clip) throw std::runtime_error(err);
  // Stored under the same name that the controller text in Crowd uses for its "clip" entries.
  AssetDatabase::Put(AnimationClip::kAssetKind, name, clip);
}

// Builds the clips, one controller shared by all characters, and count skeletons in the active
// scene. The animators are raw pointers to components in the engine's scene, so use them only
// while this Crowd lives. Character c is advanced c * 7 frames beforehand: the last of 30 starts
// 203 frames, about 3.4 seconds, in.
struct Crowd {
  Engine engine;
  std::vector<Animator*> animators;
  explicit Crowd(int count) {
    PutClip("BenchRun", 35, 0.6f);
    PutClip("BenchStay", 8, 1.5f);
    PutClip("BenchAttack", 60, 0.4f);
    std::string err;
    // Base layer: run and stay fade into each other every cycle; the attack
    // layer (upper body) loops at half weight, fading between two speeds.
    auto ctrl = AnimatorController::FromText(R"({
      "layers": [
        {"name": "Base", "states": [
          {"name": "Run", "clip": "BenchRun", "transitions": [{"to": "Stay", "exitTime": 0.7, "duration": 0.25}]},
          {"name": "Stay", "clip": "BenchStay", "transitions": [{"to": "Run", "exitTime": 0.6, "duration": 0.25}]}]},
        {"name": "Attack", "weight": 0.5, "mask": ["Hips/Spine"], "states": [
          {"name": "A1", "clip": "BenchAttack", "transitions": [{"to": "A2", "exitTime": 0.5, "duration": 0.2}]},
          {"name": "A2", "clip": "BenchAttack", "speed": 1.5, "transitions": [{"to": "A1", "exitTime": 0.5, "duration": 0.2}]}]}]})",
                                             "bench", err);
    if (!ctrl) throw std::runtime_error(err);
    Scene& scene = engine.scenes().active();
    for (int c = 0; c < count; ++c) {
      GameObject* root = scene.CreateObject("Character" + std::to_string(c));
      for (auto& b : kBones) {
        // Find starts at this character's root, so equal bone names in other characters do not
        // clash.
        Transform* parent = std::string(b[1]).empty() ? &root->transform() : root->transform().Find(b[1]);
        GameObject* bone = scene.CreateObject(b[0], parent);
        // The hips start at the height of the clip's first position key.
        bone->transform().SetLocalPosition(Vec3(0, std::string(b[0]) == "Hips" ? 0.95f : -0.3f, 0));
      }
      root->AddComponent<HumanoidRig>();
      auto* a = root->AddComponent<Animator>();
      a->SetController(ctrl);
      animators.push_back(a);
      // Stagger them so fades overlap at different moments.
      for (int i = 0; i < c * 7; ++i) a->Evaluate(1.0f / 60);
    }
  }
};

void BM_AnimateThirtyCharacters(benchmark::State& state) {
  Crowd crowd(30);
  for (auto _ : state) {
    // Calling Evaluate directly leaves the rest of the engine's frame out of the timing. Animators
    // carry their state from one iteration to the next, so the result averages over many phases of
    // the fades.
    for (Animator* a : crowd.animators) a->Evaluate(1.0f / 60);
    // Makes the compiler treat the written memory as observed, so it cannot drop those writes.
    benchmark::ClobberMemory();
  }
  state.SetLabel("one frame, 30 characters, 2 layers");
}
BENCHMARK(BM_AnimateThirtyCharacters)->Unit(benchmark::kMicrosecond);

// The same with the shipped rig (primitive parts under the bones, the aiming
// solvers) and the demo's hero controller: real clips, a cross-fade at every
// state change, the attack swinging on the upper-body layer.
void BM_AnimateThirtyShippedHeroes(benchmark::State& state) {
  Engine engine;
  // The asset kinds are registered before the two loads below ask for them.
  RegisterAnimationAssetKinds();
  // The cast gives null for a missing asset as well as for one of another type, so the single
  // check below covers both.
  auto rig = std::dynamic_pointer_cast<Template>(AssetDatabase::Load("rig", "Humanoid"));
  auto ctrl = std::dynamic_pointer_cast<AnimatorController>(AssetDatabase::Load("animator", "AnimDemoHero"));
  if (!rig || !ctrl) {
    state.SkipWithError("shipped rig or controller missing");
    return;
  }
  std::vector<Animator*> animators;
  for (int c = 0; c < 30; ++c) {
    GameObject* go = Instantiate(*rig);
    go->transform().SetPosition(Vec3(c * 1.5f, 0, 0));
    auto* a = go->GetComponent<Animator>();
    a->SetController(ctrl);
    // Staggers the heroes by 23 frames each, up to 667 frames (about 11 seconds) for the last,
    // outside the timed loop.
    for (int i = 0; i < c * 23; ++i) a->Evaluate(1.0f / 60);
    animators.push_back(a);
  }
  for (auto _ : state) {
    for (Animator* a : animators) a->Evaluate(1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.SetLabel("one frame, 30 shipped heroes");
}
BENCHMARK(BM_AnimateThirtyShippedHeroes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kf

// Defines the global main that runs both benchmarks, so it stands outside the namespaces and may
// appear only once per executable.
BENCHMARK_MAIN();
