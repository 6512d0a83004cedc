#pragma once
// The dialogue data of the application run: the text asset "DialogueData"
// read once, on first use, and the dialogues made from its entries. The
// composition root keeps one for the application's life.
//
// What must stay true: a file that cannot be read or parsed gives empty data
// with an error naming the file and what is wrong; an entry or line of the
// wrong shape is left out (logged) and the rest is kept; members of other
// names are ignored, with a warning that names them.
#include <string>
#include <vector>

#include "narrative/IDialogues.h"

namespace kf {

class DialogueDataController final : public IDialogues {
 public:
  static constexpr const char* FileName = "DialogueData";

  const DialogueData& Data() override;
  IDialogue* AddDialogue(GameObject& host, const StageDialogueData& entry, float delayBetweenReplicas) override;

  // Reads the JSON text; `problems` gets one message per thing left out or ignored
  // ("DialogueData: StagesDialogueData[2].Replicas[0]: ..."). False when nothing could be read.
  static bool Parse(const std::string& text, const std::string& where, DialogueData& out,
                    std::vector<std::string>& problems);

 private:
  bool loaded_ = false;
  DialogueData data_;
};

}  // namespace kf
