#include "Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "GameScenarios.h"
#include "InputScenarios.h"
#include "core/BaseLevel.h"
#include "core/DifficultyRepository.h"
#include "core/EndElevator.h"
#include "core/FileSystem.h"
#include "core/GameHandler.h"
#include "core/LevelParams.h"
#include "core/LevelRepeat.h"
#include "core/LoadingScreen.h"
#include "core/SceneLoad.h"
#include "core/Stage.h"
#include "core/StartElevator.h"
#include "enemies/EnemyControll.h"
#include "enemies/IEnemies.h"
#include "platform/log/Log.h"
#include "platform/scene/Layers.h"
#include "platform/services/RandomSource.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"
#include "player/CameraControll.h"
#include "player/HoverJump.h"
#include "player/LineTrajectory.h"
#include "player/PhysicsBridge.h"
#include "player/Player.h"
#include "player/PlayerConfig.h"
#include "player/PlayerPhysics.h"
#include "player/PlayerStateController.h"
#include "player/Trajectory.h"
#include "ui/MenuUI.h"

namespace kf::autoplay {

namespace {

// Where the finger goes down: the middle of the 1280x720 play area, clear of
// the booster buttons and the pause button.
constexpr glm::vec2 kPress{640.0f, 360.0f};
// The bot's frame: a phone at 30 frames a second. Physics keeps its fixed
// step whatever the frame, so a stage plays as on such a phone, in half the
// frames (animation, scripts) a 60 Hz run simulates.
constexpr double kDt = 1.0 / kFps;
// A player's hand: the finger travels the drag in 0.1 s and holds it a
// while (0.2 to 0.5 s of real time, as the game slows down) before it lets go,
// and takes a moment (0.3 to 0.8 s: seeing where the hero came to rest and
// putting the finger down) to start the next aim; the run's seed draws each
// pause, so seeds are players of different pace. Enemies get the time to charge
// and fire they get against a person: that pause runs at full speed, and a
// quicker one would leave the difficulty steps' timings unfelt.
constexpr int kDragFrames = 3;
constexpr int kHoldFrames[] = {6, 15};
constexpr int kReactionFrames[] = {9, 24};
// The search: every 7.5 degrees, and drags from a tap to past the full-force length.
constexpr int kAngles = 48;
constexpr float kDrags[] = {0.0f, 30.0f, 60.0f, 95.0f, 135.0f, 180.0f, 230.0f};
// The coarse pass takes every kCoarse-th angle; the fine passes look around the kRefine best.
constexpr int kCoarse = 3;
constexpr std::size_t kRefine = 4;
// Launches aimed at one enemy that did not kill it before the bot turns to another.
constexpr int kTriesPerEnemy = 4;
// A flight that has not come to rest after this much game time is aimed again in the air.
constexpr float kFlightSeconds = 1.0f;

BaseLevel* RunningLevel() { return GameHandler::Singleton ? GameHandler::Singleton->Level() : nullptr; }
Player* Hero() {
  if (!GameHandler::Singleton || !GameHandler::Singleton->Player()) return nullptr;
  return GameHandler::Singleton->Player()->GetComponent<Player>();
}

// The flight a launch with `drag` starts, as the hero's aim builds it over the
// frames of the drag (the breakable-wall pull included).
struct Aim {
  HoverJump aim;
  std::vector<glm::vec3> chord;
  explicit Aim(const Player& hero) : aim(hero.config().WallAimAssistSpeed) {
    aim.SetForce(hero.config().ForceJumpMin, hero.config().ForceJumpMax);
  }
  int holdFrames = kHoldFrames[0];
  glm::vec3 Force(Player& hero, glm::vec2 drag) {
    aim.StartAt(kPress);
    AimFrameInput in;
    in.cameraRight = CameraControll::Singleton ? CameraControll::Singleton->CameraRight() : glm::vec3(1, 0, 0);
    in.contactNormal = hero.PlayerPhysics().CurrentContactNormal();
    in.heroPosition = hero.transform().position();
    in.scaledDeltaTime = Time::deltaTime();
    const int breakable = Layers::GetMask({"Breakable"});
    bool havePoints = false;
    for (int i = 1; i <= kDragFrames + holdFrames; ++i) {
      in.pointer = kPress + drag * float(std::min(i, kDragFrames)) / float(kDragFrames);
      in.assist = AimFrameInput::Assist::NotTested;
      if (havePoints) {
        const auto& p = *aim.points();
        if (auto hit = PhysicsBridge::Linecast(p.front(), p.back(), breakable)) {
          in.assist = AimFrameInput::Assist::Hit;
          in.breakableCenter = hit->boundsCenter;
        } else {
          in.assist = AimFrameInput::Assist::Miss;
        }
      }
      aim.AimStep(in);
      aim.BuildPoints(in.heroPosition);
      havePoints = true;
    }
    return aim.GetTrajectory();
  }
};

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.y - b.y)); }

