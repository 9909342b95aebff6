// The Eye of the Beholder and Lands of Lore extractor: unpacks every PAK and
// TLK archive of a game folder and converts the palettes, pictures, wall
// blocks, shapes, sounds and level scripts found there into BMP, WAV and
// text files under the folder's "output".
//
// For a folder F:
//   F/*.pak, F/*.tlk    each unpacked into F/PAK\<archive> (TLK\<archive>)
//                       with its "_header.csv", and that folder then
//                       extracted the same way (a few archives deep at most)
//   F/*.pal, *.col      palette swatches; each also becomes the palette of
//                       the pictures after it
//   F/*.cps, *.cmp      pictures and 8SVX sounds
//   F/*.vcn             wall blocks (an Eye of the Beholder set beside its
//                       file, a Lands of Lore set under output)
//   F/*.shx             shape sets, twice: with ALTPAL1 and with CAV_PLT2
//   F/*.voc, *.00-*.98  Creative Voice sounds
//   F/*.inf             level scripts
// Every path is joined onto F: the process's working directory never
// changes (other threads open relative paths meanwhile). The log still says
// "Changing dir to", "New dir is" and "returned to" where the work moves.
#pragma once

enum EobExtractorVariant {
    EOB_EXTRACT_EOB = 0,
    EOB_EXTRACT_AESOP = 1,
    EOB_EXTRACT_LOL = 2,
};

// How many archives deep the extraction follows archives held in archives.
constexpr int kEobExtractMaxNesting = 4;

// Extracts the folder (variant 2: the Lands of Lore pictures). False when the
// folder cannot be worked in or anything in it failed (each failure is
// logged at its file as "failed."); the rest is still done.
bool EobExtractor_Run(const char* folder, int variant);

// Reads the archive and unpacks it into the output folder (made when
// missing): "<folder>\_header.csv" and one file per entry. False when the
// archive cannot be read or any entry could not be written.
bool PakUnpack(const char* archivePath, const char* outputFolder);
