// Extraction of a read archive to files (see gdat_pack.h): the folder tree
// named after the entry table's categories and items, the three CSV
// reports, every element's raw bytes and every decoded item's export.
//
// Folder names come from texts inside the archive, so they are made safe
// before any folder is made: a name never holds a separator, a ".." or a
// control character and never starts with a dot, and every file lands
// inside the output folder.
#include "gdat/gdat_pack.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/ordered_work.h"
#include "core/sys_services.h"
#include "core/zfile.h"
#include "gdat/ent1.h"
#include "gdat/image_item.h"
#include "gdat/img1_codec.h"
#include "gdat/img3_codec.h"
#include "gdat/img9_codec.h"
#include "gdat/imgd_merge.h"
#include "gdat/kind_map.h"
#include "gdat/log_result.h"
#include "gdat/text_items.h"

namespace {

// In bytes, without a final NUL. It limits the item's name and then the whole folder name, so
// after a three-digit number and "_" at most 59 bytes of the name remain.
constexpr size_t kFolderNameMax = 63;

// The position in the table is the category number, so the null gaps (2, 25 and 27) must stay.
// Gaps and numbers from 29 up give null, and CategoryFolderName then makes a numbered name.
const char* CategoryName(unsigned category) {
    static const char* const kNames[29] = {"Technical_Data",
                                           "Interface",
                                           nullptr,
                                           "Messages",
                                           "Musics",
                                           "Title_Screen",
                                           "Credits",
                                           "Character_Interface",
                                           "Background_Sets",
                                           "Wall_Decorations",
                                           "Ground_Decorations",
                                           "Door_Decorations",
                                           "Door_Buttons",
                                           "Missiles",
                                           "Doors",
                                           "Creatures",
                                           "Weapons",
                                           "Clothings",
                                           "Scrolls",
                                           "Potions",
                                           "Containers_Maps",
                                           "Miscellaneous",
                                           "Champions",
                                           "Weather",
                                           "Teleporters",
                                           nullptr,
                                           "Dialog_Boxes",
                                           nullptr,
                                           "Japanese_Fonts"};
    return category < 29 ? kNames[category] : nullptr;
}

// Never returns an empty string, which matters because an empty folder name marks a category as
// unused. Category 2 becomes "Category02", category 200 "Category200".
std::string CategoryFolderName(unsigned category) {
    if (const char* name = CategoryName(category)) return name;
    char text[32];
    snprintf(text, sizeof text, "Category%02u", category);
    return text;
}

// A name from the archive made into one safe folder name component.
std::string SafeFolderName(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A pair of dots becomes one underscore and both are consumed: "a..b" gives "a_b" and
        // "..." gives "_.". A dot is copied only when no dot follows it, so the result cannot hold
        // two in a row.
        if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            out += '_';
            ++i;
        } else if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            out += '_';
        } else {
            out += static_cast<char>(c);
        }
    }
    for (char& c : out) {
        if (c != '.') break;
        c = '_';
    }
    // Cutting last is enough, since no step above makes the text longer.
    if (out.size() > kFolderNameMax) out.resize(kFolderNameMax);
    return out;
}

// "_" and the item's name, blanks as underscores, cut to 63 characters;
// empty when the entry table names no text for the item.
std::string IndexSuffix(const GDATPack& pack, ENT1* table, unsigned category, unsigned index) {
    // Only categories 15 to 22 get a name suffix; the folders of other categories carry the bare
    // item number.
    if (!table || category < 15 || category > 22) return std::string();
    const uint8_t e1 = category == 15 ? 0 : 24;
    // Tries e2 = 0, 16, 32 and so on up to 240. The first entry that exists decides: if its text
    // cannot be used, the suffix is empty and later values are not tried.
    for (unsigned r = 0; r < 16; ++r) {
        GDATEntry* e = table->Find(static_cast<uint8_t>(category), static_cast<uint8_t>(index), 5, e1,
                                   static_cast<uint8_t>(16 * r), 0);
        if (!e) continue;
        // The value comes from the archive, so it is checked against the count before it indexes
        // the items.
        if (e->value >= pack.count) return std::string();
        auto* text = dynamic_cast<TXT3*>(pack.items[e->value]);
        if (!text || !text->decoded || text->GetCount() == 0) return std::string();
        const char* expanded = text->GetExpandedString(0);
        std::string name = expanded ? expanded : "";
        if (name.size() > kFolderNameMax) name.resize(kFolderNameMax);
        for (char& c : name)
            if (c == ' ') c = '_';
        return "_" + name;
    }
    return std::string();
}

