// The flat document must take exactly the texts nlohmann's tree takes and hold the same values,
// text by text.
#include "platform/JsonDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace tb::test {
namespace {

// Rebuilds a JsonValue as an nlohmann tree, one call per value, so that both parsers' results can
// be dumped and compared as text. It recurses once per nesting level, at most 66 here, so the
// million-deep document further down must not go through it.
nlohmann::json ToReference(const JsonValue& v) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null:
            return nullptr;
        case JsonValue::Kind::Bool:
            return v.Bool();
        case JsonValue::Kind::Integer:
            return v.Int();
        case JsonValue::Kind::Unsigned:
            return v.Uint();
        case JsonValue::Kind::Float:
            return v.Double();
        case JsonValue::Kind::String:
            return std::string(v.Text());
        case JsonValue::Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const JsonValue* c : v.Children())
                out.push_back(ToReference(*c));
            return out;
        }
        case JsonValue::Kind::Object: {
            nlohmann::json out = nlohmann::json::object();
            // Assigning by key lets a later child replace an earlier one of the same name, so
            // {"a": 1, "b": 0, "a": 2} ends with a as 2. nlohmann's default object sorts its keys,
            // so member order takes no part in the comparison.
            for (const JsonValue* c : v.Children())
                out[std::string(c->Key())] = ToReference(*c);
            return out;
        }
    }
    // Reached only if GetKind() gives a value outside the cases above, since each case returns.
    return nullptr;
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The text is a std::string because one case has a NUL in the middle, where a
// plain C string would end.
struct TextCase {
    const char* label;
    std::string text;
};

class JsonDocumentAgreesTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonDocumentAgreesTest, AcceptsWhatTheReferenceAcceptsAndReadsTheSameValues) {
    const std::string& text = GetParam().text;
    // The last argument turns exceptions off: a bad text gives a discarded value, which is how the
    // reference says no.
    const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    JsonDocument doc;
    const bool parsed = doc.Parse(text);
    ASSERT_EQ(parsed, !reference.is_discarded()) << text;
    // When both refuse the text there are no values to compare, but the root must read as null and
    // not as a half-built tree.
    if (!parsed) {
        EXPECT_TRUE(doc.Root().IsNull());
        return;
    }
    // The dump tells 1 from 1.0 and -0.0 from 0: kinds must agree, not only values.
    EXPECT_EQ(ToReference(doc.Root()).dump(), reference.dump()) << text;
}

