// The animation asset kinds: clips, controllers and rig templates.
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Template.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

template <class T>
std::shared_ptr<Asset> LoadText(const std::string& path, const std::string& name, std::string& error) {
  auto text = Files::ReadAll(path);
  if (!text) {
    error = path + ": cannot be read";
    return nullptr;
  }
  auto a = T::FromText(*text, path, error);
  if (a) a->SetAssetName(name);
  return a;
}

}  // namespace

void RegisterAnimationAssetKinds() {
  static bool done = false;
  if (done) return;
  done = true;
  AssetDatabase::RegisterKind(AnimationClip::kAssetKind, "anim/clips", ".json", &LoadText<AnimationClip>);
  AssetDatabase::RegisterKind(AnimatorController::kAssetKind, "anim/controllers", ".json",
                              &LoadText<AnimatorController>);
  // Rigs are templates of bone objects kept with the animation data; a
  // character template nests one, or code instantiates it by name.
  AssetDatabase::RegisterKind("rig", "anim/rigs", ".json",
                              [](const std::string& path, const std::string& name, std::string& error) {
                                std::shared_ptr<Asset> t = Template::FromFile(path, error);
                                if (t) t->SetAssetName(name);
                                return t;
                              });
}

namespace {
// Kinds are known before any scene or template is read.
const bool kAnimKindsRegistered = (RegisterAnimationAssetKinds(), true);
}  // namespace

}  // namespace kf
