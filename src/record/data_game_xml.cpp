/*
 * Turns the player's record into an XML document and back. One function names the fields in order
 * and hands each to a visitor, so writing and reading share the same element names. Writing
 * appends an element per field; reading offers each element found to all the fields until one
 * claims the name. Reading changes the record in place: fields without an element keep their
 * values, and a bad value becomes a message while the rest is still read. Values are parsed here
 * but not held in their ranges.
 */
#include "record/data_game_xml.hpp"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>
#include <type_traits>

namespace kelvorin::record {
namespace {

// Every field in declared order, handed to a visitor with its element name.
template <class Data, class Visitor>
void VisitFields(Data& d, Visitor&& v) {
  // The order of these calls is the element order of the written document. Reading goes by name,
  // so it accepts any order. A field left out here would be neither saved nor loaded.
  v("CurrenCanon", d.CurrenCanon);
  v("IsMusic", d.IsMusic);
  v("IsSound", d.IsSound);
  v("IsVibrate", d.IsVibrate);
  v("FirstDie", d.FirstDie);
  v("FirstChangeMode", d.FirstChangeMode);
  v("RateUs", d.RateUs);
  v("IsLoginGG", d.IsLoginGG);
  v("CannonStatuses", d.CannonStatuses);
  v("Coin", d.Coin);
  v("CoinUpgradeSpeed", d.CoinUpgradeSpeed);
  v("CoinUpgradePower", d.CoinUpgradePower);
  v("FirstOpen", d.FirstOpen);
  v("DailyRewardStatus", d.DailyRewardStatus);
  v("LastDay", d.LastDay);
  v("LastOnlineTime", d.LastOnlineTime);
  v("DailyRewardCycleCount", d.DailyRewardCycleCount);
  v("DailyRewardLastTime", d.DailyRewardLastTime);
  v("NumLose", d.NumLose);
  v("NumBallShoot", d.NumBallShoot);
  v("NumUpgradeSpeed", d.NumUpgradeSpeed);
  v("NumBossKill", d.NumBossKill);
  v("NumPlay", d.NumPlay);
  v("DoneMi", d.DoneMi);
  v("DoneMi2", d.DoneMi2);
  v("DoneMi4", d.DoneMi4);
  v("HighScore", d.HighScore);
  v("HighPercent", d.HighPercent);
  v("CurrentLevel", d.CurrentLevel);
  v("FirePower", d.FirePower);
  v("FireSpeed", d.FireSpeed);
}

template <class Status, class Visitor>
void VisitCannonFields(Status& c, Visitor&& v) {
  v("IsOpen", c.IsOpen);
  v("NumTry", c.NumTry);
  v("Id", c.Id);
}

// Collects the serialiser's output in memory; the document it receives is UTF-8.
class Utf8StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
  std::string Text;
};

// ---- Writing

std::string ValueText(bool v) {
  return v ? "true" : "false";
}
std::string ValueText(int32_t v) {
  return std::to_string(v);
}
std::string ValueText(int64_t v) {
  return std::to_string(v);
}
std::string ValueText(float v) {
  // Spelled as XML Schema writes them, and as the float Parse below expects them.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buffer[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float: 0.1f
  // becomes "0.1" and 20.f becomes "20".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

void AddScalar(pugi::xml_node parent, const char* name, const std::string& text) {
  parent.append_child(name).text().set(text.c_str());
}

struct FieldWriter {
  // Mutable because append_child is not const while the call operators are.
  mutable pugi::xml_node parent;

  // Takes the scalar fields; the two list overloads below are not templates and win for their
  // exact types.
  template <class T>
  void operator()(const char* name, const T& value) const {
    AddScalar(parent, name, ValueText(value));
  }
  void operator()(const char* name, const std::vector<bool>& list) const {
    pugi::xml_node node = parent.append_child(name);
    // List entries are written in index order, since reading takes an entry's index from its
    // position.
    for (bool entry : list) AddScalar(node, "boolean", ValueText(entry));
  }
  void operator()(const char* name, const std::vector<CannonStatus>& list) const {
    pugi::xml_node node = parent.append_child(name);
    for (const CannonStatus& entry : list)
      VisitCannonFields(entry, FieldWriter{node.append_child("CannonStatus")});
  }
};

// ---- Reading

std::string_view Trim(std::string_view s) {
  // The parser keeps white space around a value, so "\n  12 " has to be cut to "12" before it is
  // parsed.
  constexpr std::string_view space = " \t\r\n";
  size_t begin = s.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(space) - begin + 1);
}

// Quoted value for messages: short, control characters shown as '?'.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and pass
  // for control characters.
  for (size_t i = 0; i < s.size() && i < 40; ++i) out += (unsigned char)s[i] < 0x20 ? '?' : s[i];
  if (s.size() > 40) out += "...";
  return out + "\"";
}

