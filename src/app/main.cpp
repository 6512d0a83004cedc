// kestrel-fall: command line, engine start-up, the frame loop and a clean quit.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/ErrorScreen.h"
#include "app/GameRoot.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/LayerNames.h"
#include "platform/assets/StateSnapshot.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessMemory.h"
#include "platform/services/LocalLocale.h"
#include "platform/engine/SanitizerSupport.h"
#include "platform/scene/Layers.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

#ifndef KF_VERSION
// Fallback for builds that do not define the version.
#define KF_VERSION "0.0.0"
#endif

namespace {
// Atomic because the handler can interrupt the main loop at any point. The handler does nothing
// but set it; the loop checks it between frames and then takes the normal quit path, saves
// included.
std::atomic<bool> g_signalled{false};
void OnSignal(int) { g_signalled = true; }

const char* kUsage =
    "Usage: kestrel-fall [options]\n"
    "  --help               show this text and exit\n"
    "  --version            show the version and exit\n"
    "  --data-dir DIR       keep saves and settings in DIR (default: the per-user folder)\n"
    "  --assets DIR         read the game's data from DIR\n"
    "  --headless           no window, no audio; a fixed 60 frames per second clock\n"
    "  --frames N           quit after N frames\n"
    "  --window WxH         window size (default 1280x720)\n"
    "  --fullscreen         fill the screen\n"
    "  --screenshot FILE    write a PNG of the last frame at quit\n"
    "  --script FILE        play a timed input script (JSON lines)\n"
    "  --record FILE        write this session's input as a script that --script replays\n"
    "  --state-out FILE     write a JSON snapshot of the game's state at quit\n"
    "  --scene NAME         start in the named scene instead of the start scene\n"
    "  --lang en|ru         interface language\n"
    "  --dev                development build behaviour (developer panels, F1)\n"
    "  --ads MODE           test advertisements: fill (default), no-fill, show-fail, click\n"
    "  --store MODE         test purchases: success (default), cancel, fail\n"
    "  --uncapped           draw frames as fast as the machine can (no vsync, no pacing): for measurements\n";

// Values that stay empty mean the option was not given, and frames of -1 means no limit.
struct Args {
  kf::EngineOptions options;
  long long frames = -1;
  std::string script, record, stateOut, scene, assets;
};

// Returns false when the program should end at once. Errors leave exitCode as the caller set it,
// while --help and --version set it to 0. Arguments are handled left to right: a repeated option
// overwrites the earlier value, and nothing after --help is looked at.
bool ParseArgs(int argc, char** argv, Args& a, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "kestrel-fall: %s needs a value\n%s", arg.c_str(), kUsage);
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return false;
    } else if (arg == "--version") {
      std::printf("kestrel-fall %s\n", KF_VERSION);
      exitCode = 0;
      return false;
    } else if (arg == "--data-dir") {
      if (!value(a.options.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(a.assets)) return false;
    } else if (arg == "--headless") {
      a.options.headless = true;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      a.frames = std::strtoll(v.c_str(), &end, 10);
      // A character left at end means trailing text, so "12x" is refused. Zero is accepted and
      // ends the run before its first frame.
      if (!end || *end || a.frames < 0) {
        std::fprintf(stderr, "kestrel-fall: --frames wants a whole number, not \"%s\"\n", v.c_str());
        return false;
      }
    } else if (arg == "--window") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      // Both numbers must be read and lie between 64 and 16384, limits included.
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "kestrel-fall: --window wants WIDTHxHEIGHT, such as 1280x720\n");
        return false;
      }
      a.options.width = w;
      a.options.height = h;
    } else if (arg == "--fullscreen") {
      a.options.fullscreen = true;
    } else if (arg == "--screenshot") {
      if (!value(a.options.screenshotPath)) return false;
    } else if (arg == "--script") {
      if (!value(a.script)) return false;
    } else if (arg == "--record") {
      if (!value(a.record)) return false;
    } else if (arg == "--state-out") {
      if (!value(a.stateOut)) return false;
    } else if (arg == "--scene") {
      if (!value(a.scene)) return false;
    } else if (arg == "--lang") {
      if (!value(a.options.language)) return false;
      if (a.options.language != "en" && a.options.language != "ru") {
        std::fprintf(stderr, "kestrel-fall: --lang is en or ru\n");
        return false;
      }
    } else if (arg == "--dev") {
      a.options.dev = true;
    } else if (arg == "--uncapped") {
      a.options.extra["uncapped"] = "1";
    } else if (arg == "--ads") {
      if (!value(v)) return false;
      // Checked here so that a typing error stops the program. GameRoot, which reads this setting
      // back from the extra options by the same key, would only log an unknown word and use fill.
      if (v != "fill" && v != "no-fill" && v != "show-fail" && v != "click") {
        std::fprintf(stderr, "kestrel-fall: --ads is fill, no-fill, show-fail or click\n");
        return false;
      }
      a.options.extra["ads"] = v;
    } else if (arg == "--store") {
      if (!value(v)) return false;
      if (v != "success" && v != "cancel" && v != "fail") {
        std::fprintf(stderr, "kestrel-fall: --store is success, cancel or fail\n");
        return false;
      }
      a.options.extra["store"] = v;
    } else {
      std::fprintf(stderr, "kestrel-fall: unknown option %s\n%s", arg.c_str(), kUsage);
      return false;
    }
  }
  return true;
}
}  // namespace

