/*
 * Draws the flat interface over the game view: champion panels, arrows, the attack, action and
 * spell panels, the inventory sheet, captions and the cursor. Most positions come from the
 * numbered click zones, so a picture and its click area move together. Panel functions that read
 * champions or the held object take the engine's recursive world mutex, while the portrait, hand,
 * bar and slot-icon helpers take no lock and rely on their caller holding it. Tint and view
 * switches are read at each draw. Bar colours, the cursor pair and the caption levels persist
 * between frames in the render state, and VRK_ResetInterface2D gives them their starting values.
 */
#include "engine/render/vrk_interface2d.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/zmem.h"
#include "engine/render/gl_api.h"
#include "engine/render/vrk_draw2d.h"
#include "engine/render/vrk_render_state.h"
#include "engine/render/vrk_view.h"
#include "engine/render/vrk_window.h"
#include "engine/runtime/vrk_camera.h"
#include "engine/runtime/vrk_engine_audio.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_view_switches.h"

namespace {

// Zones are laid out in runs of this length: portraits 17-24, bars 25-32, left hands 33-40, right
// hands 41-48. A larger count would make each run spill into the next.
constexpr int kChampionSlots = 8;
constexpr int kFrontSlots = 4;
// These lengths count characters without the terminator, so the buffers are declared one byte
// longer.
constexpr int kNameLength = 31;
constexpr int kLabelLength = 63;
constexpr int kMessageLength = 64;
constexpr const char* kDefaultMessage = "come join my merry band";
// Shown by DrawActionPanel when the selected champion is missing or holds nothing with a
// definition in the right hand.
constexpr const char* kEmptyHandActions[3] = {"punch", "kick", "war cry"};
constexpr int kArrowTextures[6] = {13, 9, 15, 5, 11, 7};  // zones 11..16
constexpr int kAttackPanelImage = 19, kAttackPanelMask = 20;
constexpr int kActionPanelImage = 25, kActionPanelMask = 26;
constexpr int kResurrectImage = 29, kResurrectMask = 30;
constexpr int kSpellPanelImage = 17, kSpellPanelMask = 18;
constexpr int kCursorSize = 32;

// The corner has the smallest coordinates and y grows downwards, so a bar gets taller by moving
// its y up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The zone starts zeroed, so if ClickZone_Get leaves it unfilled the result is an empty rectangle
// instead of stray values.
Rect ZoneRect(int n) {
    ClickZone z{};
    ClickZone_Get(&z, n);
    return Rect{float(z.iX), float(z.iY), float(z.iWidth), float(z.iHeight)};
}

// Scaled does not clamp; the panels use it with 0.5 to dim themselves and the captions use it to
// fade.
struct Colour {
    float r = 1, g = 1, b = 1;
    Colour Scaled(float f) const { return Colour{r * f, g * f, b * f}; }
};

const Colour kWhite{1, 1, 1};
const Colour kBlack{0, 0, 0};

// Reads the tint at the moment of the call, so a SetInterfaceTint before it changes the result;
// DrawSpellPanel depends on that order.
Colour InterfaceColour() {
    Colour c;
    GetInterfaceTint(&c.r, &c.g, &c.b);
    return c;
}

VRKEngine* Engine() {
    VRKEngine* e = VRK_GetEngine();
    return ZIsValidPointer(e) ? e : nullptr;
}

// Player 0 is the party. A null engine is accepted, so the result can be passed straight into
// ChampionOf, which accepts a null party in turn.
VRKPlayer* PartyOf(VRKEngine* engine) {
    if (engine == nullptr) return nullptr;
    VRKPlayer* p = engine->GetPlayer(0);
    return ZIsValidPointer(p) ? p : nullptr;
}

// The range check lets callers pass engine fields such as iSelectedChampion unchecked: a slot
// outside 0..7 gives null before GetChampion is asked.
VRKChampion* ChampionOf(VRKPlayer* party, int slot) {
    if (party == nullptr || slot < 0 || slot >= kChampionSlots) return nullptr;
    VRKChampion* c = party->GetChampion(slot);
    return ZIsValidPointer(c) ? c : nullptr;
}

// A texture id that names a picture (0 is the plain quad; ids outside the
// texture tables never hold one).
bool IsPicture(int id) { return id > 0 && id < 8192; }

int WindowWidth() { return VRKRenderer().windowWidth; }
int WindowHeight() { return VRKRenderer().windowHeight; }

void Image(int texture, const Rect& r, const Colour& c) { DrawQuad2D(texture, r.x, r.y, r.w, r.h, c.r, c.g, c.b, false); }
void Mask(int texture, const Rect& r, const Colour& c) { DrawQuad2D(texture, r.x, r.y, r.w, r.h, c.r, c.g, c.b, true); }
// A masked picture: its mask in white, then its image in the colour.
void Masked(int mask, int image, const Rect& r, const Colour& c, bool mirror = false) {
    // Both branches must draw the mask first; drawn second, it would land on top of the image. The
    // mirrored form serves the empty left hand, which reuses the right hand's picture.
    if (mirror) {
        DrawQuad2DFlip(mask, r.x, r.y, r.w, r.h, 1, 1, 1, true, 1, 0);
        DrawQuad2DFlip(image, r.x, r.y, r.w, r.h, c.r, c.g, c.b, false, 1, 0);
        return;
    }
    Mask(mask, r, kWhite);
    Image(image, r, c);
}
// A plain quad that replaces what lies below.
void Solid(const Rect& r, const Colour& c) {
    VRKGL().Disable(GL_BLEND);
    Image(0, r, c);
}

void Text(const char* text, int glyph, float spacing, float x, float y, const Colour& c) {
    DrawText(text, 0, glyph, glyph, spacing, x, y, c.r, c.g, c.b);
}
void ShadowedText(const char* text, int glyph, float spacing, float x, float y, const Colour& c) {
    DrawTextShadowed(text, 0, glyph, glyph, spacing, x, y, c.r, c.g, c.b);
}

// Copies at most max characters of text (null: "") into out (max + 1
// bytes).
void CopyBounded(char* out, int max, const char* text) {
    // Longer text is cut and still terminated. The text goes in as an argument to "%s", so a
    // percent sign in a name is copied and not read as a format.
    std::snprintf(out, size_t(max) + 1, "%s", ZIsValidPointer(text) ? text : "");
}

// Cuts towards zero and does not round: 99.9 is shown as 99.
int ToInt(float v) { return int(v); }

// A zero maximum gives 0 instead of a division by zero, and a negative value is raised to 0. For
// example 30 of 120 gives 0.25, while a value of -5 gives 0.
float Fraction(float value, float maximum) {
    if (maximum == 0.0f) return 0.0f;
    float f = value / maximum;
    return f < 0.0f ? 0.0f : f;
}

const VRKItemDef* ItemDefOf(const VRKObject* item) {
    if (!ZIsValidPointer(item)) return nullptr;
    const VRKItemDef* def = GetObjectItemDef(item);
    return ZIsValidPointer(def) ? def : nullptr;
}

// The icon of an item in a rectangle; false when the item has no usable
// icon.
bool DrawItemIcon(const VRKObject* item, const Rect& r) {
    // The definition and the icon id are checked before anything is drawn, so on false the
    // rectangle is untouched and the caller can put the empty hand there.
    const VRKItemDef* def = ItemDefOf(item);
    if (def == nullptr || !IsPicture(def->iIconImageId)) return false;
    Masked(def->iIconMaskId, def->iIconImageId, r, kWhite);
    return true;
}

// Zone of an inventory cell (inventory number 0..9, column, row); 0 when
// the cell has none.
int SlotZone(int number, int x, int y) {
    // Turns a cell into its click zone. The three grids come first, each with its own bounds; a
    // cell outside them gives 0, which callers must treat as "no zone".
    switch (number) {
        case kVRKInvBackpack:
            // Nine cells to a row: column 3 of row 1 is 62 + 9 + 3 = 74. The test on x | y refuses
            // cell (0, 0), so the backpack covers zones 63 to 79 and 62 is not returned.
            return (x >= 0 && x < 9 && y >= 0 && y < 2 && (x | y) != 0) ? 62 + 9 * y + x : 0;
        case kVRKInvScabbard:
            // Two by two cells: (1, 0) is zone 91 and (1, 1) is zone 93.
            return (x >= 0 && x < 2 && y >= 0 && y < 2) ? 90 + 2 * y + x : 0;
        case kVRKInvPouch:
            return (x == 0 && y >= 0 && y < 2) ? 88 + y : 0;
        default:
            break;
    }
    // The remaining inventories have a single cell. Without this test a caller scanning a whole
    // grid would get the same zone again for each x and y.
    if (x != 0 || y != 0) return 0;
    switch (number) {
        case kVRKInvHead:
            return 80;
        case kVRKInvBack:
            return 82;
        case kVRKInvTorso:
            return 83;
        case kVRKInvLegs:
            return 84;
        case kVRKInvFoot:
            return 85;
        case kVRKInvHandLeft:
            return 86;
        case kVRKInvHandRight:
            return 87;
        default:
            return 0;
    }
}

}  // namespace