template <class Int>
bool ParseInteger(std::string_view s, Int& out) {
  // from_chars takes a minus sign but no plus, so a leading plus is removed first.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  Int value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up: "12a" stops at the "a" and fails, as does a number too large
  // for the type. The output is untouched on failure.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

bool Parse(std::string_view s, int32_t& out) {
  return ParseInteger(s, out);
}
bool Parse(std::string_view s, int64_t& out) {
  return ParseInteger(s, out);
}

bool Parse(std::string_view s, bool& out) {
  // Both spellings of an XML Schema boolean are accepted; the match is case-sensitive, so "True"
  // is refused.
  if (s == "true" || s == "1") {
    out = true;
  } else if (s == "false" || s == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool Parse(std::string_view s, float& out) {
  // The special values are matched first, in the spelling ValueText writes.
  if (s == "INF") {
    out = INFINITY;
    return true;
  }
  if (s == "-INF") {
    out = -INFINITY;
    return true;
  }
  if (s == "NaN") {
    out = NAN;
    return true;
  }
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  float value = 0.f;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // A number beyond the float range, such as "1e50", fails here instead of turning into infinity.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = value;
  return true;
}

// The argument's value is unused; its type alone picks the overload.
const char* TypeName(const bool&) {
  return "a boolean";
}
const char* TypeName(const int32_t&) {
  return "a 32-bit integer";
}
const char* TypeName(const int64_t&) {
  return "a 64-bit integer";
}
const char* TypeName(const float&) {
  return "a 32-bit float";
}

// Visitor for a single element: it is called with each field in turn and acts on the one whose
// name matches.
struct FieldReader {
  pugi::xml_node node;  // the element being read
  std::string path;     // its place, for messages: "" at the root, "CannonStatuses[2]." in an entry
  // Shared by the readers of one Read call, nested ones included, so messages come in document
  // order.
  std::vector<std::string>* problems;
  // Belongs to the caller and is needed for one element only; once set, the remaining fields pass
  // it by.
  bool* matched;

  bool Matches(const char* name) const { return !*matched && std::string_view(node.name()) == name; }

  template <class T>
  void ReadScalar(const char* name, pugi::xml_node element, T& value) const {
    // The value is the element's whole text: runs of it split by comments, and CDATA sections, join up,
    // so the value written back at the next save is the one stored. Markup inside a value is not a value.
    std::string whole;
    for (pugi::xml_node part : element.children()) {
      if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
        whole += part.value();
      } else if (part.type() == pugi::node_element) {
        // Gives up before parsing, so the field keeps the value it had.
        problems->push_back(path + name + ": holds the element " + Quote(part.name()) + ", not a value");
        return;
      }
    }
    std::string_view text = Trim(whole);
    // An empty element fails here too for every scalar type, and the field keeps its value.
    if (!Parse(text, value))
      problems->push_back(path + name + ": " + Quote(text) + " is not " + TypeName(value));
  }

  template <class T>
  void operator()(const char* name, T& value) const {
    // When an element occurs twice, each occurrence is read and the later readable value stands.
    if (!Matches(name)) return;
    *matched = true;
    ReadScalar(name, node, value);
  }

  void operator()(const char* name, std::vector<bool>& list) const {
    if (!Matches(name)) return;
    *matched = true;
    // The stored list replaces the one the record came with, so an empty element leaves an empty
    // list.
    list.clear();
    for (pugi::xml_node entry : node.children()) {
      if (entry.type() != pugi::node_element || std::string_view(entry.name()) != "boolean") continue;
      // An unreadable entry still goes in as false; skipping it would shift every later entry to a
      // wrong index.
      bool value = false;
      ReadScalar((std::string(name) + "[" + std::to_string(list.size()) + "]").c_str(), entry, value);
      list.push_back(value);
    }
  }

  void operator()(const char* name, std::vector<CannonStatus>& list) const {
    if (!Matches(name)) return;
    *matched = true;
    // As with the boolean list, the stored entries replace the defaults, and the result may be
    // shorter than CannonCount.
    list.clear();
    for (pugi::xml_node entry : node.children()) {
      if (entry.type() != pugi::node_element || std::string_view(entry.name()) != "CannonStatus") continue;
      // Starts from a fresh entry, so a field that is missing or unreadable keeps its default: not
      // owned, no trials, Id 0.
      CannonStatus status;
      // The size before the push is the index of this entry, so a bad NumTry in the third one is
      // reported as "CannonStatuses[2].NumTry".
      std::string entryPath = path + name + "[" + std::to_string(list.size()) + "].";
      for (pugi::xml_node field : entry.children()) {
        if (field.type() != pugi::node_element) continue;
        // A flag of its own for each inner element; the outer one is already set and would make
        // every field pass.
        bool fieldMatched = false;
        VisitCannonFields(status, FieldReader{field, entryPath, problems, &fieldMatched});
      }
      list.push_back(status);
    }
  }
};

}  // namespace

// Builds the document in memory and returns it as UTF-8 text without a closing line break.
std::string DataGameXml::Write(const DataGame& data) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = doc.append_child("DataGame");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  VisitFields(data, FieldWriter{root});

  Utf8StringWriter writer;
  // The flag stops only the declaration the library would add by itself; the node appended above
  // is still written. The loop below then drops the line break at the end.
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  while (!writer.Text.empty() && writer.Text.back() == '\n') writer.Text.pop_back();
  // Text is a member, which a plain return would copy, so the move is explicit.
  return std::move(writer.Text);
}

// Returns the problems found; an empty list means each recognised value was read.
std::vector<std::string> DataGameXml::Read(std::string_view text, DataGame& data) {
  std::vector<std::string> problems;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  // Text that does not parse leaves the record untouched, as does a wrong root element below.
  if (!parsed) {
    problems.push_back(std::string("not an XML document (") + parsed.description() + " at offset " +
                       std::to_string(parsed.offset) + ")");
    return problems;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "DataGame") {
    problems.push_back("the root element is " + Quote(root.name()) + ", not \"DataGame\"");
    return problems;
  }
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    bool matched = false;
    // An element no field claims is passed over without a message.
    VisitFields(data, FieldReader{child, "", &problems, &matched});
  }
  return problems;
}

}  // namespace kelvorin::record