// A plain launch flown ahead: the ballistic points of the hero's flight (the
// game's trajectory, in steps of half the aim's) until the hero's capsule, as the
// flight line casts it, first meets a wall, floor, border or breakable.
struct Flight {
  std::vector<glm::vec3> points;  // up to where it meets something
  glm::vec3 end{0.0f};
  bool hit = false;
};

Flight Rollout(const glm::vec3& from, const glm::vec3& velocity) {
  constexpr int kPoints = 120;
  constexpr float kStep = HoverJump::PointTimeStep * 0.5f;
  constexpr float kRadius = 0.36f;
  const glm::vec3 up(0, 1, 0);
  // What the hero's body meets in flight: the flight line's layers and the solid chests.
  const int mask = Layers::GetMask({"Map", "Border", "Breakable", "Chest"});
  const float speed = glm::length(velocity);
  const glm::vec3 dir = speed > 0 ? velocity / speed : up;
  auto pts = Trajectory::CreateTrajectory(kPoints, kStep, speed, dir);
  const glm::vec3 offset = from - up * HoverJump::PathDrop;
  Flight f;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const glm::vec3 q = pts[i] + offset;
    // A cast that starts inside a collider sees nothing: a point whose capsule
    // already overlaps one (but the surface the hero leaves) ends the flight there.
    if (i > 1 && PhysicsBridge::CheckCapsule(q + up * 0.9f, q - up * 0.3f, kRadius, mask)) {
      f.hit = true;
      break;
    }
    f.points.push_back(q + up * HoverJump::PathDrop);
    if (i + 1 == pts.size()) break;
    const glm::vec3 seg = pts[i + 1] - pts[i];
    const float len = glm::length(seg);
    if (len <= 0) continue;
    if (auto h = PhysicsBridge::CapsuleCast(q + up * 0.9f, q - up * 0.3f, kRadius, seg / len, len, mask)) {
      // The surface the hero pushes off is met with the motion leaving it.
      if (i == 0 && glm::dot(seg, h->normal) >= 0) continue;
      f.hit = true;
      f.points.push_back(h->point + up * HoverJump::PathDrop);
      break;
    }
  }
  f.end = f.points.back();
  return f;
}

// How far the goal is through the open air of the floor: a breadth-first walk
// over half-unit cells where a small sphere fits, from the goal outward. A
// landing in a pocket under a platform is far from a goal beyond its pillar,
// however close it is in a straight line.
class AirDistance {
 public:
  static constexpr float kCell = 0.5f;
  static constexpr int kW = 160, kH = 48;  // x in [-40, 40), y in [-2, 22)
  static constexpr glm::vec2 kOrigin{-40.0f, -2.0f};