// Puts the drawing state back to its start. The -1 pair tells DrawCursor to choose the hand cursor
// at its next draw, and the level of 1 makes both caption bars visible again, since CaptionBar
// itself only lowers it.
void VRK_ResetInterface2D() {
    VRKRenderState& s = VRK_Render();
    std::memcpy(s.afChampionBarColours, kVRKStartBarColours, sizeof s.afChampionBarColours);
    s.aiCursorPair[0] = s.aiCursorPair[1] = -1;
    s.fMusicCaptionLevel = s.fSoundCaptionLevel = 1.0f;
}

void DrawTopBand() {
    // The crop is used as the band's height, so zero or less means there is no band to paint.
    if (VRK_View().iTopCrop <= 0) return;
    Solid(Rect{0, 110, 720, float(VRK_View().iTopCrop)}, kBlack);
}

// Builds the portrait in layers: background, then either the skull or the champion's body,
// apparatus and head, then the name on top. Without a definition a living champion still gets the
// background and the name "unnamed". The caller holds the world mutex.
void DrawChampionPortrait(int slot, VRKChampion* champion) {
    if (slot < 0 || slot >= kChampionSlots || !ZIsValidPointer(champion)) return;
    const Rect r = ZoneRect(17 + slot);
    Image(kVRKTexPortraitBackground, r, kWhite);
    const VRKChampionDef* def = GetChampionDef(champion->GetDefIndex());
    if (!ZIsValidPointer(def)) def = nullptr;
    if (!champion->IsAlive()) {
        Masked(kVRKTexDeadSkullMask, kVRKTexDeadSkullImage, r, kWhite);
    } else if (def != nullptr) {
        // From index 2 the ids lie in pairs, image then mask, so each call passes the higher index
        // first. The order of the calls is the stacking order: the head goes last and covers the
        // others.
        const int32_t* ids = def->iTextureIds;
        Masked(ids[3], ids[2], r, kWhite);                  // body
        // Only the apparatus is optional, with -1 marking a champion that has none.
        if (ids[6] != -1) Masked(ids[7], ids[6], r, kWhite);  // apparatus
        Masked(ids[5], ids[4], r, kWhite);                  // head
    }
    char name[kNameLength + 1];
    CopyBounded(name, kNameLength, def != nullptr && ZIsValidPointer(def->szName) ? def->szName : "unnamed");
    const Colour colour = champion->bStatusFlag != 0 ? Colour{1, 0.6667f, 0} : kWhite;
    Text(name, ToInt(18 * 1.0f), 0.75f, r.x, r.y, colour);
}

