// The OBJ parse and mesh build against the reference parser on the same text in the same run, and
// the lz-string decoder against the reference decoder's command, run between rounds of ours; prints
// each figure and the ratios.
//
//   obj_bench [--large] [--write-lz-text PATH] [--lz-input PATH --lz-reference COMMAND]
//
// COMMAND is a shell command that prints the reference's MB/s of output.
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/text/LzString.h"
#include "models/OBJLoader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <new>
#include <string>
#include <tiny_obj_loader.h>

// Heap in use and its peak, for the memory figures.
namespace {
// Fed by the replaced operators new and delete below; memory taken straight from malloc is not
// counted. Atomic, because any thread may allocate.
std::atomic<std::size_t> heapNow{0}, heapPeak{0};

// Sizes for aligned_alloc are rounded up to a multiple of the alignment: 100 bytes at 64 become
// 163 / 64 * 64 = 128. In the malloc branch a size of 0 becomes 1, because malloc(0) may return
// null, which would look like exhausted memory.
void* Allocate(std::size_t size, std::size_t alignment) {
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t now = heapNow += malloc_usable_size(p);
    // Raises the peak without a lock. A failed exchange reloads the stored value into peak, so the
    // loop ends once this thread has written its figure or another has stored one at least as
    // high.
    for (std::size_t peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    // The size has to be asked for before the block is freed. It is the same measure Allocate
    // added, so a block's release cancels its allocation exactly.
    heapNow -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

// Replacing the global operators brings the allocations of both parsers under the same count. An
// alignment of 0 selects the plain malloc branch.
void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The sized forms ignore the size given, since Release asks the allocator for the usable size.
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

constexpr double kMB = 1e6;

// Each formatted piece must stay below 256 bytes: snprintf returns the full length even when it
// cuts the text, and append relies on that length.
void Append(std::string& out, const char* format, auto... values) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, values...);
    out.append(line, static_cast<std::size_t>(n));
}

// Four 700 x 700 grids of quads with positions, texture coordinates and normals, two materials each.
std::string LargeOBJ() {
    constexpr int kGrids = 4, kSide = 700;
    std::string obj = "# generated\nmtllib model.mtl\n";
    // Reserved at once, so that the text does not have to be moved again and again while it grows.
    obj.reserve(340'000'000);
    int base = 0;
    for (int g = 0; g < kGrids; ++g) {
        Append(obj, "o grid_%d\n", g);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                Append(obj, "v %.6f %.6f %.6f\nvt %.6f %.6f\nvn %.6f %.6f %.6f\n", x * 12.5 + g * 9000.0,
                       y * 7.25, (x * y % 17) * 0.5, x / double(kSide), y / double(kSide), 0.0, 0.6, 0.8);
        for (int y = 0; y + 1 < kSide; ++y) {
            // The material changes at row 0 and row 350, which splits each grid into two halves.
            if (y == 0 || y == kSide / 2) Append(obj, "usemtl %s_%d\n", y == 0 ? "oak" : "fabric", g);
            for (int x = 0; x + 1 < kSide; ++x) {
                // OBJ numbers start at 1 and run on through the whole file, hence the + 1 and the
                // base. The first quad is 1, 2, 702, 701; the second grid starts at 490,001. One
                // number serves for position, texture coordinate and normal because each grid
                // point writes one of each.
                const int a = base + y * kSide + x + 1, b = a + 1, c = a + kSide + 1, d = a + kSide;
                Append(obj, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c, d, d, d);
            }
        }
        base += kSide * kSide;
    }
    return obj;
}

// Some 2 MB like a piece of furniture: turned parts with n-gon caps, many materials, and texture
// and normal numbers that differ from the positions'.
std::string FurnitureOBJ() {
    constexpr int kParts = 10, kSegments = 48, kRings = 40, kMaterials = 40;
    std::string obj = "# generated\nmtllib model.mtl\n";
    int positions = 0, uvs = 0, normals = 0, material = 0;
    for (int p = 0; p < kParts; ++p) {
        Append(obj, "o part %d\n", p);
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // The radius steps between 100 and 220 from ring to ring: in part 0, rings 0, 1
                // and 2 get 100, 160 and 220.
                const double angle = s * 6.283185307179586 / kSegments, radius = 100 + 30 * ((r * 7 + p) % 5);
                Append(obj, "v %.4f %.4f %.4f\n", radius * std::cos(angle) + p * 500, r * 12.5,
                       radius * std::sin(angle));
            }
        // Each ring has 49 texture columns for its 48 positions, so the last segment can end at 1
        // instead of running back to 0.
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s <= kSegments; ++s)
                Append(obj, "vt %.5f %.5f\n", s / double(kSegments), r / double(kRings - 1));
        // One set of side normals serves all rings of a part; the two cap normals follow it.
        for (int s = 0; s < kSegments; ++s) {
            const double angle = s * 6.283185307179586 / kSegments;
            Append(obj, "vn %.5f 0 %.5f\n", std::cos(angle), std::sin(angle));
        }
        obj += "vn 0 -1 0\nvn 0 1 0\n";
        for (int r = 0; r + 1 < kRings; ++r) {
            // Rings 0, 8, 16, 24 and 32 switch the material and the caps once more, so ten parts
            // make 60 switches over 40 names and some materials return.
            if (r % 8 == 0) Append(obj, "usemtl finish %d\n", material++ % kMaterials);
            for (int s = 0; s < kSegments; ++s) {
                // The last segment closes the ring: in the first ring of part 0, s = 47 joins
                // position 48 to position 1, while its texture numbers go on from 48 to 49.
                const int s1 = (s + 1) % kSegments;
                const int a = positions + r * kSegments + s + 1, b = positions + r * kSegments + s1 + 1;
                const int ta = uvs + r * (kSegments + 1) + s + 1, tb = ta + 1;
                const int na = normals + s + 1, nb = normals + s1 + 1;
                Append(obj, "f %d/%d/%d %d/%d/%d %d/%d/%d %d/%d/%d\n", a, ta, na, b, tb, nb, b + kSegments,
                       tb + kSegments + 1, nb, a + kSegments, ta + kSegments + 1, na);
            }
        }
        // The caps: one n-gon each.
        Append(obj, "usemtl finish %d\n", material++ % kMaterials);
        for (int cap = 0; cap < 2; ++cap) {
            obj += "f";
            for (int s = 0; s < kSegments; ++s) {
                // Cap 0 walks the first ring backwards from k = 47 and cap 1 the last ring
                // forwards, so the two wind in opposite directions. In part 0 their normals are
                // numbers 49 and 50.
                const int ring = cap == 0 ? 0 : kRings - 1, k = cap == 0 ? kSegments - 1 - s : s;
                Append(obj, " %d/%d/%d", positions + ring * kSegments + k + 1,
                       uvs + ring * (kSegments + 1) + k + 1, normals + kSegments + 1 + cap);
            }
            obj += "\n";
        }
        // Advances by exactly what the part wrote: 1,920 positions, 1,960 texture coordinates and
        // 50 normals. A wrong step here would make the next part's faces point at other parts'
        // data.
        positions += kRings * kSegments;
        uvs += kRings * (kSegments + 1);
        normals += kSegments + 2;
    }
    return obj;
}