  explicit AirDistance(const glm::vec3& goal) : dist_(kW * kH, -1) {
    const int mask = Layers::GetMask({"Map", "Border", "Breakable", "Chest"});
    std::vector<char> open(kW * kH, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const glm::vec3 c(kOrigin.x + (x + 0.5f) * kCell, kOrigin.y + (y + 0.5f) * kCell, 0);
        open[Index(x, y)] = !PhysicsBridge::CheckCapsule(c, c, 0.3f, mask);
      }
    std::vector<int> queue;
    if (auto g = Cell(goal)) {
      // The goal stands on something, or is an enemy's body: start from its cell whatever is there.
      open[*g] = 1;
      dist_[*g] = 0;
      queue.push_back(*g);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int i = queue[head], x = i % kW, y = i / kW;
      const int nx[] = {x + 1, x - 1, x, x}, ny[] = {y, y, y + 1, y - 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= kW || ny[k] >= kH) continue;
        const int j = Index(nx[k], ny[k]);
        if (!open[j] || dist_[j] >= 0) continue;
        dist_[j] = dist_[i] + 1;
        queue.push_back(j);
      }
    }
  }
  // Units through the air; a point in no open cell reached is judged by a straight line and a penalty.
  float To(const glm::vec3& p, const glm::vec3& goal) const {
    auto c = Cell(p);
    if (c && dist_[*c] >= 0) return dist_[*c] * kCell;
    return Flat(p, goal) + 40.0f;
  }

 private:
  static int Index(int x, int y) { return y * kW + x; }
  static std::optional<int> Cell(const glm::vec3& p) {
    const int x = int(std::floor((p.x - kOrigin.x) / kCell)), y = int(std::floor((p.y - kOrigin.y) / kCell));
    if (x < 0 || y < 0 || x >= kW || y >= kH) return std::nullopt;
    return Index(x, y);
  }
  std::vector<int> dist_;
};

struct Goal {
  glm::vec3 at{0.0f};
  IHeroEnemy* enemy = nullptr;
};


}  // namespace

std::string StageRef::Label() const {
  std::string s = scene;
  if (set >= 0) s += "@" + std::to_string(set);
  return s + "#" + std::to_string(stage + 1);
}

std::optional<StageRef> StageRef::Parse(const std::string& label, const std::vector<StageRef>& known) {
  for (const StageRef& s : known)
    if (s.Label() == label) return s;
  return std::nullopt;
}

std::string StageResult::Line() const {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s %s launches=%d damage=%d kills=%d/%d time=%.1fs difficulty=%d seed=%llu",
                stage.Label().c_str(), won ? "won" : "LOST", launches, damage, kills, enemies, seconds, difficulty,
                static_cast<unsigned long long>(seed));
  std::string out = buf;
  if (!won && !why.empty()) out += " (" + why + ")";
  return out;
}

std::optional<StageResult> StageResult::FromLine(const std::string& line) {
  std::istringstream in(line);
  StageResult r;
  std::string label, verdict;
  if (!(in >> label >> verdict)) return std::nullopt;
  r.stage.scene = label;  // the label stands for the stage in tables
  r.won = verdict == "won";
  unsigned long long seed = 0;
  if (std::sscanf(line.c_str() + label.size() + verdict.size() + 1,
                  " launches=%d damage=%d kills=%d/%d time=%lfs difficulty=%d seed=%llu", &r.launches, &r.damage,
                  &r.kills, &r.enemies, &r.seconds, &r.difficulty, &seed) != 7)
    return std::nullopt;
  r.seed = seed;
  const auto open = line.find(" (");
  if (!r.won && open != std::string::npos && line.back() == ')') r.why = line.substr(open + 2, line.size() - open - 3);
  return r;
}

