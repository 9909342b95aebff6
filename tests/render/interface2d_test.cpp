// The 2D interface on the recording GL back end: what each element draws,
// where (window pixels from the top-left corner), with which picture, pass
// and colour, for a party built in the test on a 1024 x 768 window laid out
// by the window's own zone layout.
#include "engine/render/vrk_interface2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_inventory.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_view_switches.h"
#include "support/render/gl_recorder.h"

namespace {

// DrawnQuads needs the height to turn the recorder's y, counted from the bottom, into y from the
// top.
constexpr int kW = 1024, kH = 768;
// The 41 glyphs fill 6000 to 6081, above the other picture ids these cases use apart from the
// runes at 7000 and 7100. Comparing a texture with kGlyphBase is thus enough to tell text from
// panels and icons.
constexpr int kGlyphBase = 6000;  // font 0: glyph g image 6000 + 2g, mask + 1

// Window pixels, with x and y at the top-left corner.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// One recorded quad as the interface meant it.
struct Drawn {
    GLuint texture = 0;     // 0 for a plain (untextured) quad
    bool maskPass = false;  // multiplied into the frame (GL_DST_COLOR, GL_ZERO)
    bool mirrored = false;  // the picture's left edge on the right
    Box box;                // y from the window's top
    // Taken from the quad's first vertex, so it describes quads of one flat colour.
    std::array<float, 3> colour{};
};

// Turns the recorder's vertices into boxes, keeping the drawing order, on which many cases rely.
// The corners may come in any order, as the box is the smallest one around them.
std::vector<Drawn> DrawnQuads(const GLRecorder& rec) {
    std::vector<Drawn> out;
    for (const GLRecordedPrimitive& q : rec.Quads()) {
        Drawn d;
        d.texture = q.textured ? q.texture : 0;
        // An untextured quad may still carry the id of the last bound texture, so the textured
        // flag decides and plain quads get 0.
        d.maskPass = q.blend && q.blendSource == GL_DST_COLOR && q.blendDestination == GL_ZERO;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        float sLeft = 0, sRight = 0;
        for (const GLRecordedVertex& v : q.vertices) {
            // The texture coordinate is kept along with the outermost x on each side. If the left
            // edge has the larger one, the picture was drawn mirrored.
            if (v.window[0] < x0) x0 = v.window[0], sLeft = v.texCoord[0];
            if (v.window[0] > x1) x1 = v.window[0], sRight = v.texCoord[0];
            y0 = std::min(y0, kH - v.window[1]);
            y1 = std::max(y1, kH - v.window[1]);
        }
        d.mirrored = sLeft > sRight;
        d.box = Box{x0, y0, x1 - x0, y1 - y0};
        d.colour = {q.vertices[0].colour[0], q.vertices[0].colour[1], q.vertices[0].colour[2]};
        out.push_back(d);
    }
    return out;
}

// Asking for texture 0 gives the plain quads, which is how the bars are found. The drawing order
// is kept.
std::vector<Drawn> WithTexture(const std::vector<Drawn>& all, GLuint texture) {
    std::vector<Drawn> out;
    for (const Drawn& d : all)
        if (d.texture == texture) out.push_back(d);
    return out;
}

// Expected places come from the zone table, so a case checks that an element is drawn where the
// mouse zone lies. The table must have been laid out for the current window, which SetWindowSize
// does.
Box ZoneBox(int n) {
    ClickZone z{};
    ClickZone_Get(&z, n);
    return Box{double(z.iX), double(z.iY), double(z.iWidth), double(z.iHeight)};
}

// The 0.01 pixel of slack absorbs rounding in the projected coordinates, so a quad that exactly
// fills the zone counts as inside.
bool Inside(const Box& b, const Box& zone) {
    return b.x >= zone.x - 0.01 && b.y >= zone.y - 0.01 && b.x + b.w <= zone.x + zone.w + 0.01 &&
           b.y + b.h <= zone.y + zone.h + 0.01;
}

::testing::AssertionResult SameBox(const Box& got, const Box& want) {
    if (std::fabs(got.x - want.x) < 0.01 && std::fabs(got.y - want.y) < 0.01 && std::fabs(got.w - want.w) < 0.01 &&
        std::fabs(got.h - want.h) < 0.01)
        return ::testing::AssertionSuccess();
    // Both boxes go into the message, since a bare true or false would not show which side is off.
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.w << " x " << got.h
                                         << ") is not (" << want.x << ", " << want.y << ", " << want.w << " x "
                                         << want.h << ")";
}

// The letters and digits that image-pass glyph quads of font 0 spell, in
// drawing order; a gap of more than one advance becomes a blank.
std::string Spelled(const std::vector<Drawn>& quads, double advance = 0) {
    std::string s;
    double lastX = -1e9;
    for (const Drawn& d : quads) {
        // Each letter is drawn as a mask and an image; skipping the mask makes it count once. The
        // range test must come before the subtraction below, since texture ids are unsigned.
        if (d.maskPass || d.texture < kGlyphBase || d.texture >= kGlyphBase + 82) continue;
        const int g = int(d.texture - kGlyphBase) / 2;
        // With advance left at 0 no blanks are inserted, so separate texts run together.
        if (advance > 0 && !s.empty() && d.box.x - lastX > advance * 1.5) s += ' ';
        lastX = d.box.x;
        // Glyphs 0 to 25 stand for A to Z and 30 to 39 for the digits, so glyph 35 reads 5.
        s += g < 26 ? char('A' + g) : g < 40 ? char('0' + g - 30) : '/';
    }
    return s;
}

// The view switches, the window size, the tint, the tables and the current engine are global, so
// SetUp brings them to a known state and TearDown clears what later suites could trip over. The
// engine, the party and the recorder belong to the case.
class Interface2D : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllResourceDefs();
        VRK_ResetInterface2D();
        RegisterFontDef(0, "fonts", "f", 41);
        // The ids are written straight into the row, with no loader involved, so each glyph's
        // texture is known in advance.
        VRKFontDef* font = GetFontDef(0);
        for (int g = 0; g < 41; ++g) {
            font->iGlyphImageIds[g] = kGlyphBase + 2 * g;
            font->iGlyphMaskIds[g] = kGlyphBase + 2 * g + 1;
        }
        SetWindowSize(kW, kH);
        VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = VRK_View().bActionMenu = 0;
        VRK_View().iTopCrop = 0;
        // Red 0 with green and blue 1: a halved colour then shows as 0, 0.5, 0.5.
        SetInterfaceTint(0, 1, 1);
        engine_.SetPlayer(0, &party_);
        VRK_SetEngine(&engine_);
        VRK_SetStatusMessage("");
        // From here on the GL calls go to the recorder. It has to be in place before Enable and
        // Begin2D so that it knows the texture state and the projection that later quads are drawn
        // with.
        rec_.Install();
        VRKGL().Enable(GL_TEXTURE_2D);  // as every screen set-up leaves it
        Begin2D();                      // as the frame does before its elements
        ClearRecord();
    }
    void TearDown() override {
        rec_.Uninstall();
        SetInterfaceTint(0, 1, 1);  // as at start, for the suites after these
        VRK_SetEngine(nullptr);
        // party_ is declared after engine_ and so is destroyed first; the engine must let go of it
        // before that.
        engine_.SetPlayer(0, nullptr);
        VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = VRK_View().bActionMenu = 0;
        VRK_View().iTopCrop = 0;
        ResetAllResourceDefs();
    }

    static void SetWindowSize(int w, int h) {
        VRKRenderer().windowWidth = w;
        VRKRenderer().windowHeight = h;
        // The zones are computed from the window size, so the layout has to be redone after each
        // change of it.
        LayoutInteractionZones();
    }
    static void SetMouse(int x, int y) { VRKController_OnPassiveMouseMotion(x, y); }

    // A champion of definition row n in the slot, alive with the vitals.
    VRKChampion* AddChampion(int slot, int row = 0) {
        // champions_ owns the champion and the party is given a plain pointer. The pointer stays
        // good when the vector grows, because only the unique_ptr moves and not the champion.
        champions_.push_back(std::make_unique<VRKChampion>(row));
        VRKChampion* c = champions_.back().get();
        party_.SetChampion(slot, c);
        return c;
    }
    // A champion row with body, head and optionally apparatus pictures.
    void DefineChampionRow(int n, const char* name, bool apparatus) {
        RegisterChampionDef(n, "master", name, "", "champions", 1);
        int32_t* ids = GetChampionDef(n)->iTextureIds;
        // Row n owns eight ids from 500 + 8n, so row 0 has 500 to 507 and row 1 has 508 to 515.
        for (int k = 0; k < 8; ++k) ids[k] = 500 + 8 * n + k;
        // Slots 6 and 7 at -1 are what LoadChampions leaves for a champion without an apparatus
        // file.
        if (!apparatus) ids[6] = ids[7] = -1;
    }
    // A weapon of row n (category 5) with its icon ids and actions.
    VRKItem* MakeWeapon(int n, int icon) {
        RegisterItemDef(5, n, "master", "Sword of Fire", "sword", "sword", 1);
        VRKItemDef* def = GetItemDef(5, n);
        def->iIconImageId = icon;
        def->iIconMaskId = icon + 1;
        SetItemDefActions(def, "swing", "thrust", "parry");
        items_.push_back(std::make_unique<VRKItem>());
        VRKItem* item = items_.back().get();
        // The object type selects the category as type - 12, so 17 gives category 5, the one
        // registered above. The subtype is the row in it.
        item->iObjectType = 17;
        item->iDMNativeSubType = n;
        return item;
    }
    void PutInHand(VRKChampion* c, int set, VRKItem* item) {
        // A fatal assertion returns from this helper alone: the test records the failure but goes
        // on with the next line.
        ASSERT_TRUE(c->GetInventorySet()->Get(set)->PutItemAt(item, 0, 0));
    }

    // Forgets what was drawn, keeping the 2D projection.
    void ClearRecord() {
        // The 2D mode is closed and opened again so that the calls stay paired. The record is
        // cleared last, which drops the calls of that restart too.
        End2D();
        Begin2D();
        rec_.Clear();
    }

    GLRecorder rec_;
    VRKEngine engine_;
    VRKPlayer party_;
    // Owns the champions that the party refers to by plain pointer, as items_ does for the items
    // made by MakeWeapon.
    std::vector<std::unique_ptr<VRKChampion>> champions_;
    std::vector<std::unique_ptr<VRKItem>> items_;
};

