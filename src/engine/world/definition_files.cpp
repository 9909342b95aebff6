// Reading the engine's definition files into the resource registry.
#include "engine/world/definition_files.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/csv_table.h"
#include "core/log.h"
#include "engine/world/resource_registry.h"

namespace {

// A null matches nothing, not even another null, so an absent cell cannot select a kind or a file.
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool InRange(int n, int count) { return n >= 0 && n < count; }

// One kind word of resources.csv: the row count of its table (0: the row
// takes the next free image row) and how a row is registered.
struct ResourceKind {
    const char* word;
    // Valid indices are 0 to rows - 1.
    int rows;
    // Null marks the image kind. RegisterResourceRows tests for it before the range check, because
    // a row count of 0 would reject every index.
    void (*registerRow)(VRKDefinitions& d, const CsvTable& t, int r, int n);
};

// Both macros read the parameters t and r of the function they stand in, so the row functions
// below must keep those names.
#define CELL(c) t.CellAt(r, c)
#define PASS t.CellIntAt(r, 6)

// The category is a template argument because the table holds plain function pointers, which
// cannot carry a captured value.
template <int Category>
void RegisterItemRow(VRKDefinitions& d, const CsvTable& t, int r, int n) {
    // The registrar's order is set, label, item name, folder, so the columns run 3, 5, 8, 4.
    d.RegisterItemDef(Category, n, CELL(3), CELL(5), CELL(8), CELL(4), PASS);
}

// The words are distinct, so their order does not matter. Both "misc" and "generic" fill category
// 10: rows of either word with the same index address one definition, and the later row in the
// file wins.
const ResourceKind kKinds[] = {
    {"creature", kVRKCreatureRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         // Column 4 is the creature's name and column 7 its parent folder; the registrar joins
         // them into the folder path.
         d.RegisterCreatureDef(n, CELL(3), CELL(5), CELL(4), CELL(7), PASS);
     }},
    {"champion", kVRKChampionRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterChampionDef(n, CELL(3), CELL(5), CELL(4), CELL(7), PASS);
     }},
    {"doordeco", kVRKDoorDecoRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterDoorDecoDef(n, CELL(3), CELL(5), CELL(4), CELL(2), PASS);
     }},
    {"floordeco", kVRKFloorDecoRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterFloorDecoDef(n, CELL(3), CELL(5), CELL(4), PASS);
     }},
    {"walldeco", kVRKWallDecoRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterWallDecoDef(n, CELL(3), CELL(5), CELL(4), PASS);
     }},
    {"partdeco", kVRKPartDecoRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterPartDecoDef(n, CELL(3), CELL(5), CELL(4), PASS);
     }},
    {"spell", kVRKSpellRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterSpellDef(n, CELL(3), CELL(5), CELL(4), CELL(2), PASS);
     }},
    // A tileset row beyond the table goes to row 0, as the registrar clamps it.
    {"tileset", 0x7fffffff,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         // Only indices from 0 up get here; a negative one fails the range check and is counted as
         // skipped.
         d.RegisterTilesetDef(n, CELL(3), CELL(5), CELL(4), PASS);
     }},
    {"door", kVRKDoorRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterDoorDef(n, CELL(3), CELL(5), CELL(4), CELL(2), PASS);
     }},
    {"voice", kVRKVoiceRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         // Voices have no label, and their key from column 2 comes first.
         d.RegisterVoiceDef(n, CELL(2), CELL(3), CELL(4), PASS);
     }},
    {"teleporter", kVRKTeleporterRows,
     [](VRKDefinitions& d, const CsvTable& t, int r, int n) {
         d.RegisterTeleporterDef(n, CELL(3), CELL(5), CELL(4), CELL(2), PASS);
     }},
    {"scroll", kVRKItemRows, RegisterItemRow<7>},
    {"potion", kVRKItemRows, RegisterItemRow<8>},
    {"chest", kVRKItemRows, RegisterItemRow<9>},
    {"misc", kVRKItemRows, RegisterItemRow<10>},
    {"generic", kVRKItemRows, RegisterItemRow<10>},
    {"clothing", kVRKItemRows, RegisterItemRow<6>},
    {"weapon", kVRKItemRows, RegisterItemRow<5>},
    {"image", 0, nullptr},
};