// Exit codes: 0 for a normal end, 1 when the data folder or engine cannot start, 2 for a bad
// command line, script or recording file, 3 after the error screen, 4 when the game already runs
// on this data folder.
int main(int argc, char** argv) {
  // Before anything allocates much or starts a thread.
  kf::TuneAllocator();
  Args args;
  int exitCode = 2;
  if (!ParseArgs(argc, argv, args, exitCode)) return exitCode;

  // The root must be set before the layer names are loaded from it. The engine options then take
  // the path back from the database, so both use the same folder.
  kf::AssetDatabase::SetRoot(args.assets.empty() ? kf::FindAssetsDir(argv[0]) : args.assets);
  args.options.assetsDir = kf::AssetDatabase::Root();
  kf::LoadLayerNames();

  kf::InputScript script;
  if (!args.script.empty()) {
    std::string error;
    if (!script.LoadFile(args.script, error)) {
      std::fprintf(stderr, "kestrel-fall: %s\n", error.c_str());
      return 2;
    }
  }

  if (!kf::DataFolder::Init(args.options.dataDir)) {
    std::fprintf(stderr, "kestrel-fall: cannot use the data folder\n");
    return 1;
  }
  // Two games on one folder would overwrite each other's saves.
  kf::InstanceLock instance(kf::DataFolder::Path());
  // Checked before the preferences file is opened, so a second copy never touches it. The lock is
  // declared ahead of the store and the engine, so it is held until both are gone.
  if (!instance.held()) {
    kf::TellAlreadyRunning(instance.error(), args.options.headless);
    return 4;
  }
  auto prefs = std::make_unique<kf::PrefsStore>(kf::DataFolder::File("prefs.sqlite"));
  kf::Prefs::SetStore(prefs.get());

  // Headless runs use the manual clock at a fixed 60 frames per second, so a
  // script gives the same result every time.
  const bool manual = args.options.headless;
  auto engine = std::make_unique<kf::Engine>(manual ? std::unique_ptr<kf::Clock>(new kf::ManualClock())
                                                    : std::unique_ptr<kf::Clock>(new kf::RealClock()));
  kf::Screen::SetSize(args.options.width, args.options.height);
  // Must come before GameRoot is made: its constructor looks up the engine options and the clock
  // to choose the device, random seed, language and test modes.
  engine->SetOptions(args.options);
  // The hook goes through the static Prefs, so the store has to stay set until Quit has run.
  engine->beforeQuit.Add([] { kf::Prefs::Save(); });
  // The game's subsystems are connected before the first scene wakes.
  auto root = std::make_unique<kf::GameRoot>(engine->services());
  if (!engine->InitModules(args.options)) {
    std::fprintf(stderr, "kestrel-fall: the engine could not start (see the errors above)\n");
    return 1;
  }

  auto& scenes = engine->scenes();
  // The language the game speaks: --lang, else the device's (the locale service decides, and may switch it).
  auto russian = [&root] { return root->locale().CurrentLanguage() == "Russian"; };
  // Fails without loading anything; the player sees why instead of an empty screen.
  std::optional<kf::StartFailure> failure;
  // A locked save is tested first; the scene list is then not even read, and no scene wakes
  // without the player's progress.
  if (prefs->health() == kf::PrefsStore::Health::Locked) failure = kf::SaveInUse(prefs->path(), russian());
  else if (!scenes.LoadBuildList()) failure = kf::DamagedData(scenes.loadError(), russian());
  const std::string first = args.scene.empty() ? scenes.NameOfBuildIndex(0) : args.scene;
  // An earlier failure stops the load here. An empty name gets its own text, because no load was
  // tried that could have left an error.
  if (!failure && (first.empty() || !scenes.LoadSceneNow(first)))
    failure = kf::DamagedData(first.empty() ? "the scene list names no scenes" : scenes.loadError(), russian());
  // Scenes are cleared by hand because main's locals are destroyed in reverse order, root before
  // engine, and components must withdraw before the root's services go.
  if (failure) {
    const int code = kf::RunErrorScreen(*engine, *failure, args.frames);
    engine->Quit();
    engine->ClearScenes();
    return code;
  }

  // Installed only once a scene is up; until then, and on the start-up error screen, these signals
  // keep their default effect of ending the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  std::unique_ptr<kf::InputRecorder> recorder;
  if (!args.record.empty()) {
    recorder = std::make_unique<kf::InputRecorder>(args.record);
    if (!recorder->ok()) return 2;
  }
  kf::SaveNotice saveNotice;
  int exit = 0;

  // Counts finished frames. Scripts and recordings number frames from 1, so the frame about to run
  // is frame + 1.
  long long frame = 0;
  while (!engine->quitRequested() && !g_signalled) {
    if (args.frames >= 0 && frame >= args.frames) break;
    // A recorded window session carries its clock; otherwise 60 frames a second.
    const auto clockAt = script.ClockAt(frame + 1);
    // Input has to be queued before Frame consumes it, and it is given the time before this
    // frame's clock step.
    script.Feed(frame + 1, engine->clock().Now());
    if (auto* mc = engine->manualClock()) {
      // Set jumps to the recorded time, while Advance adds a fixed step, 60 of which make one
      // second. With the real clock there is nothing to move.
      if (clockAt) mc->Set(*clockAt);
      else mc->Advance(1.0 / 60.0);
    }
    engine->Frame();
    ++frame;
    // The counter has already moved on, so the first frame is recorded as 1, matching what Feed
    // expects on replay. A time is left out only for fixed-step headless frames, since a replay
    // makes the same steps by itself; otherwise it is stored for ClockAt to return.
    if (recorder)
      recorder->Frame(frame, kf::Input::appliedThisFrame(),
                      manual && !clockAt ? std::nullopt : std::optional<double>(engine->time().realtimeSinceStartup));
    // Runs after the frame, so the banner reflects saves tried during it. A blocked save takes
    // precedence over an unavailable store.
    saveNotice.Update(*engine,
                      prefs->saveBlocked() ? kf::SaveNotice::Reason::InUse
                      : prefs->health() == kf::PrefsStore::Health::Unavailable ? kf::SaveNotice::Reason::Unwritable
                                                                               : kf::SaveNotice::Reason::None,
                      russian());
    // A scene that could not load leaves nothing to play.
    if (!scenes.loadError().empty()) {
      // The error screen gets the frames that remain: with --frames 100 and a failure in frame 40
      // it may run 60. A failure in the last frame leaves 0, which is raised to 1 so the message
      // is still drawn.
      exit = kf::RunErrorScreen(*engine, kf::DamagedData(scenes.loadError(), russian()),
                                args.frames < 0 ? -1 : std::max(1LL, args.frames - frame));
      break;
    }
  }

  engine->Quit();
  // Follows Quit because the save made by the beforeQuit hook may itself have to wait.
  prefs->SaveWaiting();
  // The snapshot is taken while the scenes still exist. A failed write is logged but does not
  // change the exit code.
  if (!args.stateOut.empty() && !kf::Files::Replace(args.stateOut, engine->CaptureState() + "\n"))
    kf::Log::Error("cannot write the state snapshot to ", args.stateOut);
  // The scenes go first (their components withdraw from the registry), then the
  // root's services, then the engine.
  engine->ClearScenes();
  // The root's destructor removes its services from the registry the engine owns, so it must run
  // before the engine is destroyed.
  root.reset();
  engine.reset();
  // Cleared after the engine is gone, so teardown code can still reach the preferences, and before
  // the store is freed, so the static pointer never dangles.
  kf::Prefs::SetStore(nullptr);
  prefs.reset();
  return exit;
}
