/*
 * Turns a shell template into a flying shell for a weapon. The barrel's direction is read once and
 * serves both the shell's first rotation and its flight. The caller gets the shell already moving
 * and may start it again in another direction, as Weapon::Launch does.
 */
#include "enemies/ShellGenerator.h"

#include "enemies/EnemyMath.h"
#include "enemies/Shell.h"
#include "enemies/ShellController.h"
#include "enemies/Weapon.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/log/Log.h"
#include "platform/scene/Objects.h"
#include "platform/scene/ServiceLocator.h"

namespace kf {

Shell* ShellGenerator::CreateShell(const Template& shellTemplate, Weapon& weapon) {
  auto* controller = weapon.Services().FindService<ShellController>();
  const Vec3 along = weapon.GetFireNormalize();
  GameObject* go = Instantiate(shellTemplate, weapon.GetPosFire(), enemymath::LookRotation(along),
                               controller ? &controller->transform() : nullptr);
  if (!go) return nullptr;
  auto* shell = go->GetComponent<Shell>();
  if (!shell) {
    Log::Error("shell template \"", shellTemplate.assetName(), "\" has no Shell on its root; the shot is lost");
    Destroy(go);
    return nullptr;
  }
  shell->SetParamsRigidbody();
  shell->StartFly(along);
  // The weapon's damage replaces the template's: by default 20 instead of 10.
  shell->Damage = weapon.Damage;
  // Only the pose changes here; the velocity set by StartFly stays.
  if (go->name.find("Shuriken") != std::string::npos) go->transform().SetEulerAngles(Vec3(0, -90, 0));
  return shell;
}

}  // namespace kf
