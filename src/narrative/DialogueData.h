#pragma once
// The hero-boss dialogues as authored in the text asset "DialogueData": for
// each dialogue level (from 1) the opening stage's exchange (Stage 1) and the
// boss stage's (Stage 8), each a list of lines with its speaker ("Player" or
// "Boss") and the line in English and in Russian, side by side.
#include <string>
#include <vector>

namespace kf {

struct Replica {
  std::string Author;
  std::string EnText;
  std::string RuText;
};

struct StageDialogueData {
  int Level = 0;
  int Stage = 0;  // 1-based: 1 is the opening stage, 8 the boss stage
  std::vector<Replica> Replicas;
};

struct DialogueData {
  std::vector<StageDialogueData> StagesDialogueData;
};

}  // namespace kf
