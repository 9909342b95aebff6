// MusicListReader: reads a small tagged list that names a music file by
// folder and file name, and loads that file's bytes into memory.
//
//   <music>
//       <path>music</path>
//       <file>theme.mid</file>
//
// Each line may be indented; a value runs from its opening tag to the first
// blank, tab or line end and must be followed directly by its closing tag.
// A later path or file line replaces an earlier one.
#pragma once

#include <cstdint>

class ZFile;

// Base of the list readers: reads nothing.
class ListReader {
public:
    virtual ~ListReader();
    virtual bool Load(ZFile* list);
};

class MusicListReader : public ListReader {
public:
    MusicListReader();
    ~MusicListReader() override;
    MusicListReader(const MusicListReader&) = delete;
    MusicListReader& operator=(const MusicListReader&) = delete;

    // True when the list names a path and a file and that file was read
    // (size and data then hold its bytes; an empty file gives size 0 and no
    // data). False when either name is missing or the file can't be opened,
    // with nothing loaded.
    bool Load(ZFile* list) override;

    int size;       // bytes loaded
    uint8_t* data;  // size bytes from ZMEM, owned; null when nothing is loaded
};