TEST_F(Interface2D, ArrowsTakeTheirZonesInTheInterfaceColourHalvedWhileTheInventoryIsOpen) {
    struct Arrow {
        int zone;
        GLuint texture;
    };
    // Listed in drawing order, since quad k is compared with entry k.
    const Arrow arrows[] = {{11, 13}, {12, 9}, {13, 15}, {14, 5}, {15, 11}, {16, 7}};
    for (uint8_t open : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(open ? "inventory open" : "inventory closed");
        VRK_View().bInventoryShown = open;
        ClearRecord();
        DrawMoveArrows();
        const std::vector<Drawn> quads = DrawnQuads(rec_);
        ASSERT_EQ(quads.size(), 6u);
        // Only green and blue can show the halving, because the tint's red is 0 at either level.
        const float level = open ? 0.5f : 1.0f;
        for (size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(arrows[k].zone);
            EXPECT_EQ(quads[k].texture, arrows[k].texture);
            EXPECT_FALSE(quads[k].maskPass);
            EXPECT_TRUE(SameBox(quads[k].box, ZoneBox(arrows[k].zone)));
            EXPECT_FLOAT_EQ(quads[k].colour[0], 0.0f);
            EXPECT_FLOAT_EQ(quads[k].colour[1], level);
            EXPECT_FLOAT_EQ(quads[k].colour[2], level);
        }
    }
}

