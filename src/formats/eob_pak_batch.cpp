/*
 * Collects the regular *.pak files of one fixed folder below the base, then hands each to
 * PakUnpack with an output folder named after the archive. The list is complete before the first
 * archive is unpacked.
 */
#include "formats/eob_pak_batch.h"

#include <string>
#include <vector>

#include "core/file_finder.h"
#include "core/log.h"
#include "core/sys_services.h"
#include "formats/eob_extractor.h"
#include "platform/file_system.h"

bool EobExtractor_UnpackBatch(const char* base) {
    const std::string root = base != nullptr && *base != '\0' ? std::string(base) + "\\" : std::string();
    const std::string folder = root + kEobBatchPakFolder;
    if (!PlatformIsDirectory(folder.c_str())) {
        LogWarning("There is no folder %s: no archive unpacked.", folder.c_str());
        return false;
    }
    const std::string out = folder + "\\" + kEobBatchOutFolder;
    if (!SysMakeDir(out.c_str())) {
        LogWarning("Can't create the folder %s: no archive unpacked.", out.c_str());
        return false;
    }
    std::vector<std::string> names;
    FileFinder finder((folder + "\\*.pak").c_str());
    for (bool more = finder.First(); more; more = finder.Next())
        if (PlatformIsRegularFile((folder + "\\" + finder.GetName()).c_str())) names.emplace_back(finder.GetName());
    bool ok = true;
    // PakUnpack stands to the left of && ok, so it still runs after an earlier archive failed.
    // With no archives the result is true.
    for (const std::string& name : names)
        ok = PakUnpack((folder + "\\" + name).c_str(), (out + "\\" + name).c_str()) && ok;
    return ok;
}
