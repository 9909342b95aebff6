// CsvTable: see csv_table.h.
#include "core/csv_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/str_tokenize.h"
#include "core/zfile.h"
#include "core/zmem.h"

namespace {

constexpr int kLineBuffer = 512;
constexpr const char* kSeparators = ";\r\n";

// Splits a line like strtok: empty pieces are skipped. Calls fn(piece) for
// each non-empty piece and returns how many there were.
template <typename Fn>
int SplitSkippingEmpty(char* line, Fn fn) {
    int count = 0;
    for (char* piece = StrTokenize(line, kSeparators); piece; piece = StrTokenize(nullptr, kSeparators)) {
        if (piece[0] == '\0') continue;
        fn(count, piece);
        ++count;
    }
    return count;
}

bool SameText(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

}  // namespace

CsvTable::CsvTable() { Clear(); }

CsvTable::CsvTable(const char* path, bool hasHeader) {
    Clear();
    Load(path, hasHeader);
}

CsvTable::~CsvTable() { Release(); }

void CsvTable::Release() {
    if (names_) {
        for (int c = 0; c < columnCount_; ++c)
            if (names_[c]) ZReleaseMem(names_[c]);
        ZReleaseMem(names_);
    }
    if (rows_) {
        for (int r = 0; r < rowCount_; ++r) {
            if (!rows_[r]) continue;
            for (int c = 0; c < columnCount_; ++c)
                if (rows_[r][c]) ZReleaseMem(rows_[r][c]);
            ZReleaseMem(rows_[r]);
        }
        ZReleaseMem(rows_);
    }
    names_ = nullptr;
    rows_ = nullptr;
    columnCount_ = 0;
    rowCount_ = 0;
}

bool CsvTable::Clear() {
    Release();
    for (int& c : columnMap_) c = -1;
    mappedSlots_ = 0;
    return true;
}

bool CsvTable::Load(const char* path, bool hasHeader) {
    ZFile stream;
    if (!stream.Open(path, true)) {
        Clear();
        loaded_ = false;
        return false;
    }
    loaded_ = Parse(&stream, hasHeader);
    return loaded_;
}

bool CsvTable::Parse(ZFile* stream, bool hasHeader) {
    Clear();
    loaded_ = false;
    if (!ZIsValidPointer(stream) || !stream->Data() || stream->Size() == 0) return false;

    // First pass: count the lines and the columns of the first line.
    char line[kLineBuffer];
    stream->Rewind();
    long lines = 0;
    int columns = 0;
    while (stream->ReadLine(line, kLineBuffer)) {
        if (lines == 0) columns = SplitSkippingEmpty(line, [](int, char*) {});
        ++lines;
    }
    long rows = hasHeader ? lines - 1 : lines;
    if (rows <= 0 || columns <= 0) return false;
    if (rows > kMaxRows) {
        LogWarning("CSV table of %ld rows: only the first %d are kept", rows, kMaxRows);
        rows = kMaxRows;
    }
    if (columns > 0xFFFF) columns = 0xFFFF;

    names_ = static_cast<char**>(ZRequestMem(columns, static_cast<int>(sizeof(char*))));
    rows_ = static_cast<char***>(ZRequestMem(static_cast<int>(rows), static_cast<int>(sizeof(char**))));
    if (!names_ || !rows_) {
        if (names_) ZReleaseMem(names_);
        if (rows_) ZReleaseMem(rows_);
        names_ = nullptr;
        rows_ = nullptr;
        return false;
    }
    columnCount_ = static_cast<uint16_t>(columns);
    rowCount_ = static_cast<uint16_t>(rows);
    for (long r = 0; r < rows; ++r)
        rows_[r] = static_cast<char**>(ZRequestMem(columns, static_cast<int>(sizeof(char*))));

    // Second pass: names, then the cells of each data line.
    stream->Rewind();
    if (hasHeader && stream->ReadLine(line, kLineBuffer)) {
        SplitSkippingEmpty(line, [&](int index, char* piece) {
            if (index < columnCount_) names_[index] = ZStrDup(piece);
        });
    }
    for (long r = 0; r < rows && stream->ReadLine(line, kLineBuffer); ++r) {
        char** cells = rows_[r];
        if (!cells) continue;
        int c = 0;
        for (char* piece = StrTokenize(line, kSeparators); piece && c < columnCount_;
             piece = StrTokenize(nullptr, kSeparators), ++c) {
            if (piece[0] != '\0' && piece[0] != '\n') cells[c] = ZStrDup(piece);
        }
    }
    loaded_ = true;
    return true;
}

int CsvTable::ColumnIndex(const char* name) const {
    if (!ZIsValidPointer(name) || !names_) return -1;
    for (int c = 0; c < columnCount_; ++c)
        if (SameText(names_[c], name)) return c;
    return -1;
}

bool CsvTable::MapColumn(int slot, const char* name) {
    if (slot < 0 || slot >= kMappedSlots) return false;
    int column = ColumnIndex(name);
    if (column < 0) return false;
    columnMap_[slot] = column;
    if (mappedSlots_ < slot + 1) mappedSlots_ = slot + 1;
    return true;
}

const char* CsvTable::CellRaw(int row, int column) const {
    if (!rows_ || row < 0 || row >= rowCount_ || column < 0 || column >= columnCount_) return nullptr;
    if (!rows_[row]) return nullptr;
    return rows_[row][column];
}

const char* CsvTable::Cell(int row, const char* column) const { return CellRaw(row, ColumnIndex(column)); }

const char* CsvTable::CellAt(int row, int column) const { return CellRaw(row, column); }

int CsvTable::CellIntAt(int row, int column) const {
    const char* text = CellRaw(row, column);
    return text ? atoi(text) : 0;
}

bool CsvTable::CopyBounded(const char* text, char* out, size_t outSize) {
    if (!text || !ZIsValidPointer(out) || outSize == 0) return false;
    snprintf(out, outSize, "%s", text);
    return true;
}

bool CsvTable::CopyCell(int row, const char* column, char* out, size_t outSize) const {
    return CopyBounded(Cell(row, column), out, outSize);
}

bool CsvTable::CopyCellAt(int row, int column, char* out, size_t outSize) const {
    return CopyBounded(CellRaw(row, column), out, outSize);
}

bool CsvTable::CellInt(int row, const char* column, int* out) const {
    const char* text = Cell(row, column);
    if (!text || !ZIsValidPointer(out)) return false;
    *out = atoi(text);
    return true;
}

bool CsvTable::CellShort(int row, const char* column, int16_t* out) const {
    const char* text = Cell(row, column);
    if (!text || !ZIsValidPointer(out)) return false;
    *out = static_cast<int16_t>(atoi(text));
    return true;
}

bool CsvTable::CellShort(int row, const char* column, uint16_t* out) const {
    const char* text = Cell(row, column);
    if (!text || !ZIsValidPointer(out)) return false;
    *out = static_cast<uint16_t>(atoi(text));
    return true;
}

bool CsvTable::CellFloat(int row, const char* column, float* out) const {
    const char* text = Cell(row, column);
    if (!text || !ZIsValidPointer(out)) return false;
    *out = static_cast<float>(atof(text));
    return true;
}

int CsvTable::FindRow(const char* value, const char* column) const {
    int c = ColumnIndex(column);
    if (c < 0 || !ZIsValidPointer(value)) return -1;
    for (int r = 0; r < rowCount_; ++r)
        if (SameText(CellRaw(r, c), value)) return r;
    return -1;
}

bool CsvTable::Lookup(const char* resultColumn, char* out, size_t outSize, const char* keyColumn,
                      const char* key) const {
    int result = ColumnIndex(resultColumn);
    int keyC = ColumnIndex(keyColumn);
    if (result < 0 || keyC < 0 || !ZIsValidPointer(key)) return false;
    for (int r = 0; r < rowCount_; ++r)
        if (SameText(CellRaw(r, keyC), key)) return CopyBounded(CellRaw(r, result), out, outSize);
    return false;
}

bool CsvTable::Lookup2(const char* resultColumn, char* out, size_t outSize, const char* key1Column, const char* key1,
                       const char* key2Column, const char* key2) const {
    int result = ColumnIndex(resultColumn);
    int k1 = ColumnIndex(key1Column);
    int k2 = ColumnIndex(key2Column);
    if (result < 0 || k1 < 0 || k2 < 0 || !ZIsValidPointer(key1) || !ZIsValidPointer(key2)) return false;
    for (int r = 0; r < rowCount_; ++r)
        if (SameText(CellRaw(r, k1), key1) && SameText(CellRaw(r, k2), key2))
            return CopyBounded(CellRaw(r, result), out, outSize);
    return false;
}

const char* CsvTable::FindByFirstColumn(const char* key, int column) const {
    thread_local char result[256];
    result[0] = '\0';
    if (!ZIsValidPointer(key)) return result;
    for (int r = 0; r < rowCount_; ++r) {
        if (SameText(CellRaw(r, 0), key)) {
            CopyBounded(CellRaw(r, column), result, sizeof result);
            break;
        }
    }
    return result;
}

bool CsvTable::Write(ZFile* stream) const {
    if (!ZIsValidPointer(stream)) return false;
    bool ok = true;
    for (int c = 0; c < columnCount_; ++c) ok &= ZFilePrintf(stream, "%s%c", names_ && names_[c] ? names_[c] : "", ';');
    ok &= ZFilePrintf(stream, "\n");
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < columnCount_; ++c) {
            const char* text = CellRaw(r, c);
            ok &= ZFilePrintf(stream, "%s;", text ? text : "");
        }
        ok &= ZFilePrintf(stream, "\n");
    }
    stream->Finish();
    return ok;
}

bool CsvTable::SaveAsText(const char* path) const {
    ZFile stream;
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < columnCount_; ++c) {
            const char* text = CellRaw(r, c);
            ZFilePrintf(&stream, "%s|", text ? text : "");
        }
        ZFilePrintf(&stream, "\n");
    }
    stream.Finish();
    return stream.Save(path);
}
