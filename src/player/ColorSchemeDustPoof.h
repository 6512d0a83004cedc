#pragma once
// One entry of the hero's dust-poof table: the dust a launch kicks up in the
// stages of one colour scheme (concrete grit in the city, soot in the
// factory, petals in the Japanese towers).
#include <string>

#include "platform/assets/Asset.h"
#include "platform/assets/Template.h"

namespace kf {

class FieldVisitor;

struct ColorSchemeDustPoof {
  std::string ColorScheme;  // the colour scheme's name ("CityColorScheme")
  AssetRef<Template> dustPoof;
  void Describe(FieldVisitor& f);
};

}  // namespace kf
