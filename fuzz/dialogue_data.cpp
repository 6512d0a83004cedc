// The dialogue data ("DialogueData"): any text is read as the dialogues it
// holds, the entries and lines of the wrong shape left out with a message
// each, or refused as a whole; never an exception. What was read keeps its
// lines' speakers and both languages' texts as strings, whatever they held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/BaseLevel.h"
#include "narrative/DialogueDataController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  kf::DialogueData out;
  std::vector<std::string> problems;
  const bool read = kf::DialogueDataController::Parse(text, "DialogueData", out, problems);
  if (!read && problems.empty()) std::abort();  // a refusal always says why
  if (!read && !out.StagesDialogueData.empty()) std::abort();
  // The level flow's lookup, with its cycling, over whatever was read: every level and stage.
  for (int level = 1; level <= 12; ++level)
    for (int stage = 0; stage < kf::BaseLevel::StageCountOnLevel; ++stage)
      if (const kf::StageDialogueData* e = kf::BaseLevel::FindStageDialogue(out, level, stage))
        if (e->Stage != stage + 1) std::abort();
  return 0;
}
