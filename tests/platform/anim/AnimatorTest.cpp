/*
 * Small state machines are driven by hand, with Evaluate(seconds) or with engine frames from Step,
 * and then checked by state name, parameters and pose. HoldA keeps Arm at x 1 and HoldB at x 2, so
 * ArmX shows which clip is playing, or how far a blend between them has got. Behaviours are
 * registered here and then named by class name in the JSON. The recording one writes to a list
 * shared by the tests, which SetUp empties before each.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace kf::test {
namespace {

// Records what the animator tells its state behaviours.
std::vector<std::string>& Calls() {
  // The animator makes its behaviours from their names and a test holds no pointer to them, so
  // they report through this static list.
  static std::vector<std::string> c;
  return c;
}
class RecordingBehaviour : public StateBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { Calls().push_back("enter " + s.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
    // std::to_string prints six decimals, which is why the expected entries read like "0.200000"
    // and why tiny float errors from summed steps do not show.
    Calls().push_back("update " + s.name + " " + std::to_string(s.normalizedTime) + " " + std::to_string(s.length));
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { Calls().push_back("exit " + s.name); }
};
KF_REGISTER_STATE_BEHAVIOUR(RecordingBehaviour);

// Blends layer 1 in while its state plays, as the hero's attack layer does.
class LayerOnBehaviour : public StateBehaviour {
 public:
  // The layer index is fixed at 1, so a controller that uses this behaviour needs a second layer.
  void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 1); }
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override { a.SetLayerWeight(1, 0); }
};
KF_REGISTER_STATE_BEHAVIOUR(LayerOnBehaviour);

// Resets the animator from inside its own callback, as a hero respawn can.
class ResetOnExitBehaviour : public StateBehaviour {
 public:
  // The order matters: switching off and on puts parameters back to their defaults, so "Ready" has
  // to be set afterwards or it would be lost.
  void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
    a.SetEnabled(false);
    a.SetEnabled(true);
    a.SetBool("Ready", true);
  }
};
KF_REGISTER_STATE_BEHAVIOUR(ResetOnExitBehaviour);

// Neither transition has an exit time, so "Go" can be taken at any moment, and a duration of 0
// switches without a fade.
const char* kTwoStates = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
  "layers": [{"entry": "A", "states": [
    {"name": "A", "clip": "HoldA", "transitions": [
      {"to": "B", "conditions": [{"param": "Go"}], "duration": 0}]},
    {"name": "B", "clip": "HoldB", "transitions": [
      {"to": "A", "conditions": [{"param": "Go"}], "duration": 0}]}]}]})";

class AnimatorTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    // The clips last one second, so in these states normalised time equals seconds played. LoopA
    // differs from HoldA just in looping.
    PutClip("HoldA", HoldArmX(1, 1));
    PutClip("HoldB", HoldArmX(2, 1));
    PutClip("LoopA", HoldArmX(1, 1, true));
    Calls().clear();
  }
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndResets) {
  Animator* a = AddAnimator(kTwoStates);
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "A");
  EXPECT_FLOAT_EQ(ArmX(), 1);
  a->SetTrigger("Go");
  a->Evaluate(0.1f);
  // B also leaves on "Go": had the trigger not been used up, it would bounce back.
  a->Evaluate(0.1f);
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "B");
  EXPECT_FALSE(a->GetTrigger("Go"));
  EXPECT_FLOAT_EQ(ArmX(), 2);
}

// With no "entry" the layer starts in its first state, A. A's transition has an exit time but no
// condition, so passing 0.5 (at 0.3, then at 0.6) moves to B without using up the trigger, which
// is still there for B's transition.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"states": [
      {"name": "A", "clip": "HoldA", "transitions": [{"to": "B", "exitTime": 0.5, "duration": 0}]},
      {"name": "B", "clip": "HoldB", "transitions": [{"to": "C", "conditions": [{"param": "Go"}], "duration": 0}]},
      {"name": "C", "clip": "HoldA"}]}]})");
  a->SetTrigger("Go");  // set while no transition can take it yet
  a->Evaluate(0.3f);
  EXPECT_EQ(State(a), "A");
  EXPECT_TRUE(a->GetTrigger("Go"));
  a->Evaluate(0.3f);  // A -> B at its exit time
  a->Evaluate(0.1f);  // B -> C on the kept trigger
  EXPECT_EQ(State(a), "C");
  EXPECT_FALSE(a->GetTrigger("Go"));
}

TEST_F(AnimatorTest, BoolConditionWaitsForExitTime) {
  struct Case {
    bool loop;
    float setAt;      // when the bool becomes true
    float firedBy;    // the transition has happened by then
    float notBefore;  // and not yet at this time
  };
  // One-shot state: fires at 0.75 once the bool holds, or at once if it comes later.
  // Looping state: only when the loop passes 0.75 again.
  const Case cases[] = {{false, 0.0f, 0.8f, 0.7f}, {false, 1.2f, 1.25f, 1.15f}, {true, 0.9f, 1.8f, 1.7f}};
  // In steps of 0.05, the first case has the bool from the start and leaves at 0.75, between the
  // checks at 0.7 and 0.8. The second sets it at 1.2, long past the exit time, and leaves on the
  // very next step, 1.25. The third loops and has missed 0.75 when the bool comes at 0.9, so it
  // leaves at 1.75, between 1.7 and 1.8.
  for (const Case& c : cases) {
    SCOPED_TRACE("loop " + std::to_string(c.loop) + " set at " + std::to_string(c.setAt));
    // Each case gets its own object with its own Arm child, so no state or parameter carries over
    // from the case before.
    auto* go = scene().CreateObject("C");
    scene().CreateObject("Arm", &go->transform());
    auto* a = go->AddComponent<Animator>();
    a->SetController(MakeController(std::string(R"({
      "parameters": [{"name": "Ready", "type": "bool"}],
      "layers": [{"states": [
        {"name": "A", "clip": ")") + (c.loop ? "LoopA" : "HoldA") + R"(", "transitions": [
          {"to": "B", "conditions": [{"param": "Ready"}], "exitTime": 0.75, "duration": 0}]},
        {"name": "B", "clip": "HoldB"}]}]})"));
    const float dt = 0.05f;
    float t = 0;
    std::string atNotBefore, atFiredBy;
    for (int i = 0; i < 60; ++i) {
      // The small allowance is there because t is a sum of float steps and may land just under
      // setAt. The bool is set before Evaluate, so the step that starts at setAt already sees it.
      if (t + 1e-4f >= c.setAt) a->SetBool("Ready", true);
      a->Evaluate(dt);
      t += dt;
      // The tolerance is far smaller than the 0.05 step, so just one step matches each time. Sixty
      // steps reach 3 seconds, past the latest check at 1.8.
      if (std::abs(t - c.notBefore) < 1e-3f) atNotBefore = a->GetCurrentStateInfo(0).name;
      if (std::abs(t - c.firedBy) < 1e-3f) atFiredBy = a->GetCurrentStateInfo(0).name;
    }
    EXPECT_EQ(atNotBefore, "A");
    EXPECT_EQ(atFiredBy, "B");
  }
}

TEST_F(AnimatorTest, BehaviourGetsEnterUpdateExitInOrderWithNormalisedTime) {
  PutClip("Half", HoldArmX(3, 0.5f));
  Animator* a = AddAnimator(R"({
    "layers": [{"states": [
      {"name": "A", "clip": "Half", "behaviours": ["RecordingBehaviour"],
       "transitions": [{"to": "B", "exitTime": 1, "duration": 0.2}]},
      {"name": "B", "clip": "HoldB"}]}]})");
  // Each 0.1 s step is 0.2 of the half-second clip. The fifth step reaches 1.0 and starts the
  // fade, the sixth still updates A at 1.2 since normalised time is not cut off at 1, and the
  // seventh ends the fade, so A gets its exit instead of another update. The eighth adds nothing,
  // as B has no behaviour.
  for (int i = 0; i < 8; ++i) a->Evaluate(0.1f);
  // The fade into B starts at normalised time 1 (0.5 s) and lasts 0.2 s; A gets
  // updates throughout, with its normalised time and its clip length.
  const std::vector<std::string> expected = {
      "enter A",
      "update A 0.200000 0.500000",
      "update A 0.400000 0.500000",
      "update A 0.600000 0.500000",
      "update A 0.800000 0.500000",
      "update A 1.000000 0.500000",
      "update A 1.200000 0.500000",
      "exit A"};
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(State(a), "B");
}

TEST_F(AnimatorTest, CrossFadeBlendsThePose) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"states": [
      {"name": "A", "clip": "HoldA", "transitions": [{"to": "B", "conditions": [{"param": "Go"}], "duration": 0.4}]},
      {"name": "B", "clip": "HoldB"}]}]})");
  a->Evaluate(0.1f);
  a->SetTrigger("Go");
  // A step of zero takes the transition without using up any of the fade, so the 0.2 s below is
  // exactly half of 0.4 s: halfway from 1 to 2 is 1.5. Until the fade ends, A stays the current
  // state and B is the next one.
  a->Evaluate(0.0f);  // the fade starts
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(a->GetNextStateInfo(0).name, "B");
  a->Evaluate(0.2f);
  EXPECT_NEAR(ArmX(), 1.5f, 1e-4f);
  a->Evaluate(0.2f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FLOAT_EQ(ArmX(), 2);
}

TEST_F(AnimatorTest, BonesAClipDoesNotTouchReturnToRest) {
  // Moved before the animator is added, so 7 is the rest value. Still has no curve for Arm, so in
  // B the bone must go back to 7 and not keep the 1 that HoldA left.
  arm->transform().SetLocalPosition(Vec3(7, 0, 0));
  PutClip("Still", R"({"length": 1, "curves": [{"path": "Hand", "position": [[0, [0, -1, 0]]]}]})");
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"states": [
      {"name": "A", "clip": "HoldA", "transitions": [{"to": "B", "conditions": [{"param": "Go"}], "duration": 0}]},
      {"name": "B", "clip": "Still"}]}]})");
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(ArmX(), 1);
  a->SetTrigger("Go");
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(ArmX(), 7);
}

TEST_F(AnimatorTest, LayerWeightChangesThePose) {
  Animator* a = AddAnimator(R"({
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "HoldA"}]},
               {"name": "Attack", "weight": 0, "states": [{"name": "Swing", "clip": "HoldB"}]}]})");
  EXPECT_EQ(a->GetLayerIndex("Attack"), 1);
  // The upper layer is mixed over the base by its weight: 1 + w * (2 - 1), so a weight of 0.25
  // puts Arm at 1.25.
  for (float w : {0.0f, 0.25f, 1.0f}) {
    a->SetLayerWeight(1, w);
    a->Evaluate(0.1f);
    EXPECT_NEAR(ArmX(), 1 + w, 1e-5f) << "weight " << w;
  }
}

TEST_F(AnimatorTest, AttackStateBlendsItsLayerInAndOut) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Attack", "type": "trigger"}],
    "layers": [{"states": [{"name": "A", "clip": "HoldA"}]},
               {"name": "Attack", "states": [
                 {"name": "Empty", "transitions": [{"to": "Swing", "conditions": [{"param": "Attack"}], "duration": 0}]},
                 {"name": "Swing", "clip": "HoldB", "behaviours": ["LayerOnBehaviour"],
                  "transitions": [{"to": "Empty", "exitTime": 1, "duration": 0}]}]}]})");
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(ArmX(), 1);
  a->SetTrigger("Attack");
  // One step both enters Swing and shows its pose: the weight set in OnStateEnter already counts
  // for the pose written in the same Evaluate.
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
  EXPECT_FLOAT_EQ(ArmX(), 2);
  // These 1.2 s carry Swing past its exit time of 1. Leaving it sets the weight back to 0, and
  // Empty has no clip, so the base layer's x of 1 shows again.
  for (int i = 0; i < 12; ++i) a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  EXPECT_FLOAT_EQ(ArmX(), 1);
}

// The mask "Arm/Fore" covers the bones below it as well: Hand takes the layer's y of -3 in place
// of its rest -1, while Arm, above the mask, keeps the base layer's 1 and not 5.
TEST_F(AnimatorTest, MaskedLayerLeavesOtherBonesAlone) {
  PutClip("Both", R"({"length": 1, "curves": [
    {"path": "Arm", "position": [[0, [5, 0, 0]]]},
    {"path": "Arm/Fore/Hand", "position": [[0, [0, -3, 0]]]}]})");
  Animator* a = AddAnimator(R"({
    "layers": [{"states": [{"name": "A", "clip": "HoldA"}]},
               {"weight": 1, "mask": ["Arm/Fore"], "states": [{"name": "S", "clip": "Both"}]}]})");
  a->Evaluate(0.1f);
  EXPECT_FLOAT_EQ(ArmX(), 1);
  EXPECT_FLOAT_EQ(hand->transform().localPosition().y, -3);
}

TEST_F(AnimatorTest, DisableEnableRestartsAtEntryWithDefaults) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "IsGrounded", "type": "bool", "default": false}],
    "layers": [{"entry": "A", "states": [
      {"name": "A", "clip": "HoldA", "transitions": [{"to": "B", "conditions": [{"param": "Go"}], "duration": 0}]},
      {"name": "B", "clip": "HoldB"}]},
      {"name": "Top", "weight": 0.5, "states": [{"name": "T", "clip": "HoldB"}]}]})");
  a->SetTrigger("Go");
  a->SetBool("IsGrounded", true);
  a->SetLayerWeight(1, 1);
  Step(3);
  EXPECT_EQ(State(a), "B");
  a->SetEnabled(false);
  Step(2);
  EXPECT_EQ(State(a), "B");  // disabled: holds
  a->SetEnabled(true);
  // Read before another frame runs: enabling by itself goes back to the entry state at time zero,
  // with default parameters and the layer weight from the JSON, 0.5 and not the 1 set above.
  EXPECT_EQ(State(a), "A");
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, 0);
  EXPECT_FALSE(a->GetBool("IsGrounded"));
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  Step(2);
  EXPECT_EQ(State(a), "A");
}

TEST_F(AnimatorTest, AnyStateJumpsFromEveryStateButNotIntoItself) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Hit", "type": "trigger"}],
    "layers": [{"states": [
      {"name": "A", "clip": "HoldA"}, {"name": "Fall", "clip": "HoldB"}],
      "anyState": [{"to": "Fall", "conditions": [{"param": "Hit"}], "duration": 0}]}]})");
  Calls().clear();
  a->SetTrigger("Hit");
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "Fall");
  a->SetTrigger("Hit");
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "Fall");
  EXPECT_TRUE(a->GetTrigger("Hit"));  // nothing used it
  // The first step enters Fall at time 0 and the second adds 0.1. A jump from Fall into itself
  // would have put the time back to 0.
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.1f, 1e-5f);  // not restarted
}

TEST_F(AnimatorTest, PlayAndUnscaledTime) {
  Animator* a = AddAnimator(kTwoStates);
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Scaled time stands still from here on, so any progress in B comes from unscaled time.
  Time::SetTimeScale(0);
  a->Play("B");
  // This frame starts B at time 0; the next thirty then add half a second, which is 0.5 of the
  // one-second clip.
  Step(1);
  Step(30);
  EXPECT_EQ(State(a), "B");
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  // The time scale belongs to Time and not to this animator, so it is put back here. The checks
  // above do not end the test when they fail, so this line still runs.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ABehaviourMayRestartItsAnimator) {
  Animator* a = AddAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
    "layers": [{"states": [
      {"name": "A", "clip": "HoldA", "behaviours": ["ResetOnExitBehaviour", "RecordingBehaviour"],
       "transitions": [{"to": "B", "conditions": [{"param": "Go"}], "duration": 0}]},
      {"name": "B", "clip": "HoldB", "behaviours": ["RecordingBehaviour"]}]}]})");
  a->Evaluate(0.1f);
  a->SetTrigger("Go");
  a->Evaluate(0.1f);  // A exits, its behaviour restarts the animator mid-update
  a->Evaluate(0.1f);
  // The restart wins over the transition under way: the animator is back in its entry state A,
  // although "Go" was leading to B.
  EXPECT_EQ(State(a), "A");
  EXPECT_TRUE(a->GetBool("Ready"));  // set after the restart was asked for, so it stands
  EXPECT_EQ(Calls().front(), "enter A");
  // The entry ends in a time and a length, so just its start is compared; rfind with position 0
  // matches at the beginning of the string or not at all.
  EXPECT_EQ(Calls().back().rfind("update A", 0), 0u) << Calls().back();
}

TEST_F(AnimatorTest, UnknownParameterIsLoggedOnceAndIgnored) {
  Animator* a = AddAnimator(kTwoStates);
  // The capture starts before the bad calls so that it sees their messages. The two calls with
  // "Nope" must give one message between them, while using a known name as the wrong type gives a
  // different one.
  LogCapture log;
  a->SetBool("Nope", true);
  a->SetBool("Nope", true);
  a->SetFloat("Go", 1);  // a trigger, not a float
  int mentions = 0;
  for (auto& [l, m] : log.messages()) mentions += m.find("\"Nope\"") != std::string::npos;
  EXPECT_EQ(mentions, 1);
  EXPECT_TRUE(log.Contains("\"Go\" is a trigger"));
  // SetFloat on the trigger must not have set it, or this step would move A to B.
  a->Evaluate(0.1f);
  EXPECT_EQ(State(a), "A");
}

}  // namespace
}  // namespace kf::test
