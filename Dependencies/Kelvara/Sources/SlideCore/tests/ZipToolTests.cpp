// Archives made by other ZIP tools open, and what the writer makes passes their tests.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <SlideCore/PackageArchive.hpp>
#include <SlideCore/ZIPWriter.hpp>

#include "TemporaryFolder.hpp"
#include "ZipFixture.hpp"

namespace SlideCore {
namespace {

using namespace Testing;

const std::string slideText = [] {
    std::string text = "<p:sld>";
    for (int i = 0; i < 3000; ++i) text += "<a:t>Quarterly review " + std::to_string(i) + "</a:t>";
    return text + "</p:sld>";
}();

void expectContents(const Bytes& bytes, const std::map<std::string, std::string>& expected) {
    const PackageArchive archive(bytes);
    ASSERT_EQ(archive.entries().size(), expected.size());
    for (const auto& [name, content] : expected) EXPECT_EQ(textOf(archive.read(name)), content) << name;
}

TEST(ZipTools, ArchivesFromPythonZipfileReadEqual) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    const TemporaryFolder folder;
    writeFile(folder / "slide.xml", bytesOf(slideText));
    // A stream that cannot seek makes zipfile write data descriptors; a lowered
    // ZIP64 limit makes it write ZIP64 fields and end records for small parts.
    const std::string script =
        "import io, sys, zipfile\n"
        "out, data = sys.argv[1], open(sys.argv[2], 'rb').read()\n"
        "class Unseekable(io.RawIOBase):\n"
        "    def __init__(self, f): self.f = f\n"
        "    def writable(self): return True\n"
        "    def write(self, b): return self.f.write(b)\n"
        "    def seekable(self): return False\n"
        "with zipfile.ZipFile(out + '/plain.zip', 'w') as z:\n"
        "    z.comment = b'c' * 65535\n"
        "    z.writestr('stored.xml', data)\n"
        "    z.writestr('deflated.xml', data, compress_type=zipfile.ZIP_DEFLATED)\n"
        "with open(out + '/described.zip', 'wb') as raw:\n"
        "    with zipfile.ZipFile(Unseekable(raw), 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "        z.writestr('ppt/slides/slide1.xml', data)\n"
        "        with z.open('ppt/slides/slide2.xml', 'w', force_zip64=True) as f: f.write(data)\n"
        "zipfile.ZIP64_LIMIT = 100\n"
        "with zipfile.ZipFile(out + '/zip64.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('docProps/app.xml', b'<Properties/>')\n"
        "    z.writestr('ppt/slides/slide1.xml', data)\n"
        "    z.writestr('ppt/media/image1.png', data, compress_type=zipfile.ZIP_STORED)\n";
    writeFile(folder / "make.py", bytesOf(script));
    ASSERT_TRUE(runCommand("python3 " + quoted(folder / "make.py") + " " + quoted(folder.path()) + " " +
                           quoted(folder / "slide.xml")));

    expectContents(readFile(folder / "plain.zip"), {{"stored.xml", slideText}, {"deflated.xml", slideText}});
    const Bytes described = readFile(folder / "described.zip");
    EXPECT_EQ(described[6] & 0x08, 0x08) << "written with data descriptors";
    expectContents(described, {{"ppt/slides/slide1.xml", slideText}, {"ppt/slides/slide2.xml", slideText}});
    expectContents(readFile(folder / "zip64.zip"), {{"docProps/app.xml", "<Properties/>"},
                                                    {"ppt/slides/slide1.xml", slideText},
                                                    {"ppt/media/image1.png", slideText}});
}

TEST(ZipTools, WriterOutputPassesUnzipAndZipfileTests) {
    const bool haveUnzip = toolAvailable("unzip");
    const bool havePython = toolAvailable("python3");
    if (!haveUnzip && !havePython) GTEST_SKIP() << "neither unzip nor python3 installed";
    const TemporaryFolder folder;
    const ZIPWriter::Parts parts{{"[Content_Types].xml", bytesOf("<Types/>")},
                                 {"ppt/slides/slide1.xml", bytesOf(slideText)},
                                 {"ppt/media/caf\u00E9.png", Bytes(100'000, 9)},
                                 {"ppt/empty.xml", {}}};
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const std::filesystem::path path = folder / (compress ? "deflated.pptx" : "stored.pptx");
        writeFile(path, ZIPWriter::write(parts, compress));
        if (haveUnzip) {
            EXPECT_TRUE(runCommand("unzip -t " + quoted(path)));
        }
        if (havePython) {
            EXPECT_TRUE(runCommand("python3 -m zipfile -t " + quoted(path)));
        }
    }
}

}  // namespace
}  // namespace SlideCore