std::vector<StageRef> DiscoverStages() {
  std::vector<StageRef> out;
  test::GameWorld world;
  Engine& engine = *world.engine;
  if (!engine.scenes().LoadBuildList()) return out;
  Prefs::SetInt("gdpr_accepted", 1);
  int last = 0;
  auto stagesOf = [&](const std::string& scene, int level) -> BaseLevel* {
    FileSystem::SaveFile(GameFile{level, 0});
    if (!engine.scenes().LoadSceneNow(scene)) {
      Log::Error("autoplay: scene ", scene, " does not load");
      return nullptr;
    }
    engine.Step();
    return RunningLevel();
  };
  for (const Level& l : SceneLoad::GetListLevels()) {
    last = std::max(last, l.NumerLevel);
    BaseLevel* level = stagesOf(l.FullName, l.NumerLevel);
    if (!level) continue;
    const int n = static_cast<int>(level->GetStages().size());
    for (int i = 0; i < n; ++i) out.push_back({l.FullName, l.NumerLevel, i});
  }
  for (const BuildScene& b : engine.scenes().buildList()) {
    if (b.name.find("REP") == std::string::npos) continue;
    auto* repeat = dynamic_cast<LevelRepeat*>(stagesOf(b.name, last + 1));
    if (!repeat) continue;
    const int bosses = static_cast<int>(repeat->Bosses().size());
    for (int set = 0; set < static_cast<int>(repeat->LevelStages().size()); ++set) {
      const LevelParams* p = repeat->LevelStages()[static_cast<std::size_t>(set)].get();
      const int n = p ? static_cast<int>(p->Stages.size()) : 0;
      for (int i = 0; i < n; ++i) out.push_back({b.name, last + 1, i, set, bosses ? set % bosses : -1});
    }
  }
  engine.ClearScenes();
  return out;
}

namespace {

class StagePlayer {
 public:
  StagePlayer(Engine& engine, const RunSettings& s, StageResult& r)
      : engine_(engine), s_(s), r_(r), pace_(static_cast<std::uint32_t>(s.seed)) {}

  void Play() {
    Player* hero = Hero();
    BaseLevel* level = RunningLevel();
    Stage* stage = level ? level->CurrentStage() : nullptr;
    if (!hero || !stage || !stage->endElevator) return Lose("no hero or stage");
    stage_ = Ref<Stage>(stage);
    startNumber_ = level->CurrStageNumber();
    exit_ = Ref<EndElevator>(stage->endElevator->gameObject().GetComponent<EndElevator>());
    if (!exit_) return Lose("the stage has no end elevator");
    IEnemies* enemies = Enemies();
    r_.enemies = enemies ? enemies->AliveCount() : 0;
    const int health = hero->Health();
    const double t0 = Time::unscaledTime();

    while (true) {
      if (!WaitForControl()) break;
      if (Left()) break;
      if (r_.launches >= s_.budget) {
        r_.why = "launch budget spent";
        break;
      }
      const int reaction = Draw(kReactionFrames);
      engine_.StepFrames(reaction, kDt);
      frames_ += reaction;
      if (Left()) break;
      if (Dead() || !stage_ || !exit_) continue;  // the next wait says how it ended
      LaunchOnce(*Hero());
      ++r_.launches;
    }
    // The end elevator takes the hero only when the floor may be left (on the boss
    // floor, once the boss is down), and from its first step the hero cannot be hurt:
    // the floor is won there. The ride and what follows it are the flow's.
    r_.won = Left() && !Dead();
    r_.died = Dead();
    if (r_.died) r_.why = "the hero died";
    if (!r_.won && r_.why.empty()) r_.why = "time ran out";
    if (Player* h = Hero()) {
      r_.damage = std::max(0, health - h->Health());
      IEnemies* left = Enemies();
      r_.kills = r_.enemies - (left ? left->AliveCount() : 0);
    }
    r_.seconds = Time::unscaledTime() - t0;
  }

