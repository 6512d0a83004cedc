#pragma once
// The damage relay on the hero's hit body: enemy shots find it on the object
// they hit and hand it their damage (the hero decides what a hit does).
namespace kf {

class IDamageRelay {
 public:
  virtual ~IDamageRelay() = default;
  virtual void AddDamag(int damage) = 0;
};

}  // namespace kf
