/*
 * Pins down the text format of NuboStringData, in which a record is a run of "key:value;" entries
 * and the spelling of a value decides its kind. Tables drive most tests: one lists texts and the
 * entries read from them, another lists values with their text and the value that text reads back
 * as. Values are compared through describe(), which puts the kind in front of the content so that
 * an int 2 and a float 2 do not pass for each other. Further tests cover errors, nesting limits,
 * locales, typed getters and the cached text.
 */
#include "framework/storage/NuboStringData.h"

#include "framework/utils/InputLimits.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

using Nubo::NuboList;
using Nubo::NuboStringData;
using Nubo::NuboValue;

namespace {

// Kind and value; nested records by their text (cases keep them to one entry).
std::string describe(const NuboValue& value) {
    // One overload for each kind a value can hold. std::visit needs a match for every alternative,
    // so a kind added to NuboValue has to be handled here as well.
    struct Describe {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(const std::string& s) const { return "text:" + s; }
        std::string operator()(std::int32_t i) const { return "int:" + std::to_string(i); }
        // Floats go through the writer's own formatting, so expectations use the spelling of the
        // stored text, such as "1E+07".
        std::string operator()(float f) const { return "float:" + NuboStringData::getObjectString(f); }
        std::string operator()(bool b) const { return b ? "bool:True" : "bool:False"; }
        std::string operator()(const std::shared_ptr<NuboStringData>& d) const {
            return "{" + d->toDataString() + "}";
        }
        std::string operator()(const NuboList& list) const {
            std::string text = "[";
            for (const NuboValue& element : list) {
                text += describe(element) + " ";
            }
            return text + "]";
        }
    };
    // The cast hands std::visit the variant that NuboValue is built on.
    return std::visit(Describe{}, static_cast<const NuboValue::variant&>(value));
}

using Entries = std::map<std::string, std::string>;

// The record holds exactly these entries: each one is checked, and the record's text is
// as long as theirs, so there is no other.
void expectEntries(NuboStringData& record, const Entries& expected) {
    std::size_t length = 0;
    for (const auto& [key, description] : expected) {
        // Checked apart from the value, because an absent key could not be told from a value
        // without content by its description alone.
        EXPECT_TRUE(record.hasKeyValue(key)) << key;
        EXPECT_EQ(describe(record.getObject(key)), description) << "key \"" << key << "\"";
        // The 2 stands for the ":" and ";" around each value: "a:5;" counts 1 + 1 + 2 = 4
        // characters.
        length += key.size() + NuboStringData::getObjectString(record.getObject(key)).size() + 2;
    }
    EXPECT_EQ(record.toDataString().size(), length) << record.toDataString();
}

NuboStringData read(const std::string& text) {
    NuboStringData record;
    std::string error;
    // A failure is recorded without stopping, as a function that returns a value cannot use
    // ASSERT; the caller gets whatever was read.
    EXPECT_TRUE(record.fromStringData(text, error)) << text << ": " << error;
    return record;
}

struct ReadCase {
    std::string text;
    Entries entries;
};

// Brackets mark text, braces a record, commas a list; bare words are numbers or True and False. An
// entry counts only once its ";" is reached, so "k:5" gives nothing, and a list element only once
// its comma is, so "1,2;" gives just 1. In "[a]]b]]]" each doubled bracket becomes one and the
// last single bracket closes, giving "a]b]". Blanks are trimmed around a value but belong to a
// key, and a repeated key keeps its last value.
const ReadCase readCases[] = {
    {"", {}},
    {"a:5;b:[hi];c:True;d:1.5;", {{"a", "int:5"}, {"b", "text:hi"}, {"c", "bool:True"}, {"d", "float:1.5"}}},
    {"k:False;", {{"k", "bool:False"}}},
    {"k:[a:b;c,d[e{f}];", {{"k", "text:a:b;c,d[e{f}"}}},
    {"k:[cut]rest;", {{"k", "text:cut"}}},
    // Doubled, "]" stands for itself; a file written before it was doubled reads as it always did.
    {"k:[a]]b]]];", {{"k", "text:a]b]"}}},
    {"k:[a]];m:[[1,2]];", {{"k", "text:a"}, {"m", "text:[1,2"}}},
    {"k:[];", {{"k", "text:"}}},
    {"k:;", {{"k", "text:"}}},
    {"k: -3 ;", {{"k", "int:-3"}}},
    {"k:+4;", {{"k", "int:4"}}},
    {"k:-2147483648;", {{"k", "int:-2147483648"}}},
    {"k:1E+07;", {{"k", "float:1E+07"}}},
    {"k:2.5e-3;", {{"k", "float:0.0025"}}},
    {"k:1,2,3,;", {{"k", "[int:1 int:2 int:3 ]"}}},
    {"k:1,2;", {{"k", "[int:1 ]"}}},
    {"k:1,,2,;", {{"k", "[int:1 text: int:2 ]"}}},
    {"k:[a],1.5,True,;", {{"k", "[text:a float:1.5 bool:True ]"}}},
    {"k:{x:1;},{y:2;},;", {{"k", "[{x:1;} {y:2;} ]"}}},
    {"k:{a:{b:1;};};", {{"k", "{a:{b:1;};}"}}},
    // A record element left without its "," is dropped, not carried into the next entry.
    {"k:{x:1;},{y:2;};m:5;", {{"k", "[{x:1;} ]"}, {"m", "int:5"}}},
    {"k:5", {}},
    {";;", {{"", "text:"}}},
    {" a:1;a:2;", {{" a", "int:1"}, {"a", "int:2"}}},
    {"a:1;a:2;", {{"a", "int:2"}}},
};

TEST(NuboStringDataTest, ReadsTheTableOfTexts) {
    for (const ReadCase& c : readCases) {
        SCOPED_TRACE(c.text);
        NuboStringData record = read(c.text);
        expectEntries(record, c.entries);
    }
}

struct WriteCase {
    NuboValue value;
    std::string text;     // the record's text with the value under "k"
    std::string readBack; // the value read back from that text
};

// The shared pointer converts to a NuboValue on return, so nested records can be written inline in
// the table.
NuboValue nested(const std::string& key, std::int32_t value) {
    auto record = std::make_shared<NuboStringData>();
    record->setValue(key, value);
    return record;
}

const std::vector<WriteCase>& writeCases() {
    // Built on the first call, so it does not depend on the initialization order of other static
    // objects. Floats keep seven significant digits, turning 123456.78 into "123456.8"; of the
    // values listed, 1e7 and 0.00001 take an exponent while 1234567 and 0.0001 do not. A list
    // inside a list is flattened: "1,", then the inner "2,3,", then the outer comma give
    // "1,2,3,,", which reads as three ints and an empty text.
    static const std::vector<WriteCase> cases = {
        {std::int32_t(-7), "k:-7;", "int:-7"},
        {true, "k:True;", "bool:True"},
        {std::string("hi there"), "k:[hi there];", "text:hi there"},
        {std::string(), "k:[];", "text:"},
        {std::string("a:b;c,d[e{f}"), "k:[a:b;c,d[e{f}];", "text:a:b;c,d[e{f}"},
        {1.5f, "k:1.5;", "float:1.5"},
        {-0.25f, "k:-0.25;", "float:-0.25"},
        {0.1f, "k:0.1;", "float:0.1"},
        {2.0f, "k:2;", "int:2"},
        {123456.78f, "k:123456.8;", "float:123456.8"},
        {1234567.0f, "k:1234567;", "int:1234567"},
        {0.0001f, "k:0.0001;", "float:0.0001"},
        {0.00001f, "k:1E-05;", "float:1E-05"},
        {1e7f, "k:1E+07;", "float:1E+07"},
        {-3.25e12f, "k:-3.25E+12;", "float:-3.25E+12"},
        {NuboList{}, "k:;", "text:"},
        {NuboList{std::int32_t(1), std::string("a"), 1.5f}, "k:1,[a],1.5,;", "[int:1 text:a float:1.5 ]"},
        {NuboList{std::int32_t(1), NuboList{std::int32_t(2), std::int32_t(3)}}, "k:1,2,3,,;",
         "[int:1 int:2 int:3 text: ]"},
        {nested("x", 1), "k:{x:1;};", "{x:1;}"},
        {NuboList{nested("x", 1), nested("y", 2)}, "k:{x:1;},{y:2;},;", "[{x:1;} {y:2;} ]"},
        {nested("a", 0), "k:{a:0;};", "{a:0;}"},
        // Values without digits have spellings the reader takes back.
        {std::numeric_limits<float>::infinity(), "k:Infinity;", "float:Infinity"},
        {-std::numeric_limits<float>::infinity(), "k:-Infinity;", "float:-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "k:NaN;", "float:NaN"},
    };
    return cases;
}

// Shared by two tests, so the same table is checked under the default locale and under one with a
// decimal comma.
void checkWriteCases() {
    for (const WriteCase& c : writeCases()) {
        SCOPED_TRACE(c.text);
        NuboStringData record;
        record.setObject("k", c.value);
        EXPECT_EQ(record.toDataString(), c.text);
        // Reads the expected text and not the writer's output, so a writer fault does not also
        // show up as a reader fault.
        NuboStringData back = read(c.text);
        expectEntries(back, {{"k", c.readBack}});
    }
}

TEST(NuboStringDataTest, WritesTheTableOfValuesAndReadsThemBack) {
    checkWriteCases();
}

// Sets the C and C++ locales for the scope; skips the test where the locale is missing.
class CommaDecimalLocale {
  public:
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied. It is taken before apply(), since installing a named C++ locale changes the C locale
    // too.
    CommaDecimalLocale() : previousC(std::setlocale(LC_ALL, nullptr)) {}
    bool apply() {
        // Systems spell this locale differently. std::locale throws for a name it does not know,
        // and the loop then tries the next one.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            try {
                // The global locale is replaced only after the named one has been constructed, so
                // a failed attempt leaves nothing to undo.
                previousCpp = std::locale::global(std::locale(name));
                std::setlocale(LC_ALL, name);
                applied = true;
                return true;
            } catch (const std::runtime_error&) {
            }
        }
        return false;
    }
    ~CommaDecimalLocale() {
        // The C locale is restored last, because std::locale::global may set it as well.
        if (applied) {
            std::locale::global(previousCpp);
            std::setlocale(LC_ALL, previousC.c_str());
        }
    }