TEST_F(Interface2D, ADeadChampionShowsTheSkullOverTheGreyBackgroundAndNoBars) {
    // The row has all its pictures, so their absence from the portrait below is due to the death
    // and not to missing ids.
    DefineChampionRow(0, "Halk", true);
    VRKChampion* c = AddChampion(2);
    ASSERT_TRUE(c->Die());
    DrawChampionPanels();
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    const Box portrait = ZoneBox(17 + 2);
    std::vector<GLuint> inPortrait;
    // Glyphs are filtered out but plain quads are not: a bar drawn over the portrait would appear
    // as a 0 in the list.
    for (const Drawn& d : quads)
        if (Inside(d.box, portrait) && d.texture < kGlyphBase) inPortrait.push_back(d.texture);
    EXPECT_EQ(inPortrait, (std::vector<GLuint>{3926, 3927, 3928}));
    const std::vector<Drawn> skull = WithTexture(quads, 3927);
    ASSERT_EQ(skull.size(), 1u);
    EXPECT_TRUE(skull[0].maskPass);
    EXPECT_FALSE(WithTexture(quads, 3928)[0].maskPass);
    for (const Drawn& d : quads) EXPECT_NE(d.texture, 0u) << "a bar or plain quad at x " << d.box.x;
}

TEST_F(Interface2D, PortraitsDrawBodyApparatusAndHeadOnlyWhereTheRowHasThem) {
    DefineChampionRow(0, "Halk", true);
    DefineChampionRow(1, "Syra", false);
    AddChampion(0, 0);
    AddChampion(1, 1);
    DrawChampionPanels();
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    struct Want {
        int slot;
        std::vector<GLuint> textures;
    };
    // Row n: body 502/503, head 504/505, apparatus 506/507, plus 8 n; masks first.
    const Want wants[] = {{0, {3926, 503, 502, 507, 506, 505, 504}}, {1, {3926, 511, 510, 513, 512}}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.slot);
        std::vector<GLuint> got;
        for (const Drawn& d : quads)
            if (Inside(d.box, ZoneBox(17 + w.slot)) && d.texture < kGlyphBase) got.push_back(d.texture);
        EXPECT_EQ(got, w.textures);
    }
    // Without an advance no blanks are put in, so the names of slots 0 and 1 read as one word.
    EXPECT_EQ(Spelled(quads), "HALKSYRA");
}

