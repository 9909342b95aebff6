// The overlay chain table of a graphics archive: the element named by the
// entry (category 0, index 0, type 8, 0, 0, 0) holds 4-byte records
// {overlay element, underlay element}, 16-bit words in the archive's byte
// order. A picture it names as an overlay is decoded over its decoded
// underlay (IMG3::SetUnderlay), so the pack defers it until the underlay
// is decoded; underlays that are overlays themselves go first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class ENT1;
class GDATItem;

class PictureOverlays {
public:
    // Reads the records from the element the table names; false (no
    // overlays) when the table has no such entry or it names no element.
    bool Load(ENT1* table, const std::vector<GDATItem*>& items, int byteOrder);
    // The underlay of an overlay element, or -1.
    int32_t UnderlayOf(uint32_t element) const;
    // True for an IMG3 item that the table names as an overlay: the pack
    // decodes it later through DecodeDeferred.
    bool Defers(uint32_t element, GDATItem* item) const;
    // Decodes every deferred overlay over its underlay, underlays first;
    // decode(i) logs and decodes item i (the pack's decode step). An
    // overlay whose underlay is no decoded picture fails with a line.
    void DecodeDeferred(const std::vector<GDATItem*>& items, const std::function<bool(uint32_t)>& decode);
    size_t size() const { return underlayOf_.size(); }

private:
    bool DecodeOne(uint32_t element, const std::vector<GDATItem*>& items, const std::function<bool(uint32_t)>& decode,
                   int depth);
    std::map<uint32_t, uint32_t> underlayOf_;
    std::vector<uint8_t> state_;  // per element: 0 waiting, 1 under way, 2 done
};