// The numbers sit at the edges of each kind: 18446744073709551615 still fits an unsigned 64-bit
// integer and one more becomes a float, while -0 is the integer 0 and -0.0 keeps its sign. 1e-400
// is read as 0.0, but 1e400 is refused. RawControl is written as two literals because \x takes in
// all hex digits that follow, and b is one.
INSTANTIATE_TEST_SUITE_P(
    JsonDocument, JsonDocumentAgreesTest,
    ::testing::Values(
        // Read.
        TextCase{"EmptyObject", "{}"}, TextCase{"EmptyArray", " \t\r\n[ ]\n"},
        TextCase{"Nested", R"({"k": [1, {"x": [true, false, null]}], "e": {}, "s": "v"})"},
        TextCase{"TopLevelScalar", "true"}, TextCase{"TopLevelNull", "null"}, TextCase{"Zero", "0"},
        TextCase{"NegativeZero", "-0"}, TextCase{"NegativeZeroFloat", "-0.0"},
        TextCase{"Exponents", "[1e5, 1E+5, 1e-5, 2.5E-3]"}, TextCase{"Fraction", "123.456e-7"},
        TextCase{"LargestUnsigned", "18446744073709551615"},
        TextCase{"BeyondUnsigned", "18446744073709551616"},
        TextCase{"SmallestSigned", "-9223372036854775808"},
        TextCase{"BeyondSigned", "-9223372036854775809"},
        TextCase{"Underflow", "[1e-400, 4.9e-324, 2.2250738585072011e-308]"},
        TextCase{"Escapes", R"("a\"b\\c\/d\b\f\n\r\t")"},
        TextCase{"UnicodeEscapes", R"("\u00e9\u20AC\ud83d\ude00\u0000x")"},
        TextCase{"RawUtf8", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\""},
        TextCase{"EscapedKey", R"({"a\nb": 1, "\u0041": [2]})"},
        TextCase{"RepeatedKeyLastWins", R"({"a": 1, "b": 0, "a": 2})"},
        TextCase{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}"},
        // Either side of the depth where reading turns iterative.
        TextCase{"Nested64", std::string(63, '[') + R"({"a": [1.5, "x"]})" + std::string(63, ']')},
        TextCase{"Nested65", std::string(64, '[') + R"({"a": [1.5, "x"]})" + std::string(64, ']')},
        TextCase{"Nested65Broken", std::string(64, '[') + R"({"a": [1.5, "x"]})"},
        // Refused.
        TextCase{"Empty", ""}, TextCase{"OnlySpace", " \n"}, TextCase{"Unclosed", "{"},
        TextCase{"UnclosedArray", "[[]"}, TextCase{"TrailingCommaArray", "[1,]"},
        TextCase{"TrailingCommaObject", R"({"a": 1,})"}, TextCase{"MissingColon", R"({"a" 1})"},
        TextCase{"BareKey", "{a: 1}"}, TextCase{"MissingComma", "[1 2]"},
        TextCase{"LeadingZero", "01"}, TextCase{"LoneMinus", "-"}, TextCase{"NoFraction", "1."},
        TextCase{"NoIntegerPart", ".5"}, TextCase{"NoExponent", "1e"}, TextCase{"PlusSign", "+1"},
        TextCase{"Hex", "0x10"}, TextCase{"NaN", "NaN"}, TextCase{"Infinity", "-Infinity"},
        TextCase{"Overflow", "1e400"}, TextCase{"NegativeOverflow", "[-1e400]"},
        TextCase{"ShortTrue", "tru"}, TextCase{"ShortNull", "[nul]"},
        TextCase{"UnclosedString", "\"abc"},
        TextCase{"RawControl",
                 "\"a\x01"
                 "b\""},
        TextCase{"RawNewline", "\"a\nb\""}, TextCase{"UnknownEscape", R"("\x")"},
        TextCase{"ShortUnicode", R"("\u12")"}, TextCase{"LoneHighSurrogate", R"("\ud800")"},
        TextCase{"LoneLowSurrogate", R"("\udc00")"},
        TextCase{"HighThenNotLow", R"("\ud800\u0041")"}, TextCase{"Overlong", "\"\xC0\xAF\""},
        TextCase{"EncodedSurrogate", "\"\xED\xA0\x80\""},
        TextCase{"BeyondUnicode", "\"\xF4\x90\x80\x80\""}, TextCase{"StrayByte", "\"\xFF\""},
        TextCase{"TruncatedSequence", "\"\xE2\x82\""}, TextCase{"TrailingText", "[1]x"},
        TextCase{"TwoDocuments", "[1][2]"}, TextCase{"Comment", "// c\n{}"},
        TextCase{"ExtraClose", R"({"a": 1}})"}, TextCase{"HalfByteOrderMark", "\xEF\xBB{}"},
        TextCase{"SingleQuotes", "'a'"}, TextCase{"NulInSpace", std::string("[1,\0 2]", 7)}),
    [](const auto& info) { return info.param.label; });

// The error is compared only as a prefix, so a case can leave out the end of the message, or the
// column, as the bad UTF-8 cases do. The path names the value being read: a.b for members, a[2]
// for elements counted from 0.
struct ErrorCase {
    const char* label;
    std::string text;
    const char* error;  // the start of Error()
    const char* path;
};

class JsonDocumentErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Line and column point at the byte where the text stops being JSON, so that an author finds it.
TEST_P(JsonDocumentErrorTest, SaysWhatIsWrongAtWhichLineAndColumnAndInWhichValue) {
    const ErrorCase& c = GetParam();
    JsonDocument doc;
    ASSERT_FALSE(doc.Parse(c.text));
    EXPECT_TRUE(doc.Error().starts_with(c.error)) << doc.Error();
    EXPECT_EQ(doc.ErrorPath(), c.path);
}

