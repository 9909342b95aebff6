// The engine's definition files: resources.csv and its four companions
// (items_actions.csv, items_def.csv, champions.csv and, for Bloodwych,
// creatures/CreaturesTabInfo.csv) under vrkdata/<set>/, read with CsvTable
// and handed row by row to the registrars of the resource registry.
//
// Columns are addressed by position; the header row is skipped. A row whose
// index lies outside its table is skipped, and each file reports how many
// rows it skipped that way in one warning.
#pragma once

class CsvTable;
class VRKDefinitions;

// Data sets of the engine launch: -1 the ini's dungeon (default), 3 Eye of
// the Beholder ("waterdeep"), 5 Bloodwych.
constexpr int kVRKDataSetIniDungeon = -1;
constexpr int kVRKDataSetBeholder = 3;
constexpr int kVRKDataSetBloodwych = 5;

// Path of a data set's file: resources.csv comes from bloodwych/, waterdeep/
// or master/; the companions from bloodwych/ for data set 5 and from master/
// otherwise. `file` is one of "resources.csv", "items_actions.csv",
// "items_def.csv", "champions.csv", "creatures/CreaturesTabInfo.csv".
const char* DefinitionFilePath(int dataSet, const char* file);

// The whole reading step of the launch, relative to the working folder:
// resources, the two fonts, item actions, item texts, champions and, for
// data set 5, the creature appearance, each step after its "RES/..." line.
// Fills the tables given; without them, the current engine's.
void LoadDefinitionFiles(VRKDefinitions& definitions, int dataSet);
void LoadDefinitionFiles(int dataSet);

// The steps, each over a table already loaded (header row not counted).
// Each returns the number of rows skipped because their index lies outside
// the table they address. Each fills the tables given, or the current
// engine's.
int RegisterResourceRows(VRKDefinitions& definitions, const CsvTable& table);
void RegisterEngineFonts(VRKDefinitions& definitions);
int ApplyItemActions(VRKDefinitions& definitions, const CsvTable& table);
int ApplyItemTexts(VRKDefinitions& definitions, const CsvTable& table);
int ApplyChampionRows(VRKDefinitions& definitions, const CsvTable& table, bool bloodwych);
int ApplyCreatureTabInfoRows(VRKDefinitions& definitions, const CsvTable& table);
int RegisterResourceRows(const CsvTable& table);
void RegisterEngineFonts();
int ApplyItemActions(const CsvTable& table);
int ApplyItemTexts(const CsvTable& table);
int ApplyChampionRows(const CsvTable& table, bool bloodwych);
int ApplyCreatureTabInfoRows(const CsvTable& table);
