// Entry of qdl_assetgen: qdl_assetgen <runtime dir>. Runs every topic's
// generator in the runtime folder and fails when one of them fails.
#include <cstdio>

#include "assetgen.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qdl_assetgen <runtime dir>\n");
        return 2;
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
    return ok ? 0 : 1;
}