TEST_F(Interface2D, HandsShowTheirItemOrTheEmptyHandMirroredOnTheLeft) {
    AddChampion(0);
    VRKChampion* armed = AddChampion(1);
    PutInHand(armed, kVRKSetHandRight, MakeWeapon(3, 700));
    DrawChampionPanels();
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    struct Hand {
        int zone;
        std::vector<GLuint> textures;
        bool mirrored;
    };
    // Left hands are zones 33 + slot and right hands 41 + slot. The champion in slot 1 holds the
    // weapon in the right hand, so zone 42 shows its mask 701 and icon 700, unmirrored, in place
    // of the empty hand 3929/3930.
    const Hand hands[] = {{33, {3926, 3929, 3930}, true},
                          {41, {3926, 3929, 3930}, false},
                          {34, {3926, 3929, 3930}, true},
                          {42, {3926, 701, 700}, false}};
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.zone);
        std::vector<Drawn> in;
        // Background, mask and picture each fill the zone exactly, so an equal box picks out the
        // quads of one hand.
        for (const Drawn& d : quads)
            if (SameBox(d.box, ZoneBox(h.zone))) in.push_back(d);
        ASSERT_EQ(in.size(), h.textures.size());
        for (size_t i = 0; i < in.size(); ++i) {
            EXPECT_EQ(in[i].texture, h.textures[i]);
            EXPECT_EQ(in[i].maskPass, i == 1);
            // The background at index 0 is left out of the mirror check, which concerns the hand
            // or item picture.
            if (i > 0) {
                EXPECT_EQ(in[i].mirrored, h.mirrored);
            }
        }
    }
}