#undef CELL
#undef PASS

void ReportSkipped(const char* path, int skipped) {
    if (skipped > 0) LogWarning("%s: %d rows address a row outside their table and were skipped", path, skipped);
}

// Opens a definition file (a missing one gives no rows), runs the step over
// it and reports the rows it skipped.
void RunStep(VRKDefinitions& d, const char* path, int (*step)(VRKDefinitions&, const CsvTable&)) {
    // DefinitionFilePath gives null when a data set has no such file, and the step is then left
    // out.
    if (!path) return;
    CsvTable* table = new CsvTable();
    table->Open(path, true);
    ReportSkipped(path, step(d, *table));
    // The table can go at once, since the registry keeps its own copies of the texts.
    delete table;
}

// RunStep takes a function of two parameters, so these two fix the column layout flag.
int ApplyMasterChampions(VRKDefinitions& d, const CsvTable& t) { return ApplyChampionRows(d, t, false); }
int ApplyBloodwychChampions(VRKDefinitions& d, const CsvTable& t) { return ApplyChampionRows(d, t, true); }

}  // namespace

// Data set 3 takes "resources.csv" from waterdeep but "champions.csv" from master; both answers
// come from the beholder column.
const char* DefinitionFilePath(int dataSet, const char* file) {
    static const struct {
        const char* file;
        const char* bloodwych;
        const char* beholder;
        const char* master;
    } kPaths[] = {
        {"resources.csv", "vrkdata/bloodwych/resources.csv", "vrkdata/waterdeep/resources.csv",
         "vrkdata/master/resources.csv"},
        {"items_actions.csv", "vrkdata/bloodwych/items_actions.csv", "vrkdata/master/items_actions.csv",
         "vrkdata/master/items_actions.csv"},
        {"items_def.csv", "vrkdata/bloodwych/items_def.csv", "vrkdata/master/items_def.csv",
         "vrkdata/master/items_def.csv"},
        {"champions.csv", "vrkdata/bloodwych/champions.csv", "vrkdata/master/champions.csv",
         "vrkdata/master/champions.csv"},
        {"creatures/CreaturesTabInfo.csv", "vrkdata/bloodwych/creatures/CreaturesTabInfo.csv", nullptr, nullptr},
    };
    for (const auto& p : kPaths) {
        if (!Same(file, p.file)) continue;
        if (dataSet == kVRKDataSetBloodwych) return p.bloodwych;
        // Any data set other than 3 and 5, such as -1, uses the master column.
        return dataSet == kVRKDataSetBeholder ? p.beholder : p.master;
    }
    return nullptr;
}

int RegisterResourceRows(VRKDefinitions& d, const CsvTable& t) {
    int skipped = 0;
    // File order matters for image rows, which are appended, and for repeated indices, where the
    // last row stays.
    for (int r = 0; r < t.RowCount(); ++r) {
        const char* word = t.CellAt(r, 0);
        const ResourceKind* kind = nullptr;
        for (const ResourceKind& k : kKinds)
            if (Same(word, k.word)) {
                kind = &k;
                break;
            }
        // An unknown word is passed over without being counted, so it never shows up in the
        // warning.
        if (!kind) continue;
        // False from the registrar means that the image table is full.
        if (!kind->registerRow) {  // an image row: column 1 is not used
            if (!d.RegisterImageDef(t.CellAt(r, 3), t.CellAt(r, 2), t.CellAt(r, 7), t.CellAt(r, 4), t.CellAt(r, 5),
                                    t.CellIntAt(r, 6)))
                ++skipped;
            continue;
        }
        const int n = t.CellIntAt(r, 1);
        if (!InRange(n, kind->rows)) {
            ++skipped;
            continue;
        }
        kind->registerRow(d, t, r, n);
    }
    return skipped;
}