// How long `work` takes, in seconds.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The heap's growth at its peak while `work` runs, in bytes.
std::size_t PeakOf(const std::function<void()>& work) {
    // The peak is pulled down to the present level first, so earlier and higher peaks do not show.
    // With 10 MB in use at the start and 25 MB at the highest, the result is 15 MB.
    const std::size_t base = heapNow;
    heapPeak = base;
    work();
    return heapPeak - base;
}

// Ends the process, so code after a call to it can rely on the tested condition.
void Fail(const std::string& what) {
    std::fprintf(stderr, "obj_bench: %s\n", what.c_str());
    std::exit(1);
}

// Times parsing, parsing with building, building alone and the reference parser on one text, then
// takes the heap peaks in separate runs and prints them all.
void CompareOBJ(const char* label, const std::string& text, int runs) {
    engine::ManualClock clock;
    engine::Runtime runtime(clock);
    const auto parse = [&] {
        std::string error;
        auto data = app::OBJLoader::Parse(text, error);
        if (!data) Fail(error);
        return std::move(*data);
    };
    // Shared by build and clear: each build overwrites it, so clear must run before the next build
    // or the earlier model could no longer be destroyed through it.
    engine::SceneObject* root = nullptr;
    const auto build = [&](const app::MeshData& data) {
        root = engine::SceneObject::Create("model");
        if (!app::OBJLoader::BuildMeshes(data, *root->transform())) Fail("the model did not build");
    };
    const auto clear = [&] {
        engine::Destroy(root);
        runtime.Frame(0.02);
    };
    const auto reference = [&] {
        tinyobj::ObjReader reader;
        if (!reader.ParseFromString(text, "")) Fail(reader.Error());
    };

    // The best of some rounds, each timing every figure in turn, so that the machine's load weighs
    // on all of them alike; enough rounds that each figure meets a quiet moment on a shared machine.
    double ourParse = 1e30, ourBoth = 1e30, ourBuild = 1e30, theirs = 1e30;
    {
        // Parsed once outside the timings, so that the figure for building alone contains no
        // parsing.
        const app::MeshData data = parse();
        for (int round = 0; round < runs; ++round) {
            ourParse = std::min(ourParse, Seconds([&] { (void)parse(); }));
            ourBoth = std::min(ourBoth, Seconds([&] { build(parse()); }));
            // Kept outside the timed calls, so that tearing the model down adds nothing to the
            // figures.
            clear();
            ourBuild = std::min(ourBuild, Seconds([&] { build(data); }));
            clear();
            theirs = std::min(theirs, Seconds(reference));
        }
    }
    // Clearing inside the measured work counts its own allocations too, and the reference then
    // starts without our model on the heap.
    const std::size_t ourPeak = PeakOf([&] {
        build(parse());
        clear();
    });
    const std::size_t theirPeak = PeakOf(reference);

    // Megabytes are of 1,000,000 bytes. Both sides work on the same text, so the speed ratio is
    // the inverse ratio of times: 0.6 s for the reference against 0.1 s for ours prints 6.00.
    const double mb = static_cast<double>(text.size()) / kMB;
    std::printf("%s OBJ, %.1f MB of text:\n", label, mb);
    std::printf("  OBJLoader.Parse               %8.1f MB/s\n", mb / ourParse);
    std::printf("  OBJLoader.Parse + BuildMeshes %8.1f MB/s\n", mb / ourBoth);
    std::printf("  BuildMeshes alone             %8.3f ms per MB (goal: at most 1)\n", ourBuild * 1000 / mb);
    std::printf("  tinyobjloader                 %8.1f MB/s\n", mb / theirs);
    std::printf("  ratio parse + build / tinyobjloader: %.2f (goal: at least 6); parse alone: %.2f\n",
                theirs / ourBoth, theirs / ourParse);
    std::printf("  peak heap, parse + build: %.1f MB = %.2f x the text (goal: at most 1.5); tinyobjloader: "
                "%.1f MB = %.2f x\n",
                ourPeak / kMB, ourPeak / (mb * kMB), theirPeak / kMB, theirPeak / (mb * kMB));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The figure the reference command prints, in MB/s.
double RunReference(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) Fail("cannot run " + command);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // The line is read before the pipe is closed. pclose then waits for the command to end, so it
    // does not run on into our next round, and a non-zero status fails even if a figure was
    // printed.
    if (pclose(pipe) != 0 || !read) Fail("the reference failed: " + command);
    const double mbps = std::atof(line);
    // atof gives 0 for text that does not begin with a number, so this also catches output that is
    // no figure.
    if (mbps <= 0) Fail("the reference printed no figure: " + std::string(line));
    return mbps;
}