// The shown name is separate from the path so that the log line leaves out the output prefix.
bool MakeLoggedFolder(const std::string& path, const std::string& shown) {
    LogPrint("Creating ");
    LogColor(1, 15, 0, "%s", shown.c_str());
    LogResetColor();
    LogPrint(" directory ... ");
    bool ok = SysMakeDir(path.c_str());
    LogDoneOrFailed(ok);
    return ok;
}

struct KindLabel {
    const char* text;
    int foreground;
    int background;
};

KindLabel LabelOf(uint32_t kind) {
    if (kind == GDAT_KIND_ENT1) return {"ENT1", 14, 0};
    if (kind >= 7 && kind <= 15) return {"IMG*", 10, 0};
    if (kind >= 26 && kind <= 35) return {"SND*", 11, 0};
    if (kind >= 36 && kind <= 38) return {"TXT*", 15, 0};
    if (kind == GDAT_KIND_MUS1) return {"MUS1", 14, 0};
    if (kind == 2 || kind == 3) return {"RAW*", 12, 0};
    if (kind == 1) return {"NULL", 0, 15};
    return {"???", 7, 0};
}

// The stream has to be finished before it is saved, so nothing may be printed to it after this
// call.
bool SaveText(ZFile* out, const std::string& path) {
    out->Finish();
    return out->Save(path.c_str());
}

bool LoggedReport(const char* what, ZFile* out, const std::string& path) {
    LogPrint("%s", what);
    bool ok = SaveText(out, path);
    LogDoneOrFailed(ok);
    return ok;
}

}  // namespace

// Works out the names without touching the disk; MakeFolders takes them over later, or calls this
// itself when there is no plan. Without a decoded entry table the plan still counts as made, with
// all names empty.
void GDATPack::PlanFolders() {
    plannedCategoryFolders.assign(256, std::string());
    // One slot for each category and index pair, at category * 256 + index: category 16, item 5 is
    // slot 4101. ExportFolder and the export lanes use the same number.
    plannedIndexFolders.assign(256 * 256, std::string());
    folderPlan = true;
    auto* table = count > 0 && !items.empty() ? dynamic_cast<ENT1*>(items[0]) : nullptr;
    if (!table || !table->decoded) return;
    std::vector<bool> categoryUsed(256, false), pairUsed(256 * 256, false);
    for (unsigned i = 0; i < table->count; ++i) {
        const GDATEntry& e = table->entries[i];
        // Flags first, names afterwards: a pair usually has several entries, and its name needs to
        // be looked up only once.
        categoryUsed[e.category] = true;
        pairUsed[e.category * 256u + e.index] = true;
    }
    for (unsigned c = 0; c < 256; ++c)
        if (categoryUsed[c]) plannedCategoryFolders[c] = CategoryFolderName(c);
    for (unsigned p = 0; p < 256 * 256; ++p) {
        if (!pairUsed[p]) continue;
        const unsigned c = p / 256, index = p % 256;
        char number[8];
        snprintf(number, sizeof number, "%03u", index);
        // The number comes first, so items with the same name in one category still get different
        // folders. Item 5 named "IRON KEY" gives "005_IRON_KEY".
        plannedIndexFolders[p] = SafeFolderName(number + IndexSuffix(*this, table, c, index));
    }
}