TEST_F(Interface2D, BarsStandOnTheWindowTopWithTheirFractionAndAShadow) {
    VRKChampion* c = AddChampion(1);
    c->fHealth = 30, c->fMaxHealth = 60;  // 0.5
    c->fStamina = 10, c->fMaxStamina = 0;  // maximum 0: no height
    c->fMana = -5, c->fMaxMana = 20;       // clamped at 0
    VRK_Render().afChampionBarColours[1][0] = 0.25f, VRK_Render().afChampionBarColours[1][1] = 0.5f,
    VRK_Render().afChampionBarColours[1][2] = 0.75f;
    DrawChampionPanels();
    std::vector<Drawn> bars = WithTexture(DrawnQuads(rec_), 0);
    // Bars without height are still issued as quads, so six are expected even though stamina and
    // mana are empty.
    ASSERT_EQ(bars.size(), 6u);  // shadow and bar, three times
    const Box zone = ZoneBox(25 + 1);
    // A bar is the zone's width over 3.5, and a gap of a twelfth of the zone follows it. The bars
    // start at x, x + step and x + 2 * step, for health, stamina and mana.
    const double width = zone.w / 3.5, step = (1 / 3.5 + 1 / 12.0) * zone.w;
    const double heights[3] = {zone.h * 0.5, 0, 0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Drawn& shadow = bars[size_t(2 * k)];
        const Drawn& bar = bars[size_t(2 * k + 1)];
        // The foot of a bar is at y = zone.h counted from the window's top, so a bar at half
        // height starts at zone.h / 2.
        const double x = zone.x + k * step, top = zone.h - heights[k];
        EXPECT_NEAR(bar.box.x, x, 0.01);
        EXPECT_NEAR(bar.box.w, width, 0.01);
        EXPECT_NEAR(bar.box.h, heights[k], 0.01);
        // A quad without height covers nothing, so its y and the place of its shadow are not
        // compared.
        if (heights[k] > 0) {
            EXPECT_NEAR(bar.box.y, top, 0.01);
            EXPECT_NEAR(shadow.box.x, x + 3, 0.01);
            EXPECT_NEAR(shadow.box.y, top + 3, 0.01);
        }
        EXPECT_EQ(shadow.colour, (std::array<float, 3>{0, 0, 0}));
        EXPECT_EQ(bar.colour, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    }
}

TEST_F(Interface2D, TheActionPanelNamesTheWeaponsActionsOrTheEmptyHands) {
    VRKChampion* c = AddChampion(0);
    AddChampion(1);
    PutInHand(c, kVRKSetHandRight, MakeWeapon(2, 710));
    struct Case {
        int selected;
        std::vector<std::string> lines;
    };
    // Champion 0 holds the weapon and gets its action names, written in small letters in the row
    // and drawn with the capital glyphs. Champion 1 has empty hands and gets the default three.
    const Case cases[] = {{0, {"SWING", "THRUST", "PARRY"}}, {1, {"PUNCH", "KICK", "WAR CRY"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.selected);
        engine_.iSelectedChampion = k.selected;
        ClearRecord();
        DrawActionPanel();
        const std::vector<Drawn> quads = DrawnQuads(rec_);
        const std::vector<Drawn> panel = WithTexture(quads, 25);
        ASSERT_EQ(panel.size(), 1u);
        for (int row = 0; row < 3; ++row) {
            const Box zone = ZoneBox(57 + row);
            std::vector<Drawn> line;
            // A glyph belongs to the row whose zone contains its top edge. Masks are collected
            // too, so line[0] is the mask of the first letter.
            for (const Drawn& d : quads)
                if (d.texture >= kGlyphBase && d.box.y >= zone.y && d.box.y < zone.y + zone.h) line.push_back(d);
            ASSERT_FALSE(line.empty()) << row;
            EXPECT_NEAR(line[0].box.x, zone.x + 20, 0.01);
            EXPECT_NEAR(line[0].box.w, 24, 0.01);
            // Glyphs are 24 wide and advance by 0.8 of that, 19.2 pixels. Spelled puts in a blank
            // above 28.8, so neighbouring letters stay joined, while the R and C of WAR CRY, 38.4
            // apart, are split.
            EXPECT_EQ(Spelled(line, 24 * 0.8), k.lines[size_t(row)]);
        }
    }
}

TEST_F(Interface2D, TheAttackPanelShowsTheFourFrontChampionsHalvedWhileResurrecting) {
    // Slots 0 to 3 have a place in the panel, at zone 49 + slot. Slot 5 lies outside and must add
    // no quad.
    for (int slot : {0, 2, 5}) AddChampion(slot);
    for (uint8_t resurrect : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(resurrect));
        VRK_View().bCandidateMode = resurrect;
        ClearRecord();
        DrawAttackPanel();
        const std::vector<Drawn> quads = DrawnQuads(rec_);
        const std::vector<Drawn> masks = WithTexture(quads, 20), images = WithTexture(quads, 19);
        ASSERT_EQ(images.size(), 2u);  // slots 0 and 2; slot 5 is not in front
        EXPECT_TRUE(SameBox(images[0].box, ZoneBox(49)));
        EXPECT_TRUE(SameBox(images[1].box, ZoneBox(51)));
        EXPECT_TRUE(masks[0].maskPass);
        EXPECT_FLOAT_EQ(images[0].colour[1], resurrect ? 0.5f : 1.0f);
        // Neither champion holds anything, so the empty-hand picture appears once for each.
        const std::vector<Drawn> icons = WithTexture(quads, 3930);
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_NEAR(icons[0].box.w, 50, 0.01);
        EXPECT_TRUE(Inside(icons[0].box, ZoneBox(49)));
    }
}

TEST_F(Interface2D, TheMessageLineDrawsTheEngineMessageBoundedOrTheDefaultSentence) {
    struct Case {
        std::string message, spelled;
    };
    // An empty message falls back to the default sentence. Blanks, the equals sign and the full
    // stop leave no glyph in the spelled text, small letters use the capital glyphs, and a message
    // of 70 characters is cut at 64.
    const Case cases[] = {
        {"", "COMEJOINMYMERRYBAND"},
        {"V=1 FOVy=50.0", "V1FOVY500"},
        {std::string(70, 'a'), std::string(64, 'A')},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        VRK_SetStatusMessage(k.message.c_str());
        ClearRecord();
        DrawMessageLine(&engine_);
        const std::vector<Drawn> quads = DrawnQuads(rec_);
        EXPECT_EQ(Spelled(quads), k.spelled);
        ASSERT_FALSE(quads.empty());
        EXPECT_NEAR(quads[0].box.x, 10, 0.01);
        EXPECT_NEAR(quads[0].box.y, 670, 0.01);
        EXPECT_NEAR(quads[0].box.h, 24, 0.01);
    }
}

TEST_F(Interface2D, TheCursorTurnsIntoThePointerBeyondSevenTenthsOfTheWidth) {
    struct Case {
        int x;
        GLuint image, mask;
    };
    // Seven tenths of 1024 is 716.8, so 716 still shows the hand and 717 the pointer. The last
    // case goes back to x 0 to show that the change is undone, and it leaves the hand as the pair
    // checked after the loop.
    const Case cases[] = {{716, 3918, 3917}, {717, 3921, 3920}, {0, 3918, 3917}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        SetMouse(k.x, 300);
        ClearRecord();
        DrawCursor();
        const std::vector<Drawn> quads = DrawnQuads(rec_);
        ASSERT_EQ(quads.size(), 4u);  // shadow then cursor, each mask then image
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(quads[i].texture, i % 2 == 0 ? k.mask : k.image);
            EXPECT_EQ(quads[i].maskPass, i % 2 == 0);
            // The first two quads are the shadow, 4 pixels to the right and down; the cursor
            // itself follows at the mouse position and so covers it.
            EXPECT_NEAR(quads[i].box.x, k.x + (i < 2 ? 4 : 0), 0.01);
            EXPECT_NEAR(quads[i].box.y, 300 + (i < 2 ? 4 : 0), 0.01);
        }
    }
    // The stored pair holds the image first and the mask second, although the mask is drawn first.
    EXPECT_EQ(VRK_Render().aiCursorPair[0], 3918);
    EXPECT_EQ(VRK_Render().aiCursorPair[1], 3917);
}

