// The Eye of the Beholder and Lands of Lore extractor (see eob_extractor.h).
#include "formats/eob_extractor.h"

#include <strings.h>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/file_finder.h"
#include "core/log.h"
#include "core/log_result.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "formats/amiga_pic_snd_file.h"
#include "formats/eob_inf_file.h"
#include "formats/game_data_file.h"
#include "formats/pak_archive.h"
#include "formats/palette_file.h"
#include "formats/shape_file.h"
#include "formats/voc_file.h"
#include "formats/wall_block_file.h"
#include "platform/file_system.h"
#include "platform/native_path.h"

namespace {

// The converter a file's extension selects.
enum class Converter { Palette, Picture, WallBlocks, Shapes, Voice, LevelScript };

// One row of the extension table. The colour and tag belong to the log line that names the file;
// Convert replaces both when a picture file turns out to hold a sound.
struct ConverterRow {
    const char* extension;  // as the filter line shows it; matched without regard to case
    Converter converter;
    int colour;
    const char* tag;
};

// Converters walks the rows from first to last, so the order matters: each palette that decodes
// becomes the current one for pictures, and the palette rows must therefore come before cps and
// cmp. With A.PAL and B.COL in a folder, the pictures are converted after both and meet B.COL as
// the current palette.
const ConverterRow kConverters[] = {
    {"pal", Converter::Palette, 13, ""},      {"col", Converter::Palette, 13, ""},
    {"cps", Converter::Picture, 10, "(PIC)"}, {"cmp", Converter::Picture, 6, ""},
    {"vcn", Converter::WallBlocks, 12, ""},   {"shX", Converter::Shapes, 11, ""},
    {"voc", Converter::Voice, 14, ""},        {"inf", Converter::LevelScript, 15, ""},
};

// The archives of a folder and the folders they are unpacked into.
const char* const kArchiveExtensions[][2] = {{"pak", "PAK"}, {"tlk", "TLK"}};

// A picture that is left alone.
constexpr const char* kSkippedFile = "BIGPIPE3A.CPS";

// A rel that starts with a slash or backslash counts as absolute and replaces the base, and an
// empty part gives the other one back. Otherwise the two are joined with "/": "game" and
// "output\A.CPS" give "game/output\A.CPS".
std::string Join(const std::string& base, const std::string& rel) {
    if (base.empty() || rel.empty() || rel[0] == '/' || rel[0] == '\\') return rel.empty() ? base : rel;
    return base + "/" + rel;
}

// Falls back to "." when the platform cannot name the folder, so callers get a usable path in
// either case.
std::string CurrentDir() {
    std::string dir;
    return PlatformGetCurrentDir(&dir) ? dir : std::string(".");
}

// The regular files of the folder that match the wildcard, in the order the
// finder walks them; taken once, so files written meanwhile are not met.
std::vector<std::string> MatchingFiles(const std::string& dir, const std::string& wildcard) {
    std::vector<std::string> names;
    FileFinder finder(Join(dir, wildcard).c_str());
    for (bool more = finder.First(); more; more = finder.Next()) {
        // The finder gives bare names, so each is joined onto the folder before the test;
        // directories that match the wildcard drop out here.
        if (PlatformIsRegularFile(Join(dir, finder.GetName()).c_str())) names.emplace_back(finder.GetName());
    }
    return names;
}

void ReportDone(bool ok) { LogDoneOrFailed(ok); }

// Archives uses the difference: NotRead means there is no folder to go on with, while Partly
// counts as a failure but what was unpacked is still extracted.
enum class Unpacked { NotRead, Partly, Whole };

// shown: the archive as the log names it.
Unpacked UnpackArchive(const std::string& archive, const std::string& shown, const std::string& folder) {
    // The archive is loaded before the folder is made, so a file that is no PAK archive leaves no
    // empty folder behind.
    ZFile file;
    if (!file.Open(archive.c_str(), true)) return Unpacked::NotRead;
    WestwoodPak pak(WestwoodPak::MODE_PAK);
    if (!pak.Load(&file)) {
        LogWarning("%s is no PAK archive; nothing unpacked.", shown.c_str());
        return Unpacked::NotRead;
    }
    LogPrint("Unpacking ");
    LogColor(1, 15, 0, "%s", shown.c_str());
    LogColor(1, 7, 0, " ...\n");
    LogResetColor();
    if (!SysMakeDir(folder.c_str())) {
        LogWarning("Can't create the folder %s; %s is not unpacked.", folder.c_str(), shown.c_str());
        return Unpacked::NotRead;
    }
    // An entry that fails gives Partly and not NotRead, so that the caller still works through the
    // entries that were written.
    return pak.Extract((folder + "\\").c_str()) ? Unpacked::Whole : Unpacked::Partly;
}

// The work on one folder. Run calls Archives, which unpacks each archive and starts another
// FolderRun on the resulting folder, so the recursion follows archives held in archives. Each run
// counts its own failures; only whether the count is zero reaches the caller.
class FolderRun {
public:
    // shown: the folder as the log names it (relative to the folder the
    // caller works in); dir: the folder joined onto the caller's; from: the
    // folder the caller works in, as "returned to" names it.
    FolderRun(std::string shown, std::string dir, std::string from, int variant, int depth)
        : shown_(std::move(shown)), dir_(std::move(dir)), from_(std::move(from)), variant_(variant), depth_(depth) {}