bool GDATPack::MakeFolders(const char* prefix) {
    if (count == 0 || items.empty() || !prefix) return false;
    // The prefix is joined as it stands, so it must bring its own separator: "out/" gives
    // "out/PACK/".
    const std::string pack = std::string(prefix) + "PACK/";
    bool ok = SysMakeDir(pack.c_str());
    if (!ok) LogError("Can't create the folder %s\n", pack.c_str());
    // Old names are cleared before the early return below, so when PACK/ cannot be made
    // ExportFolder finds no folder and exports go directly under the prefix.
    categoryFolders.assign(256, std::string());
    indexFolders.assign(256 * 256, std::string());
    auto* table = dynamic_cast<ENT1*>(items[0]);
    if (!table || !table->decoded || !ok) {
        folderPlan = false;
        return ok;
    }
    if (!folderPlan) PlanFolders();
    // The swap leaves the cleared tables behind as the plan, hence folderPlan is reset and the
    // next call plans anew.
    categoryFolders.swap(plannedCategoryFolders);
    indexFolders.swap(plannedIndexFolders);
    folderPlan = false;

    // The category folders first (one lane: they share PACK/), then the
    // folders of each category's items (a lane per category).
    std::vector<unsigned> categories, pairs;
    for (unsigned c = 0; c < 256; ++c)
        if (!categoryFolders[c].empty()) categories.push_back(c);
    for (unsigned p = 0; p < 256 * 256; ++p)
        if (!indexFolders[p].empty()) pairs.push_back(p);
    const std::vector<uint32_t> oneLane(categories.size(), 0);
    // These folders must be finished before the second run starts, because the item folders are
    // made inside them. A failure is noted in the result but the remaining folders are still
    // tried.
    for (bool made : RunLoggedInOrder(oneLane, OrderedWorkThreads(), [&](uint32_t j) {
             return MakeLoggedFolder(pack + categoryFolders[categories[j]], categoryFolders[categories[j]]);
         }))
        if (!made) ok = false;
    std::vector<uint32_t> byCategory(pairs.size());
    // The category part of the pair number is the lane: pair 4101 goes to lane 16.
    for (size_t j = 0; j < pairs.size(); ++j) byCategory[j] = pairs[j] / 256;
    for (bool made : RunLoggedInOrder(byCategory, OrderedWorkThreads(), [&](uint32_t j) {
             const unsigned p = pairs[j];
             const std::string shown = categoryFolders[p / 256] + "/" + indexFolders[p];
             return MakeLoggedFolder(pack + shown, shown);
         }))
        if (!made) ok = false;
    return ok;
}

// False only when the first element is missing. A range that runs past the last element is cut
// short, and empty slots or items other than IMG1 and IMG3 are passed over.
bool GDATPack::SetPaletteSetRange(uint32_t first, uint32_t n, int paletteSet) {
    if (first >= count || !items[first]) return false;
    // Written as a difference because first + n could wrap around in 32 bits.
    for (uint32_t i = first; i < count && i - first < n; ++i) {
        GDATItem* item = items[i];
        if (dynamic_cast<IMG1*>(item) || dynamic_cast<IMG3*>(item))
            static_cast<GDATImage*>(item)->SetPaletteSet(paletteSet);
    }
    return true;
}

// The slot number of the element's item folder, or -1 when no use is recorded or the folder has no
// name. It needs the usage tables built and MakeFolders run first. ExportBaseName and ExtractJobs
// both ask here, so an export's lane always matches the folder it writes to.
int32_t GDATPack::ExportFolder(uint32_t i) const {
    if (i < usageCategory.size() && usageCategory[i] >= 0 && usageIndex[i] >= 0) {
        const unsigned c = static_cast<unsigned>(usageCategory[i]) & 255u;
        const unsigned p = c * 256u + (static_cast<unsigned>(usageIndex[i]) & 255u);
        if (c < categoryFolders.size() && p < indexFolders.size() && !categoryFolders[c].empty() &&
            !indexFolders[p].empty())
            return static_cast<int32_t>(p);
    }
    return -1;
}

// Element 42 with a folder gives the prefix, "PACK/", the category folder, the item folder and
// "data00042"; without one, just the prefix and "data00042".
std::string GDATPack::ExportBaseName(const char* prefix, uint32_t i) const {
    char tail[16];
    snprintf(tail, sizeof tail, "data%05u", i);
    const int32_t p = ExportFolder(i);
    if (p >= 0)
        return std::string(prefix) + "PACK/" + categoryFolders[static_cast<uint32_t>(p) / 256] + "/" + indexFolders[p] +
               "/" + tail;
    return std::string(prefix) + tail;
}

void GDATPack::ApplyPictureOptions(GDATItem* item) const {
    auto* picture = dynamic_cast<GDATImage*>(item);
    if (!picture) return;
    picture->SetExportScale(exportScale);
    // The background is packed as 0xRRGGBB: 0x102030 is passed on as 16, 32, 48. Without one, the
    // picture's own setting is left alone.
    if (hasBackground)
        picture->SetBackgroundColor((background >> 16) & 255u, (background >> 8) & 255u, background & 255u);
}

