// The saved record's reader, fed any bytes: it never crashes, and whatever it makes of them, held in the
// record's ranges, writes back as a document that reads without a problem into the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record/data_game.hpp"
#include "record/data_game_xml.hpp"

using kelvorin::record::DataGame;
using kelvorin::record::DataGameXml;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DataGame loaded;
  DataGameXml::Read(std::string_view(reinterpret_cast<const char*>(data), size), loaded);
  loaded.WidenCannonStatuses();
  loaded.HoldInRange();

  DataGame again;
  if (!DataGameXml::Read(DataGameXml::Write(loaded), again).empty()) std::abort();
  again.WidenCannonStatuses();
  if (!(again == loaded)) std::abort();
  if (!again.HoldInRange().empty()) std::abort();
  (void)again.CoinDrop();
  return 0;
}
