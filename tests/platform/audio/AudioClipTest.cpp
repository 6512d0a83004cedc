/*
 * Checks WAV decoding both from memory and through the asset database. The Wav helper builds a
 * file byte by byte, with parameters that let a case spoil single header fields, and the decoding
 * tests compare the resulting samples or the error text. The last test loads real files from a
 * temporary folder instead, and has to register the sound asset kind again afterwards because that
 * registration is shared with later tests.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace kf::test {
namespace {

// A WAV file in memory with the header fields a case wants to break.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, std::vector<std::uint8_t> data,
                              int blockAlign = -1, std::uint32_t dataSizeOverride = 0) {
  std::vector<std::uint8_t> b;
  // WAV fields are little-endian, so the low byte goes first whatever the machine's own order:
  // 1000 is written as E8 03 00 00.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  // A negative value asks for the consistent one, the bytes in a frame: 2 channels of 16 bits give
  // 4. Passing 2 for that format makes the header contradict itself.
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  tag("RIFF");
  u32(static_cast<std::uint32_t>(36 + data.size()));
  tag("WAVE");
  tag("LIST");  // an unknown chunk with an odd size is skipped with its pad byte
  u32(3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  u32(16);
  u16(static_cast<std::uint16_t>(format));
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * blockAlign));
  u16(static_cast<std::uint16_t>(blockAlign));
  u16(static_cast<std::uint16_t>(bits));
  tag("data");
  // Zero means no override, so an empty data chunk still gets its true size; any other value
  // claims a length whatever bytes follow.
  u32(dataSizeOverride ? dataSizeOverride : static_cast<std::uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(AudioClipTest, DecodesTheFormatsToolsWrite) {
  std::string err;
  // 16-bit mono: -32768 and 1000.
  auto c16 = AudioClip::FromWavBytes(Wav(1, 1, 22050, 16, {0x00, 0x80, 0xE8, 0x03}), err);
  ASSERT_TRUE(c16) << err;
  EXPECT_EQ(c16->data(), (std::vector<std::int16_t>{-32768, 1000}));
  EXPECT_EQ(c16->frequency(), 22050);
  EXPECT_NEAR(c16->length(), 2.0f / 22050, 1e-9);
  // 8-bit is unsigned around 128.
  auto c8 = AudioClip::FromWavBytes(Wav(1, 1, 8000, 8, {128, 255, 0}), err);
  ASSERT_TRUE(c8) << err;
  // Each byte has 128 taken off and is scaled by 256, so 255 gives 32512 and 0 gives -32768.
  EXPECT_EQ(c8->data(), (std::vector<std::int16_t>{0, 127 * 256, -32768}));
  // 32-bit float stereo, out-of-range values clipped.
  std::vector<std::uint8_t> f(16);
  const float vals[4] = {0.5f, -1.0f, 2.0f, 0.0f};
  std::memcpy(f.data(), vals, 16);
  auto cf = AudioClip::FromWavBytes(Wav(3, 2, 44100, 32, f), err);
  ASSERT_TRUE(cf) << err;
  EXPECT_EQ(cf->channels(), 2);
  // Samples are counted per channel: four values over two channels make two.
  EXPECT_EQ(cf->samples(), 2u);
  // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384, and -1 gives -32767,
  // not -32768.
  EXPECT_EQ(cf->data(), (std::vector<std::int16_t>{16384, -32767, 32767, 0}));
}

TEST(AudioClipTest, BrokenFilesAreRejectedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> noData = Wav(1, 1, 22050, 16, {});
  noData.resize(noData.size() - 8);  // drop the data chunk header
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
      {"data size past the end", Wav(1, 1, 22050, 16, {0, 0}, -1, 0x7FFFFFF0), "runs past the end"},
      {"no data chunk", noData, "no data chunk"},
      {"three channels", Wav(1, 3, 22050, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
      {"compressed", Wav(2, 1, 22050, 4, {0, 0}), "unsupported sample format"},
      {"sample rate 0", Wav(1, 1, 0, 16, {0, 0}), "sample rate"},
      {"block align lies", Wav(1, 2, 22050, 16, {0, 0, 0, 0}, 2), "block align"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(AudioClip::FromWavBytes(c.bytes, err), nullptr) << c.what;
    // Matching the text as well keeps a case from passing because a different check refused the
    // file.
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
  }
}

TEST(AudioClipTest, ABrokenSoundAssetIsLoggedByNameAndLoadsAsNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "sounds");
  {
    // The signature is right, but only four bytes follow it, too few for a chunk's tag and size.
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir.File("sounds/cracked.wav"), std::ios::binary) << "RIFF....WAVEjunk";
    auto good = Wav(1, 1, 22050, 16, {1, 0, 2, 0});
    std::ofstream(dir.File("sounds/fine.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  ::setenv("KF_SOUNDS_DIR", (dir.path / "sounds").c_str(), 1);
  // The folder is settled during this call: the loads below still find the files after the
  // variable has been removed.
  AudioClip::RegisterAssetKind();
  ::unsetenv("KF_SOUNDS_DIR");
  AssetDatabase::Reset();
  LogCapture log;
  EXPECT_EQ(AssetDatabase::Load<AudioClip>("cracked"), nullptr);
  EXPECT_TRUE(log.Contains("cracked", LogLevel::Error)) << log.Errors();
  EXPECT_EQ(AssetDatabase::Load<AudioClip>("absent"), nullptr);
  EXPECT_TRUE(log.Contains("\"absent\"", LogLevel::Error)) << log.Errors();
  auto fine = AssetDatabase::Load<AudioClip>("fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->assetName(), "fine");
  EXPECT_EQ(fine->samples(), 2u);
  // Back to the game's sounds for the tests that follow.
  AudioClip::RegisterAssetKind();
  AssetDatabase::Reset();
}

}  // namespace
}  // namespace kf::test
