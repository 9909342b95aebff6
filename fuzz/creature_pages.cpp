// Fuzz target: a creature's tables from outside. The input is cut into the
// sequence (FB), frame (FD), frame info (FC) and scale (FE) tables of
// creature 0, by the four length bytes at its start (see below), beside two view
// pictures and one picture of the input's rest. The creature animation
// viewer draws the creature many times with several selections (no
// window: its texts and blits draw nothing), and the creature pages are
// written into the scratch folder. Neither may read outside the tables.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/gimage.h"
#include "editor/animator_archive.h"
#include "editor/creature_anim_viewer.h"
#include "fuzz_support.h"
#include "gdat/creature_html.h"
#include "gdat/gdat_builder.h"
#include "host/gui.h"

static const int kQuiet = fuzz::QuietWarnings();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    if (size < 4 || size > 20000) return 0;
    GDAT archive;
    archive.Init(64);
    size_t at = 4;
    const int tables[4][2] = {{8, 251}, {7, 253}, {7, 252}, {7, 254}};
    for (int t = 0; t < 4; ++t) {
        // Lengths below 200 are byte counts; 200 and up give long tables.
        size_t n = data[t] < 200 ? data[t] : (data[t] - 199u) * 64u;
        if (n > size - at) n = size - at;
        if (n > 0) archive.AddDataNeutral(data + at, static_cast<int>(n), 15, 0, tables[t][0], tables[t][1], 0, 0);
        at += n;
    }
    GImage picture;
    if (picture.Create(3, 2)) {
        picture.Fill(PackColor(200, 10, 10, 0));
        archive.AddImage(&picture, 15, 0, 1, 8, 0, true);
        archive.AddImage(&picture, 15, 0, data[0], 8, 0, true);
    }
    if (at < size) archive.AddDataNeutral(data + at, static_cast<int>(size - at), 15, 0, 1, data[1], 8, 0);

    AnimatorArchive holder;
    holder.archive = &archive;
    std::unique_ptr<Element> viewer(Element_Create(&DrawCreatureAnimViewer, &CreatureAnimViewerInput));
    viewer->SetVariablePtr("GDAT2", &holder);
    CreatureAnimViewer_Reset();
    for (int anim = -1; anim < 3; ++anim) {
        viewer->SetVariable("ANIM", anim);
        for (int i = 0; i < 300; ++i) DrawCreatureAnimViewer(viewer.get());
    }
    holder.archive = nullptr;

    archive.Finalize();
    CreatureHtmlExporter pages(&archive);
    pages.Generate("pages/");
    return 0;
}
