/*
 * Pins down the text format that OBJLoader::Parse accepts, by running small texts through it and
 * comparing what comes out. Dump flattens a result or a failure into one string, so each row of
 * kCases is just a text and its expected dump. The same rows run under the starting locale and
 * under one with a decimal comma, because number reading must not follow the global locale. A
 * second group has no expected values: it parses each line as written and with its blanks doubled,
 * and asks that both give the same data and the same error. The last test repeats a very large set
 * of names.
 */
#include "models/OBJLoader.h"

#include <gtest/gtest.h>
#include <locale>
#include <sstream>

using app::MeshData;
using app::OBJLoader;

namespace {

// The parse result as one line per list, numbers in the classic form whatever the locale.
std::string Dump(const std::optional<MeshData>& data) {
    // A failed parse gets a fixed word as its dump, so failing and succeeding rows share one
    // expected string and one comparison.
    if (!data) return "fails";
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Each name brings its own leading blank and brackets. An empty list therefore ends right
    // after the colon, and a name with blanks inside, such as [dark oak], still reads as one name.
    const auto names = [&](const char* label, const std::vector<std::string>& list) {
        out << label << ":";
        for (const auto& name : list)
            out << " [" << name << "]";
        out << "\n";
    };
    names("objects", data->objectNames);
    names("materials", data->materialNames);
    // Written as [material]@[object] i,j,k; where the three numbers index the unique vertices
    // dumped below, not the positions of the file.
    out << "faces:";
    for (const auto& face : data->faceList)
        out << " [" << face.materialName << "]@[" << face.meshName << "] " << face.indexes[0] << ","
            << face.indexes[1] << "," << face.indexes[2] << ";";
    out << "\nvertices:";
    // One index runs through uvertices, unormals and uuvs, so the three lists must be equally
    // long, with zeros where a corner has no normal or texture coordinate.
    for (std::size_t i = 0; i < data->uvertices.size(); ++i) {
        const auto &p = data->uvertices[i], &n = data->unormals[i];
        const auto& t = data->uuvs[i];
        // The stream prints six significant digits. That suits the short numbers in kCases but
        // hides differences in the last bits, which is why the agreement test also compares the
        // floats themselves.
        out << " (" << p.x << " " << p.y << " " << p.z << "|" << n.x << " " << n.y << " " << n.z << "|" << t.x
            << " " << t.y << ")";
    }
    // The flag tells whether corners received a normal, not whether the text has vn lines: two
    // rows contain a vn line and still expect "no".
    out << "\nnormals: " << (data->hasNormals ? "yes" : "no");
    return out.str();
}

// The first field is used solely as the message of a failed check, so it states the rule that the
// row holds.
struct Case {
    const char* what;
    std::string obj;
    std::string expected; // the dump, or "fails"
};

// These strings are used to build kCases, so they must stay above it: objects at this level are
// initialised in the order in which they are defined.
const std::string kTriangle = "v 1 0 0\nv 0 1 0\nv 0 0 1\n";
// The end of the dump when the corners of kTriangle are used bare and in order: zero normals, zero
// texture coordinates and no normals flag.
const std::string kTriangleVertices =
    "vertices: (1 0 0|0 0 0|0 0) (0 1 0|0 0 0|0 0) (0 0 1|0 0 0|0 0)\nnormals: no";

const Case kCases[] = {
    {"a quad of full corners becomes a fan of two triangles over four vertices",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nvn 0 0 2\nvn 0 0 3\nvn 0 "
     "0 4\n"
     "usemtl m\nf 1/1/1 2/2/2 3/3/3 4/4/4\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2; [m]@[default] 0,2,3;\n"
     "vertices: (0 0 0|0 0 1|0 0) (1 0 0|0 0 2|1 0) (1 1 0|0 0 3|1 1) (0 1 0|0 0 4|0 1)\nnormals: yes"},
    {"a repeated face shares its corners", kTriangle + "usemtl m\nf 1 2 3\nf 1 2 3\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2; [m]@[default] 0,1,2;\n" +
         kTriangleVertices},
    {"negative positions of full corners count back from the last position",
     kTriangle + "vt 0.5 0.5\nvn 0 1 0\nusemtl m\nf -3/1/1 -2/1/1 -1/1/1\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2;\n"
     "vertices: (1 0 0|0 1 0|0.5 0.5) (0 1 0|0 1 0|0.5 0.5) (0 0 1|0 1 0|0.5 0.5)\nnormals: yes"},
    {"negative positions of bare corners fail", kTriangle + "f -3 -2 -1\n", "fails"},
    {"v//n takes the normal and no texture coordinate",
     kTriangle + "vt 0.5 0.5\nvn 0 1 0\nusemtl m\nf 1//1 2//1 3//1\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2;\n"
     "vertices: (1 0 0|0 1 0|0 0) (0 1 0|0 1 0|0 0) (0 0 1|0 1 0|0 0)\nnormals: yes"},
    {"v/t takes no normal; indices out of range give zero vectors",
     kTriangle + "vt 0.5 0.25\nvn 0 1 0\nf 1/1 2/9/9 3/1/-2147483648\n",
     "objects: [default]\nmaterials:\nfaces: []@[default] 0,1,2;\n"
     "vertices: (1 0 0|0 0 0|0.5 0.25) (0 1 0|0 0 0|0 0) (0 0 1|0 0 0|0.5 0.25)\nnormals: no"},
    {"a normal and texture coordinate read after a corner's first use are not its own, nor when it recurs",
     kTriangle +
         "usemtl m\nf 1/1/1 2/1/1 3/1/1\nvt 0.5 0.5\nvn 0 1 0\nf 1/1/1 2/1/1 3/1/1\nf 1/1/1 2/1/1 3/1\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2; [m]@[default] 0,1,2; [m]@[default] "
     "0,1,3;\n"
     "vertices: (1 0 0|0 0 0|0 0) (0 1 0|0 0 0|0 0) (0 0 1|0 0 0|0 0) (0 0 1|0 0 0|0.5 0.5)\nnormals: no"},
    {"comments: only a first character # skips the line, a trimmed # keyword is ignored",
     "# v 9 9 9\n   # v 8 8 8\n\t#x\nv 1 2 3\n",
     "objects: [default]\nmaterials:\nfaces:\nvertices:\nnormals: no"},
    {"names are the whole rest of the line, double blanks halved, in order of first appearance",
     kTriangle +
         "o big  box\nusemtl dark oak\nf 1 2 3\ng chair\nusemtl m\ng big box\nusemtl dark oak\nf 3 2 1\n",
     "objects: [big box] [chair]\nmaterials: [dark oak] [m]\n"
     "faces: [dark oak]@[big box] 0,1,2; [dark oak]@[big box] 2,1,0;\n" +
         kTriangleVertices},
    {"a keyword alone names itself", "g\nusemtl\n",
     "objects: [g]\nmaterials: [usemtl]\nfaces:\nvertices:\nnormals: no"},
    {"faces before any usemtl and any object carry the empty material and \"default\"",
     kTriangle + "f 1 2 3\no a\n",
     "objects: [a]\nmaterials:\nfaces: []@[default] 0,1,2;\n" + kTriangleVertices},
    {"carriage returns end lines like line feeds alone",
     "v 1 0 0\r\nv 0 1 0\r\nv 0 0 1\r\no a\r\nusemtl m\r\nf 1 2 3\r\n",
     "objects: [a]\nmaterials: [m]\nfaces: [m]@[a] 0,1,2;\n" + kTriangleVertices},
    {"numbers with signs, exponents and points; two numbers give z 0, five drop the rest",
     "v +1.5e2 -2.5E-1 .5\nv 1 2\nv 1 2 3 4\nvn 1 2 x y\nvt 0.25 0.75 9\nusemtl m\nf 1/1/1 2/1/1 3/1/1\n",
     "objects: [default]\nmaterials: [m]\nfaces: [m]@[default] 0,1,2;\n"
     "vertices: (150 -0.25 0.5|1 2 0|0.25 0.75) (1 2 0|1 2 0|0.25 0.75) (1 2 0|1 2 0|0.25 0.75)\nnormals: "
     "yes"},
    {"tab separated numbers make one token, an unknown keyword",
     "v\t1\t2\t3\nmtllib a.mtl\ns off\nVN 1 2 3\n",
     "objects: [default]\nmaterials:\nfaces:\nvertices:\nnormals: no"},
    {"a face of two corners makes no triangle but resolves them", "v 1 0 0\nf 1 1\n",
     "objects: [default]\nmaterials:\nfaces:\nvertices: (1 0 0|0 0 0|0 0)\nnormals: no"},
    {"a face of two corners still needs its positions", "v 1 0 0\nf 1 2\n", "fails"},
    {"a forward reference fails", "f 1 2 3\n" + kTriangle, "fails"},
    {"position 0 fails", kTriangle + "f 0 1 2\n", "fails"},
    {"an index beyond 32 bits fails", kTriangle + "f 1 2 99999999999\n", "fails"},
    {"the smallest index of a bare corner fails", kTriangle + "f 1 2 -2147483648\n", "fails"},
    {"the smallest relative index fails", kTriangle + "f 1/1/1 2/1/1 -2147483648/1/1\n", "fails"},
    {"a texture index beyond 32 bits fails", kTriangle + "f 1/4294967296 2 3\n", "fails"},
    {"one number fails", "v 1\n", "fails"},
    {"three blanks leave an empty token", "v 1   2 3\n", "fails"},
    {"a comma decimal is no number", "v 1,5 0 0\n", "fails"},
    {"inf and nan are no numbers", "v inf 0 0\n", "fails"},
    {"a third texture number must be a number", "vt 1 2 x\n", "fails"},
    {"a corner must be integers", kTriangle + "f 1 2 3.0\n", "fails"},
    {"an empty corner field fails", kTriangle + "f 1//1 2// 3//1\n", "fails"},
};

// Uses whatever global locale the calling test has set, which lets both tests share the table.
void CheckAll() {
    for (const Case& c : kCases) {
        // A fresh string for each row, so a message left by an earlier failure can't satisfy the
        // check for a message below.
        std::string error;
        const auto data = OBJLoader::Parse(c.obj, error);
        // EXPECT rather than ASSERT: a wrong row is recorded and the rest still run.
        EXPECT_EQ(Dump(data), c.expected) << c.what;
        // A failure has to come with a message. Its wording is left open here, so it may change
        // without touching the table.
        if (!data) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

} // namespace

TEST(OBJGrammar, Cases) {
    CheckAll();
}

// With this locale a parser that follows the global setting would stop at the point in 0.5 and
// would accept 1,5. Both are covered by rows of the table.
TEST(OBJGrammar, CasesUnderACommaDecimalLocale) {
    std::locale previous;
    try {
        // The named locale is built before global() is called. If it is missing, the constructor
        // throws while the global locale is still unchanged, so the handler has nothing to
        // restore.
        previous = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        // A missing locale fails the test instead of skipping it, as a skipped run would leave the
        // comma case unchecked.
        FAIL() << "the de_DE.UTF-8 locale is missing: scripts/setup generates it";
    }
    CheckAll();
    // The locale belongs to the whole process, so later tests would inherit it. Failed rows don't
    // return early from CheckAll, so they don't prevent this line from running.
    std::locale::global(previous);
}

namespace {

// Every single blank doubled: the same line after the collapse of double blanks, read the slow way.
std::string Doubled(const std::string& line) {
    // "v 1 2" becomes "v  1  2", which the halving of double blanks turns back into the original.
    // Tabs and carriage returns are copied as they are, since they don't separate tokens.
    std::string out;
    for (const char c : line)
        out += c == ' ' ? std::string("  ") : std::string(1, c);
    return out;
}

// Every number of the unique vertices, to compare exactly.
std::vector<float> Numbers(const std::optional<MeshData>& data) {
    // A failed parse and a text without faces both give an empty list; comparing Dump as well
    // tells the two apart. The list is compared with ==, for which -0 equals 0.
    std::vector<float> numbers;
    if (data)
        for (std::size_t i = 0; i < data->uvertices.size(); ++i)
            for (const float n :
                 {data->uvertices[i].x, data->uvertices[i].y, data->uvertices[i].z, data->unormals[i].x,
                  data->unormals[i].y, data->unormals[i].z, data->uuvs[i].x, data->uuvs[i].y})
                numbers.push_back(n);
    return numbers;
}

} // namespace

// Neither reading is checked against a known answer here; each is the reference for the other. A
// line that both refuse passes too, as long as the messages match.
TEST(OBJGrammar, TheFastAndTheSlowReadingsOfALineAgree) {
    // Gives the face lines three positions, two texture coordinates and two normals to refer to. A
    // vt or vn line under test thus becomes number three, which the added face asks for.
    const std::string prefix =
        "v 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0.5 0.25\nvt 1 1\nvn 0 0 1\nvn 0 1 0\nusemtl m\n";
    // The list mixes valid and broken lines, as both readings must also agree on what they refuse.
    // Several numbers sit at the limits of float: 16777217 is 2^24 + 1, the first whole number
    // that a float can't hold.
    const char* lines[] = {
        "v +1.5e+2 -2.5E-3 .5",
        "v -.5 +.5 1e0",
        "v 1. 2. 3.",
        "v 0.1 -0.2 0.30000",
        "v 16777216 16777217 -0.000000001",
        "v 123.4567 -9999999 0.333333333333333333333",
        "v 8737.500000 -0 -0.0",
        "v 3.4028235e38 1e-45 0.0000000000000000000000000000000000000000000014",
        "v 00012.50 1.00000000000000000001 7",
        "v 0.99999997 16777.217 1677721.5",
        "v 16777217.00000001 1.000000059604645 0.5000000298023224",
        // Halfway between two floats, each: the even one.
        "v 8388608.5 4194304.25 -4194304.75",
        "v 1234567.1234567 -7654321.7654321 12345678.1234567",
        "v 1 2",
        "v 1 2 3 4",
        "v 1 2 3 x y",
        "v 1 2 x",
        "v 1",
        "v",
        "v 1e99 0 0",
        "v 0x1 0 0",
        "v ++1 0 0",
        "v +-1 0 0",
        "v -+1 0 0",
        "v - 0 0",
        "v 1,5 0 0",
        "v nan 0 0",
        "v 1\t2 3",
        "\tv 1 2 3\r",
        " v 1 2 3 \t",
        "v 1 2 3\r",
        "v 1 2 3 ",
        "v 1 2\r",
        "v 1\r2 3",
        "v 1 2 3\r\r",
        "v 1.5x 2 3",
        "v 1.5.5 2 3",
        "v 1e5e 2 3",
        "vt 0.5 0.5\r",
        "vn 1 2 3 ",
        "vn 0 0 1",
        "vt 0.5",
        "vt 0.5 0.5 x",
        "vx 1 2",
        "f 1 2 3",
        "f 1/1 2/2 3/2",
        "f 1//1 2//2 3//1",
        "f 1/1/1 2/2/2 3/2/2",
        "f -1/1/1 -2/2/2 -3/1/1",
        "f -1 -2 -3",
        "f -1/1 2 3",
        "f 1//-1 2 3",
        "f 1/-1/-1 2 3",
        "f +1 +2/+1 +3",
        "f -0/1/1 1 2",
        "f 1/2/3/4 2 3",
        "f 1//2/3 2 3",
        "f /1 2 3",
        "f 1/ 2 3",
        "f 1// 2 3",
        "f 1/1/ 2 3",
        "f 1 2 3 1 2",
        "f 1 2",
        "f 1",
        "f",
        "f 4 1 2",
        "f 0 1 2",
        "f 1 2 99999999999",
        "f 1 2 00000000000003",
        "f 00000001/00000001/00000001 2//00000002 3/0000002",
        "f 1/2/3 2//1 3/1 1",
        "f 1/1/1 2/2/2 3/2/2 1/1/1 2/2/2 3/2/2 1/1/1 2/2/2 3/2/2 1/1/1 2/2/2 3/2/2",
        "f 1 2 2147483648",
        "f 1/4294967296 2 3",
        "f 1/-2147483648/-2147483648 2 3",
        "f 1 2 3\r",
        "f 1/1/1 2/2/2 3/2/2\r",
        "f 1 2 3 ",
        "f 1 2 3\r\r",
        "f 1 2\r3",
        "f 1/2/3/4\r 2 3",
        "f 1 2 3.0",
        "f 1 2 3a",
        "f 1\t2 3",
        "o a b",
        "g",
        "usemtl x y",
        "usemtl",
        "o default",
        "fo 1 2 3",
    };
    for (const std::string line : lines) {
        // The corner takes the last position and a third normal and texture coordinate, if the line gave
        // them.
        const std::string face = "\nf -1/3/3 1 2\n";
        // Within the text, far from its end (the usual lines are read without checking for the end
        // there) and as its last line, without a line feed.
        for (const std::string& after : {face, face + "# " + std::string(80, '-') + "\n", std::string()}) {
            std::string fastError, slowError;
            const auto fast = OBJLoader::Parse(prefix + line + after, fastError);
            // Just the line under test is doubled. The text around it is the same in both calls,
            // so a difference can come from nothing else.
            const auto slow = OBJLoader::Parse(prefix + Doubled(line) + after, slowError);
            EXPECT_EQ(Dump(fast), Dump(slow)) << line;
            // The caller must get the same message whichever reading met the error.
            EXPECT_EQ(fastError, slowError) << line;
            // Catches what the six digits of Dump hide: 0.99999997 and 1 both print as 1.
            EXPECT_EQ(Numbers(fast), Numbers(slow)) << line;
        }
    }
    // Decimals of every length, which the fast path reads without from_chars, to the last bit.
    unsigned seed = 5;
    // A small generator with a fixed start gives the same 3000 lines on every run, so a failure
    // can be repeated. The multiplication may wrap, which is well defined for unsigned numbers.
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245 + 12345;
        // The lowest bits of such a generator repeat after a few steps, so they are dropped before
        // the remainder is taken. The result lies between 0 and range - 1.
        return (seed >> 8) % range;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string line = "v";
        for (int k = 0; k < 3; ++k) {
            line += next(2) ? " -" : " ";
            // One to nine digits, so a number has at least one before its point. Leading zeros may
            // occur.
            for (unsigned d = 0, n = 1 + next(9); d < n; ++d)
                line += static_cast<char>('0' + next(10));
            // Three numbers in four get a point. When no digits follow, it stands last, as in
            // "12.".
            if (next(4) > 0) line += ".";
            // Up to ten more digits. Without a point they lengthen the whole number instead, to at
            // most 19 digits.
            for (unsigned d = 0, n = next(11); d < n && line.back() != ' '; ++d)
                line += static_cast<char>('0' + next(10));
        }
        // Near the end and far from it.
        for (const std::string& after :
             {std::string("\nf 1 1 1\n"), "\nf 1 1 1\n# " + std::string(80, '-') + "\n"}) {
            std::string fastError, slowError;
            // Numbers sees vertices that a face has used, so the text after the line contains "f 1
            // 1 1"; without a face both lists would be empty and would agree trivially.
            EXPECT_EQ(Numbers(OBJLoader::Parse(line + after, fastError)),
                      Numbers(OBJLoader::Parse(Doubled(line) + after, slowError)))
                << line;
        }
    }
}

// Each name must be recognised again among 100000. Searching the whole list for every line would
// take billions of comparisons, which would show as a very long run, since no time limit is set.
TEST(OBJGrammar, ManyNamesAreListedOnceInOrder) {
    constexpr int kNames = 100000;
    std::string obj = "v 0 0 0\n";
    // The second pass repeats every name of the first: it must add faces but no names.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kNames; ++i)
            obj += "o part " + std::to_string(i) + "\nusemtl finish " + std::to_string(i) + "\nf 1 1 1\n";
    std::string error;
    const auto data = OBJLoader::Parse(obj, error);
    // The checks below dereference the result and index its lists, so this one and the size checks
    // stop the test.
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->objectNames.size(), std::size_t{kNames});
    ASSERT_EQ(data->materialNames.size(), std::size_t{kNames});
    EXPECT_EQ(data->objectNames[kNames - 1], "part " + std::to_string(kNames - 1));
    EXPECT_EQ(data->materialNames[12345], "finish 12345");
    ASSERT_EQ(data->faceList.size(), std::size_t{2 * kNames});
    // Each "f 1 1 1" gives one triangle, so the first pass fills faces 0 to 99999 and face 100007
    // is number 7 of the second pass. It must carry the repeated name, not a new one.
    EXPECT_EQ(data->faceList[kNames + 7].meshName, "part 7");
    EXPECT_EQ(data->faceList[kNames + 7].materialName, "finish 7");
}