TEST_F(Interface2D, TheTopBandIsAsHighAsTheCropAndCoversTheView) {
    VRK_View().iTopCrop = 50;
    DrawTopBand();
    // The raw primitives are used because Drawn keeps no plain blend flag, just whether the quad
    // was a mask.
    const std::vector<GLRecordedPrimitive> quads = rec_.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FALSE(quads[0].blend);  // it replaces the view below
    // The crop of 50 is the band's height: it runs from y 110 to 160.
    EXPECT_TRUE(SameBox(DrawnQuads(rec_)[0].box, Box{0, 110, 720, 50}));
}

TEST_F(Interface2D, TheInventoryDrawsOnlyWhileOpenWithTheSheetAndItsItemsInTheirSlots) {
    VRKChampion* c = AddChampion(0);
    // The sheet shows the items of the current champion, so this must be set before drawing.
    party_.iCurrentChampion = 0;
    PutInHand(c, kVRKSetHandLeft, MakeWeapon(4, 720));
    ASSERT_TRUE(c->GetInventorySet()->Get(kVRKSetBackpack)->PutItemAt(MakeWeapon(5, 730), 3, 1));
    // SetUp left the inventory closed. As this call draws nothing, the second one needs no
    // ClearRecord before it.
    DrawInventory();
    EXPECT_TRUE(rec_.Quads().empty());
    VRK_View().bInventoryShown = 1;
    DrawInventory();
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    ASSERT_EQ(WithTexture(quads, 3919).size(), 1u);
    EXPECT_TRUE(SameBox(WithTexture(quads, 3919)[0].box, ZoneBox(61)));
    ASSERT_EQ(WithTexture(quads, 720).size(), 1u);
    EXPECT_TRUE(SameBox(WithTexture(quads, 720)[0].box, ZoneBox(86)));
    ASSERT_EQ(WithTexture(quads, 730).size(), 1u);
    // The backpack has nine cells in a row from zone 62, so column 3 of row 1 is 62 + 9 + 3 = 74.
    EXPECT_TRUE(SameBox(WithTexture(quads, 730)[0].box, ZoneBox(62 + 9 + 3)));
}

}  // namespace

