// How close the preview program's slides come to the reference renderer's own
// PDF export, side by side with an office suite's headless conversion of the
// same decks. For every deck in <set>/decks/NAME.pptx with its reference in
// <set>/expected/NAME.pdf, every slide is rendered by TavolinPreview, the
// reference page and the suite's page are rasterised with pdftoppm at the same
// size, and both renderings are scored against the reference: SSIM at 50 dpi
// and ink-F1 at 100 dpi (see FidelityScores.hpp). Decks whose name ends in
// "_ko" count as Korean, the rest as English.
//
// Goals: mean SSIM and mean ink-F1 above the suite's for both languages, every
// English slide at ink-F1 >= 0.90, time per slide at most 1/10 of the suite's.
//
//   FidelityBench <set> [worst-folder]   (worst-folder: default ./fidelity-worst;
//                                          the three worst slides by our ink-F1 are
//                                          written there as ours | suite | reference)
//
// Needs pdftoppm and pdfinfo (Debian's poppler-utils); soffice (libreoffice-impress)
// is optional and its columns are left empty without it.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Files.hpp>

#include "ChildProcess.hpp"
#include "FidelityScores.hpp"

namespace fs = std::filesystem;
using BenchSupport::onPath;
using BenchSupport::Outcome;
using BenchSupport::runProgram;
using Fidelity::GreyImage;

namespace {

// Both resolutions fix the size in pixels of the reference page, and both other renderings are
// brought to that size. A page 10 inches wide is 500 pixels wide for the SSIM and 1000 for the ink
// score.
constexpr int similarityDPI = 50;
constexpr int inkDPI = 100;

// One rendering's marks against the reference page. A rendering that could not be made has no
// Scores at all rather than zeros, which is why the rows hold them as optional.
struct Scores {
    double similarity = 0;
    double ink = 0;
};

// One slide's results. measureDeck fills it by position, so a field added or moved here has to be
// matched in the initialiser there.
struct SlideRow {
    std::string deck;
    // Counted from 0, as the preview program takes it; the PDF tools count the same slide from 1.
    int slide = 0;
    bool korean = false;
    std::optional<Scores> ours;
    std::optional<Scores> suite;
    double ourSeconds = 0;
    double ourPeakMegabytes = 0;
    std::optional<double> suiteSeconds;        // the deck's conversion time shared out over its slides
    GreyImage ourInk, suiteInk, referenceInk;  // kept for the side-by-side of the worst slides
};

// The scratch folder and the fixed names in it. Each program run truncates errors.txt, so it holds
// only the latest run's messages; what is needed later has to be taken from the Outcome.
struct Workspace {
    fs::path folder;

    fs::path file(const std::string& name) const { return folder / name; }
    fs::path errors() const { return folder / "errors.txt"; }
};

// Asks pdfinfo for its listing and reads the count from it. Nothing comes back when the tool
// cannot be started, exits with an error, or prints no line with a page count.
std::optional<int> pageCount(const Workspace& space, const fs::path& pdf) {
    const fs::path listing = space.file("pdfinfo.txt");
    if (runProgram({"pdfinfo", pdf.string()}, space.errors(), listing).status != 0) return std::nullopt;
    std::FILE* file = std::fopen(listing.c_str(), "r");
    if (file == nullptr) return std::nullopt;
    char line[512];
    std::optional<int> pages;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        int count = 0;
        // The space in the format matches any run of blanks, so the padding pdfinfo puts before
        // the number does not matter. Other lines fail to match and leave the count as it was.
        if (std::sscanf(line, "Pages: %d", &count) == 1) pages = count;
    }
    std::fclose(file);
    return pages;
}

// One page of a PDF (1-based) as greyscale, at a resolution or forced to a size.
GreyImage rasterise(const Workspace& space, const fs::path& pdf, int page, int dpi, const GreyImage* sizeOf = nullptr) {
    // Every call writes the same page.pgm, so the image has to be read into memory before the next
    // call overwrites it.
    const fs::path stem = space.file("page");
    // With -singlefile the tool adds no page number to the name, and -gray makes the extension
    // .pgm: together they give the one name read back below.
    std::vector<std::string> arguments{"pdftoppm",    "-f",   std::to_string(page), "-l", std::to_string(page),
                                       "-singlefile", "-gray"};
    // Given an image to match, the page is forced to exactly its width and height and dpi is
    // ignored, so callers that pass one can pass 0.
    if (sizeOf != nullptr) {
        arguments.insert(arguments.end(),
                         {"-scale-to-x", std::to_string(sizeOf->width), "-scale-to-y", std::to_string(sizeOf->height)});
    } else {
        arguments.insert(arguments.end(), {"-r", std::to_string(dpi)});
    }
    arguments.insert(arguments.end(), {pdf.string(), stem.string()});
    // An empty image stands for failure. Returning here also keeps the previous page's file from
    // being read as this one.
    if (runProgram(arguments, space.errors()).status != 0) return {};
    return Fidelity::readImage(stem.string() + ".pgm");
}