 private:
  bool Dead() {
    Player* h = Hero();
    return !h || h->Dead();
  }
  // Asked for at every use: the list belongs to the stage and goes with it.
  IEnemies* Enemies() { return engine_.services().FindService<IEnemies>(); }
  // Left by the end elevator, or already past it: the level has gone on to a later floor.
  bool Left() {
    if ((exit_ && exit_->started()) || (stage_ && stage_->stageCompleted())) return true;
    BaseLevel* level = RunningLevel();
    return level && level->CurrStageNumber() > startNumber_;
  }
  // The bot's own draws, apart from the game's random source, so they never shift the game's.
  int Draw(const int (&range)[2]) { return std::uniform_int_distribution<int>(range[0], range[1])(pace_); }
  bool OutOfTime() { return ++frames_ > s_.frameLimit; }
  void Lose(const char* why) { r_.why = why; }

  // Steps until the hero may be aimed again: it is in the player's hands and
  // has come to rest (or flown long enough that a player would aim again).
  bool WaitForControl() {
    int flying = 0;
    float flown = 0;  // game seconds: the flight slows down after a launch, as it does for a player
    while (true) {
      Player* hero = Hero();
      if (!hero || hero->Dead()) return false;
      if (Left()) return true;
      if (!stage_ || !exit_) {
        r_.why = "the floor was played again from its start";
        return false;
      }
      if (OutOfTime()) return false;
      const bool free = !hero->StateController().PlayerControll();
      const bool rest = hero->PlayerPhysics().isStop || glm::length(hero->PlayerPhysics().GetVelocity()) < 0.3f;
      // A flight locked on to an enemy is waited out, unless it stalls against something.
      if (free && ((rest && !hero->JumpingInEnemy) || flown > kFlightSeconds || flying > 10 * kFps)) return true;
      if (free) ++flying, flown += Time::deltaTime();
      if (s_.verbose && frames_ % (10 * kFps) == 0)
        Log::Info("autoplay: waiting at (", hero->transform().position().x, ", ", hero->transform().position().y,
                  ") free=", free, " rest=", rest, " locked=", hero->JumpingInEnemy, " flying=", flying);
      engine_.Step(kDt);
    }
  }

  Goal PickGoal(Player& hero) {
    Goal g;
    const glm::vec3 p = hero.transform().position();
    float best = std::numeric_limits<float>::max();
    if (IEnemies* enemies = Enemies())
      for (IHeroEnemy* e : enemies->LiveEnemies()) {
        if (e->IsDead() || tries_[&e->EnemyComponent()] >= kTriesPerEnemy) continue;
        const float d = Flat(e->ColliderCenter(), p);
        if (d < best) best = d, g.enemy = e, g.at = e->ColliderCenter();
      }
    if (!g.enemy && stage_ && !stage_->IsBossDead() && !tries_.empty()) {
      // The boss floor's exit opens only once the boss is down: try them all again.
      tries_.clear();
      return PickGoal(hero);
    }
    if (!g.enemy) g.at = glm::vec3(0.5f * (exit_->zoneZ.x + exit_->zoneZ.y), exit_->posZoneY, 0);
    return g;
  }