// The left hands use zones 33 to 40 and the right hands 41 to 48. A hand whose item has no usable
// icon looks the same as an empty one, because DrawItemIcon returns false for both.
void DrawChampionHands(int slot, VRKChampion* champion) {
    if (slot < 0 || slot >= kChampionSlots || !ZIsValidPointer(champion)) return;
    for (int hand = 0; hand < 2; ++hand) {
        const bool left = hand == 0;
        const Rect r = ZoneRect((left ? 33 : 41) + slot);
        Image(kVRKTexPortraitBackground, r, kWhite);
        const VRKObject* item = champion->GetInventoryItem(left ? kVRKInvHandLeft : kVRKInvHandRight, 0, 0);
        if (!DrawItemIcon(item, r)) Masked(kVRKTexEmptyHandMask, kVRKTexEmptyHandImage, r, kWhite, left);
    }
}

// Draws health, stamina and mana from left to right. A dead champion gets no bars at all.
void DrawChampionBars(int slot, VRKChampion* champion) {
    if (slot < 0 || slot >= kChampionSlots || !ZIsValidPointer(champion) || !champion->IsAlive()) return;
    const Rect zone = ZoneRect(25 + slot);
    const float fractions[3] = {Fraction(champion->fHealth, champion->fMaxHealth),
                                Fraction(champion->fStamina, champion->fMaxStamina),
                                Fraction(champion->fMana, champion->fMaxMana)};
    // The colour belongs to the champion's slot and is shared by the three bars, so only the
    // position tells the values apart.
    const float(&bar)[3] = VRK_Render().afChampionBarColours[slot];
    const Colour colour{bar[0], bar[1], bar[2]};
    const float width = zone.w / 3.5f;
    for (int k = 0; k < 3; ++k) {
        const float f = fractions[k];
        // The step is one bar width plus a gap of a twelfth of the zone. In a zone 84 wide the
        // bars are 24 wide and start at offsets 0, 31 and 62.
        const float x = zone.x + float(k) * (1.0f / 3.5f + 1.0f / 12.0f) * zone.w;
        const Rect bar{x, (1.0f - f) * zone.h, width, f * zone.h};
        // The black copy, shifted by 3, must come before the bar, which then covers all of it but
        // the edge.
        Solid(Rect{bar.x + 3, bar.y + 3, bar.w, bar.h}, kBlack);
        Solid(bar, colour);
    }
}

