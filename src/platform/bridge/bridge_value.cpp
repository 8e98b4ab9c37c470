/*
 * Turns value kinds, values and call statuses into text for the bridge's logs, and checks argument
 * lists against expected kinds. KindOf picks the branch for a value, and the list form of Describe
 * builds on the single-value form.
 */
#include "platform/bridge/bridge_value.hpp"

namespace kelvorin::platform::bridge {

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Void:
      return "void";
    case ValueKind::Int:
      return "int";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::String:
      return "string";
    case ValueKind::Object:
      return "object";
    case ValueKind::Proxy:
      return "callback";
  }
  return "?";
}

bool ArgsMatch(std::span<const Value> args, std::initializer_list<ValueKind> kinds) {
  // Comparing the sizes first keeps args[i++] below in range.
  if (args.size() != kinds.size()) return false;
  size_t i = 0;
  for (ValueKind k : kinds)
    if (KindOf(args[i++]) != k) return false;
  return true;
}

std::string Describe(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::Void:
      return "null";
    case ValueKind::Int:
      return std::to_string(std::get<int32_t>(v));
    case ValueKind::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueKind::String:
      // The quotes tell the string "3" from the integer 3; the text itself is not escaped.
      return "\"" + std::get<std::string>(v) + "\"";
    case ValueKind::Object: {
      InstanceRef r = std::get<InstanceRef>(v);
      return r ? "object#" + std::to_string(r.id) : "null";
    }
    case ValueKind::Proxy: {
      ProxyRef r = std::get<ProxyRef>(v);
      return r ? "callback#" + std::to_string(r.id) : "null";
    }
  }
  // Reached by a valueless variant, whose index matches no kind.
  return "?";
}

std::string Describe(std::span<const Value> args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += Describe(args[i]);
  }
  out += ')';
  return out;
}

// ReportFailure also puts this text into its log key, so two statuses must not share one, or the
// second failure would go unlogged.
std::string_view StatusName(CallStatus status) {
  switch (status) {
    case CallStatus::Ok:
      return "ok";
    case CallStatus::NoSuchClass:
      return "no such class";
    case CallStatus::NoSuchObject:
      return "null object";
    case CallStatus::NoSuchMember:
      return "no such method or field";
    case CallStatus::Refused:
      return "refused";
    case CallStatus::NoBackend:
      return "no SDK back end";
  }
  return "?";
}

}  // namespace kelvorin::platform::bridge
