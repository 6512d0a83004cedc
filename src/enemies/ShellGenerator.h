#pragma once
// Makes a weapon's shell at the muzzle, looking along the barrel, flying, with
// the weapon's damage. Shells go under the stage's shell controller, so they
// leave with the stage.
namespace kf {

class Shell;
class Template;
class Weapon;

class ShellGenerator {
 public:
  // Null (logged) when the template holds no Shell.
  static Shell* CreateShell(const Template& shellTemplate, Weapon& weapon);
};

}  // namespace kf
