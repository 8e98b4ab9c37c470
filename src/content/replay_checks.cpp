/*
 * Names five digests of the play state and gives the code that writes each as text: four list
 * state values, the fifth is the whole record as XML. Values are looked up when a writer runs, so
 * registration reads nothing.
 */
#include "content/replay_checks.hpp"

#include <initializer_list>
#include <string>

#include "platform/app/replay_digests.hpp"
#include "platform/app/state_providers.hpp"
#include "record/data_game_xml.hpp"
#include "record/preference.hpp"

namespace kelvorin::content {
namespace {

namespace papp = platform::app;

// The named state values one after another, as their JSON text.
papp::ReplayDigests::Writer Values(std::initializer_list<const char*> names) {
  // The names go into a vector because the initializer list's array ends with the call; only
  // pointers are copied, so pass literals.
  return [list = std::vector<const char*>(names)](std::string& text) {
    for (const char* name : list) {
      text += name;
      text += '=';
      // A name without a value leaves just "name=" on its line.
      if (std::optional<papp::Json> value = papp::StateProviders::Get(name)) value->DumpTo(text);
      text += '\n';
    }
  };
}

}  // namespace

void RegisterReplayChecks() {
  papp::ReplayDigests::Register("play",
                                Values({"stage.name", "play.status", "play.SurvivalMode", "play.wave"}));
  papp::ReplayDigests::Register("balls", Values({"play.balls", "play.boss", "play.bombs"}));
  papp::ReplayDigests::Register("coins", Values({"play.coins", "play.CurrentCoin"}));
  papp::ReplayDigests::Register("cannon", Values({"play.canon"}));
  papp::ReplayDigests::Register("record", [](std::string& text) {
    text = record::DataGameXml::Write(record::Preference::Instance().DataGame);
  });
}

}  // namespace kelvorin::content
