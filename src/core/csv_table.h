// CsvTable: a whole semicolon-separated text table in memory: an optional
// header row of column names and data rows of text cells. Cells are found
// by row number and column name or number; rows by the values of one or two
// key columns. Lines hold at most 511 characters (the rest of a longer line
// is read as the next line); at most 65535 data rows are kept.
#pragma once

#include <cstddef>
#include <cstdint>

class ZFile;

class CsvTable {
public:
    static constexpr int kMappedSlots = 16;
    static constexpr int kMaxRows = 65535;

    CsvTable();
    CsvTable(const char* path, bool hasHeader);
    virtual ~CsvTable();
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    bool Clear();
    // Reads the file (a missing one logs "Can't open file %s") and parses it.
    bool Load(const char* path, bool hasHeader);
    bool Open(const char* path, bool hasHeader) { return Load(path, hasHeader); }
    // Parses a whole stream from its start; true when at least one data row
    // and one column were found.
    bool Parse(ZFile* stream, bool hasHeader);
    bool IsLoaded() const { return loaded_; }
    int RowCount() const { return rowCount_; }

    // First column of that name (case-sensitive), or -1.
    int ColumnIndex(const char* name) const;
    // Remembers the column's number in slot 0-15.
    bool MapColumn(int slot, const char* name);

    // Cell text, or null when the column or row is missing or the cell unset.
    // The text lives as long as the table.
    const char* Cell(int row, const char* column) const;
    const char* CellAt(int row, int column) const;
    int CellIntAt(int row, int column) const;

    // Copies with a bound: at most outSize-1 characters and a terminator.
    // False (out untouched) when the cell is missing.
    bool CopyCell(int row, const char* column, char* out, size_t outSize) const;
    bool CopyCellAt(int row, int column, char* out, size_t outSize) const;
    template <size_t N>
    bool CopyCell(int row, const char* column, char (&out)[N]) const {
        return CopyCell(row, column, out, N);
    }
    template <size_t N>
    bool CopyCellAt(int row, int column, char (&out)[N]) const {
        return CopyCellAt(row, column, out, N);
    }

    // Numeric reads of a cell by column name; false (out untouched) when missing.
    bool CellInt(int row, const char* column, int* out) const;
    bool CellShort(int row, const char* column, int16_t* out) const;
    bool CellShort(int row, const char* column, uint16_t* out) const;
    bool CellFloat(int row, const char* column, float* out) const;

    // First row whose cell in the column equals the value, or -1.
    int FindRow(const char* value, const char* column) const;
    // The result cell of the first row whose key cell(s) equal the key(s),
    // copied with a bound; false when a column is missing, no row matches or
    // the result cell is unset.
    bool Lookup(const char* resultColumn, char* out, size_t outSize, const char* keyColumn, const char* key) const;
    bool Lookup2(const char* resultColumn, char* out, size_t outSize, const char* key1Column, const char* key1,
                 const char* key2Column, const char* key2) const;
    template <size_t N>
    bool Lookup(const char* resultColumn, char (&out)[N], const char* keyColumn, const char* key) const {
        return Lookup(resultColumn, out, N, keyColumn, key);
    }
    template <size_t N>
    bool Lookup2(const char* resultColumn, char (&out)[N], const char* key1Column, const char* key1,
                 const char* key2Column, const char* key2) const {
        return Lookup2(resultColumn, out, N, key1Column, key1, key2Column, key2);
    }
    // The cell (column number) of the first row whose column-0 cell equals
    // the key, in a per-thread 256-byte buffer; the empty text when none.
    const char* FindByFirstColumn(const char* key, int column) const;

    // Writes the header and every row, each cell followed by ';' and each
    // line by CR LF, then finishes the stream. True on success.
    bool Write(ZFile* stream) const;
    // Data rows without header, each cell followed by '|' and each row by a
    // line end; true when the file was saved.
    bool SaveAsText(const char* path) const;

private:
    void Release();
    const char* CellRaw(int row, int column) const;
    static bool CopyBounded(const char* text, char* out, size_t outSize);

    bool loaded_ = false;
    int mappedSlots_ = 0;
    int columnMap_[kMappedSlots];
    char** names_ = nullptr;
    char*** rows_ = nullptr;
    uint16_t columnCount_ = 0;
    uint16_t rowCount_ = 0;
};