  Launch Search(Player& hero, const Goal& goal, int hold) {
    Aim aim(hero);
    aim.holdFrames = hold;
    const AirDistance air(goal.at);
    const glm::vec3 p = hero.transform().position();
    std::vector<Launch> all;
    constexpr int kDragCount = static_cast<int>(std::size(kDrags));
    std::vector<char> seen(kAngles * kDragCount, 0);
    // One drag of the grid, flown ahead and scored; each at most once.
    auto evaluate = [&](int a, int d) {
      a = (a % kAngles + kAngles) % kAngles;
      if (d < 0 || d >= kDragCount || seen[std::size_t(a * kDragCount + d)]) return;
      seen[std::size_t(a * kDragCount + d)] = 1;
      const float ang = 6.2831853f * float(a) / float(kAngles);
      const float len = kDrags[d];
      {
        Launch l;
        l.grid = a * kDragCount + d;
        l.drag = glm::vec2(std::cos(ang), std::sin(ang)) * std::max(len, 1.0f);
        const glm::vec3 force = l.force = aim.Force(hero, l.drag);
        IHeroEnemy* locked = aim.aim.GetEnemyInTrajectory();
        // The aim's lock-on looks through breakable walls and chests, the hero's body
        // does not: a lock-on with one of them on the way is flown as a plain launch.
        if (locked && PhysicsBridge::Linecast(p, locked->ColliderCenter(), Layers::GetMask({"Breakable", "Chest"})))
          locked = nullptr;
        if (locked && !locked->IsDead()) {
          l.locksOn = true;
          l.landing = locked->ColliderCenter();
          // A lock-on is a kill in flight: the goal's enemy first, then the nearest.
          l.score = (locked == goal.enemy ? -100.0f : -50.0f) + Flat(l.landing, p) * 0.1f;
          // A lock-on made from here before that left the hero here met something on
          // the way (a chest the aim does not see): it is tried once, then given up.
          for (const auto& [from, drag] : tried_)
            if (Flat(from, p) < 0.5f && glm::length(drag - l.drag) < 1.0f) l.score += 200.0f;
          all.push_back(l);
          return;
        }
        const Flight f = Rollout(p, force);
        l.landing = f.end;
        const bool hit = f.hit;
        auto& pts = f.points;
        // Where the hero ends up: the last point of the flight in open air.
        const glm::vec3 rest = hit && pts.size() > 1 ? pts[pts.size() - 2] : l.landing;
        float near = air.To(rest, goal.at);
        // The flight passing by the goal counts too: flying into an enemy kills it.
        if (goal.enemy)
          for (const glm::vec3& q : pts) near = std::min(near, Flat(q, goal.at) < 1.0f ? 0.5f : air.To(q, goal.at) + 0.5f);
        l.score = near + (hit ? 0.0f : 8.0f);
        // Places the hero came to rest before are worth less: a stuck bot tries elsewhere.
        for (const glm::vec3& v : rests_)
          if (Flat(v, l.landing) < 1.0f) l.score += 2.0f;
        // So is the very launch that was made from here before and left the hero here.
        for (const auto& [from, drag] : tried_)
          if (Flat(from, p) < 0.5f && glm::length(drag - l.drag) < 1.0f) l.score += 5.0f;
        all.push_back(l);
      }
    };
    // Coarse to fine: every third angle of the grid at every length, then twice
    // the neighbours (an angle step either side, a length step longer or
    // shorter) of the best few, so the fine passes reach two steps from a coarse
    // angle. A lock-on window narrower than the coarse step is found because
    // the drags beside it fly near the enemy and score among the best.
    for (int a = 0; a < kAngles; a += kCoarse)
      for (int d = 0; d < kDragCount; ++d) evaluate(a, d);
    auto better = [](const Launch& x, const Launch& y) { return x.score < y.score || (x.score == y.score && x.grid < y.grid); };
    for (int round = 0; round < 2; ++round) {
      std::sort(all.begin(), all.end(), better);
      std::vector<int> best;
      for (std::size_t k = 0; k < all.size() && k < kRefine; ++k) best.push_back(all[k].grid);
      for (int g : best) {
        const int a = g / kDragCount, d = g % kDragCount;
        for (int da = -1; da <= 1; ++da)
          for (int dd = -1; dd <= 1; ++dd) evaluate(a + da, d + dd);
      }
    }
    std::sort(all.begin(), all.end(), better);
    return all.front();
  }