  private:
    std::string previousC;
    std::locale previousCpp;
    bool applied = false;
};

TEST(NuboStringDataTest, NumbersIgnoreACommaDecimalLocale) {
    // Declared first so that the locale stays in force for every check and is restored when the
    // test ends, also on a failure.
    CommaDecimalLocale locale;
    if (!locale.apply()) {
        GTEST_SKIP()
            << "no de_DE locale on this machine (generate it with localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    }
    // With a decimal comma, 0.1 would be written as "0,1", and the reader would take that for a
    // list.
    checkWriteCases();
    NuboStringData record = read("a:5;b:[hi];c:True;d:1.5;");
    EXPECT_FLOAT_EQ(record.getFloatValue("d"), 1.5f);
}

struct ErrorCase {
    std::string text;
    // What the record must hold after the failure: the entries before the bad one and nothing
    // after it.
    Entries kept;
};

TEST(NuboStringDataTest, AFormatErrorKeepsTheEntriesReadBeforeIt) {
    // The bad entry is lost as a whole: "{x:yes;}" leaves no partial record and "2,oops," no list
    // holding 2. Bools must be spelled True or False, and 2147483648 is one above the largest
    // 32-bit int. Characters after an empty "[]" are an error, although the read table accepts
    // them after "[cut]".
    const ErrorCase cases[] = {
        {"a:1;b:true;c:2;", {{"a", "int:1"}}}, {"a:1;b:2147483648;c:2;", {{"a", "int:1"}}},
        {"a:[x];b:1.2.3;", {{"a", "text:x"}}}, {"a:1;b:{x:yes;};", {{"a", "int:1"}}},
        {"a:1;b:2,oops,;", {{"a", "int:1"}}},  {"a:[]junk;", {}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        NuboStringData record;
        std::string error;
        EXPECT_FALSE(record.fromStringData(c.text, error));
        EXPECT_FALSE(error.empty());
        expectEntries(record, c.kept);
    }
}

// Every text reads back as written, at the top and inside nested records and lists.
TEST(NuboStringDataTest, AwkwardTextsRoundTripAtEveryLevel) {
    // The texts are made of the format's own separators and brackets, alone and in pairs, plus the
    // empty text and one outside ASCII.
    const std::string texts[] = {"{",  "}",    ";",  ":",   ",",  "[",         "]",        "",  "]]",
                                 "a]", "x]y;", "[]", "{]}", "}{", "a:{b;c}],", "中文键值", "]}"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto inner = std::make_shared<NuboStringData>();
        inner->setValue("t", text);
        // The text is placed twice in the list, so it is followed once by another element and once
        // by the end of the list.
        inner->setArray("l", std::vector<std::string>{text, text});
        auto outer = std::make_shared<NuboStringData>();
        outer->setValue("n", inner);
        NuboStringData record;
        record.setValue("t", text);
        record.setValue("d", outer);
        record.setValue("after", 1);

        NuboStringData back = read(record.toDataString());
        EXPECT_EQ(back.getStringValue("t"), text);
        // Asserted because the next line goes through this pointer.
        ASSERT_TRUE(back.getDataValue("d"));
        const auto n = back.getDataValue("d")->getDataValue("n");
        ASSERT_TRUE(n);
        EXPECT_EQ(n->getStringValue("t"), text);
        EXPECT_EQ(n->getStringArray("l"), (std::vector<std::string>{text, text}));
        EXPECT_EQ(back.getIntValue("after"), 1) << "no entry after the text is lost";
    }
}

// A record whose braces or brackets do not balance fails instead of dropping what follows, and
// nesting beyond the limit is refused before it is read.
TEST(NuboStringDataTest, UnbalancedOrTooDeepRecordsFail) {
    // As many braces as kMaxNestingDepth are already refused; one pair fewer is the deepest text
    // that reads, which the end of this test confirms.
    const std::string deep =
        "k:" + std::string(Nubo::kMaxNestingDepth, '{') + std::string(Nubo::kMaxNestingDepth, '}') + ";";
    const std::string deepest = "k:" + std::string(Nubo::kMaxNestingDepth - 1, '{') +
                                std::string(Nubo::kMaxNestingDepth - 1, '}') + ";";
    // The text of 100000 open braces has no closing one either, yet it must report the depth. The
    // limit is thus applied before the missing end is noticed, and before such input can drive
    // recursion that deep.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"a:1;b:{x:[{];", "no closing \"}\""}, {"a:1;b:{x:1;", "no closing \"}\""},
        {"a:1;b:[open;", "no closing \"]\""},  {"a:1;b:5};c:2;", "closes no record"},
        {deep, "nest deeper than 256"},        {"k:" + std::string(100000, '{'), "nest deeper than 256"},
    };
    for (const auto& c : cases) {
        // Only the start of the text goes into the trace, as one case is over 100000 characters
        // long.
        SCOPED_TRACE(c.text.substr(0, 40));
        NuboStringData record;
        std::string error;
        EXPECT_FALSE(record.fromStringData(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    NuboStringData limit = read(deepest);
    EXPECT_TRUE(limit.getDataValue("k"));
}

TEST(NuboStringDataTest, TextConstructorAndIndexedAccess) {
    NuboStringData record("a:5;b:[hi];");
    EXPECT_EQ(record.getIntValue("a"), 5);
    EXPECT_EQ(describe(record["b"]), "text:hi");
    // The const index does not insert: an absent key yields a value of no kind. The non-const one
    // used next creates the entry, and assigning through it may also change the kind, as "a" goes
    // from int to text.
    EXPECT_EQ(describe(std::as_const(record)["none"]), "none");
    record["c"] = true;
    record["a"] = std::string("x");
    EXPECT_TRUE(record.getBoolValue("c"));
    EXPECT_EQ(record.getStringValue("a"), "x");
    EXPECT_TRUE(record.changed());
    // A constructor cannot return false as fromStringData does, so a format error is thrown.
    EXPECT_THROW(NuboStringData("a:nope;"), std::invalid_argument);
}

TEST(NuboStringDataTest, GettersGiveDefaultsForAbsentKeysAndOtherKinds) {
    // Getters do not convert between kinds, with one exception: an int may be read as a float, so
    // "i" gives 3.0f. A float asked for as an int gives 0, and an int asked for as a bool gives
    // false.
    NuboStringData record = read("i:3;f:1.5;t:[x];b:True;ints:1,2,;mixed:1,1.5,;texts:[a],[b],;d:{x:1;};");
    EXPECT_EQ(record.getIntValue("i"), 3);
    EXPECT_EQ(record.getIntValue("t"), 0);
    EXPECT_EQ(record.getIntValue("f"), 0);
    EXPECT_EQ(record.getIntValue("none"), 0);
    EXPECT_FLOAT_EQ(record.getFloatValue("i"), 3.0f);
    EXPECT_FLOAT_EQ(record.getFloatValue("b"), 0.0f);
    EXPECT_FALSE(record.getBoolValue("i"));
    EXPECT_TRUE(record.getBoolValue("b"));
    EXPECT_EQ(record.getStringValue("t"), "x");
    EXPECT_EQ(record.getStringValue("i"), std::nullopt);
    EXPECT_EQ(record.getStringValue("none"), std::nullopt);
    EXPECT_EQ(record.getDataValue("t"), nullptr);
    ASSERT_NE(record.getDataValue("d"), nullptr);
    EXPECT_EQ(record.getDataValue("d")->getIntValue("x"), 1);

    EXPECT_EQ(record.getIntArray("ints"), (std::vector<std::int32_t>{1, 2}));
    // An array getter takes all elements or none: 1.5 does not fit an int array, so the 1 before
    // it is not returned either. As floats both fit.
    EXPECT_EQ(record.getIntArray("mixed"), std::nullopt);
    EXPECT_EQ(record.getFloatArray("mixed"), (std::vector<float>{1.0f, 1.5f}));
    EXPECT_EQ(record.getStringArray("texts"), (std::vector<std::string>{"a", "b"}));
    // A single text is not treated as a list of one.
    EXPECT_EQ(record.getStringArray("t"), std::nullopt);
    EXPECT_EQ(record.getBoolArray("none"), std::nullopt);
    EXPECT_EQ(record.getDataArray("ints"), std::nullopt);
}

TEST(NuboStringDataTest, ArraysOfEachKindRoundTrip) {
    NuboStringData record;
    record.setArray("i", std::vector<std::int32_t>{-1, 0, 7});
    record.setArray("b", std::vector<bool>{true, false});
    record.setArray("f", std::vector<float>{0.5f, 1e-5f});
    record.setArray("t", std::vector<std::string>{"x y", "z"});
    // A list holding one empty record must come back with one element and not as an empty list.
    record.setArray("d", std::vector<std::shared_ptr<NuboStringData>>{std::make_shared<NuboStringData>()});
    record.setArray("empty", std::vector<std::int32_t>{});

    NuboStringData back = read(record.toDataString());
    EXPECT_EQ(back.getIntArray("i"), (std::vector<std::int32_t>{-1, 0, 7}));
    EXPECT_EQ(back.getBoolArray("b"), (std::vector<bool>{true, false}));
    EXPECT_EQ(back.getFloatArray("f"), (std::vector<float>{0.5f, 1e-5f}));
    EXPECT_EQ(back.getStringArray("t"), (std::vector<std::string>{"x y", "z"}));
    ASSERT_TRUE(back.getDataArray("d"));
    EXPECT_EQ(back.getDataArray("d")->size(), 1u);
    // An empty list has no elements to show its kind, so it is written as nothing and read as
    // empty text; asking for it as an array would not bring it back.
    EXPECT_EQ(back.getStringValue("empty"), "");
}

TEST(NuboStringDataTest, TextIsRebuiltOnlyWhenTheRecordItselfChanges) {
    NuboStringData record;
    EXPECT_FALSE(record.changed());
    EXPECT_EQ(record.toDataString(), "");

    auto inner = std::make_shared<NuboStringData>();
    inner->setValue("x", 1);
    record.setValue("n", inner);
    EXPECT_TRUE(record.changed());
    EXPECT_EQ(record.toDataString(), "n:{x:1;};");
    // Building the text clears the changed mark, and later calls return the cached text until the
    // record is changed again.
    EXPECT_FALSE(record.changed());

    // The holder keeps its cached text until it changes itself.
    inner->setValue("x", 2);
    EXPECT_EQ(record.toDataString(), "n:{x:1;};");
    // Setting the same pointer again counts as a change, which is how an edit inside a nested
    // record reaches the text of its holder.
    record.setValue("n", inner);
    EXPECT_EQ(record.toDataString(), "n:{x:2;};");

    record.removeKeyValue("n");
    EXPECT_EQ(record.toDataString(), "");
    record.setValue("a", 1);
    record.removeAll();
    EXPECT_EQ(record.toDataString(), "");

    NuboStringData readBack = read("a:1;");
    // Reading marks the record as changed, so its text is built anew from the entries.
    EXPECT_TRUE(readBack.changed());
    EXPECT_EQ(readBack.toDataString(), "a:1;");
    std::string error;
    // A read replaces the earlier contents: an empty text succeeds and leaves no entries, so "a"
    // is gone.
    ASSERT_TRUE(readBack.fromStringData("", error));
    EXPECT_EQ(readBack.toDataString(), "");
}

} // namespace
