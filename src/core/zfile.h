// ZFile: the in-memory file stream every file format of the system goes
// through. A file is read whole into one ZMEM buffer by Open and written
// whole by Save; typed reads, text lines, printf-style output, raw writes
// and byte sums all work on that buffer with a single position.
//
// Byte orders: 1 = little-endian (the default), any other value =
// big-endian. Typed reads take an order; -1 (the default) means "the
// stream's own order". Writes copy bytes as they stand in memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/log.h"
#include "core/zmem.h"

// Whether the read trace is on (ZFileTraceEnable); the inline reads test it.
namespace zfile_trace {
extern std::atomic<bool> on;
}

class ZFile {
public:
    ZFile();
    virtual ~ZFile();
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;

    // Files. Paths go through the platform path normalisation; only
    // regular files open, and files of 100,000,000 bytes or more are refused.
    bool Open(const char* path, bool report = true);
    bool Save(const char* path);
    bool AppendFile(const char* path);
    bool IsOpen() const { return opened_; }
    // Replaces the buffer by a zeroed one of n bytes; returns n, or 0.
    uint32_t Allocate(uint32_t n);
    uint8_t* Data() const { return buffer_; }
    uint32_t Size() const { return size_; }

    // Position.
    void Rewind() { position_ = 0; }
    void Seek(uint32_t pos) { position_ = pos; }
    void Skip(int32_t n);
    void SkipBack(int32_t n);
    uint32_t Tell() const { return position_; }
    uint32_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    bool AtEnd() const { return position_ >= size_; }
    // True once a read since the last Open asked for bytes past the end.
    bool ReadPastEnd() const { return pastEnd_; }

    // Reading. Read copies up to n bytes and moves the position by n.
    // ReadU16/ReadU32 over a short tail store the value as if the missing
    // bytes were zero and return false; with nothing left they leave the
    // destination alone and return false.
    bool Read(void* destination, uint32_t n);
    bool ReadU8(uint8_t* destination);
    bool ReadU16(uint16_t* destination, int order = -1) {
        // Two bytes there and no trace, the bulk of every reader: inline.
        if (size_ - position_ >= 2 && position_ <= size_ && buffer_ && ZIsPlainPointer(destination) &&
            !zfile_trace::on.load(std::memory_order_relaxed)) {
            const uint8_t* b = buffer_ + position_;
            position_ += 2;
            const bool little = order == 1 || (order == -1 && byteOrder_ == 1);
            *destination =
                little ? static_cast<uint16_t>(b[0] | (b[1] << 8)) : static_cast<uint16_t>((b[0] << 8) | b[1]);
            return true;
        }
        return ReadU16Checked(destination, order);
    }
    bool ReadU32(uint32_t* destination, int order = -1);
    // One text line without CR and LF, NUL-terminated, at most max-1
    // characters (a longer line comes back in pieces). False at the end.
    bool ReadLine(char* buffer, int max);
    // A NUL-terminated string with its terminator (at most max bytes are
    // consumed); the buffer is always terminated.
    bool ReadString(char* buffer, int max);
    void SetByteOrder(int order) { byteOrder_ = order; }

    // Writing; each grows the buffer as needed.
    bool Write(const void* source, uint32_t n) {
        // Small writes with room left, the bulk of every writer, stay inline.
        if (n <= 8 && static_cast<uint64_t>(position_) + n < size_ && ZIsPlainPointer(source)) {
            const uint8_t* from = static_cast<const uint8_t*>(source);
            for (uint32_t i = 0; i < n; ++i) buffer_[position_ + i] = from[i];
            position_ += n;
            return true;
        }
        return WriteGrowing(source, n);
    }
    bool Fill(uint8_t byte, uint32_t n);
    // Ends writing: the first call that finds the position below the size
    // makes the size the written length; every call rewinds.
    bool Finish();
    // Room for n more bytes at the position (plus one spare byte).
    bool Grow(uint32_t n);

    // Sums and comparison.
    uint32_t Checksum(uint32_t from, uint32_t to);
    uint32_t ChecksumAll();
    static bool Compare(ZFile* a, ZFile* b);

    // Path parts of the last Open/Save path (null when unset).
    void SetPath(const char* path);
    const char* GetName() const { return name_; }
    const char* GetExtension() const { return extension_; }
    // "name.extension" in a per-thread buffer overwritten by the next call.
    const char* GetFileName() const;
    const char* GetDirectory();
    void SetExtension(const char* text);

private:
    bool WriteGrowing(const void* source, uint32_t n);
    bool ReadU16Checked(uint16_t* destination, int order);
    void ReleaseBuffer();
    void ReleasePath();
    int ReadOrdered(uint8_t* bytes, uint32_t n);

    int byteOrder_ = 1;
    uint8_t* buffer_ = nullptr;
    uint32_t size_ = 0;
    uint32_t position_ = 0;
    uint32_t finishedLength_ = 0;
    LogRepeats endReports_;  // reads past the end, counted per stream
    bool pastEnd_ = false;
    bool opened_ = false;
    char* directory_ = nullptr;
    char* name_ = nullptr;
    char* extension_ = nullptr;
};

// Formats like printf (to any length) and appends the text at the stream's
// position with every LF written as CR LF (an existing CR LF becomes CR CR LF).
bool ZFilePrintf(ZFile* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same without the line-end conversion.
bool ZFilePrintfRaw(ZFile* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// True when the path names a regular file that can be opened for reading.
bool ZFileExists(const char* path);

// Text after the last '.' of a path (empty when none), in a per-thread buffer.
const char* GetPathExtension(const char* path);

// Read trace into "trace\zfile.log" (off unless ZFileTraceEnable(true)).
void ZFileTraceEnable(bool on);
bool ZFileTraceOpen();
void ZFileTraceRead(const ZFile* stream, const void* data, uint32_t n);
void ZFileTraceClose();