void RegisterEngineFonts(VRKDefinitions& d) {
    // The reset empties every font slot, so glyph ids of an earlier load do not survive the new
    // registration.
    d.ResetFontDefs();
    d.RegisterFontDef(0, "vrkdata/master/font/large", "char", 41);
    d.RegisterFontDef(1, "vrkdata/master/runes", "rune", 24);
}

int ApplyItemActions(VRKDefinitions& d, const CsvTable& t) {
    // Rows are matched by item name, not by index, so an unmatched name is ignored and the skipped
    // count is 0.
    for (int r = 0; r < t.RowCount(); ++r)
        if (VRKItemDef* def = d.FindItemDefByName(t.CellAt(r, 0)))
            d.SetItemDefActions(def, t.CellAt(r, 2), t.CellAt(r, 3), t.CellAt(r, 4));
    return 0;
}

int ApplyItemTexts(VRKDefinitions& d, const CsvTable& t) {
    int skipped = 0;
    for (int r = 0; r < t.RowCount(); ++r) {
        // Column 0 is the category word and column 1 the index within that category.
        VRKItemDef* def = d.FindItemDefByCategoryName(t.CellAt(r, 0), t.CellAt(r, 1));
        if (def) {
            d.SetItemDefText(def, t.CellAt(r, 5));
            d.SetItemDefSlot(def, t.CellAt(r, 6));
        } else
            ++skipped;
    }
    return skipped;
}

// Must run after the resource rows, because registering a champion releases the voice name that is
// set here.
int ApplyChampionRows(VRKDefinitions& d, const CsvTable& t, bool bloodwych) {
    int skipped = 0;
    for (int r = 0; r < t.RowCount(); ++r) {
        const int n = t.CellIntAt(r, 0);
        if (!d.GetChampionDef(n)) {
            ++skipped;
            continue;
        }
        d.SetChampionDefTitle(n, t.CellAt(r, 2));
        d.SetChampionDefVoice(n, t.CellAt(r, 5));
        // The Bloodwych branch fills only entries 0 to 10, so the sixteen skills from entry 11 on
        // stay 0 there.
        float values[kVRKChampionStatCount] = {};
        if (!bloodwych) {
            // Columns 6-8 health, stamina, mana; 9-15 luck .. anti-fire; 16
            // load; 17-32 the skills. The stat order puts load fourth.
            values[0] = float(t.CellIntAt(r, 6));
            values[1] = float(t.CellIntAt(r, 7));
            values[2] = float(t.CellIntAt(r, 8));
            values[3] = float(t.CellIntAt(r, 16));
            // Column 9 (luck) goes to entry 4 and column 15 (anti-fire) to entry 10.
            for (int i = 0; i < 7; ++i) values[4 + i] = float(t.CellIntAt(r, 9 + i));
            // Column 17 (swing) goes to entry 11 and column 32 (water) to entry 26, the last one.
            for (int i = 0; i < 16; ++i) values[11 + i] = float(t.CellIntAt(r, 17 + i));
        } else {
            // Sums in 64 bits and the truncation in floating point, so
            // that huge cells cannot overflow.
            int64_t a[14] = {};
            // The array is indexed by column number, so entries 0 to 6 stay unused.
            for (int c = 7; c <= 13; ++c) a[c] = t.CellIntAt(r, c);
            values[0] = float(a[11]);
            // With 40 in column 12 and 30 in column 7 the sum is 50 + 52.5 = 102.5, stored as 102.
            values[1] = float(std::trunc(a[12] * 1.25 + a[7] * 1.75));
            values[2] = float(a[13]);
            // Bloodwych has no load column: a champion carries as much as
            // its strength.
            values[3] = float(a[7] + 20);
            values[4] = float(a[10] + 10);
            values[5] = float(a[7] + 20);
            values[6] = float(a[8] + 20);
            values[7] = float(a[9] + 20);
            values[8] = float(a[12] + 20);
            values[9] = float(a[13] + a[9] + 10);
            values[10] = float(a[7] + a[12] + 10);
        }
        // Values and names pair up by position, so the order above must follow
        // kVRKChampionStatNames.
        for (int i = 0; i < kVRKChampionStatCount; ++i) d.SetChampionDefStat(n, kVRKChampionStatNames[i], values[i]);
    }
    return skipped;
}

