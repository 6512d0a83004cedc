/*
 * Gives each test its own engine and default settings, advances it in fixed steps, and records
 * what objects are told. SetUp() must run before any helper, since they all create objects in the
 * scene it picks up. Tests that compare several runs call SetUp() and TearDown() themselves inside
 * a loop, so both can be repeated.
 */
#pragma once
// A headless engine with the physics module and helpers that build small scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Objects.h"
#include "platform/storage/Files.h"

namespace kf::test {

// "B3": built by appending (GCC 12's -Wrestrict misfires on "B" + std::to_string(3) in release builds).
inline std::string Numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// Writes down every contact and trigger report its object hears.
class Recorder : public Component {
 public:
  // Enters and exits are logged in the order heard, collisions as "enter mine|theirs" and triggers
  // as "tenter other". Stays are only counted.
  std::vector<std::string> log;
  // Copies, so a test can inspect a contact after the callback has returned.
  std::vector<Collision> enters;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  // -1 means no such report yet.
  std::int64_t lastTriggerEnterFrame = -1, lastTriggerExitFrame = -1;

  // A collision's collider can be null when that side was destroyed before the report arrived.
  static std::string Name(Collider* c) { return c ? c->gameObject().name : "?"; }
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnter;
    enters.push_back(c);
    log.push_back("enter " + Name(c.thisCollider()) + "|" + Name(c.collider()));
  }
  void OnCollisionStay(const Collision&) override { ++collisionStay; }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExit;
    log.push_back("exit " + Name(c.thisCollider()) + "|" + Name(c.collider()));
  }
  void OnTriggerEnter(Collider& o) override {
    ++triggerEnter;
    lastTriggerEnterFrame = Time::frameCount();
    log.push_back("tenter " + Name(&o));
  }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider& o) override {
    ++triggerExit;
    lastTriggerExitFrame = Time::frameCount();
    log.push_back("texit " + Name(&o));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old engine goes first; plain assignment below would build the new one while the old
    // still lived.
    engine_.reset();
    // The settings are shared and outlive an engine, so one test's changes would leak into the
    // next. They are reset before the module is created.
    PhysicsSettings::Get() = PhysicsSettings();
    engine_ = std::make_unique<Engine>();
    engine_->AddModule(std::make_unique<PhysicsModule>());
    scene_ = &engine_->scenes().active();
    engine_->Step(0);  // the engine's first frame only starts its clock
  }
  void TearDown() override {
    engine_.reset();
    PhysicsSettings::Get() = PhysicsSettings();
  }

  Scene& scene() { return *scene_; }
  // One frame holding exactly one 0.02 s physics step.
  void Steps(int n) {
    // The frame length matches the default fixed step. A test that changes the fixed step must
    // call engine_->Step itself with the new length.
    for (int i = 0; i < n; ++i) engine_->Step(0.02);
  }

  GameObject* Object(const std::string& name, const Vec3& pos, const char* layer = "Default") {
    GameObject* go = scene_->CreateObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(Layers::NameToLayer(layer));
    return go;
  }
  // Without a Rigidbody the box is scenery that gravity does not move. The size is full edge
  // lengths: height 1 centred at y = -0.5 puts the top at 0.
  GameObject* StaticBox(const std::string& name, const Vec3& pos, const Vec3& size, const char* layer = "Map",
                        std::shared_ptr<PhysicMaterial> mat = nullptr) {
    GameObject* go = Object(name, pos, layer);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    if (mat) b->SetSharedMaterial(mat);
    return go;
  }
  // A hero-like body: capsule of radius 0.5, height 2, free in the X/Y plane.
  GameObject* Capsule(const std::string& name, const Vec3& pos, const char* layer = "Player",
                      std::shared_ptr<PhysicMaterial> mat = nullptr) {
    GameObject* go = Object(name, pos, layer);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    // The height includes both round caps, so the capsule rests with its centre 1 above the floor.
    c->SetHeight(2.0f);
    if (mat) c->SetSharedMaterial(mat);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    return go;
  }
  // Unlike Capsule, nothing is frozen: a ball may roll and leave the plane.
  GameObject* Ball(const std::string& name, const Vec3& pos, float r, const char* layer = "Default") {
    GameObject* go = Object(name, pos, layer);
    go->AddComponent<SphereCollider>()->SetRadius(r);
    go->AddComponent<Rigidbody>();
    return go;
  }
  static std::shared_ptr<PhysicMaterial> Material(float friction, float bounce,
                                                  PhysicMaterialCombine fc = PhysicMaterialCombine::Average,
                                                  PhysicMaterialCombine bc = PhysicMaterialCombine::Average) {
    auto m = std::make_shared<PhysicMaterial>();
    // Equal static and dynamic friction leave a single coefficient for tests to calculate with.
    m->dynamicFriction = m->staticFriction = friction;
    m->bounciness = bounce;
    m->frictionCombine = fc;
    m->bounceCombine = bc;
    return m;
  }

  std::unique_ptr<Engine> engine_;
  // Belongs to the engine, so it is valid only between SetUp() and TearDown().
  Scene* scene_ = nullptr;
};

}  // namespace kf::test