void DrawChampionPanel(int slot, VRKChampion* champion) {
    DrawChampionPortrait(slot, champion);
    DrawChampionHands(slot, champion);
    DrawChampionBars(slot, champion);
}

void DrawChampionPanels() {
    VRKEngine* engine = Engine();
    if (engine == nullptr) return;
    // Held across all panels, so the champions cannot be changed halfway by a thread that takes
    // the same mutex. Being recursive, it also allows these functions to be called by a thread
    // that already holds it.
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRKPlayer* party = PartyOf(engine);
    if (party == nullptr) return;
    for (int slot = 0; slot < kChampionSlots; ++slot)
        if (VRKChampion* c = ChampionOf(party, slot)) DrawChampionPanel(slot, c);
}

void DrawMoveArrows() {
    // Half brightness marks the arrows while the inventory is open.
    const Colour colour = InterfaceColour().Scaled(VRK_View().bInventoryShown != 0 ? 0.5f : 1.0f);
    for (int k = 0; k < 6; ++k) Image(kArrowTextures[k], ZoneRect(11 + k), colour);
}

// One cell per front champion in zones 49 to 52, skipping missing champions without closing the
// gap. The background dims in candidate mode, but the icons keep full brightness.
void DrawAttackPanel() {
    VRKEngine* engine = Engine();
    if (engine == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRKPlayer* party = PartyOf(engine);
    const Colour colour = InterfaceColour().Scaled(VRK_View().bCandidateMode != 0 ? 0.5f : 1.0f);
    for (int slot = 0; slot < kFrontSlots; ++slot) {
        VRKChampion* c = ChampionOf(party, slot);
        if (c == nullptr) continue;
        const Rect zone = ZoneRect(49 + slot);
        Mask(kAttackPanelMask, zone, colour);
        Image(kAttackPanelImage, zone, colour);
        // Centres a 50 by 50 icon: in a zone 90 wide it starts 20 in from the left.
        const Rect icon{zone.x + (zone.w - 50) / 2, zone.y + (zone.h - 50) / 2, 50, 50};
        if (!DrawItemIcon(c->GetRightHandItem(), icon)) Masked(kVRKTexEmptyHandMask, kVRKTexEmptyHandImage, icon, kWhite);
    }
}

// One picture is stretched from the top of zone 49 to the bottom of zone 59, behind the attack
// cells as well as the three action rows. The action names follow the right-hand item of the
// selected champion.
void DrawActionPanel() {
    VRKEngine* engine = Engine();
    if (engine == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    const Rect first = ZoneRect(57), last = ZoneRect(59);
    const float top = ZoneRect(49).y;
    const Colour colour = InterfaceColour();
    Masked(kActionPanelMask, kActionPanelImage, Rect{first.x, top, first.w, last.y + last.h - top}, colour);
    const char* names[3] = {kEmptyHandActions[0], kEmptyHandActions[1], kEmptyHandActions[2]};
    VRKChampion* c = ChampionOf(PartyOf(engine), engine->iSelectedChampion);
    // An item with a definition replaces all three defaults. An action it lacks becomes an empty
    // row, so "punch" or "kick" does not show beside a weapon's own actions.
    if (const VRKItemDef* def = c != nullptr ? ItemDefOf(c->GetRightHandItem()) : nullptr)
        for (int k = 0; k < 3; ++k) names[k] = ZIsValidPointer(def->szActions[k]) ? def->szActions[k] : "";
    for (int k = 0; k < 3; ++k) {
        char name[kLabelLength + 1];
        CopyBounded(name, kLabelLength, names[k]);
        // Each row's own zone sets the height of its text: a row 40 high puts the 24 high text 8
        // below its top.
        const Rect row = ZoneRect(57 + k);
        Text(name, 24, 0.8f, first.x + 20, row.y + (row.h - 24) / 2, colour);
    }
}

// Two separate parts: the status message, drawn even without an engine, and then the label of the
// object in the hand, which needs the engine, its definition and font 0. Any of these missing ends
// the function with the message already on screen.
void DrawMessageLine(VRKEngine* engine) {
    const Colour colour = InterfaceColour();
    char line[kMessageLength + 1];
    VRK_GetStatusMessage(line, sizeof line);
    Text(line[0] != '\0' ? line : kDefaultMessage, 24, 0.75f, 10, 670, colour);
    if (!ZIsValidPointer(engine)) return;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    // The label's row: category object type - 12, row the sub-type.
    const VRKObject* held = engine->GetHandObject();
    if (!ZIsValidPointer(held)) return;
    // Types below 12 come out negative and are refused with those past the last category, before
    // the value is used to look up the table. Type 14, for instance, is category 2.
    const int category = held->iObjectType - 12;
    if (category < 0 || category >= kVRKItemCategories) return;
    const VRKItemDef* def = GetItemDef(category, held->iDMNativeSubType);
    if (!ZIsValidPointer(def)) return;
    char label[kLabelLength + 1];
    CopyBounded(label, kLabelLength, def->szLabel);
    const VRKFontDef* font = GetFontDef(0);
    if (!ZIsValidPointer(font)) return;
    // The position comes from the character's index, so a skipped character leaves a gap: in "a b"
    // the letters stand at x 735 and 775.
    for (int i = 0; label[i] != '\0'; ++i) {
        const int g = GlyphOfCharacter(label[i]);
        if (g < 0 || g > 25) continue;  // letters only
        const Rect r{735.0f + 20.0f * float(i), 150, 24, 24};
        Mask(font->iGlyphMaskIds[g], r, colour);
        Image(font->iGlyphImageIds[g], r, colour);
    }
}

// Walks a 9 by 2 grid, large enough for the widest inventory, and lets SlotZone drop the cells
// this one does not have. Items without an icon draw nothing, leaving the sheet's picture visible.
// The caller holds the world mutex.
void DrawInventorySlotIcons(VRKChampion* champion, int slotIndex) {
    if (!ZIsValidPointer(champion) || slotIndex < kVRKInvBackpack || slotIndex > kVRKInvHandRight) return;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x) {
            const int zone = SlotZone(slotIndex, x, y);
            if (zone == 0) continue;
            DrawItemIcon(champion->GetInventoryItem(slotIndex, x, y), ZoneRect(zone));
        }
}

// Placed relative to zone 61, each word 30 above its bar. With the zone at y 300 the bars are at
// 300 and 370 and the words at 270 and 340.
void DrawFoodWater() {
    const Rect origin = ZoneRect(61);
    struct Bar {
        float dy;
        Colour colour;
        const char* word;
        Colour wordColour;
    };
    // Food and water are shown full; the poison bar has no length.
    const Bar bars[2] = {{0, Colour{0.53f, 0.27f, 0}, "food", Colour{1, 0.66f, 0}},
                         {70, Colour{0, 0, 1}, "water", Colour{0, 0.8f, 0.8f}}};
    for (const Bar& b : bars) {
        const Rect r{origin.x, origin.y + b.dy, 220, 20};
        Solid(Rect{r.x + 5, r.y + 5, r.w, r.h}, kBlack);
        Solid(r, b.colour);
        ShadowedText(b.word, 24, 0.75f, r.x, r.y - 30, b.wordColour);
    }
}

namespace {

void DrawSheetLines(const VRKChampion* c, float top) {
    struct Line {
        const char* label;
        float value, maximum;
    };
    const Line lines[] = {
        {"health     ", c->fHealth, c->fMaxHealth},
        {"stamina    ", c->fStamina, c->fMaxStamina},
        {"mana       ", c->fMana, c->fMaxMana},
        {"strength   ", c->fStrength, c->fMaxStrength},
        {"dexterity  ", c->fDexterity, c->fMaxDexterity},
        {"wisdom     ", c->fWisdom, c->fMaxWisdom},
        {"vitality   ", c->fVitality, c->fMaxVitality},
        {"anti-magic ", c->fAntiMagic, c->fMaxAntiMagic},
        {"anti-fire  ", c->fAntiFire, c->fMaxAntiFire},
    };
    const Colour colour = InterfaceColour();
    char text[64];
    float y = top + 40;
    int n = 0;
    for (const Line& l : lines) {
        std::snprintf(text, sizeof text, "%s%3d/%3d", l.label, ToInt(l.value), ToInt(l.maximum));
        ShadowedText(text, 16, 0.75f, 400, y, colour);
        y += 26;
        // The load line has its own format, so it is inserted after mana instead of standing in
        // the table. It takes a row: with top 200, mana is at 292, load at 318 and strength at
        // 344.
        if (++n == 3) {
            std::snprintf(text, sizeof text, "load       %3.1f/%3d kg", double(c->fLoad), ToInt(c->fMaxLoad));
            ShadowedText(text, 16, 0.75f, 400, y, colour);
            y += 26;
        }
    }
    if (VRK_View().bStatsShown == 0) return;
    // The order must match the indices of afSkills, as the names are paired with the values by
    // position alone.
    static const char* const kSkills[12] = {"swing", "thrust", "club",  "parry", "steal",     "fight",
                                            "throw", "shoot",  "identify", "heal", "influence", "defend"};
    // Two columns of six, 130 apart: skill 8 is in column 1, row 2, so it stands at x 530 and 40
    // below the first row.
    for (int k = 0; k < 12; ++k) {
        std::snprintf(text, sizeof text, "%-9s %3d", kSkills[k], ToInt(c->afSkills[k]));
        ShadowedText(text, 16, 0.75f, 400.0f + float(k / 6) * 130.0f, y + float(k % 6) * 20.0f, colour);
    }
}

}  // namespace

// Draws the sheet of the party's current champion, which is a different field from the selected
// champion of the action panel. The sheet picture must come first because everything else lies on
// it. The mutex is held to the end for the helpers that read the champion.
void DrawInventory() {
    if (VRK_View().bInventoryShown == 0) return;
    VRKEngine* engine = Engine();
    if (engine == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    VRKPlayer* party = PartyOf(engine);
    VRKChampion* c = party != nullptr ? ChampionOf(party, party->iCurrentChampion) : nullptr;
    if (c == nullptr) return;
    const Rect sheet = ZoneRect(61);
    Image(kVRKTexCharacterSheet, sheet, kWhite);
    // Counts through the inventory numbers from backpack to right hand, so these constants must
    // stay consecutive and within that span.
    for (int number = kVRKInvBackpack; number <= kVRKInvHandRight; ++number) DrawInventorySlotIcons(c, number);
    DrawSheetLines(c, sheet.y);
    char name[kNameLength + 1];
    CopyBounded(name, kNameLength, c->szName);
    ShadowedText(name, 23, 0.75f, 10, 208, kWhite);
    if (VRK_View().bCandidateMode != 0) {
        const Rect r = ZoneRect(96);
        Masked(kResurrectMask, kResurrectImage, r, kWhite);
        ShadowedText("resurrect", 22, 0.8f, r.x, r.y + r.h + 4, Colour{0.0667f, 0.8667f, 0.8667f});
    }
    DrawFoodWater();
}

namespace {

// One colour per group of zones: red portraits, yellow bars, green hands, blue arrows, magenta
// attack and action cells, cyan runes, orange inventory. The ranges do not overlap, so the order
// of the tests does not matter; other zones are grey.
Colour OverlayColour(int zone) {
    if (zone >= 17 && zone <= 24) return Colour{1, 0, 0};
    if (zone >= 25 && zone <= 32) return Colour{1, 1, 0};
    if (zone >= 33 && zone <= 48) return Colour{0, 1, 0};
    if (zone >= 11 && zone <= 16) return Colour{0, 0, 1};
    if ((zone >= 49 && zone <= 60) || zone == 108) return Colour{1, 0, 1};
    if (zone >= 97 && zone <= 104) return Colour{0, 1, 1};
    if (zone >= 61 && zone <= 96) return Colour{1, 0.5f, 0};
    return Colour{0.5f, 0.5f, 0.5f};
}

// A quad added to what lies below.
void Tinted(const Rect& r, const Colour& c) {
    VRKGL().Enable(GL_BLEND);
    Image(0, r, c);
}

}  // namespace

void DrawZoneOverlay() {
    // Zone numbers start at 1, and zones without an area are passed over.
    for (int n = 1; n < kClickZoneCount; ++n) {
        const Rect r = ZoneRect(n);
        if (r.w <= 0 || r.h <= 0) continue;
        Tinted(r, OverlayColour(n).Scaled(0.35f));
    }
    Tinted(Rect{0, 0, 100, 100}, kWhite.Scaled(0.35f));
}

namespace {

// One caption bar: background, shadow and the fraction's length; the
// level falls once the fraction is complete.
void CaptionBar(float* level, float fraction, Colour colour, const char* name, float x, float y, float width) {
    // A level of 0 means the bar has faded out, and it stays hidden until VRK_ResetInterface2D
    // raises the level again.
    if (*level <= 0.0f) return;
    if (fraction > 1.0f) fraction = 1.0f;
    if (fraction < 0.0f) fraction = 0.0f;
    const Colour c = colour.Scaled(*level);
    Solid(Rect{x, y, width, 20}, c.Scaled(0.25f));
    Solid(Rect{x + 3, y + 3, width * fraction, 20}, c.Scaled(0.125f));
    Solid(Rect{x, y, width * fraction, 20}, c);
    Text(name, 16, 0.75f, x + 4, y + 2, Colour{0.6f, 0.6f, 0.6f}.Scaled(*level));
    // The fade counts draws, not time: from level 1 a complete bar takes about a hundred calls to
    // vanish. An incomplete bar keeps its level.
    if (fraction >= 1.0f) {
        *level -= 0.01f;
        if (*level < 0.0f) *level = 0.0f;
    }
}

}  // namespace

// Shows two bars, music above sound, each with its own level. The music bar is passed as complete
// and so fades from its first draw, while the sound bar stays bright until the loading is done.
void DrawMusicCaption() {
    VRKRenderState& state = VRK_Render();
    if (state.fMusicCaptionLevel <= 0.0f && state.fSoundCaptionLevel <= 0.0f) return;
    const float x = 10, y = 700;
    const float width = float(WindowWidth()) / 1.0449f;
    // The engine audio gives no music length: the music counts as played.
    CaptionBar(&state.fMusicCaptionLevel, 1.0f, Colour{0, 0.863f, 0}, "", x, y, width);
    const int total = AudioSystem_GetLoadTotal();
    // With nothing to load the bar counts as complete, which avoids the division by zero and lets
    // it fade. Otherwise 30 of 120 files fill a quarter.
    const float loaded = total > 0 ? float(AudioSystem_GetLoadedCount()) / float(total) : 1.0f;
    char file[64];
    AudioSystem_GetLastFileName(file, sizeof file);
    CaptionBar(&state.fSoundCaptionLevel, loaded, Colour{0, 0.664f, 1}, file, x, y + 30, width);
}

// Chooses the picture in rising priority: the stored pair, then the icon of the object in hand,
// then the pointer at the right of the window.
void DrawCursor() {
    int32_t(&cursor)[2] = VRK_Render().aiCursorPair;
    // The -1 left by the reset is replaced once and stored, so later draws keep the pair.
    if (cursor[0] == -1) {
        cursor[0] = kVRKTexHandCursorImage;
        cursor[1] = kVRKTexHandCursorMask;
    }
    int image = cursor[0], mask = cursor[1];
    const VRKEngine& hand = VRK_Engine();
    const int handImage = hand.iHandIconImage, handMask = hand.iHandIconMask;
    // Image and mask are taken only together; one valid id alone would combine an icon with the
    // shape of another cursor.
    if (IsPicture(handImage) && IsPicture(handMask)) image = handImage, mask = handMask;
    const int mx = VRK_GetMouseX(), my = VRK_GetMouseY();
    // Past 70 percent of the width the pointer wins even over a held object: in a window 1000
    // wide, from x 701 on.
    if (double(mx) > 0.7 * double(WindowWidth())) image = kVRKTexPointerImage, mask = kVRKTexPointerMask;
    const float s = kCursorSize;
    const Rect shadow{float(mx + 4), float(my + 4), s, s};
    // The shadow is the same picture in black, 4 right and 4 down, and must be drawn before the
    // cursor itself.
    Mask(mask, shadow, kWhite);
    Image(image, shadow, kBlack);
    Masked(mask, image, Rect{float(mx), float(my), s, s}, kWhite);
}

void DrawSpellPanel(VRKEngine* engine) {
    if (!ZIsValidPointer(engine)) return;
    std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
    // Read before the tint is set in the next statement, so this panel uses the tint it found and
    // the new one applies to later readers. Swapping the two would recolour the panel.
    const Colour colour = InterfaceColour().Scaled(VRK_View().bCandidateMode != 0 ? 0.5f : 1.0f);
    SetInterfaceTint(0.2578125f, 0.5390625f, 0.93359375f);
    const int w = WindowWidth(), h = WindowHeight();
    // The background follows the window size, cut to whole pixels (a width of 1366 gives x 983),
    // while the runes on it follow their click zones.
    const Rect back{float(int(w * 0.72)), float(int(h * 0.25)), float(int(w * 0.27)), float(int(h * 0.1))};
    Mask(kSpellPanelMask, back, colour);
    Image(kSpellPanelImage, back, colour);
    const VRKFontDef* font = GetFontDef(1);
    VRKPlayer* party = PartyOf(engine);
    if (!ZIsValidPointer(font) || party == nullptr) return;
    // The clamp to 0..4 bounds both the row of runes on offer and the reads from aiSpellRunes.
    int count = party->iRuneCount;
    if (count < 0) count = 0;
    if (count > 4) count = 4;
    // Refuses glyph numbers outside 0..127 before they index the font's id arrays.
    auto glyph = [&](int g, const Rect& r) {
        if (g < 0 || g >= 128) return;
        Mask(font->iGlyphMaskIds[g], r, colour);
        Image(font->iGlyphImageIds[g], r, colour);
    };
    // The number of runes already chosen selects the row of six on offer: after two runes, glyphs
    // 12 to 17 fill zones 97 to 102.
    for (int n = 0; n < 6; ++n) glyph(count * 6 + n, ZoneRect(97 + n));
    const Rect line = ZoneRect(103);
    // This is the cell of the first chosen rune, and its width is also the step to the next. With
    // zone 103 at x 900 and 50 wide, the runes stand at 905, 950 and 995. An invalid rune is
    // skipped but keeps its place.
    const Rect first{line.x + 5, line.y + 2, line.w * 0.9f, line.h * 0.9f};
    for (int i = 0; i < count; ++i) {
        const int rune = party->aiSpellRunes[i];
        if (rune < 0 || rune > 23) continue;
        glyph(rune, Rect{first.x + float(i) * first.w, first.y, first.w, first.h});
    }
}

void DrawLegacyOverlay() {
    Solid(Rect{0, 0, 8, 8}, kWhite);
    Solid(Rect{8, 8, 8, 8}, Colour{1, 0, 0});
    Solid(Rect{16, 16, 8, 8}, Colour{0, 1, 0});
    // The list: the health of the four front champions, bars up to 70 high
    // with a marker on each.
    VRKEngine* engine = Engine();
    if (engine != nullptr) {
        std::lock_guard<std::recursive_mutex> hold(engine->WorldMutex());
        VRKPlayer* party = PartyOf(engine);
        for (int i = 0; i < kFrontSlots; ++i) {
            const VRKChampion* c = ChampionOf(party, i);
            if (c == nullptr) continue;
            // The bar grows up from y 100: at half health it is 35 high with its top at 65, and
            // the marker sits on it from 57 to 65.
            const float f = Fraction(c->fHealth, c->fMaxHealth);
            const float x = 30.0f + 20.0f * float(i);
            Image(1235, Rect{x, 100 - 70 * f, 8, 70 * f}, kWhite);
            Image(1236, Rect{x, 92 - 70 * f, 8, 8}, kWhite);
        }
    }
    Image(1237, Rect{0, 0, 160, 160}, kWhite);
    Image(1238, Rect{160, 0, 160, 160}, kWhite);
    Image(1239, Rect{320, 0, 160, 160}, kWhite);
    const VRKGLApi& gl = VRKGL();
    // These settings stay on after the return, so code that draws flat pictures next must turn
    // them off again.
    for (int light = 0; light < 8; ++light) gl.Enable(GLenum(GL_LIGHT0 + light));
    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_LIGHTING);
}

// Draws four fixed 160 wide panels inside a Begin2D and End2D pair and then hands over to
// DrawLegacyOverlay, which leaves lighting and the depth test enabled. A window of height 0 is
// left alone.
void DrawChampionBarsOverlay() {
    if (WindowHeight() == 0) return;
    const VRKGLApi& gl = VRKGL();
    for (int light = 0; light < 7; ++light) gl.Disable(GLenum(GL_LIGHT0 + light));
    Begin2D();
    for (int i = 0; i < 4; ++i) {
        const float x = 160.0f * float(i);
        // The two small pictures come before the masked one so that it lies over them.
        Image(3912, Rect{x + 52.8f, 62.4f, 22, 22}, kWhite);
        Image(3912, Rect{x + 89.6f, 61.6f, 22, 22}, kWhite);
        Masked(3911, 3910, Rect{x, 0, 160, 160}, kWhite);
    }
    End2D();
    DrawLegacyOverlay();
}