void CompareLzString(const std::string& path, const std::string& referenceCommand) {
    const std::string input = ReadFile(path);
    std::size_t outputSize = 0;
    // Rounds of ours and of the reference in turn, so that the machine's load weighs on both alike.
    double seconds = 1e30, reference = 0;
    for (int round = 0; round < 5; ++round) {
        for (int run = 0; run < 3; ++run)
            seconds = std::min(seconds, Seconds([&] {
                                   const auto text = engine::LzString::decompressFromBase64(input);
                                   if (!text) Fail("the lz-string input does not decode");
                                   outputSize = text->size();
                               }));
        reference = std::max(reference, RunReference(referenceCommand));
    }
    // Measured apart from the timings. The input is already loaded and so not part of the growth,
    // while the decoded text is, even though it is thrown away.
    const std::size_t peak = PeakOf([&] { (void)engine::LzString::decompressFromBase64(input); });
    const double mbps = static_cast<double>(outputSize) / kMB / seconds;
    std::printf("lz-string, %.1f MB of Base64 to %.1f MB of text:\n", input.size() / kMB, outputSize / kMB);
    std::printf("  LzString.decompressFromBase64 %8.1f MB/s of output\n", mbps);
    std::printf("  reference under node          %8.1f MB/s of output\n", reference);
    std::printf("  ratio: %.2f (goal: at least 20)\n", mbps / reference);
    std::printf("  peak heap: %.1f MB = %.2f x (output + input) (goal: at most 1)\n", peak / kMB,
                static_cast<double>(peak) / static_cast<double>(outputSize + input.size()));
}

} // namespace

int main(int argc, char** argv) {
    bool large = false;
    std::string lzText, lzInput, lzReference;
    // An option that needs a value but comes last matches no branch with its i + 1 < argc test and
    // ends as an unknown argument.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--large")
            large = true;
        else if (arg == "--write-lz-text" && i + 1 < argc)
            lzText = argv[++i];
        else if (arg == "--lz-input" && i + 1 < argc)
            lzInput = argv[++i];
        else if (arg == "--lz-reference" && i + 1 < argc)
            lzReference = argv[++i];
        else
            Fail("unknown argument " + arg);
    }
    // Writing the text replaces the benchmark: the program returns before anything is timed.
    if (!lzText.empty()) {
        // Two copies of the furniture text: long enough to time, small enough to compress quickly.
        std::string text;
        for (int i = 0; i < 2; ++i)
            text += FurnitureOBJ();
        std::ofstream(lzText, std::ios::binary) << text;
        return 0;
    }
    CompareOBJ("furniture-sized", FurnitureOBJ(), 150);
    if (large) CompareOBJ("large generated", LargeOBJ(), 5);
    // Comparing the two conditions with != is true when exactly one option was given; with
    // neither, the lz-string part is left out.
    if (!lzInput.empty() != !lzReference.empty()) Fail("--lz-input and --lz-reference go together");
    if (!lzInput.empty()) CompareLzString(lzInput, lzReference);
    return 0;
}