  void LaunchOnce(Player& hero) {
    const Goal goal = PickGoal(hero);
    if (goal.enemy) ++tries_[&goal.enemy->EnemyComponent()];
    const int hold = Draw(kHoldFrames);
    const Launch l = Search(hero, goal, hold);
    rests_.push_back(hero.transform().position());
    tried_.emplace_back(hero.transform().position(), l.drag);
    if (s_.verbose)
      Log::Info("autoplay: from (", hero.transform().position().x, ", ", hero.transform().position().y, ") drag (",
                l.drag.x, ", ", l.drag.y, ")", l.locksOn ? " at an enemy" : "", " to (", l.landing.x, ", ",
                l.landing.y, ") goal (", goal.at.x, ", ", goal.at.y, ")");
    test::PointerDown(kPress);
    engine_.Step(kDt);
    for (int i = 1; i <= kDragFrames + hold; ++i) {
      test::PointerMove(kPress + l.drag * float(std::min(i, kDragFrames)) / float(kDragFrames));
      engine_.Step(kDt);
    }
    if (s_.verbose)
      if (Player* h = Hero())
        Log::Info("autoplay: predicted launch (", l.force.x, ", ", l.force.y, ") aimed (",
                  h->hoverJump().GetTrajectory().x, ", ", h->hoverJump().GetTrajectory().y, ")");
    test::PointerUp(kPress + l.drag);
    engine_.Step(kDt);
    frames_ += kDragFrames + hold + 2;
  }

  Engine& engine_;
  const RunSettings& s_;
  StageResult& r_;
  // Handles, not pointers: a floor played again from its start is a new object.
  Ref<EndElevator> exit_;
  Ref<Stage> stage_;
  int startNumber_ = 0;
  int frames_ = 0;
  std::map<const Component*, int> tries_;
  std::vector<glm::vec3> rests_;
  std::vector<std::pair<glm::vec3, glm::vec2>> tried_;
  std::mt19937 pace_;
};

}  // namespace

StageResult PlayStage(const StageRef& ref, const RunSettings& s) {
  StageResult r;
  r.stage = ref;
  r.difficulty = s.difficulty;
  r.seed = s.seed;
  {
    test::GameWorld world(true, !s.keepAssets);
    Engine& engine = *world.engine;
    if (!engine.scenes().LoadBuildList()) {
      r.why = "no build list";
      return r;
    }
    if (auto* random = engine.services().FindService<RandomSource>()) random->Seed(s.seed);
    Prefs::SetInt("gdpr_accepted", 1);
    Prefs::SetInt(DifficultyRepository::CurrentDifficultyConfigKey, s.difficulty);
    if (ref.set >= 0) {
      Prefs::SetInt(LevelRepeat::StageLevelIdxKey, ref.set);
      Prefs::SetInt(LevelRepeat::BossIdxKey, std::max(0, ref.boss));
    }
    FileSystem::SaveFile(GameFile{ref.level, ref.stage});
    auto ready = [&] { return RunningLevel() && MenuUI::Instance && LoadingScreen::IsShown; };
    if (!engine.scenes().LoadSceneNow(ref.scene) || !engine.StepUntil(ready, 400, kDt)) {
      r.why = "the level scene did not load";
    } else {
      engine.Step(kDt);
      MenuUI::Instance->Play();
      Stage* stage = nullptr;
      if (!engine.StepUntil([&] { return (stage = RunningLevel()->CurrentStage()) != nullptr; }, 30, kDt)) {
        r.why = "no stage was loaded";
      } else {
        auto* start = stage->startElevator ? stage->startElevator->gameObject().GetComponent<StartElevator>() : nullptr;
        // The ride up, then the hero in the player's hands (the first floor's walk-through
        // and the boss floor's opening leave it to the flow a while longer).
        auto free = [&] {
          Player* hero = Hero();
          return stage->stageCompleted() || (start && start->started() && !start->entryRunning() && hero &&
                                             !hero->StateController().PlayerControll());
        };
        if (!engine.StepUntil(free, 30 * kFps, kDt)) {
          r.why = "the hero was never given to the player";
        } else {
          StagePlayer(engine, s, r).Play();
        }
      }
    }
    engine.ClearScenes();
  }
  if (!s.keepAssets) AssetDatabase::Reset();
  return r;
}

}  // namespace kf::autoplay
