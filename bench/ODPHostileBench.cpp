// The ODP codec's reads of expansion bombs: small packages that describe
// huge tables or texts through repetition counts. Each must fail with a limit
// error before anything large is built. Target: every case fails in under
// 1 s and the process's peak resident memory stays under 200 MB (the
// "peakMB" counter, read after the case has run).
#include <sys/resource.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <SlideCore/SlideError.hpp>
#include <SlideCore/ZIPWriter.hpp>
#include <SlideODP/Reader.hpp>

namespace {

using namespace SlideCore;

const std::string namespaces = R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                               R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
                               R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
                               R"( xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0")"
                               R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
                               R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")";

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

SharedBytes package(const std::string& pageContent) {
    const std::string media = "application/vnd.oasis.opendocument.presentation";
    ZIPWriter::Parts parts;
    parts["mimetype"] = bytesOf(media);
    parts["META-INF/manifest.xml"] = bytesOf(
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">)"
        R"(<manifest:file-entry manifest:full-path="/" manifest:media-type=")" +
        media +
        R"("/><manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
        R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/></manifest:manifest>)");
    parts["styles.xml"] =
        bytesOf("<office:document-styles" + namespaces +
                R"( office:version="1.3"><office:automatic-styles><style:page-layout style:name="PL">)"
                R"(<style:page-layout-properties fo:page-width="25.4cm" fo:page-height="19.05cm"/></style:page-layout>)"
                R"(</office:automatic-styles><office:master-styles><style:master-page style:name="Default" )"
                R"(style:page-layout-name="PL"/></office:master-styles></office:document-styles>)");
    parts["content.xml"] = bytesOf(
        "<office:document-content" + namespaces +
        R"( office:version="1.3"><office:body><office:presentation><draw:page draw:master-page-name="Default">)"
        R"(<draw:frame svg:x="0cm" svg:y="0cm" svg:width="1cm" svg:height="1cm" )"
        R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"><table:table>)" +
        pageContent +
        "</table:table></draw:frame></draw:page></office:presentation></office:body></office:document-content>");
    return std::make_shared<const Bytes>(ZIPWriter::write(parts, true));
}

std::string cells(int count, const std::string& text = "") {
    std::string result;
    for (int index = 0; index < count; ++index) {
        result += "<table:table-cell>" + (text.empty() ? "" : "<text:p>" + text + "</text:p>") + "</table:table-cell>";
    }
    return result;
}

void readBomb(benchmark::State& state, const SharedBytes& bytes) {
    for (auto _ : state) {
        try {
            (void)SlideODP::ODPCodec().read(bytes, ReadOptions(PackageLimits{}, true));
            state.SkipWithError("the bomb was read");
        } catch (const SlideError&) {
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

// 1024 cells repeated 1000 times: over the million-cell budget.
void ODPRowsBomb(benchmark::State& state) {
    readBomb(state,
             package(R"(<table:table-row table:number-rows-repeated="1000">)" + cells(1024) + "</table:table-row>"));
}
BENCHMARK(ODPRowsBomb)->Unit(benchmark::kMillisecond);

// A row that takes the whole budget, then one more row.
void ODPRowsBombAfterAFullRow(benchmark::State& state) {
    readBomb(state, package(R"(<table:table-row table:number-rows-repeated="1000000">)" + cells(1, "x") +
                            "</table:table-row><table:table-row>" + cells(1) + "</table:table-row>"));
}
BENCHMARK(ODPRowsBombAfterAFullRow)->Unit(benchmark::kMillisecond);

// Ten megabytes of text in one cell, repeated a million times.
void ODPRepeatedTextBomb(benchmark::State& state) {
    readBomb(state, package(R"(<table:table-row><table:table-cell table:number-columns-repeated="1000000"><text:p>)" +
                            std::string(10'000'000, 'x') + "</text:p></table:table-cell></table:table-row>"));
}
BENCHMARK(ODPRepeatedTextBomb)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
