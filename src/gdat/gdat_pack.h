// GDATPack: a whole graphics archive read into memory, one GDATItem per
// element. It reads every archive form: the old graphics files (magic
// 0x8001 in either byte order, and a form without magic), the GDAT2
// archives (0x8004 / 0x8005 in either byte order) and the CSBwin graphics
// file ("CSBg"). It then turns elements into objects of their item classes
// through the item factory table and decodes them, and counts how often
// the entry table references each element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdat/gdat_item.h"

class GDATKindMap;
class ZFile;

class GDATPack {
public:
    enum Form {
        FormNone = 0,
        FormOld,         // magic 0x8001
        FormHeaderless,  // no magic: the count first
        FormGDAT2,       // magic 0x8004 or 0x8005
        FormCSBwin,      // "CSBg"
    };

    GDATPack();
    ~GDATPack();
    GDATPack(const GDATPack&) = delete;
    GDATPack& operator=(const GDATPack&) = delete;

    void SetAutoKindMap(bool on) { autoKindMap = on; }
    // The pack owns the map from now on.
    bool SetKindMap(GDATKindMap* map);

    // Reads the archive from the stream's start; true when the stream was
    // read exactly to its end. A short file keeps the elements read whole.
    bool Read(ZFile* stream);
    // Builds item-class objects for the tags of the kind map (building the
    // default map first when automatic) and decodes every non-empty element.
    bool DecodeAll();
    // Reference counts of the elements from the entry table in element 0;
    // false when there are no elements or element 0 is no entry table.
    bool BuildUsage();

    uint32_t count = 0;
    std::vector<GDATItem*> items;    // owned
    GDATKindMap* kindMap = nullptr;  // owned
    bool autoKindMap = false;
    Form form = FormNone;
    int byteOrder = 1;  // of the archive: 1 little-endian, 0 big-endian
    std::vector<int32_t> usage;
    std::vector<int32_t> usageCategory;
    std::vector<int32_t> usageIndex;
    // Folder names of the extraction: 256 category names and 256 x 256
    // index names (category * 256 + index), at most 63 characters each;
    // empty until made.
    std::vector<std::string> categoryFolders;
    std::vector<std::string> indexFolders;
    int32_t exportScale = 1;
    bool hasBackground = false;
    uint32_t background = 0;  // 0xRRGGBB

    // Extraction (gdat_extract.cpp). The prefix is a folder path ending in
    // a separator.
    //
    // Creates prefix + "PACK/" and in it one folder per category the entry
    // table of element 0 uses and one per (category, index), named from the
    // archive's texts (made safe: they never leave the output folder), and
    // keeps the names. False when the pack has no elements or a folder
    // could not be made.
    bool MakeFolders(const char* prefix);
    // Names the folders MakeFolders will make, from the decoded entry table
    // and texts, without touching the disk (MakeFolders does it itself when
    // nothing has been named since the last call).
    void PlanFolders();
    // The three reports, then (unless reportsOnly) every element's bytes
    // into prefix + "data/" and every decoded item exported under its
    // folder, then the second pass over the picture merge table. False
    // without elements or when the reports cannot be written.
    bool Extract(const char* prefix, bool includeEmpty, bool reportsOnly);
    // MakeFolders(prefix) and then Extract(prefix, includeEmpty, false),
    // with the same files and the same log in the same order; the reports
    // and the raw files, which need none of the folders, are written on a
    // thread of their own while the folders are made. *foldersMade is
    // MakeFolders' answer, the result Extract's.
    bool MakeFoldersAndExtract(const char* prefix, bool includeEmpty, bool* foldersMade);
    // The palette set on each IMG1 or IMG3 item of the n elements from
    // first (elements past the last are skipped); false when first is not
    // below the count or has no item.
    bool SetPaletteSetRange(uint32_t first, uint32_t n, int paletteSet);
    // The base name (without extension) under which element i is exported:
    // prefix + "data%05d", or prefix + "PACK/<category>/<index>/data%05d"
    // for an element the entry table references.
    std::string ExportBaseName(const char* prefix, uint32_t i) const;
    // The (category * 256 + index) folder element i is exported into, or -1
    // for the output folder itself.
    int32_t ExportFolder(uint32_t i) const;
    // Gives a picture item the pack's export scale and background colour.
    void ApplyPictureOptions(GDATItem* item) const;

private:
    class EarlyRawFiles;
    // Extract's steps: the header and the two lists (false in *go when the
    // header could not be written: nothing is extracted), then every
    // element's raw file and export as jobs in element order, the raw files
    // taken from early when it is given.
    bool ExtractReports(const char* prefix, bool reportsOnly, bool* go);
    bool ExtractJobs(const char* prefix, bool includeEmpty, EarlyRawFiles* early);
    bool HasRawFile(uint32_t i, bool includeEmpty) const;
    bool WriteRawFile(const std::string& p, uint32_t i) const;
    // The second pass of Extract: the pictures of the merge table in
    // element 1 merged over their sources and exported again.
    bool ExtractMergedPictures(const char* prefix);
    std::vector<std::string> plannedCategoryFolders;
    std::vector<std::string> plannedIndexFolders;
    bool folderPlan = false;
    bool ReadOld(ZFile* stream, bool withMagic);
    bool ReadGDAT2(ZFile* stream);
    bool ReadCSBwin(ZFile* stream);
    // Reads the elements' bytes in order; stops at the first that runs past
    // the stream (logging it) and keeps those read whole.
    bool ReadElements(ZFile* stream, const std::vector<uint32_t>& sizes, const std::vector<uint32_t>* fullSizes);
    void DetectIMG9();
    void Clear();
};
