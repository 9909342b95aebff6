// Fuzz target: semicolon tables from outside. Parses with and without a
// header, reads every cell by number and by column name, looks rows up and
// writes the table back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/csv_table.h"
#include "core/zfile.h"
#include "fuzz_support.h"

// Nothing here compares results, so a fault shows only as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return 0;
    for (bool header : {true, false}) {
        // Stream and table are built anew for each header setting, so the second parse starts at
        // the input's first byte.
        ZFile in;
        fuzz::FillInput(in, data, size);
        CsvTable table;
        table.Parse(&in, header);
        const int rows = table.RowCount();
        // Runs one row past each end: with 2 rows, r goes -1, 0, 1, 2. The 300 cap bounds the time
        // on long tables.
        for (int r = -1; r <= rows && r < 300; r++) {
            for (int c = -1; c < 20; c++) {
                const char* cell = table.CellAt(r, c);
                // Walks to the terminator, so an unterminated cell would be read past its end.
                if (cell) (void)std::strlen(cell);
                (void)table.CellIntAt(r, c);
                char out[16];
                table.CopyCellAt(r, c, out, sizeof out);
            }
        }
        const char* first = table.CellAt(0, 0);
        if (first) {
            char copy[64];
            std::strncpy(copy, first, sizeof copy - 1);
            // strncpy writes no terminator when the cell has 63 or more characters.
            copy[sizeof copy - 1] = 0;
            int i = 0;
            float f = 0;
            table.CellInt(0, copy, &i);
            table.CellFloat(0, copy, &f);
            table.MapColumn(3, copy);
            char out[8];
            table.Lookup(copy, out, sizeof out, copy, copy);
            table.Lookup2(copy, out, sizeof out, copy, copy, copy, copy);
            (void)table.FindByFirstColumn(copy, 1);
            (void)table.FindRow(copy, copy);
        }
        ZFile out;
        table.Write(&out);
    }
    return 0;
}