// The extraction's first steps: the header (without which nothing is
// extracted: false in *go), the two lists and the palette sets. False when a
// report could not be written.
bool GDATPack::ExtractReports(const char* prefix, bool reportsOnly, bool* go) {
    *go = false;
    const std::string p(prefix);

    LogPrint("Saving data pack header ... ");
    {
        ZFile out;
        for (uint32_t i = 0; i < count; ++i) {
            if (items[i])
                ZFilePrintf(&out, "%05u,%u,%u\n", i, items[i]->fullSize, items[i]->size);
            else
                ZFilePrintf(&out, "%05u,0,0\n", i);
        }
        const bool saved = SaveText(&out, p + "_header.csv");
        LogDoneOrFailed(saved);
        if (!saved) {
            LogError("Can't write into the output folder %s: nothing extracted\n", prefix);
            return false;
        }
    }
    // Rebuilt only when the table does not fit the present count. If it still does not fit
    // afterwards, both lists are saved without any rows and the extraction goes on.
    if (usage.size() != count) BuildUsage();
    const bool haveUsage = usage.size() == count;

    ZFile uncategorized, used;
    if (haveUsage) {
        ZFilePrintf(&uncategorized, "ITEM,SIZE,CSIZE\n");
        ZFilePrintf(&used, "ITEM,COUNT,SIZE,CSIZE\n");
        for (uint32_t i = 0; i < count; ++i) {
            const GDATItem* item = items[i];
            // Loaded items of capacity 0 are left out of the unused list, while slots without an
            // item are listed with question marks.
            if (usage[i] == 0 && !(item && item->capacity == 0)) {
                if (item)
                    ZFilePrintf(&uncategorized, "%05u,%u,%u\n", i, item->fullSize, item->size);
                else
                    ZFilePrintf(&uncategorized, "%05u,?,?\n", i);
            }
            if (item)
                ZFilePrintf(&used, "%05u,%04d,%u,%u\n", i, usage[i], item->fullSize, item->size);
            else
                ZFilePrintf(&used, "%05u,%04d,?,?\n", i, usage[i]);
        }
    }
    bool ok = LoggedReport("Saving uncategorized item list ... ", &uncategorized, p + "_uncategorized.csv");
    // The call stands before ok so that the second list is written even when the first failed.
    ok = LoggedReport("Saving usage item list ... ", &used, p + "_usage.csv") && ok;
    // *go is still false here, which is how a reports-only call ends without exporting anything.
    if (reportsOnly) return ok;
    *go = true;

    if (kindMap && (kindMap->family == 1 || kindMap->family == 2)) {
        // Offset added to the first number of every range below; it stays 0 for the other
        // variants. With 372 the range {212, 4, 4} covers elements 584 to 587 and gives them set
        // 4.
        uint32_t b = 0;
        if (kindMap->family == 1 && kindMap->variant == 3)
            b = 372;
        else if (kindMap->family == 1 && kindMap->variant == 2)
            b = 234;
        else if (kindMap->family == 2 && kindMap->variant == 2)
            b = 372;
        const struct {
            uint32_t first, n;
            int set;
        } ranges[] = {
            {0, 1, 7},
            {2, 1, 7},
            {4, 1, 7},
            {6, 1, 7},
            {212, 4, 4},
            {216, 2, 3},
            {222, 2, 4},
            {224, 7, 5},
            {251, 4, 3},
            {255, 4, 5},
            {259, 4, kindMap->family == 1 ? 2 : 4},
            {263, 4, 1},
            {275, 4, 6},
            {279, 2, 1},
            {281, 4, 6},
            {285, 14, 7},
        };
        // The result is ignored on purpose: a range whose first element is absent from this
        // archive is just skipped.
        for (const auto& r : ranges) SetPaletteSetRange(b + r.first, r.n, r.set);
    }
    // False here means that a list could not be saved; *go is already true, so the extraction
    // continues and only the final result shows it.
    return ok;
}

// The reports and the raw files of an extraction, written on a thread of
// their own while the calling thread makes the folders; the log of each is
// held until the extraction reaches it.
class GDATPack::EarlyRawFiles {
public:
    EarlyRawFiles(GDATPack& pack, const char* prefix, bool includeEmpty) : pack_(pack), prefix_(prefix) {
        // The same test in the same order as in ExtractJobs, so the k-th number here is the k-th
        // raw job there. Take relies on this.
        for (uint32_t i = 0; i < pack.count; ++i)
            if (pack.HasRawFile(i, includeEmpty)) elements_.push_back(i);
        logs_.resize(elements_.size());
        results_.assign(elements_.size(), 0);
        // Started last, when the lists have their final size; the thread writes into their slots,
        // so they must not be resized after this.
        thread_ = std::thread([this] { Run(); });
    }
    // Waits for the thread, which uses this object and the pack, so leaving the scope early still
    // takes until the last raw file is written.
    ~EarlyRawFiles() { thread_.join(); }
    EarlyRawFiles(const EarlyRawFiles&) = delete;
    EarlyRawFiles& operator=(const EarlyRawFiles&) = delete;

