/*
 * Loads the authored dialogues from a JSON resource once and turns single entries into dialogue
 * components. The first call to Data reads the text and passes it to Parse, which walks entries
 * and then lines, collecting a message for each thing it refuses; Data logs those messages
 * afterwards. The small readers check one member each and leave their target untouched on failure,
 * so Parse decides whether a bad member costs a line, an entry or the whole list.
 */
#include "narrative/DialogueDataController.h"

#include "narrative/Dialogue.h"
#include "platform/assets/JsonFile.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace kf {

namespace {

// The members a record may have; any other is reported and ignored.
void ReportOthers(const Json& o, std::initializer_list<const char*> known, const std::string& at,
                  std::vector<std::string>& problems) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok |= it.key() == k;
    if (!ok) problems.push_back(at + ": unknown member \"" + it.key() + "\" ignored");
  }
}

// Accepts whole numbers from 1 to 1000000, which keeps the later narrowing to int exact. 2.5 is
// refused by its type and 0 by the range, each with its own message.
bool ReadInt(const Json& o, const char* key, int& out, const std::string& at, std::vector<std::string>& problems) {
  auto it = o.find(key);
  // The comma operator adds the message first and then yields false as the value returned.
  if (it == o.end()) return problems.push_back(at + ": no \"" + std::string(key) + "\""), false;
  if (!it->is_number_integer()) return problems.push_back(at + ": \"" + std::string(key) + "\" is not a whole number"), false;
  const long long v = it->get<long long>();
  if (v < 1 || v > 1000000) return problems.push_back(at + ": \"" + std::string(key) + "\" is out of range"), false;
  out = static_cast<int>(v);
  return true;
}

bool ReadText(const Json& o, const char* key, std::string& out, const std::string& at,
              std::vector<std::string>& problems) {
  auto it = o.find(key);
  if (it == o.end()) return problems.push_back(at + ": no \"" + std::string(key) + "\""), false;
  if (!it->is_string()) return problems.push_back(at + ": \"" + std::string(key) + "\" is not text"), false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool DialogueDataController::Parse(const std::string& text, const std::string& where, DialogueData& out,
                                   std::vector<std::string>& problems) {
  // Cleared before anything can fail, so a reused `out` keeps no entries from an earlier read.
  out = DialogueData{};
  std::string error;
  const std::optional<Json> j = ParseJson(text, where, error, JsonShape::Object);
  if (!j) {
    problems.push_back(error);
    return false;
  }
  ReportOthers(*j, {"StagesDialogueData"}, where, problems);
  auto list = j->find("StagesDialogueData");
  // A file without the list counts as read and means no dialogues, whereas a list of the wrong
  // type fails the read.
  if (list == j->end()) return true;
  if (!list->is_array()) {
    problems.push_back(where + ": \"StagesDialogueData\" is not a list");
    return false;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string at = where + ": StagesDialogueData[" + std::to_string(i) + "]";
    if (!e.is_object()) {
      problems.push_back(at + ": not an object; left out");
      continue;
    }
    ReportOthers(e, {"Level", "Stage", "Replicas"}, at, problems);
    StageDialogueData entry;
    // The check short-circuits: after a bad Level the Stage is not looked at, so a dropped entry
    // gives one message here, not two.
    if (!ReadInt(e, "Level", entry.Level, at, problems) || !ReadInt(e, "Stage", entry.Stage, at, problems)) continue;
    // An absent list of lines keeps the entry with no lines, while one of the wrong type drops the
    // entry.
    if (auto r = e.find("Replicas"); r != e.end()) {
      if (!r->is_array()) {
        problems.push_back(at + ": \"Replicas\" is not a list; left out");
        continue;
      }
      for (std::size_t k = 0; k < r->size(); ++k) {
        const Json& line = (*r)[k];
        const std::string lat = at + ".Replicas[" + std::to_string(k) + "]";
        if (!line.is_object()) {
          problems.push_back(lat + ": not an object; left out");
          continue;
        }
        ReportOthers(line, {"Author", "EnText", "RuText"}, lat, problems);
        Replica replica;
        // The speaker is the one member a line cannot do without.
        if (!ReadText(line, "Author", replica.Author, lat, problems)) continue;
        // A line missing in one language is shown empty there rather than dropped from both.
        if (line.contains("EnText")) ReadText(line, "EnText", replica.EnText, lat, problems);
        // The result is ignored: text of the wrong type is reported and stays empty, while an
        // absent member passes without a message.
        if (line.contains("RuText")) ReadText(line, "RuText", replica.RuText, lat, problems);
        entry.Replicas.push_back(std::move(replica));
      }
    }
    out.StagesDialogueData.push_back(std::move(entry));
  }
  return true;
}

const DialogueData& DialogueDataController::Data() {
  if (loaded_) return data_;
  // Set before the read, so a resource that cannot be read is tried and logged once, and later
  // calls return the empty data.
  loaded_ = true;
  const std::optional<std::string> text = Resources::LoadText(FileName);
  if (!text) {
    Log::Error("dialogues: the resource \"", FileName, "\" cannot be read; the stages run without dialogues");
    return data_;
  }
  std::vector<std::string> problems;
  Parse(*text, FileName, data_, problems);
  for (const auto& p : problems) Log::Error("dialogues: ", p);
  return data_;
}

// Gives null when the host yields no component. The lines are copied, so the dialogue does not
// depend on the entry afterwards; preparing and showing it is left to the caller.
IDialogue* DialogueDataController::AddDialogue(GameObject& host, const StageDialogueData& entry,
                                               float delayBetweenReplicas) {
  auto* d = host.AddComponent<Dialogue>();
  if (!d) return nullptr;
  d->Name = "Level " + std::to_string(entry.Level) + " stage " + std::to_string(entry.Stage);
  d->Replicas = entry.Replicas;
  d->DelayBetweenReplicas = delayBetweenReplicas;
  return d;
}

}  // namespace kf