// Each measure gets its own pair of images, the smaller pair for SSIM and the larger for ink.
// Within a pair, both have to show the same page at the same size.
Scores score(const GreyImage& similarityPage, const GreyImage& similarityReference, const GreyImage& inkPage,
             const GreyImage& inkReference) {
    return {Fidelity::structuralSimilarity(similarityPage, similarityReference),
            Fidelity::inkF1(inkPage, inkReference)};
}

// Both forms fill 13 columns, which keeps the table aligned. The dashes take several bytes each in
// UTF-8, so a printf field width, which counts bytes, would not line them up.
std::string cell(const std::optional<Scores>& scores) {
    char text[32];
    if (!scores) return "     —      —";
    std::snprintf(text, sizeof text, "%6.3f %6.3f", scores->similarity, scores->ink);
    return text;
}

// Sums for one language. Ours and the suite's are counted apart, and a slide without scores is
// left out of the mean instead of counting as zero: 0.9, 0.8 and one failure give 0.85.
struct Totals {
    double ourSimilarity = 0, ourInk = 0, suiteSimilarity = 0, suiteInk = 0;
    int ours = 0, suite = 0;

    void add(const SlideRow& row) {
        if (row.ours) {
            ourSimilarity += row.ours->similarity;
            ourInk += row.ours->ink;
            ++ours;
        }
        if (row.suite) {
            suiteSimilarity += row.suite->similarity;
            suiteInk += row.suite->ink;
            ++suite;
        }
    }
    // No scored slide means no mean, which avoids a division by zero and prints as dashes.
    std::optional<Scores> ourMean() const {
        return ours == 0 ? std::nullopt : std::optional<Scores>(Scores{ourSimilarity / ours, ourInk / ours});
    }
    std::optional<Scores> suiteMean() const {
        return suite == 0 ? std::nullopt : std::optional<Scores>(Scores{suiteSimilarity / suite, suiteInk / suite});
    }
};

struct SuiteRun {
    fs::path pdf;
    Outcome outcome;
};

// The whole deck converted once, as the suite works; its time is shared out over the slides.
std::optional<SuiteRun> convertWithSuite(const Workspace& space, const fs::path& deck) {
    if (!onPath("soffice")) return std::nullopt;
    const fs::path outFolder = space.file("office");
    // A profile of its own, so the user's settings and running instance stay out of it.
    const std::string profile = "-env:UserInstallation=file://" + space.file("office-profile").string();
    SuiteRun run{outFolder / (deck.stem().string() + ".pdf"),
                 runProgram({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", outFolder.string(),
                             deck.string()},
                            space.errors())};
    // The exit status alone is not enough: the PDF must also be there, since every slide's page is
    // read from it later.
    if (run.outcome.status != 0 || !fs::exists(run.pdf)) {
        std::printf("soffice failed on %s (exit status %d): %s\n", deck.filename().c_str(), run.outcome.status,
                    run.outcome.errors.c_str());
        return std::nullopt;
    }
    return run;
}

