// Entry of qdl_assetgen: qdl_assetgen <runtime dir>. Runs every topic's
// generator in the runtime folder and fails when one of them fails. An
// argument that starts with '-' is an option, never a folder: the tool
// has none of its own, so any of them (--help included) prints the usage.
#include <cstdio>
#include <cstring>

#include "assetgen.h"

namespace {

int Usage(FILE* stream, int code) {
    std::fprintf(stream,
                 "usage: qdl_assetgen <runtime dir>\n"
                 "Writes the generated pictures, sounds, demo dungeons, demo levels, demo archive,\n"
                 "program file stand-in and engine data set into the runtime folder.\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Usage(stderr, 2);
    if (argv[1][0] == '-') {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        return help ? Usage(stdout, 0) : Usage(stderr, 2);
    }
    const char* dir = argv[1];
    bool ok = true;
    if (!GenerateDemoDungeons(dir)) {
        std::fprintf(stderr, "qdl_assetgen: demo dungeons failed\n");
        ok = false;
    }
    if (!GenerateDemoLevels(dir)) {
        std::fprintf(stderr, "qdl_assetgen: demo levels failed\n");
        ok = false;
    }
    if (!GenerateDemoLolMedia(dir)) {
        std::fprintf(stderr, "qdl_assetgen: demo Lands of Lore media failed\n");
        ok = false;
    }
    if (!GenerateEditorPictures(dir)) {
        std::fprintf(stderr, "qdl_assetgen: editor pictures failed\n");
        ok = false;
    }
    if (!GenerateEngineDataSet(dir)) {
        std::fprintf(stderr, "qdl_assetgen: engine data set failed\n");
        ok = false;
    }
    if (!GenerateDemoArchive(dir)) {
        std::fprintf(stderr, "qdl_assetgen: demo archive failed\n");
        ok = false;
    }
    if (!GenerateProgramFile(dir)) {
        std::fprintf(stderr, "qdl_assetgen: program file stand-in failed\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