namespace {

TEST_F(Interface2D, AnItemOnThePointerHasItsLabelSpelledLetterByLetterFromX735) {
    VRKItem* item = MakeWeapon(6, 740);  // "Sword of Fire"
    engine_.SetHandObject(item);
    DrawMessageLine(&engine_);
    // The item comes off the pointer before the checks, so a fatal one that ends the case cannot
    // leave the engine holding it.
    engine_.SetHandObject(nullptr);
    std::vector<Drawn> label;
    for (const Drawn& d : DrawnQuads(rec_))
        if (d.box.y == 150) label.push_back(d);
    EXPECT_EQ(Spelled(label), "SWORDOFFIRE");
    ASSERT_EQ(label.size(), 22u);  // mask then image per letter
    // Letters stand at their place in the label: the blanks take theirs.
    EXPECT_NEAR(label[0].box.x, 735, 0.01);
    // Quad 10 is the mask of the sixth letter drawn. Its place in the label is 6, counting the
    // blank after Sword, and letters are 20 pixels apart, so it stands at 735 + 120 = 855.
    EXPECT_NEAR(label[10].box.x, 735 + 20 * 6, 0.01);  // the 'o' of "of"
    EXPECT_TRUE(label[0].maskPass);
    EXPECT_NEAR(label[0].box.w, 24, 0.01);

    // The row is category object type - 12: a type 16 item reads category
    // 4; a type below 12 has no row and shows no label.
    RegisterItemDef(4, 2, "master", "Rope", "rope", "rope", 1);
    struct Case {
        int type;
        std::string spelled;
    };
    for (const Case& c : {Case{16, "ROPE"}, Case{11, ""}}) {
        SCOPED_TRACE(c.type);
        VRKItem held;
        held.iObjectType = c.type;
        held.iDMNativeSubType = 2;
        engine_.SetHandObject(&held);
        ClearRecord();
        DrawMessageLine(&engine_);
        // held lives for one round of the loop, so the engine has to drop it before the round
        // ends.
        engine_.SetHandObject(nullptr);
        std::vector<Drawn> row;
        for (const Drawn& d : DrawnQuads(rec_))
            if (d.box.y == 150) row.push_back(d);
        EXPECT_EQ(Spelled(row), c.spelled);
    }
}

TEST_F(Interface2D, CaptionsFadeOnceComplete) {
    VRK_Render().fMusicCaptionLevel = 0.025f;
    VRK_Render().fSoundCaptionLevel = 0.0f;
    std::vector<size_t> drawn;
    for (int frame = 0; frame < 4; ++frame) {
        // Cleared before each frame, so the numbers below count the quads of one frame and not a
        // running total.
        ClearRecord();
        DrawMusicCaption();
        drawn.push_back(rec_.Quads().size());
    }
    // Three more frames fade the music caption from 0.025 to 0; the sound
    // caption stays hidden.
    EXPECT_GT(drawn[0], 0u);
    EXPECT_GT(drawn[2], 0u);
    EXPECT_EQ(drawn[3], 0u);
    // The level must stop at exactly 0 and not run below it.
    EXPECT_EQ(VRK_Render().fMusicCaptionLevel, 0.0f);
}

}  // namespace

