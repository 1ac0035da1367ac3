#include "ErrorExpectations.hpp"
#include "ExternalTools.hpp"

#include <OOXMLCore/ZipArchive.hpp>
#include <OOXMLCore/ZipWriter.hpp>

#include <gtest/gtest.h>

#include <map>

using namespace OOXMLTestSupport;
using OOXMLCore::OOXMLError;
using OOXMLCore::ZipArchive;
using OOXMLCore::ZipWriter;

namespace {

const std::string slideText = [] {
    std::string text = "<p:sld>";
    for (int i = 0; i < 200; ++i) text += "<a:t>Quarterly review " + std::to_string(i) + "</a:t>";
    return text + "</p:sld>";
}();

// Reads every entry and checks it against the expected contents; then rewrites the package with
// one part replaced and checks the result reads back.
void expectPackage(const Bytes& bytes, const std::map<std::string, std::string>& expected, const std::string& what) {
    SCOPED_TRACE(what);
    const ZipArchive archive(bytes);
    ASSERT_EQ(archive.entries().size(), expected.size());
    for (const auto& [name, content] : expected) EXPECT_EQ(toString(archive.read(name)), content) << name;

    if (archive.usesZip64()) {
        EXPECT_EQ(thrownBy([&] { ZipWriter::write(archive, {}, {}); }),
                  OOXMLError::unsupportedForWriting("ZIP64 package"));
        return;
    }
    const std::string& first = expected.begin()->first;
    const ZipArchive rewritten(ZipWriter::write(archive, {{first, toBytes("<new/>")}}, {}));
    EXPECT_EQ(toString(rewritten.read(first)), "<new/>");
    for (const auto& [name, content] : expected) {
        if (name != first) {
            EXPECT_EQ(toString(rewritten.read(name)), content) << name;
        }
    }
}

}  // namespace

TEST(ZipArchiveTools, ReadsPythonZipfileArchives) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 not installed";
    const TemporaryFolder folder;
    writeFile(folder / "slide.xml", toBytes(slideText));
    const std::string script =
        "import sys, zipfile\n"
        "out, src = sys.argv[1], sys.argv[2]\n"
        "data = open(src, 'rb').read()\n"
        "with zipfile.ZipFile(out + '/plain.zip', 'w') as z:\n"
        "    z.comment = b'made by zipfile'\n"
        "    z.writestr(zipfile.ZipInfo('stored.xml'), data)\n"
        "    z.writestr('deflated.xml', data, compress_type=zipfile.ZIP_DEFLATED)\n"
        "with zipfile.ZipFile(out + '/zip64.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    with z.open('ppt/slides/slide1.xml', 'w', force_zip64=True) as f:\n"
        "        f.write(data)\n"
        "    z.writestr('docProps/app.xml', b'<Properties/>')\n";
    writeFile(folder / "make.py", toBytes(script));
    ASSERT_TRUE(runCommand("python3 " + quoted(folder / "make.py") + " " + quoted(folder.path()) + " " +
                           quoted(folder / "slide.xml")));

    const Bytes plain = readFile(folder / "plain.zip");
    EXPECT_EQ(toString(ZipArchive(plain).comment()), "made by zipfile");
    expectPackage(plain, {{"stored.xml", slideText}, {"deflated.xml", slideText}}, "zipfile plain");
    expectPackage(readFile(folder / "zip64.zip"),
                  {{"ppt/slides/slide1.xml", slideText}, {"docProps/app.xml", "<Properties/>"}}, "zipfile ZIP64");
}

TEST(ZipArchiveTools, ReadsInfoZipArchives) {
    if (!toolAvailable("zip")) GTEST_SKIP() << "zip not installed";
    const TemporaryFolder folder;
    writeFile(folder / "slide.xml", toBytes(slideText));
    writeFile(folder / "note.txt", toBytes("n"));
    const std::string cd = "cd " + quoted(folder.path()) + " && ";
    struct Case {
        const char* what;
        std::string command;
        std::map<std::string, std::string> expected;
    };
    const std::map<std::string, std::string> both{{"slide.xml", slideText}, {"note.txt", "n"}};
    const Case cases[] = {
        {"stored", cd + "zip -q -0 out.zip slide.xml note.txt", both},
        {"deflated", cd + "zip -q -9 out.zip slide.xml note.txt", both},
        {"data descriptors", cd + "zip -q -fd out.zip slide.xml note.txt", both},
        {"piped from standard input", cd + "zip -q - - < slide.xml > out.zip", {{"-", slideText}}},
        {"ZIP64 forced", cd + "zip -q -fz out.zip slide.xml note.txt", both},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder / "out.zip");
        ASSERT_TRUE(runCommand(c.command)) << c.what;
        expectPackage(readFile(folder / "out.zip"), c.expected, c.what);
    }
}
