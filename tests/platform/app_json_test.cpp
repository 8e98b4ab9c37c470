/*
 * Pins down the JSON value type: what the parser accepts and refuses, how values print, when two
 * values are equal, and how values are built and read in code. Most cases go from text through the
 * parser and back through Dump, so parser and printer are checked against each other. Numbers get
 * the closest look, because integers, floats and doubles are told apart when printing and
 * comparing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/app/json.hpp"

namespace kelvorin::platform::app {
namespace {

// Parses and prints again. On a parse failure it records the error and returns an empty string, so
// the caller's comparison fails too and the remaining cases still run.
std::string Reprint(const std::string& text) {
  std::string error;
  std::optional<Json> v = Json::Parse(text, &error);
  EXPECT_TRUE(v) << text << ": " << error;
  return v ? v->Dump() : std::string();
}

TEST(Json, ParseAndPrintRoundTrip) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"null", "null"},
      {" true ", "true"},
      {"false", "false"},
      {"0", "0"},
      {"-12", "-12"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9223372036854775808"},  // beyond int64: a real, printed shortest
      {"2.50", "2.5"},
      {"1e3", "1000"},
      {"-0.125E1", "-1.25"},
      {"1e21", "1e+21"},
      {R"("a\"b\\c\/d\n\t\r\b\f")", R"("a\"b\\c/d\n\t\r\b\f")"},
      {R"("\u0001\u001f")", R"("\u0001\u001f")"},
      {R"("\u00e9\u4e2d")", "\"\xC3\xA9\xE4\xB8\xAD\""},                   // escapes become UTF-8
      {"\"\xC3\xA9 \xF0\x9F\x98\x80\"", "\"\xC3\xA9 \xF0\x9F\x98\x80\""},  // UTF-8 kept byte for byte
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},                       // surrogate pair
      {"[]", "[]"},
      {"{}", "{}"},
      {R"( { "b" : [1, 2.5, "x", {"c": null}], "a": {} } )", R"({"b":[1,2.5,"x",{"c":null}],"a":{}})"},
      {R"({"k":1,"k":2})", R"({"k":2})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reprint(c.in), c.out) << c.in;
    // Printed text must be a fixed point: " true " prints as "true", which must then print as
    // itself.
    EXPECT_EQ(Reprint(c.out), c.out) << "printing is stable for " << c.out;
  }
}

TEST(Json, RefusesMalformedText) {
  // Covers empty input, unfinished containers, bad number forms, cut-off words and strings, bad
  // escapes, lone surrogates, text after the value, a raw line break inside a string and a real
  // too large for a double.
  const char* cases[] = {
      "",    "   ",      "[1,",     "[1,]",      "{\"a\" 1}",   "{\"a\":1,}",  "{a:1}",
      "01",  "1.",       ".5",      "-",         "1e",          "+1",          "tru",
      "nul", "\"abc",    "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "[1]x",
      "1 2", "\"a\nb\"", "NaN",     "1e400",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(Json::Parse(text, &error)) << "accepted: " << text;
    EXPECT_NE(error.find("offset"), std::string::npos) << text << ": " << error;
  }
}

TEST(Json, NestingIsBounded) {
  // Builds valid nested arrays, so depth is the sole reason to refuse them: nested(3) is "[[[]]]".
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(Json::Parse(nested(Json::MaxDepth)));
  EXPECT_FALSE(Json::Parse(nested(Json::MaxDepth + 2)));
  // Far deeper input must fail cleanly, not exhaust the stack.
  EXPECT_FALSE(Json::Parse(nested(100000)));
}

TEST(Json, FloatsPrintShortestAndCompareInSinglePrecision) {
  // Widened to double, 0.1f is about 0.10000000149, so printing "0.1" needs the value to remember
  // that it came from a float.
  EXPECT_EQ(Json(0.1f).Dump(), "0.1");
  EXPECT_EQ(Json(1.f / 3.f).Dump(), "0.33333334");
  EXPECT_EQ(Json(0.1).Dump(), "0.1");
  EXPECT_EQ(Json(3.0f).Dump(), "3");
  // Negative zero loses its sign in both precisions, and also when it comes from text.
  EXPECT_EQ(Json(-0.0f).Dump(), "0");
  EXPECT_EQ(Json(-0.0).Dump(), "0");
  EXPECT_EQ(Reprint("[-0e04,-0.0]"), "[0,0]");
  // JSON has no notation for NaN or infinity, so both print as null.
  EXPECT_EQ(Json(std::numeric_limits<double>::quiet_NaN()).Dump(), "null");
  EXPECT_EQ(Json(-std::numeric_limits<float>::infinity()).Dump(), "null");

  // The parsed double 0.1 is rounded to float before it is compared with 0.1f, which makes them
  // equal.
  EXPECT_TRUE(Json(0.1f) == *Json::Parse("0.1"));
  EXPECT_TRUE(Json(0.1f) == Json(0.1));
  EXPECT_FALSE(Json(0.1) == Json(static_cast<double>(0.1f))) << "two doubles compare in double precision";
}

TEST(Json, StructuralEquality) {
  // Dereferences without a check, so pass it valid JSON only.
  auto j = [](const char* t) { return *Json::Parse(t); };
  EXPECT_TRUE(j("1") == j("1.0"));
  EXPECT_TRUE(j("100") == j("1e2"));
  EXPECT_FALSE(j("1") == j("1.5"));
  EXPECT_FALSE(j("1") == j("\"1\""));
  EXPECT_FALSE(j("0") == j("false"));
  EXPECT_FALSE(j("null") == j("0"));
  // An integer is compared with a real exactly, not after rounding it to a double.
  EXPECT_FALSE(j("9007199254740993") == j("9007199254740992.0"));
  // Member order does not matter in objects, and 1 equals 1.0 inside them as well; element order
  // does matter in arrays.
  EXPECT_TRUE(j(R"({"a":1,"b":[true,null]})") == j(R"({"b":[true,null],"a":1.0})"));
  EXPECT_FALSE(j(R"({"a":1})") == j(R"({"a":1,"b":2})"));
  EXPECT_FALSE(j("[1,2]") == j("[2,1]"));
  EXPECT_FALSE(j("[1]") == j("[1,1]"));
}

TEST(Json, BuildsAndReadsValues) {
  Json o = Json::MakeObject();
  o.Set("name", "Kelvorin");
  o.Set("level", 3);
  // Setting an existing key replaces its value and keeps its place, so "level" still prints
  // between "name" and "list".
  o.Set("level", 4);
  // Set returns a reference to the stored value, so the pushes below change the list inside the
  // object.
  Json& list = o.Set("list", Json::MakeArray());
  list.Push(true);
  list.Push(nullptr);
  EXPECT_EQ(o.Dump(), R"({"name":"Kelvorin","level":4,"list":[true,null]})");
  ASSERT_NE(o.Find("level"), nullptr);
  EXPECT_EQ(o.Find("level")->AsInt(), 4);
  EXPECT_EQ(o.Find("missing"), nullptr);
  EXPECT_EQ(o.Find("name")->AsString(), "Kelvorin");
  // The argument is the fallback for a value that is not a number.
  EXPECT_EQ(o.Find("name")->AsInt(7), 7);
  EXPECT_TRUE(o.Find("list")->operator[](1).IsNull());
  // An index past the end reads as null instead of failing.
  EXPECT_TRUE(o.Find("list")->operator[](9).IsNull());
  EXPECT_EQ(Json(1e300).AsInt(), std::numeric_limits<int64_t>::max()) << "reals saturate into integers";
}

}  // namespace
}  // namespace kelvorin::platform::app
