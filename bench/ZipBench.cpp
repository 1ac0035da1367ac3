// Open, read and rewrite costs of the package container. Opening should not grow with the
// package's size, reading should stay close to raw inflate, and rewriting a large package with
// one small part replaced should stay close to a plain copy of its bytes.

#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLCore/ZipWriter.hpp>
#include <OOXMLTestSupport/PackageBuilder.hpp>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

using namespace OOXMLTestSupport;
using OOXMLCore::ZipArchive;

namespace {

constexpr int smallMegabytes = 10;
constexpr int slideCount = 60;

int largeMegabytes() {
    const char* value = std::getenv("ZIPBENCH_LARGE_MB");
    const int megabytes = value ? std::atoi(value) : 500;
    return megabytes > smallMegabytes ? megabytes : smallMegabytes + 1;
}

std::string slideXML(int number) {
    std::string text = "<p:sld><p:cSld><p:spTree>";
    for (int i = 0; i < 150; ++i)
        text += "<p:sp><p:txBody><a:p><a:r><a:t>Slide " + std::to_string(number) + " line " + std::to_string(i) +
                "</a:t></a:r></a:p></p:txBody></p:sp>";
    return text + "</p:spTree></p:cSld></p:sld>";
}

std::string slideName(int number) {
    return "ppt/slides/slide" + std::to_string(number) + ".xml";
}

// Deflated slides plus one stored media entry that brings the package to the size asked for.
// Written to the temporary folder and read back, as the app would open it.
std::shared_ptr<const Bytes> package(int megabytes) {
    static std::map<int, std::shared_ptr<const Bytes>> cache;
    if (auto found = cache.find(megabytes); found != cache.end()) return found->second;

    PackageBuilder builder;
    builder.add("[Content_Types].xml", "<Types/>");
    for (int i = 1; i <= slideCount; ++i) builder.add(slideName(i), slideXML(i));
    const std::size_t xmlBytes = builder.build().size();
    EntrySpec media;
    media.name = "ppt/media/video1.mp4";
    media.method = 0;
    const std::size_t target = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    media.content.resize(target > xmlBytes + 1024 ? target - xmlBytes - 1024 : 1);
    for (std::size_t i = 0; i < media.content.size(); ++i)
        media.content[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    builder.add(std::move(media));

    const auto path =
        std::filesystem::temp_directory_path() / ("tavolin-zipbench-" + std::to_string(megabytes) + ".zip");
    {
        const Bytes bytes = builder.build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<const Bytes>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return cache[megabytes] = bytes;
}

void BM_Open(benchmark::State& state) {
    const auto bytes = package(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZipArchive archive(bytes);
        benchmark::DoNotOptimize(archive.entries().size());
    }
}

void BM_ReadAllSlides(benchmark::State& state) {
    const ZipArchive archive(package(smallMegabytes));
    std::int64_t bytes = 0;
    for (auto _ : state)
        for (int i = 1; i <= slideCount; ++i) bytes += static_cast<std::int64_t>(archive.read(slideName(i)).size());
    state.SetBytesProcessed(bytes);
}

// The same slides decoded by zlib directly, without the reader's checks; with argument 1 also
// with zlib's CRC-32 of each result, which the reader must check.
void BM_RawInflateSlides(benchmark::State& state) {
    const bool withCRC = state.range(0) != 0;
    const ZipArchive archive(package(smallMegabytes));
    const Bytes& data = *archive.source()->memory();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 1; i <= slideCount; ++i) {
            const auto& entry = archive.entries().at(slideName(i));
            const auto header = static_cast<std::size_t>(entry.localHeaderOffset);
            const std::size_t start = header + 30 + (data[header + 26] | (data[header + 27] << 8)) +
                                      (data[header + 28] | (data[header + 29] << 8));
            Bytes out(static_cast<std::size_t>(entry.uncompressedSize));
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = const_cast<Bytef*>(data.data() + start);
            stream.avail_in = static_cast<uInt>(entry.compressedSize);
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            if (withCRC) benchmark::DoNotOptimize(crc32_z(0, out.data(), out.size()));
            benchmark::DoNotOptimize(out.data());
            bytes += static_cast<std::int64_t>(out.size());
        }
    }
    state.SetBytesProcessed(bytes);
}

void BM_RewriteOneSlide(benchmark::State& state) {
    const ZipArchive archive(package(static_cast<int>(state.range(0))));
    const std::map<std::string, Bytes> replacing{{slideName(1), toBytes(slideXML(1) + "<!-- edited -->")}};
    for (auto _ : state) {
        auto out = OOXMLCore::ZipWriter::write(archive, replacing, {});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * archive.byteCount());
}

void BM_CopyBytes(benchmark::State& state) {
    const auto bytes = package(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Bytes copy(bytes->size());
        std::memcpy(copy.data(), bytes->data(), bytes->size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes->size()));
}

}  // namespace

BENCHMARK(BM_Open)->Arg(smallMegabytes)->Arg(largeMegabytes())->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAllSlides)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawInflateSlides)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewriteOneSlide)->Arg(smallMegabytes)->Arg(largeMegabytes())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBytes)->Arg(smallMegabytes)->Arg(largeMegabytes())->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