int ApplyCreatureTabInfoRows(VRKDefinitions& d, const CsvTable& t) {
    int skipped = 0;
    for (int r = 0; r < t.RowCount(); ++r) {
        // The index is in column 1 here, while champion rows have it in column 0.
        const int n = t.CellIntAt(r, 1);
        if (!d.GetCreatureTabInfo(n)) {
            ++skipped;
            continue;
        }
        // Each call writes its own fields, so the order of these six is free. Apart from the base,
        // each takes a kind column and the colour column after it.
        d.SetCreatureTabInfoLegs(n, t.CellAt(r, 16), t.CellAt(r, 17));
        d.SetCreatureTabInfoTorso(n, t.CellAt(r, 12), t.CellAt(r, 13));
        d.SetCreatureTabInfoHead(n, t.CellAt(r, 9), t.CellAt(r, 10));
        d.SetCreatureTabInfoBase(n, t.CellAt(r, 3), t.CellAt(r, 4), t.CellAt(r, 8));
        d.SetCreatureTabInfoFeet(n, t.CellAt(r, 18), t.CellAt(r, 19));
        d.SetCreatureTabInfoArms(n, t.CellAt(r, 14), t.CellAt(r, 15));
    }
    return skipped;
}

void LoadDefinitionFiles(VRKDefinitions& d, int dataSet) {
    LogPrint("RES/resources def ...\n");
    // Clears the creature rows first, so that creatures of an earlier data set which the new file
    // does not mention are gone.
    d.ResetCreatureDefs();
    // Resources come before the item and champion files: those look up rows by the names
    // registered here, and registering an item again would drop its actions, text and slot.
    RunStep(d, DefinitionFilePath(dataSet, "resources.csv"), RegisterResourceRows);
    RegisterEngineFonts(d);
    LogPrint("RES/items actions ...\n");
    RunStep(d, DefinitionFilePath(dataSet, "items_actions.csv"), ApplyItemActions);
    LogPrint("RES/items def ...\n");
    RunStep(d, DefinitionFilePath(dataSet, "items_def.csv"), ApplyItemTexts);
    LogPrint("RES/champions def ...\n");
    // The two layouts differ in their columns, so the step must match the data set that chose the
    // path.
    RunStep(d, DefinitionFilePath(dataSet, "champions.csv"),
            dataSet == kVRKDataSetBloodwych ? ApplyBloodwychChampions : ApplyMasterChampions);
    if (dataSet == kVRKDataSetBloodwych) {
        LogPrint("RES/creatures parts ...\n");
        RunStep(d, DefinitionFilePath(dataSet, "creatures/CreaturesTabInfo.csv"), ApplyCreatureTabInfoRows);
    }
}

// The same steps on the current engine's tables.
void LoadDefinitionFiles(int dataSet) { LoadDefinitionFiles(VRK_Definitions(), dataSet); }
// These forms look up the current engine's tables at each call and hand on the result of the step.
int RegisterResourceRows(const CsvTable& table) { return RegisterResourceRows(VRK_Definitions(), table); }
void RegisterEngineFonts() { RegisterEngineFonts(VRK_Definitions()); }
int ApplyItemActions(const CsvTable& table) { return ApplyItemActions(VRK_Definitions(), table); }
int ApplyItemTexts(const CsvTable& table) { return ApplyItemTexts(VRK_Definitions(), table); }
int ApplyChampionRows(const CsvTable& table, bool bloodwych) {
    return ApplyChampionRows(VRK_Definitions(), table, bloodwych);
}
int ApplyCreatureTabInfoRows(const CsvTable& table) { return ApplyCreatureTabInfoRows(VRK_Definitions(), table); }
