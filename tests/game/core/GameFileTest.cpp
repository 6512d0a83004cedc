/*
 * Pins the save record down to the byte and checks what loading does with damaged or unplayable
 * saves. The GameFileTest cases work on strings in memory: Serialize and Deserialize for the
 * bytes, Playable for values that parse but cannot be played. The SaveFileTest cases run
 * FileSystem and StaticGameObserver against a temporary folder, so replacing, moving aside and
 * logging are observed on real files.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "TestEngine.h"
#include "core/FileSystem.h"
#include "core/GameFile.h"
#include "core/StaticGameObserver.h"
#include "platform/log/Log.h"
#include "platform/storage/Files.h"

namespace kf {
namespace {

std::string Hex(const std::string& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  // Unsigned matters here: a negative char would give a negative index into the digit table.
  for (unsigned char c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}
// Four bytes, lowest first: 7 gives 07 00 00 00 and -1 gives ff ff ff ff. The cast to unsigned
// keeps the shift independent of the sign.
std::string Le(int v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xff);
  return s;
}
// One length byte followed by the text. The length has to fit that byte; the longest text here is
// the library name with 70 characters.
std::string Str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

TEST(GameFileTest, SevenThreeIsTheExactRecordLayout) {
  const std::string lib = GameFile::kLibraryName;
  ASSERT_EQ(lib.size(), 70u);
  std::string expected;
  expected += '\x00' + Le(1) + Le(-1) + Le(1) + Le(0);                       // header
  expected += '\x0c' + Le(2) + Str(lib);                                     // library
  expected += '\x05' + Le(1) + Str("GameFile") + Le(2) + Str("CurrentLevel") + Str("CurrentStage");
  // The length 4 is passed because the literal begins with zero bytes and would otherwise end at
  // the first of them.
  expected += std::string("\x00\x00\x08\x08", 4) + Le(2);                    // types, library id
  expected += Le(7) + Le(3);                                                 // values
  expected += '\x0b';                                                        // end
  const std::string bytes = GameFile::Serialize({7, 3});
  // The sum of the parts above: 17 for the header, 76 for the library, 44 for the class and its
  // members, 8 for types and library id, 8 for the values and 1 for the end.
  EXPECT_EQ(bytes.size(), 154u);
  EXPECT_EQ(Hex(bytes), Hex(expected));
  std::string error;
  auto back = GameFile::Deserialize(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, (GameFile{7, 3}));
}

TEST(GameFileTest, ReaderTakesMembersByNameWhateverTheLibraryName) {
  std::string error;
  auto f = GameFile::Deserialize(GameFile::Serialize({12, 5}, "Some.Other.Module, Version=1.2.3.4"), error);
  ASSERT_TRUE(f) << error;
  EXPECT_EQ(*f, (GameFile{12, 5}));
}

TEST(GameFileTest, UnreadableBytesAreRejectedWithAReason) {
  const std::string good = GameFile::Serialize({2, 4});
  // The replacements below are as long as the names they replace, so the length bytes stay correct
  // and the name is all that differs.
  std::string wrongRoot = good;
  wrongRoot.replace(wrongRoot.find("GameFile"), 8, "GameFilX");
  std::string wrongMember = good;
  wrongMember.replace(wrongMember.find("CurrentStage"), 12, "CurrentStagX");
  // The cut at 120 bytes falls inside the name CurrentLevel, which takes bytes 112 to 123 counted
  // from 0. The foreign text has the right length of 154, so size alone must not be enough to
  // accept it.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, 120)},
      {"no end record", good.substr(0, good.size() - 1)},
      {"foreign text", std::string(154, 'x')},
      {"wrong root type", wrongRoot},
      {"missing member", wrongMember},
      {"trailing bytes", good + "junk"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(GameFile::Deserialize(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(GameFileTest, StoredValuesOutOfRangeKeepWhatIsValid) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Stages run from 0 to 7 and levels from 1 with no upper limit. The noted flag is true exactly
  // where the played values differ from the stored ones.
  const struct {
    GameFile stored, played;
    bool noted;
  } cases[] = {
      {{2, 8}, {2, 0}, true},     // a valid level resumes at stage 0
      {{2, -1}, {2, 0}, true},
      {{9, 7}, {9, 7}, false},
      {{0, 3}, {1, 0}, true},     // no valid level: the very start
      {{-5, 2}, {1, 0}, true},
      {{kMax, 4}, {kMax, 4}, false},
  };
  for (const auto& c : cases) {
    std::string error, note;
    auto back = GameFile::Deserialize(GameFile::Serialize(c.stored), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(GameFile::Playable(*back, note), c.played) << c.stored.CurrentLevel << "," << c.stored.CurrentStage;
    EXPECT_EQ(!note.empty(), c.noted);
  }
}

class SaveFileTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Points the save path at this test's own folder, so no case sees the file of another.
    DataFolder::Init(dir.path.string());
  }
  test::TempDir dir;
};

TEST_F(SaveFileTest, MissingFileIsAFirstStart) {
  EXPECT_EQ(FileSystem::LoadFile(), GameFile::Default());
  EXPECT_EQ(FileSystem::Path(), dir.File("kestrelFall.kf"));
}

TEST_F(SaveFileTest, SaveReplacesTheWholeFileAndLeavesNoTemporary) {
  // A longer leftover must not survive past the new record (the old writer did not truncate).
  Files::WriteAll(FileSystem::Path(), std::string(400, '\x7f'));
  StaticGameObserver::SaveProgress(7, 3);
  auto bytes = Files::ReadAll(FileSystem::Path());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, GameFile::Serialize({7, 3}));
  // Both start at values other than the expected ones, so the checks show that LoadStartProgress
  // really wrote them.
  int level = 0, stage = -1;
  StaticGameObserver::LoadStartProgress(level, stage);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(stage, 3);
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string(), "kestrelFall.kf");
}

TEST_F(SaveFileTest, AFailedWriteLeavesTheOldSaveWhole) {
  StaticGameObserver::SaveProgress(5, 2);
  // The disk takes no more bytes (a full disk; root ignores permissions, not this limit).
  struct rlimit keep {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &keep), 0);
  // By default a write past the limit ends the process with SIGXFSZ. With the signal ignored the
  // write returns an error instead, which SaveFile can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = keep;
  // Only the soft limit is lowered, so the process may raise it again afterwards. Ten bytes are
  // far too few for a record of 154.
  tiny.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  bool saved = true;
  {
    LogCapture log;
    saved = FileSystem::SaveFile(GameFile{6, 0});
    EXPECT_TRUE(log.Contains("failed", LogLevel::Error)) << log.Errors();
  }
  ::setrlimit(RLIMIT_FSIZE, &keep);
  std::signal(SIGXFSZ, oldHandler);
  // Checked after the limit and the signal handler are restored, so that they no longer affect
  // what follows.
  EXPECT_FALSE(saved);
  EXPECT_EQ(FileSystem::LoadFile(), (GameFile{5, 2}));
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string(), "kestrelFall.kf");  // no temporary left behind
}

TEST_F(SaveFileTest, ASaveWithABadStageResumesItsLevelAndIsNotMovedAside) {
  Files::WriteAll(FileSystem::Path(), GameFile::Serialize({2, 8}));
  LogCapture log;
  EXPECT_EQ(FileSystem::LoadFile(), (GameFile{2, 0}));
  EXPECT_TRUE(log.Contains("stage 8 is out of range", LogLevel::Error)) << log.Errors();
  // The record itself parses and only its stage is off, so the file stays where it is, unlike a
  // corrupt one.
  EXPECT_TRUE(Files::Exists(FileSystem::Path()));
}

TEST_F(SaveFileTest, AHugeFileIsRefusedWithoutReadingItWhole) {
  {
    // Sparse: large on paper, nothing on disk.
    std::ofstream f(FileSystem::Path(), std::ios::binary);
    // One byte written at offset 2^30 - 1 makes the file exactly 1 GiB long.
    f.seekp((1LL << 30) - 1);
    f.put('x');
  }
  LogCapture log;
  EXPECT_EQ(FileSystem::LoadFile(), GameFile::Default());
  EXPECT_TRUE(log.Contains("larger than any save", LogLevel::Error)) << log.Errors();
  EXPECT_FALSE(Files::Exists(FileSystem::Path()));  // kept aside, not lost
}

TEST_F(SaveFileTest, WritersNeverShareATemporaryFile) {
  // A leftover from a crashed run, under the name an older build used.
  Files::WriteAll(FileSystem::Path() + ".tmp", "half a record");
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 50; ++i) FileSystem::SaveFile(GameFile{t + 1, i % 8});
    });
  std::atomic<bool> done{false};
  // Counts reads that found bytes which do not parse; a file that cannot be read at the moment is
  // not counted. A plain int is enough, because only the reader changes it and the test looks at
  // it after join().
  int torn = 0;
  std::thread reader([&] {
    while (!done) {
      auto bytes = Files::ReadAll(FileSystem::Path());
      std::string error;
      if (bytes && !GameFile::Deserialize(*bytes, error)) ++torn;
    }
  });
  for (auto& w : writers) w.join();
  // Set after the writers have finished, so the reader keeps checking through all 200 saves.
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
  std::string error;
  EXPECT_TRUE(GameFile::Deserialize(*Files::ReadAll(FileSystem::Path()), error)) << error;
}

TEST_F(SaveFileTest, CorruptFileIsLoggedKeptAsideAndPlayStartsAtLevelOne) {
  Files::WriteAll(FileSystem::Path(), GameFile::Serialize({5, 2}).substr(0, 100));
  LogCapture log;
  EXPECT_EQ(FileSystem::LoadFile(), GameFile::Default());
  EXPECT_TRUE(log.Contains("save file", LogLevel::Error)) << log.Errors();
  EXPECT_FALSE(Files::Exists(FileSystem::Path()));
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) {
    EXPECT_NE(e.path().filename().string().find("kestrelFall.kf.bad-"), std::string::npos);
    // The size is still that of the cut record, so the damaged file was kept as it was.
    EXPECT_EQ(std::filesystem::file_size(e.path()), 100u);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
  // The next save starts a good file again.
  StaticGameObserver::SaveProgress(1, 1);
  EXPECT_EQ(FileSystem::LoadFile(), (GameFile{1, 1}));
}

}  // namespace
}  // namespace kf