// In MissingComma the third line is four spaces, 2, a space and 3, so the 3 stands at column 7,
// and as the third element it is a[2]. In AfterByteOrderMark the mark's three bytes are not
// counted: [tru] breaks at the bracket, column 5. The NUL case passes its length, 4, because the
// literal would otherwise end before the NUL.
INSTANTIATE_TEST_SUITE_P(
    JsonDocument, JsonDocumentErrorTest,
    ::testing::Values(
        ErrorCase{"Empty", "", "parse error at line 1, column 1: The document is empty.",
                  "(top level)"},
        ErrorCase{"MissingComma", "{\n  \"a\": [1,\n    2 3]}",
                  "parse error at line 3, column 7: Missing a comma or ']'", "a[2]"},
        ErrorCase{"Overflow", "{\"a\": {\"b\": 1e400}}",
                  "parse error at line 1, column 13: Number too big", "a.b"},
        ErrorCase{"AfterByteOrderMark", "\xEF\xBB\xBF[tru]",
                  "parse error at line 1, column 5: Invalid value.", "[0]"},
        ErrorCase{"BadUtf8OnLineTwo", "[\"a\",\n \"\xC0\xAF\"]", "parse error at line 2, column ",
                  "[1]"},
        ErrorCase{"LoneLowSurrogate", "{\"k\": \"\\udc00\"}", "parse error at line 1, column ",
                  "k"},
        // The reader takes a NUL byte for the end of the text; what follows it is not ignored.
        ErrorCase{"NulAfterDocument", std::string("{}\n\0", 4),
                  "parse error at line 2, column 1: a NUL byte", "(top level)"}),
    [](const auto& info) { return info.param.label; });

// The two values of the repeated key differ in type, 1 and "two", so taking the first one could
// not pass by chance.
TEST(JsonDocumentTest, FindTakesTheLastOfARepeatedKeyAndOnlyInObjects) {
    JsonDocument doc;
    ASSERT_TRUE(doc.Parse(R"({"a": 1, "list": [{"a": 5}], "a": "two"})"));
    const JsonValue* a = doc.Root().Find("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Text(), "two");
    EXPECT_EQ(doc.Root().Find("missing"), nullptr);
    const JsonValue* list = doc.Root().Find("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Find("a"), nullptr);  // an array has no members
    // The inner object has an a of its own, 5; the lookup from the root above must not have found
    // it, nor this one the root's.
    EXPECT_EQ((*list)[0].Find("a")->Uint(), 5u);
}

// Parsing a million nested arrays must not use a call per level, and neither may the destruction
// of doc at the end of the test.
TEST(JsonDocumentTest, DeepNestingCostsNoStack) {
    const size_t depth = 1'000'000;
    JsonDocument doc;
    // The text ends with all the arrays still open, and the same document must then be able to
    // read a good text.
    EXPECT_FALSE(doc.Parse(std::string(depth, '[')));
    ASSERT_TRUE(doc.Parse(std::string(depth, '[') + std::string(depth, ']')));
    const JsonValue* v = &doc.Root();
    // The root counts as the first level and each step down adds one: [[[]]] gives 1, 2, 3 and
    // stops at the empty innermost array. A loop is used because a recursive walk would itself
    // need the stack this test is about.
    size_t seen = 1;
    while (!v->Empty()) {
        v = &(*v)[0];
        ++seen;
    }
    EXPECT_EQ(seen, depth);
}

// The first text has an escape in its string, so there is decoded text to leave behind as well as
// a tree. The second breaks off after the key a, so the lookup must find neither the old member
// nor the unfinished new one.
TEST(JsonDocumentTest, AFailedParseLeavesNothingOfTheLastDocument) {
    JsonDocument doc;
    ASSERT_TRUE(doc.Parse(R"({"a": "x\ny"})"));
    EXPECT_FALSE(doc.Parse(R"({"a": )"));
    EXPECT_TRUE(doc.Root().IsNull());
    EXPECT_EQ(doc.Root().Find("a"), nullptr);
}

}  // namespace
}  // namespace tb::test