    bool Run();

private:
    // Used for the folder names in the log. An empty path gives the current folder itself, since
    // Join returns its base then.
    std::string Absolute(const std::string& path) const {
        return !path.empty() && path[0] == '/' ? path : Join(CurrentDir(), path);
    }
    std::string OutputName(const std::string& name) const { return Join(dir_, "output\\" + name); }
    void Archives();
    void Converters();
    void NumberedSounds();
    bool Convert(const ConverterRow& row, const std::string& name);

    std::string shown_, dir_, from_;
    int variant_;
    int depth_;
    int failures_ = 0;
};

// False for a missing folder or for a failure anywhere below it. A single failure does not end the
// run: the steps count it and go on with the next file.
bool FolderRun::Run() {
    // The palette name is static and shared by all pictures, so a run begins with this default
    // instead of the last palette of the folder handled before it.
    AmigaPicSndFile::SetPaletteName("eobpal.col");
    LogPrint("Changing dir to %s\n", shown_.c_str());
    if (!PlatformIsDirectory(dir_.c_str())) {
        LogError("Can't change dir to %s: there is no such folder.\n", shown_.c_str());
        return false;
    }
    LogPrint("New dir is %s\n", NativeSeparators(Absolute(dir_).c_str()).c_str());
    // Relative palette names of the converters are looked up here.
    PaletteFolderScope palettes(dir_);
    // The converters write into this folder, so it has to exist before they start. When it cannot
    // be made the three steps are skipped, but the "returned to" line still closes the "Changing
    // dir" one.
    if (!SysMakeDir(Join(dir_, "output").c_str())) {
        LogError("Can't create the folder %s; nothing extracted.\n", Join(dir_, "output").c_str());
        ++failures_;
    } else {
        Archives();
        Converters();
        NumberedSounds();
    }
    LogPrint("returned to %s\n", NativeSeparators(from_.c_str()).c_str());
    return failures_ == 0;
}

void FolderRun::Archives() {
    int archives = 0;
    for (const auto& extension : kArchiveExtensions) {
        LogPrint("Filtering : %s/*.%s\n", shown_.c_str(), extension[0]);
        for (const std::string& name : MatchingFiles(dir_, std::string("*.") + extension[0])) {
            ++archives;
            // The folder takes the full archive name, extension included: A.PAK is unpacked into
            // PAK\A.PAK and A.TLK into TLK\A.TLK, so the two never share a folder.
            const std::string sub = std::string(extension[1]) + "\\" + name;
            const Unpacked unpacked = UnpackArchive(Join(dir_, name), name, Join(dir_, sub));
            // Partly and NotRead both count as failures, but only NotRead skips the extraction of
            // the folder.
            if (unpacked != Unpacked::Whole) ++failures_;
            if (unpacked == Unpacked::NotRead) continue;
            // The given folder has depth 0. With a limit of 4, runs exist at depths 0 to 4; an
            // archive met at depth 4 is still unpacked, but no run is started for its folder, and
            // that counts as a failure.
            if (depth_ + 1 > kEobExtractMaxNesting) {
                LogWarning("%s lies %d archives deep; what it holds is not extracted further.", sub.c_str(),
                           depth_ + 1);
                ++failures_;
                continue;
            }
            // The inner run logs its folder relative to this one, works on the joined path and
            // names this folder when it returns. The variant is passed on unchanged.
            FolderRun inner(sub, Join(dir_, sub), Absolute(dir_), variant_, depth_ + 1);
            if (!inner.Run()) ++failures_;
        }
    }
    LogPrint("Processed %d files for %s.\n", archives, shown_.c_str());
}

void FolderRun::Converters() {
    int processed = 0;
    for (const ConverterRow& row : kConverters) {
        LogPrint("Filtering : %s/*.%s\n", shown_.c_str(), row.extension);
        for (const std::string& name : MatchingFiles(dir_, std::string("*.") + row.extension)) {
            // Only this one file is passed over, neither counted as processed nor as failed; the
            // loop goes on with the next name.
            if (strcasecmp(name.c_str(), kSkippedFile) == 0) {
                LogPrint("BREAK\n");
                continue;
            }
            ++processed;
            if (!Convert(row, name)) ++failures_;
        }
    }
    LogPrint("Processed %d files.\n", processed);
}

// Loads the file into the class its row selects, removes the CPS container, decodes and exports.
// The result is false when any of these steps fails, and the caller counts it.
bool FolderRun::Convert(const ConverterRow& row, const std::string& name) {
    const std::string path = Join(dir_, name);
    const std::string out = OutputName(name);
    std::unique_ptr<GameDataFile> file;
    switch (row.converter) {
        case Converter::Palette:
            file = std::make_unique<PaletteFile>(path.c_str());
            break;
        case Converter::Picture:
            file = std::make_unique<AmigaPicSndFile>(path.c_str());
            break;
        case Converter::WallBlocks:
            file = std::make_unique<WallBlockFile>(path.c_str());
            break;
        case Converter::Shapes:
            file = std::make_unique<ShapeFile>(path.c_str());
            break;
        case Converter::Voice:
            file = std::make_unique<VocFile>(path.c_str());
            break;
        case Converter::LevelScript:
            file = std::make_unique<EobInfFile>(GameDataFile(path.c_str()));
            break;
    }

    // Each step that fails has said why; a file that did not decode is
    // not exported (no picture or sound from half-read data).
    bool decoded = file->DecodeCps();
    int colour = row.colour;
    const char* tag = row.tag;
    if (!decoded) {
        // A damaged CPS container: the file is left packed.
    } else if (row.converter == Converter::Picture) {
        auto* picture = static_cast<AmigaPicSndFile*>(file.get());
        // Pictures need the variant to decode. The same extensions also carry sounds, and the kind
        // is read only after decoding, which is why the colour and tag are corrected here and not
        // in the table.
        decoded = picture->DecodeAs(variant_);
        if (picture->kind == GAMEDATA_KIND_SOUND) {
            colour = 11;
            tag = "(SND)";
        }
    } else {
        decoded = file->Decode();
    }
    // Printed after decoding, because the colour and tag may have changed by then and because the
    // reasons for a failure should stand before this line.
    LogPrint("Extracting ");
    LogColor(1, colour, 0, "%s %s", name.c_str(), tag);
    LogResetColor();
    LogPrint(" ... ");
    if (!decoded) {
        ReportDone(false);
        return false;
    }

    bool exported = false;
    switch (row.converter) {
        case Converter::Shapes: {
            auto* shapes = static_cast<ShapeFile*>(file.get());
            // Relative palette names start from the run's folder. For shapes in game/PAK\X.PAK the
            // two steps up lead to the game folder, where the palettes of the whole game lie.
            shapes->SetPaletteName(0, "../../COLPAL.PAL");
            shapes->SetPaletteName(1, "../../ALTPAL1.PAL");
            exported = shapes->Export((out + "_ALT1").c_str());
            shapes->SetPaletteName(1, "../../CAV_PLT2.PAL");
            // Export stands left of the && so that the second set is written even when the first
            // one failed; the result is true only when both succeeded.
            exported = shapes->Export((out + "_CAV1").c_str()) && exported;
            break;
        }
        case Converter::WallBlocks:
            // An Eye of the Beholder set is drawn beside its file, named after it.
            exported = file->Export((file->kind == GAMEDATA_KIND_EOB_WALLS ? path : out).c_str());
            break;
        case Converter::Palette:
            exported = file->Export(out.c_str());
            // Reached only for a palette that decoded, whether or not its swatch could be written.
            // The bare name suffices, as it is looked up in the run's folder.
            AmigaPicSndFile::SetPaletteName(name.c_str());
            break;
        default:
            exported = file->Export(out.c_str());
            break;
    }
    ReportDone(exported);
    return exported;
}

// Tries the extensions .00 to .98 in turn; the number is padded to two digits, so 7 looks for
// "*.07". These files go straight to VocFile, without a row in the table.
void FolderRun::NumberedSounds() {
    for (int n = 0; n <= 98; ++n) {
        char wildcard[8];
        std::snprintf(wildcard, sizeof wildcard, "*.%02d", n);
        for (const std::string& name : MatchingFiles(dir_, wildcard)) {
            // Decoded before its line, so that a reason comes on the line
            // before the "failed.".
            VocFile sound(Join(dir_, name).c_str());
            const bool decoded = sound.DecodeCps() && sound.Decode();
            LogPrint("Decoding %s ... ", name.c_str());
            const bool ok = decoded && sound.Export(OutputName(name).c_str());
            ReportDone(ok);
            if (!ok) ++failures_;
        }
    }
}

}  // namespace

bool EobExtractor_Run(const char* folder, int variant) {
    if (!folder || !*folder) {
        LogError("EOB extractor: no folder given.\n");
        return false;
    }
    // Only for the final "returned to" line, as the working directory does not change. The folder
    // is passed twice, once as the name to log and once as the path to work on, at depth 0.
    const std::string here = CurrentDir();
    return FolderRun(folder, folder, here, variant, 0).Run();
}

bool PakUnpack(const char* archivePath, const char* outputFolder) {
    if (!archivePath || !*archivePath || !outputFolder || !*outputFolder) return false;
    // A partly unpacked archive gives false too, although the entries that could be written stay
    // in the folder.
    return UnpackArchive(archivePath, archivePath, outputFolder) == Unpacked::Whole;
}
