// The Dungeon Master II data extractor (see dm2_extractor.h).
#include "app/dm2_extractor.h"

#include <memory>
#include <string>
#include <thread>

#include "core/log.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "gdat/gdat_pack.h"
#include "gdat/kind_map.h"

namespace {

const char* TextOrEmpty(const char* text) { return text ? text : ""; }

bool MakeOutputFolder(const std::string& path) {
    bool ok = SysMakeDir(path.c_str());
    SysSleep(250);
    if (!ok) LogError("Can't create the output folder %s: nothing extracted\n", path.c_str());
    return ok;
}

}  // namespace

bool DM2Extractor_HasArgs(const char* input, const char* output) {
    const bool noInput = !input || !*input, noOutput = !output || !*output;
    if (!noInput && !noOutput) return true;
    LogError("Bad arguments.");
    if (noInput) LogError("The archive to extract is missing: -fin <file>.");
    if (noOutput) LogError("The folder to extract into is missing: -dout <folder>.");
    return false;
}

bool DM2Extractor_Run(AppArgs* args) {
    LogColor(1, 15, 0, "DM2 Data Extractor.\n");
    LogResetColor();
    const char* input = args ? args->inputFile : nullptr;
    const char* output = args ? args->outputDir : nullptr;
    LogPrint("Input file = %s\n", TextOrEmpty(input));
    LogPrint("Output dir = %s\n", TextOrEmpty(output));
    if (!DM2Extractor_HasArgs(input, output)) return false;
    return DM2Extractor_Extract(args, input, output);
}

bool DM2Extractor_Extract(AppArgs* args, const char* input, const char* outputDir) {
    if (!input || !outputDir || !*input || !*outputDir) {
        LogError("Bad arguments.\n");
        return false;
    }
    ZFile* stream = new ZFile();
    if (!stream->Open(input, true)) {
        delete stream;
        return false;
    }
    std::unique_ptr<GDATPack> pack(new GDATPack());
    const bool whole = pack->Read(stream);
    delete stream;
    if (!whole) LogError("%s is not a whole graphics archive: extracting what was read\n", input);
    if (pack->count == 0) return false;

    std::string prefix(outputDir);
    if (prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
    // The decoding touches nothing on disk, so it runs while the folders
    // are made and the pauses pass; its log is held and written after them,
    // where it belongs. Without the folders it is dropped, unwritten.
    pack->SetAutoKindMap(true);
    LogCapture decodeLog;
    std::thread decoder([&] {
        LogCaptureScope scope(&decodeLog);
        pack->DecodeAll();
        pack->BuildUsage();
        pack->PlanFolders();
    });
    const bool folders = MakeOutputFolder(prefix) && MakeOutputFolder(prefix + "data/");
    decoder.join();
    if (!folders) return false;
    decodeLog.Replay();
    decodeLog.Clear();

    if (args) {
        pack->exportScale = args->exportScale;
        if (args->hasBackgroundColour) {
            pack->hasBackground = true;
            pack->background = args->backgroundColour;
        }
    }
    // The folders, then the extraction (whose reports and raw files need
    // none of them and are written while the folders are made).
    bool ok = true;
    if (!pack->MakeFoldersAndExtract(prefix.c_str(), false, &ok)) ok = false;
    if (pack->kindMap) {
        ZFile map;
        pack->kindMap->WriteCsv(&map);
        if (!map.Save((prefix + "_graphics.map").c_str())) ok = false;
    }
    return whole && ok;
}