namespace {

TEST_F(Interface2D, TheSpellPanelShowsTheNextRunesAndTheEnteredOnesThenTakesItsOwnColour) {
    RegisterFontDef(1, "runes", "rune", 24);
    VRKFontDef* runes = GetFontDef(1);
    // Images and masks sit in separate blocks here, so one id picks out a rune's image alone, and
    // neither block overlaps font 0.
    for (int g = 0; g < 24; ++g) runes->iGlyphImageIds[g] = 7000 + g, runes->iGlyphMaskIds[g] = 7100 + g;
    // The offered runes follow the count of entered ones: six per step, so a count of 2 starts at
    // glyph 2 * 6 = 12. The unusable second entry still counts, though it draws nothing because
    // the font ends at glyph 23.
    party_.iRuneCount = 2;
    party_.aiSpellRunes[0] = 3;
    party_.aiSpellRunes[1] = 30;  // not a rune: skipped
    DrawSpellPanel(&engine_);
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    ASSERT_EQ(WithTexture(quads, 17).size(), 1u);
    EXPECT_TRUE(SameBox(WithTexture(quads, 17)[0].box, Box{737, 192, 276, 76}));
    // The six runes that can come after two: glyphs 12 to 17, in zones 97 to 102.
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const std::vector<Drawn> rune = WithTexture(quads, GLuint(7000 + 12 + n));
        ASSERT_EQ(rune.size(), 1u);
        EXPECT_TRUE(SameBox(rune[0].box, ZoneBox(97 + n)));
    }
    const Box line = ZoneBox(103);
    const std::vector<Drawn> entered = WithTexture(quads, 7003);
    ASSERT_EQ(entered.size(), 1u);
    // An entered rune is drawn at nine tenths of the zone's size, moved 5 pixels right and 2 down.
    EXPECT_TRUE(SameBox(entered[0].box, Box{line.x + 5, line.y + 2, line.w * 0.9, line.h * 0.9}));
    // What follows is drawn in the spell panel's colour.
    float r = 0, g = 0, b = 0;
    // The panel replaces the tint that SetUp chose, so the order of elements in a frame affects
    // the colour of those after it. The values are 66, 138 and 239 over 256, which a float holds
    // exactly.
    GetInterfaceTint(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.2578125f);
    EXPECT_FLOAT_EQ(g, 0.5390625f);
    EXPECT_FLOAT_EQ(b, 0.93359375f);
}

}  // namespace

namespace {

TEST_F(Interface2D, FoodAndWaterAreFullBarsUnderTheirWordsAndPoisonHasNoBar) {
    // This draws with the inventory switch at 0 and with no champion in the party, so neither is
    // looked at for the bars to appear full.
    DrawFoodWater();
    const std::vector<Drawn> quads = DrawnQuads(rec_);
    std::vector<Drawn> bars;
    for (const Drawn& d : quads)
        if (d.texture == 0) bars.push_back(d);
    // Exactly four plain quads also means that there is none for poison.
    ASSERT_EQ(bars.size(), 4u);  // shadow and bar of food, then of water
    const Box origin = ZoneBox(61);
    struct Want {
        double dy;
        std::array<float, 3> colour;
    };
    const Want wants[2] = {{0, {0.53f, 0.27f, 0}}, {70, {0, 0, 1}}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // The shadow has the bar's full size and is moved 5 pixels right and down. It is drawn
        // first, so the bar covers most of it.
        EXPECT_TRUE(SameBox(bars[size_t(2 * k)].box, Box{origin.x + 5, origin.y + wants[k].dy + 5, 220, 20}));
        EXPECT_EQ(bars[size_t(2 * k)].colour, (std::array<float, 3>{0, 0, 0}));
        EXPECT_TRUE(SameBox(bars[size_t(2 * k + 1)].box, Box{origin.x, origin.y + wants[k].dy, 220, 20}));
        EXPECT_EQ(bars[size_t(2 * k + 1)].colour, wants[k].colour);
    }
    // The words, shadowed (each twice), 30 pixels above their bars.
    std::vector<Drawn> food, water;
    for (const Drawn& d : quads) {
        if (d.texture < kGlyphBase) continue;
        // The exact comparison picks the front copy of the word, because the shadow copy stands at
        // another height; with both in the list the word would be read twice. The water bar is 70
        // below the origin, so its word is at 70 - 30 = 40.
        if (d.box.y == origin.y - 30) food.push_back(d);
        if (d.box.y == origin.y + 40) water.push_back(d);
    }
    EXPECT_EQ(Spelled(food), "FOOD");
    EXPECT_EQ(Spelled(water), "WATER");
}

}  // namespace