    // Waits for the reports and writes their log; as ExtractReports.
    bool Reports(bool* go) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return reportsDone_; });
        // The log can be replayed without the lock, since the thread no longer touches it once
        // reportsDone_ is set.
        hold.unlock();
        reportsLog_.Replay();
        *go = go_;
        return reportsOk_;
    }
    // Waits for raw file k (in element order), gives its log, and answers
    // whether it was written.
    bool Take(size_t k) {
        std::unique_lock<std::mutex> hold(lock_);
        // done_ counts finished files, so file 0 is ready at 1. When Run stopped after the reports
        // the count stays 0 and this would wait forever; call Take only after Reports has set *go.
        changed_.wait(hold, [&] { return done_ > k; });
        hold.unlock();
        logs_[k].Replay();
        return results_[k] != 0;
    }

private:
    void Run() {
        bool go = false, ok = false;
        {
            // The inner block ends the capture before the flag is set, so a waiter finds the log
            // complete.
            LogCaptureScope scope(&reportsLog_);
            ok = pack_.ExtractReports(prefix_.c_str(), false, &go);
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            reportsDone_ = true;
            reportsOk_ = ok;
            go_ = go;
        }
        changed_.notify_all();
        if (!go) return;
        for (size_t k = 0; k < elements_.size(); ++k) {
            bool written;
            {
                LogCaptureScope scope(&logs_[k]);
                written = pack_.WriteRawFile(prefix_, elements_[k]);
            }
            {
                // The result is stored and the count raised under one lock, so whoever sees done_
                // above k also sees the result of k. The lock is not held while the file is
                // written.
                std::lock_guard<std::mutex> hold(lock_);
                results_[k] = written ? 1 : 0;
                done_ = k + 1;
            }
            changed_.notify_all();
        }
    }

    GDATPack& pack_;
    const std::string prefix_;
    std::vector<uint32_t> elements_;
    std::vector<LogCapture> logs_;
    std::vector<uint8_t> results_;
    LogCapture reportsLog_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool reportsDone_ = false, reportsOk_ = false, go_ = false;
    size_t done_ = 0;
    std::thread thread_;
};

// Makes no folders itself: call MakeFolders first, or the exports land directly under the prefix.
bool GDATPack::Extract(const char* prefix, bool includeEmpty, bool reportsOnly) {
    if (count == 0 || items.empty() || !prefix) return false;
    bool go = false;
    bool ok = ExtractReports(prefix, reportsOnly, &go);
    if (!go) return ok;
    // The jobs run even when a list could not be saved, because ok is tested after the call.
    return ExtractJobs(prefix, includeEmpty, nullptr) && ok;
}

// Has no null check; pass only elements for which HasRawFile is true.
bool GDATPack::WriteRawFile(const std::string& p, uint32_t i) const {
    char path[32];
    snprintf(path, sizeof path, "data/data%05u.data", i);
    return items[i]->WriteRaw((p + path).c_str());
}

bool GDATPack::HasRawFile(uint32_t i, bool includeEmpty) const {
    return items[i] && (includeEmpty || items[i]->capacity > 0);
}