// Scores every slide of one deck. The last three parameters are running totals over all decks, so
// they are added to and not reset; they stay untouched when the reference cannot be read or the
// conversion gives nothing.
std::vector<SlideRow> measureDeck(const Workspace& space, const fs::path& deck, const fs::path& reference,
                                  double& suiteSeconds, double& suitePeak, int& suiteSlides) {
    std::vector<SlideRow> rows;
    const std::optional<int> pages = pageCount(space, reference);
    if (!pages) {
        std::printf("cannot read the pages of %s\n", reference.c_str());
        return rows;
    }
    const std::optional<SuiteRun> suite = convertWithSuite(space, deck);
    if (suite) {
        suiteSeconds += suite->outcome.seconds;
        suitePeak = std::max(suitePeak, suite->outcome.peakMegabytes);
        // The reference decides how many slides the deck has, for the suite's share of time as
        // well as for the loop below.
        suiteSlides += *pages;
    }
    const bool korean = deck.stem().string().ends_with("_ko");
    for (int page = 1; page <= *pages; ++page) {
        SlideRow row{deck.stem().string(), page - 1, korean, {}, {}, 0, 0, {}, {}, {}, {}};
        // The reference pages come first because their sizes are what our image and the suite's
        // pages are fitted to.
        const GreyImage referenceSimilarity = rasterise(space, reference, page, similarityDPI);
        row.referenceInk = rasterise(space, reference, page, inkDPI);
        const fs::path png = space.file("ours.png");
        // A fresh process for each slide, so our time includes program start and loading the deck
        // every time.
        const Outcome ours = runProgram(
            {TAVOLIN_PREVIEW_PROGRAM, deck.string(), std::to_string(page - 1), png.string()}, space.errors());
        row.ourSeconds = ours.seconds;
        row.ourPeakMegabytes = ours.peakMegabytes;
        // ours.png is reused from slide to slide. Reading it only after a successful run keeps an
        // earlier slide's picture from being scored for this one.
        if (ours.status == 0) {
            const GreyImage image = Fidelity::readImage(png.string());
            // Both sizes are made from the full rendering, not one from the other, so the image is
            // resampled only once for each measure.
            row.ourInk = Fidelity::resized(image, row.referenceInk.width, row.referenceInk.height);
            row.ours = score(Fidelity::resized(image, referenceSimilarity.width, referenceSimilarity.height),
                             referenceSimilarity, row.ourInk, row.referenceInk);
        } else {
            std::printf("TavolinPreview failed on %s slide %d (exit status %d): %s\n", deck.filename().c_str(),
                        page - 1, ours.status, ours.errors.c_str());
        }
        if (suite) {
            const GreyImage similarity = rasterise(space, suite->pdf, page, 0, &referenceSimilarity);
            row.suiteInk = rasterise(space, suite->pdf, page, 0, &row.referenceInk);
            // If the suite's PDF yields no image for this page, the suite stays unscored here, but
            // its time is still shared out below.
            if (!similarity.pixels.empty() && !row.suiteInk.pixels.empty()) {
                row.suite = score(similarity, referenceSimilarity, row.suiteInk, row.referenceInk);
            }
        }
        // A deck converted in 12 s with 24 slides gives each row 0.5 s. The division is reached
        // only inside the loop, so there is at least one page.
        if (suite) row.suiteSeconds = suite->outcome.seconds / *pages;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Sorts pointers, so the rows and their images stay in place. The pointers lead into rows, which
// must not grow or be reordered while they are in use.
void writeWorst(std::vector<SlideRow>& rows, const fs::path& folder) {
    std::vector<SlideRow*> scored;
    for (SlideRow& row : rows) {
        // The comparison below reads ours without a check, so slides we failed to render have to
        // be dropped here.
        if (row.ours) scored.push_back(&row);
    }
    std::sort(scored.begin(), scored.end(),
              [](const SlideRow* a, const SlideRow* b) { return a->ours->ink < b->ours->ink; });
    std::error_code error;
    fs::create_directories(folder, error);
    std::printf("\nworst slides by our ink-F1 (ours | suite | reference) in %s:\n", folder.c_str());
    for (std::size_t index = 0; index < std::min<std::size_t>(3, scored.size()); ++index) {
        const SlideRow& row = *scored[index];
        const fs::path path = folder / (row.deck + "-" + std::to_string(row.slide) + ".png");
        std::vector<GreyImage> images{row.ourInk};
        // Without a suite page the picture has two parts, ours and the reference.
        if (!row.suiteInk.pixels.empty()) images.push_back(row.suiteInk);
        images.push_back(row.referenceInk);
        Fidelity::writeSideBySide(path.string(), images);
        std::printf("  %s\n", path.filename().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: FidelityBench <set> [worst-folder]\n";
        return 2;
    }
    const fs::path set = fs::absolute(argv[1]);
    const fs::path worstFolder = fs::absolute(argc == 3 ? argv[2] : "fidelity-worst");
    for (const char* tool : {"pdftoppm", "pdfinfo"}) {
        if (!onPath(tool)) {
            std::cerr << tool << " is missing: install Debian's poppler-utils to rasterise the reference PDFs.\n";
            return 2;
        }
    }
    if (!onPath("soffice")) {
        std::printf("soffice is missing (Debian's libreoffice-impress): the office suite's columns stay empty.\n");
    }
    std::string pattern = (Platform::temporaryFolder() / "fidelity-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real folder
    // name.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const Workspace space{pattern};

    std::vector<fs::path> decks;
    std::error_code error;
    // With an error code given, a missing decks folder does not throw: the loop ends at once and
    // the check for no decks reports it.
    for (const auto& entry : fs::directory_iterator(set / "decks", error)) {
        if (entry.path().extension() == ".pptx") decks.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the table the same order on every run.
    std::sort(decks.begin(), decks.end());
    if (decks.empty()) {
        std::cerr << "no decks in " << (set / "decks") << '\n';
        return 2;
    }

    std::vector<SlideRow> rows;
    double suiteSeconds = 0, suitePeak = 0;
    int suiteSlides = 0;
    for (const fs::path& deck : decks) {
        const fs::path reference = set / "expected" / (deck.stem().string() + ".pdf");
        std::vector<SlideRow> deckRows = measureDeck(space, deck, reference, suiteSeconds, suitePeak, suiteSlides);
        // Moves the rows with their images instead of copying the pixels. A deck whose reference
        // cannot be read adds no rows, and the run goes on with the next.
        std::move(deckRows.begin(), deckRows.end(), std::back_inserter(rows));
    }

    std::printf("%-28s %5s  %-13s  %-13s  %9s  %10s\n", "deck", "slide", "ours SSIM ink", "suite SSIM ink", "ours time",
                "suite time");
    // Keyed by whether the deck is Korean. False sorts first, so English is printed first, and a
    // language without slides gets no line.
    std::map<bool, Totals> totals;
    double ourSeconds = 0, ourPeak = 0;
    int englishUnderGoal = 0;
    for (const SlideRow& row : rows) {
        std::printf("%-28s %5d  %s  %s  %7.3f s", row.deck.c_str(), row.slide, cell(row.ours).c_str(),
                    cell(row.suite).c_str(), row.ourSeconds);
        if (row.suiteSeconds) std::printf("  %8.3f s", *row.suiteSeconds);
        std::printf("\n");
        totals[row.korean].add(row);
        ourSeconds += row.ourSeconds;
        ourPeak = std::max(ourPeak, row.ourPeakMegabytes);
        // A slide we could not render counts as a miss here, although the means leave it out.
        // Exactly 0.90 passes.
        if (!row.korean && (!row.ours || row.ours->ink < 0.90)) ++englishUnderGoal;
    }
    std::printf("\n%-34s  %-13s  %-13s\n", "means", "ours SSIM ink", "suite SSIM ink");
    for (const auto& [korean, total] : totals) {
        std::printf("%-34s  %s  %s", korean ? "Korean" : "English", cell(total.ourMean()).c_str(),
                    cell(total.suiteMean()).c_str());
        const auto ours = total.ourMean(), suite = total.suiteMean();
        if (ours && suite) {
            const bool above = ours->similarity > suite->similarity && ours->ink > suite->ink;
            std::printf("   goal (both above the suite's): %s", above ? "met" : "not met");
        }
        std::printf("\n");
    }
    std::printf("English slides under ink-F1 0.90: %d   goal (none): %s\n", englishUnderGoal,
                englishUnderGoal == 0 ? "met" : "not met");
    const double ourPerSlide = rows.empty() ? 0 : ourSeconds / static_cast<double>(rows.size());
    std::printf("\ntime per slide: ours %.3f s (peak %.1f MB)", ourPerSlide, ourPeak);
    if (suiteSlides > 0) {
        // Weighted by slides, not by decks: 10 s for 20 slides and 6 s for 4 give 16 / 24, about
        // 0.67 s.
        const double suitePerSlide = suiteSeconds / suiteSlides;
        // With 0.05 s for ours and 0.60 s for the suite this prints 1/12.0 and the goal is met, as
        // 0.05 * 10 is at most 0.60.
        std::printf(", suite %.3f s (peak %.1f MB), ours = 1/%.1f of the suite's   goal (1/10): %s", suitePerSlide,
                    suitePeak, ourPerSlide > 0 ? suitePerSlide / ourPerSlide : 0.0,
                    ourPerSlide * 10 <= suitePerSlide ? "met" : "not met");
    }
    std::printf("\n");
    // Has to come after the table is printed only for the order of the output; it needs the ink
    // images still held in the rows, not the scratch folder.
    writeWorst(rows, worstFolder);
    fs::remove_all(space.folder, error);
    // Zero means the measurement ran to its end. Missed goals show only in the printed text;
    // status 2 is for a run that could not begin.
    return 0;
}