bool GDATPack::ExtractJobs(const char* prefix, bool includeEmpty, EarlyRawFiles* early) {
    const std::string p(prefix);
    bool ok = true;
    // Every element's raw bytes and its export, as jobs in element order:
    // the raw files share data/ (one lane), and the exports of one folder
    // share that folder (a lane each).
    enum : uint32_t { kRawLane = 0, kRootLane = 1, kFolderLanes = 2 };
    struct Job {
        uint32_t element;
        bool raw;
    };
    std::vector<Job> jobs;
    std::vector<uint32_t> lanes;
    // The first IMG9 export also writes the palette file, once for all of
    // them: no job after it starts before it has ended.
    size_t firstPicture9 = SIZE_MAX;
    for (uint32_t i = 0; i < count; ++i) {
        GDATItem* item = items[i];
        if (!item) continue;
        if (HasRawFile(i, includeEmpty)) {
            jobs.push_back({i, true});
            lanes.push_back(kRawLane);
        }
        if (!item->decoded) continue;
        // Taken before the push, so it is the position of the export job itself and not of the
        // element's raw job.
        if (firstPicture9 == SIZE_MAX && dynamic_cast<IMG9*>(item)) firstPicture9 = jobs.size();
        jobs.push_back({i, false});
        const int32_t folder = ExportFolder(i);
        // Folder numbers start at 0, so they are moved past the two fixed lanes: folder 4101
        // becomes lane 4103.
        lanes.push_back(folder < 0 ? kRootLane : kFolderLanes + static_cast<uint32_t>(folder));
    }
    size_t rawSeen = 0;
    std::vector<size_t> rawOrdinal(jobs.size(), 0);
    for (size_t j = 0; j < jobs.size(); ++j)
        if (jobs[j].raw) rawOrdinal[j] = rawSeen++;
    auto runJob = [&](uint32_t j) {
        const uint32_t i = jobs[j].element;
        GDATItem* item = items[i];
        if (jobs[j].raw) {
            // Written already (or being written) by the early raw writer:
            // wait for it and give its log here, in its place.
            if (early) return early->Take(rawOrdinal[j]);
            return WriteRawFile(p, i);
        }
        LogPrint("Extracting item ");
        LogColor(1, 15, 0, "%05u/%05u", i, count);
        LogResetColor();
        LogPrint(" as ");
        const KindLabel label = LabelOf(item->kind);
        LogColor(1, label.foreground, label.background, "%s", label.text);
        LogResetColor();
        LogPrint(" ... ");
        ApplyPictureOptions(item);
        const bool exported = item->Export(ExportBaseName(prefix, i).c_str());
        LogDoneOrFailed(exported);
        return exported;
    };
    // With the first IMG9 export at job 4 the runs are 0 to 4 and 5 to the end, so that export is
    // the last job of the first run. Without one, the second run is empty.
    const size_t split = firstPicture9 == SIZE_MAX ? jobs.size() : firstPicture9 + 1;
    for (const auto& range : {std::pair<size_t, size_t>{0, split}, {split, jobs.size()}}) {
        const size_t from = range.first;
        const std::vector<uint32_t> part(lanes.begin() + from, lanes.begin() + range.second);
        for (bool jobDone : RunLoggedInOrder(part, OrderedWorkThreads(),
                                             [&](uint32_t j) { return runJob(static_cast<uint32_t>(from + j)); }))
            if (!jobDone) ok = false;
    }
    // Comes after both runs, when no other export is under way, and runs even if some of them
    // failed.
    if (!ExtractMergedPictures(prefix)) ok = false;
    return ok;
}

bool GDATPack::MakeFoldersAndExtract(const char* prefix, bool includeEmpty, bool* foldersMade) {
    // One thread, or nothing to extract, takes the plain path in sequence. Whether the folders
    // were made is reported only through *foldersMade and does not change the return value.
    if (count == 0 || items.empty() || !prefix || OrderedWorkThreads() <= 1) {
        *foldersMade = MakeFolders(prefix);
        return Extract(prefix, includeEmpty, false);
    }
    // Starts the reports and raw files now, while the folders are made below.
    EarlyRawFiles early(*this, prefix, includeEmpty);
    *foldersMade = MakeFolders(prefix);
    bool go = false;
    // Must come after MakeFolders, so the log shows the folders before the reports, and before
    // ExtractJobs, which reads the usage tables that the reports step may build.
    bool ok = early.Reports(&go);
    if (go && !ExtractJobs(prefix, includeEmpty, &early)) ok = false;
    return ok;
}

bool GDATPack::ExtractMergedPictures(const char* prefix) {
    // An archive without a merge table has nothing to do here, which counts as success.
    if (!FindImageMergeTable(*this)) return true;
    bool ok = true;
    MergeIntermediateImages(*this, [&](uint32_t element) {
        GDATItem* target = items[element];
        ApplyPictureOptions(target);
        // Uses the same base name as the element's ordinary export, so the merged picture belongs
        // to the same folder. A failure is kept in ok and also returned to the merging code.
        const bool exported = target->Export(ExportBaseName(prefix, element).c_str());
        if (!exported) ok = false;
        return exported;
    });
    return ok;
}
