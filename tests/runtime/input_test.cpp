// The mouse and key callbacks driven from the test thread on a test-built
// engine: the zones are laid out here through the click-zone table, the
// players pass is run by hand to finish steps and turns, and one test runs
// the engine's threads while the callbacks hammer it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "core/log.h"
#include "engine/runtime/network_transport.h"
#include "engine/runtime/vrk_input.h"
#include "engine/runtime/vrk_runtime_state.h"
#include "engine/runtime/vrk_launch.h"
#include "engine/runtime/vrk_run_loops.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_hands.h"
#include "engine/world/vrk_interface_zones.h"
#include "engine/world/vrk_movement.h"
#include "engine/world/vrk_rand.h"
#include "engine/world/vrk_view_switches.h"
#include "support/test_support.h"
#include "world/engine_fixture.h"

namespace {

// The last text sent to the status sink. It is a global because the sink is a plain function
// pointer with nowhere to keep state, and each InputWorld empties it so that a test sees only its
// own lines.
std::string g_statusLine;
void KeepStatus(const char* text) { g_statusLine = text != nullptr ? text : ""; }

// Zone n is a 30 x 30 square at column n % 16, row n / 16 of a 40-pixel
// grid; the champion portraits 17..24 answer the right button, every other
// zone the left.
constexpr int kCell = 40;
// The +15 aims at the middle of the 30-pixel square: zone 12 is clicked at (495, 15), and zone 17,
// at column 1 of row 1, at (55, 55).
int ZoneX(int n) { return (n % 16) * kCell + 15; }
int ZoneY(int n) { return (n / 16) * kCell + 15; }
// The point is (635, 315). Column 15 covers x 600..629 and row 7 covers y 280..309, so it falls in
// the 10-pixel gap beyond the square on both axes.
constexpr int kOffX = 15 * kCell + 35, kOffY = 7 * kCell + 35;  // between the zones

void LayOutZones() {
    ClickZone_ResetAll();
    // Zone 0 gets no rectangle, so a click aimed at its place lands on none of the squares laid
    // out here.
    for (int n = 1; n < kClickZoneCount; ++n) {
        ClickZone_Define(n, (n % 16) * kCell, (n / 16) * kCell, 30, 30, 0, 1);
        ClickZone_SetButton(n, n >= 17 && n <= 24 ? 2 : 0);
    }
}

// The local party of the two-map world installed as the launch's engine,
// at (6, 3) of map 0 facing north.
struct InputWorld {
    vrkfix::TwoMapWorld w;
    vrkfix::RecordingAudio audio;
    VRKPlayer* party = nullptr;
    // The champions the party starts with, kept apart from its slots so that the destructor can
    // delete them whatever a test does to the slots. A champion a test adds later is not in this
    // list.
    std::vector<VRKChampion*> champions;
    VRKMovementHooks hooksBefore;
    VRKStatusSink sinkBefore = nullptr;

    // The heading is in degrees: 0 looks north, toward smaller y, and 180 looks south, so a test
    // can choose which neighbour of (6, 3) is ahead.
    explicit InputWorld(float heading = 0.0f) {
        // Seeded before the party is drawn, so that each world starts from the same random
        // sequence.
        VRK_SeedRand(49);
        party = VRKPlayer_CreateRandomParty(3);
        party->f3HeadRotation.z = heading;
        party->SetPosition({6.0f, 3.0f, 0.5f});
        e().AddObject(party, 0, 6, 3);
        e().SetPlayer(0, party);
        for (VRKChampion* c : party->axChampions)
            if (c != nullptr) champions.push_back(c);
        VRK_SetEngine(&e());
        hooksBefore = VRK_SetMovementHooks(VRKMovementHooks{});
        sinkBefore = VRK_SetStatusSink(&KeepStatus);
        ResetModes();
        LayOutZones();
        g_statusLine.clear();
    }
    // The order matters: the held object is freed while the engine is still there to be asked for
    // it; then the engine is uninstalled, so that no callback can reach it once the member w is
    // destroyed after this body.
    ~InputWorld() {
        VRK_FreeHandObject(&e(), e().GetHandObject());
        VRK_SetEngine(nullptr);
        VRK_SetMovementHooks(hooksBefore);
        VRK_SetStatusSink(sinkBefore);
        // The slots are emptied through a reference before the deletes, so the party never points
        // at a freed champion while the rest of the world is torn down.
        for (VRKChampion*& slot : party->axChampions) slot = nullptr;
        for (VRKChampion* c : champions) delete c;
        ResetModes();
        ClickZone_ResetAll();
    }
    // The view switches are one shared object, so a mode left on would leak into the next test.
    // The camera preset and the field of view are not reset here; tests that change them have to
    // see to that themselves.
    static void ResetModes() { VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = VRK_View().bCandidatePending = VRK_View().bActionMenu = 0; }
    VRKEngine& e() { return w.engine; }
    // State 0 is a press. The click goes through the real mouse callback, so the zone has to be
    // enabled and answer the button to be found.
    void Click(int zone, int button = 0) { VRKController_OnMouse(button, 0, ZoneX(zone), ZoneY(zone)); }
    // Does the work of the players pass by hand: each round advances the step first and then the
    // turn. Without it a step or turn stays pending, which is what State reports.
    void Pass(int n) {
        for (int i = 0; i < n; ++i) {
            e().UpdatePlayerStep(party);
            VRK_UpdatePlayerTurn(&e(), party);
        }
    }
    // What an input may change, as one line.
    std::string State() {
        // An empty result means that none of the things listed below is open, chosen or under way.
        // A right click on zone 19 gives "inventory stats current 2", the parts following the
        // order of the checks.
        std::ostringstream s;
        const VRKPlayerStep* step = e().GetPlayerStep(party->iPlayerNumber);
        if (step->bStepping) s << "step " << step->iToX - step->iFromX << "," << step->iToY - step->iFromY << " ";
        if (float t = *e().GetPendingTurn(party->iPlayerNumber); t != 0.0f) s << "turn " << t << " ";
        if (party->f3Speed.z != 0.0f) s << "jump ";
        if (VRK_View().bInventoryShown) s << "inventory ";
        if (VRK_View().bStatsShown) s << "stats ";
        if (VRK_View().bCandidateMode) s << "candidate ";
        if (VRK_View().bActionMenu) s << "menu ";
        if (party->iCurrentChampion != 0) s << "current " << party->iCurrentChampion << " ";
        if (e().iSelectedChampion != -1) s << "selected " << e().iSelectedChampion << " ";
        std::string out = s.str();
        // Each part ends in a space, and the last one is cut off. The check comes first because
        // pop_back on an empty string is undefined.
        if (!out.empty()) out.pop_back();
        return out;
    }
};

// --------------------------------------------------------------- the mouse
TEST(MouseInput, ZonesRunTheirActions) {
    struct Case {
        const char* what;
        int zone, button;
        std::string want;
    };
    // Portrait zones count from 17, so zone 19 makes champion 2 current; for zone 17 the current
    // champion is 0, which State leaves out.
    const Case cases[] = {
        {"turn left", 11, 0, "turn -90"},
        {"forward", 12, 0, "step 0,-1"},
        {"turn right", 13, 0, "turn 90"},
        {"strafe left", 14, 0, "step -1,0"},
        {"backward", 15, 0, "step 0,1"},
        {"strafe right", 16, 0, "step 1,0"},
        {"first portrait", 17, 2, "inventory stats"},
        {"third portrait", 19, 2, "inventory stats current 2"},
        {"eye", 95, 0, "stats"},
        {"portrait zone, left button: no zone", 17, 0, ""},
        {"movement zone, right button: no right zone, the inventory toggles", 12, 2, "inventory"},
        {"the backpack's first slot", 62, 0, ""},
        {"champion bar", 25, 0, ""},
        {"rune zone", 97, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputWorld iw;
        iw.Click(c.zone, c.button);
        EXPECT_EQ(iw.State(), c.want);
    }
}

TEST(MouseInput, InventoryZonesPutTheHandObjectIntoTheirSlot) {
    // The current champion is 1; the hand zones name their own champion.
    struct Case {
        int zone, champion, inventory, column, row;
    };
    // For the backpack zones listed, the slot follows from zone - 62: the column is the remainder
    // by 9 and the row the quotient. Zone 70 gives 8, so column 8 of row 0; zone 71 gives 9, so
    // column 0 of row 1.
    const Case cases[] = {
        {33, 0, kVRKInvHandLeft, 0, 0}, {35, 2, kVRKInvHandLeft, 0, 0}, {41, 0, kVRKInvHandRight, 0, 0},
        {42, 1, kVRKInvHandRight, 0, 0}, {63, 1, kVRKInvBackpack, 1, 0}, {70, 1, kVRKInvBackpack, 8, 0},
        {71, 1, kVRKInvBackpack, 0, 1},  {79, 1, kVRKInvBackpack, 8, 1}, {80, 1, kVRKInvHead, 0, 0},
        {82, 1, kVRKInvBack, 0, 0},      {83, 1, kVRKInvTorso, 0, 0},    {84, 1, kVRKInvLegs, 0, 0},
        {85, 1, kVRKInvFoot, 0, 0},      {86, 1, kVRKInvHandLeft, 0, 0}, {87, 1, kVRKInvHandRight, 0, 0},
        {88, 1, kVRKInvPouch, 0, 0},     {89, 1, kVRKInvPouch, 0, 1},    {90, 1, kVRKInvScabbard, 0, 0},
        {91, 1, kVRKInvScabbard, 1, 0},  {92, 1, kVRKInvScabbard, 0, 1}, {93, 1, kVRKInvScabbard, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        InputWorld iw;
        // With champion 1 current, the cases that expect champion 0 or 2 show that zones 33, 35
        // and 41 choose the champion themselves rather than taking the current one.
        iw.party->iCurrentChampion = 1;
        auto* item = new VRKItem();
        item->iObjectType = kVRKTypeWeapon;
        ASSERT_TRUE(VRK_TakeIntoHand(&iw.e(), item));
        iw.Click(c.zone);
        EXPECT_EQ(iw.e().GetHandObject(), nullptr);
        EXPECT_EQ(iw.party->GetChampion(c.champion)->GetInventoryItem(c.inventory, c.column, c.row), item);
        // Taking the item back also puts it where the fixture's teardown frees it; the test never
        // added it to the world.
        iw.Click(c.zone);
        EXPECT_EQ(iw.e().GetHandObject(), item) << "the next click takes it back";
    }
}

TEST(MouseInput, HandActionEatAndAcceptZones) {
    InputWorld iw;
    iw.Click(50);
    EXPECT_EQ(iw.State(), "menu selected 1");
    EXPECT_TRUE(ClickZone_IsEnabled(57)) << "the action zones are live";
    iw.Click(57);
    EXPECT_EQ(iw.State(), "") << "the action ran and closed the menu";

    auto* food = new VRKItem();
    food->iObjectType = kVRKTypeMiscellaneous;
    ASSERT_TRUE(VRK_TakeIntoHand(&iw.e(), food));
    VRK_View().bInventoryShown = 1;
    iw.e().RefreshInterfaceZones(iw.party, false);  // the eat zone is live with the inventory
    iw.audio.calls.clear();
    iw.Click(94);
    EXPECT_EQ(iw.e().GetHandObject(), nullptr);
    EXPECT_EQ(iw.audio.Sounds(), std::vector<int>{1517});

    VRK_View().bCandidateMode = 1;
    iw.e().RefreshInterfaceZones(iw.party, false);
    iw.audio.calls.clear();
    iw.Click(96);
    // The inventory switched on above must be off too by now, not just the candidate mode.
    EXPECT_EQ(iw.State(), "");
    EXPECT_EQ(iw.audio.Sounds(), std::vector<int>{1527});
}

TEST(MouseInput, ThrowZonesThrowTheHandObject) {
    for (int zone : {6, 7}) {
        SCOPED_TRACE(zone);
        InputWorld iw;
        // An item of the world: the engine deletes the missile and what it carries.
        auto* item = new VRKItem();
        item->iObjectType = kVRKTypeWeapon;
        item->iMap = 0;
        item->SetPosition({6.0f, 3.0f, 0.5f});
        iw.e().AddObject(item, 0, 6, 3);
        ASSERT_TRUE(VRK_TakeIntoHand(&iw.e(), item));
        iw.Click(zone);
        EXPECT_EQ(iw.e().GetHandObject(), nullptr);
        VRKObjectList* missiles = iw.e().GetObjectManager()->GetClassList(kVRKClassSpellMissile);
        ASSERT_NE(missiles, nullptr);
        EXPECT_EQ(missiles->GetUseCount(), 1);
    }
}

TEST(MouseInput, MiddleButtonAndReleasesOnlyMoveThePointer) {
    InputWorld iw;
    const struct {
        int button, state;
    } presses[] = {{1, 0}, {0, 1}, {2, 1}, {1, 1}};
    for (auto p : presses) {
        // Adding the button and the state shifts the point, to (496, 15) for {1, 0} and (497, 16)
        // for {2, 1}, so a pointer that did not move is noticed. All the points stay inside zone
        // 12, where a left press would start a step.
        VRKController_OnMouse(p.button, p.state, ZoneX(12) + p.button, ZoneY(12) + p.state);
        EXPECT_EQ(VRK_GetMouseX(), ZoneX(12) + p.button);
        EXPECT_EQ(VRK_GetMouseY(), ZoneY(12) + p.state);
    }
    VRKController_OnMouse(1, 0, kOffX, kOffY);
    VRKController_OnMouseMotion(5, 6);
    EXPECT_EQ(VRK_GetMouseX() * 100 + VRK_GetMouseY(), 506);
    VRKController_OnPassiveMouseMotion(7, 8);
    EXPECT_EQ(VRK_GetMouseX() * 100 + VRK_GetMouseY(), 708);
    EXPECT_EQ(iw.State(), "");
}

TEST(MouseInput, RightClickOffTheZonesTogglesTheInventoryAndDropsCandidates) {
    InputWorld iw;
    VRKChampion* candidate = new VRKChampion();
    candidate->bCandidate = 1;
    iw.party->SetChampion(3, candidate);
    VRK_View().bCandidatePending = 1;
    VRKController_OnMouse(2, 0, kOffX, kOffY);
    EXPECT_EQ(iw.State(), "inventory");
    EXPECT_TRUE(ClickZone_IsEnabled(109)) << "refreshed for the inventory";
    EXPECT_EQ(iw.party->GetChampion(3), candidate) << "still pending while the inventory shows";
    VRK_View().bStatsShown = VRK_View().bCandidateMode = 1;
    VRKController_OnMouse(2, 0, kOffX, kOffY);
    EXPECT_EQ(iw.State(), "");
    EXPECT_EQ(VRK_View().bCandidatePending, 0);
    EXPECT_EQ(iw.party->GetChampion(3), nullptr) << "the unaccepted candidate left the party";
    EXPECT_TRUE(ClickZone_IsEnabled(12)) << "refreshed for the 3D view";
}

TEST(MouseInput, CloseZonesLeaveTheirModes) {
    InputWorld iw;
    VRK_View().bActionMenu = 1;
    iw.e().iSelectedChampion = 1;
    // The menu was opened by its switch and not by a click, so its close zone has to be enabled by
    // hand to be hit.
    ClickZone_Enable(108);
    iw.Click(108);
    EXPECT_EQ(iw.State(), "");
    EXPECT_TRUE(ClickZone_IsEnabled(49)) << "the hands are back";
    EXPECT_FALSE(ClickZone_IsEnabled(57));

    VRK_View().bInventoryShown = VRK_View().bStatsShown = VRK_View().bCandidateMode = 1;
    ClickZone_Enable(109);
    iw.Click(109);
    EXPECT_EQ(iw.State(), "");
    EXPECT_FALSE(ClickZone_IsEnabled(109));
}

TEST(MouseInput, DoorZonesWorkTheDoorAhead) {
    for (int zone : {10, 105}) {
        SCOPED_TRACE(zone);
        InputWorld iw(180.0f);  // the door square (6, 4) is ahead
        auto* door = new VRKDoor();
        door->iMap = 0;
        door->SetPosition({6.0f, 4.0f, 0.5f});
        iw.e().AddObject(door, 0, 6, 4);
        iw.Click(zone);
        // The click leaves a command on the door. No pass is run here, so the command is what can
        // be checked, not the openness.
        EXPECT_EQ(door->iDoorCommand, kVRKDoorToggle);
        EXPECT_EQ(iw.audio.Sounds(), std::vector<int>{1504});
    }
}

TEST(MouseInput, WallAndNicheZonesReachTheSquareAhead) {
    InputWorld iw;
    iw.party->SetPosition({6.0f, 2.0f, 0.5f});  // the wall (6, 1) ahead
    auto* slot = new VRKActuator();
    slot->iObjectType = kVRKTypeWallActuator;
    slot->iDMType = 3;
    slot->iValue = slot->bActive = 1;
    slot->iOrnament = 17;
    slot->iMap = 0;
    slot->SetPosition({6.0f, 1.0f, 0.5f});
    iw.e().AddObject(slot, 0, 6, 1);
    auto* item = new VRKItem();
    item->iObjectType = kVRKTypeWeapon;
    ASSERT_TRUE(VRK_TakeIntoHand(&iw.e(), item));
    iw.Click(8);
    EXPECT_EQ(iw.audio.Sounds(), std::vector<int>{1526});
    EXPECT_EQ(iw.e().GetHandObject(), item);

    iw.Click(107);
    EXPECT_EQ(iw.e().GetHandObject(), nullptr);
    EXPECT_TRUE(iw.e().GetTileList(0, 6, 1)->Contains(item));
    // The two niche places are kept apart: an item put down through zone 107 is not handed out
    // through zone 106.
    iw.Click(106);
    EXPECT_EQ(iw.e().GetHandObject(), nullptr) << "the lower place holds nothing";
    iw.Click(107);
    EXPECT_EQ(iw.e().GetHandObject(), item);
}

TEST(MouseInput, StepTurnsTheMovingZonesOffUntilItEnds) {
    InputWorld iw;
    iw.e().RefreshInterfaceZones(iw.party, false);
    iw.Click(12);
    EXPECT_FALSE(ClickZone_IsEnabled(49));
    iw.Click(49);  // no zone there while the step starts
    EXPECT_EQ(iw.e().iSelectedChampion, -1);
    // Twelve passes are enough to end the step: the party goes from row 3 to row 2, and the hand
    // zones answer again.
    iw.Pass(12);
    EXPECT_EQ(iw.party->GetTileY(), 2);
    EXPECT_TRUE(ClickZone_IsEnabled(49));
}

TEST(MouseInput, NoEngineOrPartyIsANoOp) {
    InputWorld iw;
    // The fixture's e() does not go through the installed pointer, so State can still read the
    // world while the callbacks find no engine.
    VRK_SetEngine(nullptr);
    iw.Click(12);
    VRK_UI_OnKey('5', 0, 0);
    VRK_UI_OnSpecialKey(104, 0, 0);
    EXPECT_EQ(iw.State(), "");
    VRK_SetEngine(&iw.e());
    // Now the engine is there but its player slot 0 is empty. The party object itself stays alive,
    // and it returns to the slot before State is asked.
    iw.e().SetPlayer(0, nullptr);
    iw.Click(12);
    VRKController_OnMouse(2, 0, kOffX, kOffY);
    VRK_UI_OnKey('5', 0, 0);
    iw.e().SetPlayer(0, iw.party);
    EXPECT_EQ(iw.State(), "");
}

// ---------------------------------------------------------------- the keys
TEST(KeyInput, GameKeysRunTheirCommands) {
    struct Case {
        unsigned char key;
        std::string want;
    };
    const Case cases[] = {
        {'1', "step -1,0"}, {'2', "step 0,1"}, {'3', "step 1,0"}, {'4', "turn -90"}, {'5', "step 0,-1"},
        {'6', "turn 90"},   {' ', "jump"},     {'7', ""},         {'8', ""},         {'9', ""},
        {'0', ""},          {'V', ""},         {'a', ""},         {'\r', ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        InputWorld iw;
        VRK_UI_OnKey(c.key, 0, 0);
        EXPECT_EQ(iw.State(), c.want);
        EXPECT_EQ(g_statusLine, "");
    }
}

TEST(KeyInput, OnlyTheLowByteOfAForwardedKeyCounts) {
    InputWorld iw;
    VRK_InstallEngineHooks(&iw.e());  // as the launch wires it
    // 0x100 | '5' is 0x135; cut to its low byte it is 0x35, the code of '5', so the party steps
    // forward.
    iw.e().ForwardKey(0x100 | '5', 0, 0);
    EXPECT_EQ(iw.State(), "step 0,-1");
}

TEST(KeyInput, ViewKeysChangeTheViewAndShowTheViewLine) {
    struct Case {
        int key;  // a character for 'v', else a special key
        bool special;
        int preset, fov;
        float pitch, eye;
        bool hold;
    };
    // The numbers for fov, pitch and eye are changes from the values read before the key, not
    // final values.
    const Case cases[] = {
        {100, true, 0, -1, 0.0f, 0.0f, false},  {102, true, 0, 1, 0.0f, 0.0f, false},
        {101, true, 0, 0, 1.0f, 0.0f, false},   {103, true, 0, 0, -1.0f, 0.0f, false},
        {104, true, 0, 0, 0.0f, 0.1f, true},    {105, true, 0, 0, 0.0f, -0.1f, true},
        {'v', false, 1, 0, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        InputWorld iw;
        VRK_View().iCameraPreset = 0;
        const double fov = VRK_View().dFieldOfViewY;
        const float pitch = iw.party->f3HeadRotation.x, eye = iw.party->f3EyePosition.z;
        iw.party->bHoldVertical = 0;
        if (c.special)
            VRK_UI_OnSpecialKey(c.key, 0, 0);
        else
            VRK_UI_OnKey(static_cast<unsigned char>(c.key), 0, 0);
        EXPECT_EQ(VRK_View().iCameraPreset, c.preset);
        char line[512];
        // Formatted after the key has run, so the status line has to describe the view as already
        // changed.
        ASSERT_TRUE(VRK_FormatViewInfo(line, sizeof line));
        EXPECT_EQ(g_statusLine, line);
        if (c.preset != 0) {
            // The field of view outlives the world, so it is put back on this early way out as
            // well as at the loop's end.
            VRK_View().dFieldOfViewY = fov;
            continue;  // the preset sets its own view
        }
        EXPECT_DOUBLE_EQ(VRK_View().dFieldOfViewY, fov + c.fov);
        EXPECT_FLOAT_EQ(iw.party->f3HeadRotation.x, pitch + c.pitch);
        EXPECT_FLOAT_EQ(iw.party->f3EyePosition.z, eye + c.eye);
        EXPECT_EQ(iw.party->bHoldVertical, c.hold ? 1 : 0);
        VRK_View().dFieldOfViewY = fov;
    }
    InputWorld iw;
    VRK_UI_OnSpecialKey(106, 0, 0);
    VRK_UI_OnSpecialKey(1, 0, 0);
    EXPECT_EQ(g_statusLine, "") << "other special keys are ignored";
}

TEST(KeyInput, NetworkKeyListenerSeamReachesTheGameKeys) {
    InputWorld iw;
    Network_SetKeyHandler(&VRK_UI_OnKey);
    VRK_UI_OnKey('4', 0, 0);
    EXPECT_EQ(iw.State(), "turn -90");
    Network_SetKeyHandler(nullptr);
}

TEST(KeyInput, SpaceAtAnIntroRequestsTheSkip) {
    struct Case {
        const char* what;
        unsigned char key;
        uint8_t waiting, fading;
        bool skip;
    };
    const Case cases[] = {
        {"space while an intro waits", ' ', 1, 0, true},
        {"space while a skip is under way", ' ', 1, 1, false},
        {"space with no intro waiting", ' ', 0, 0, false},
        {"another key", 'x', 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputWorld iw;
        // All three flags are set for each case, since the runtime state is shared and a request
        // made by one case would still stand in the next.
        VRK_Runtime().bIntroWait = c.waiting;
        VRK_Runtime().bIntroFading = c.fading;
        VRK_Runtime().bIntroSkipRequest = 0;
        VRKController_OnKeyboard(c.key, 0, 0);
        EXPECT_EQ(VRK_Runtime().bIntroSkipRequest != 0, c.skip);
        EXPECT_EQ(iw.State(), "") << "forwarding is off";
    }
    InputWorld iw;
    VRK_Runtime().bIntroForwardKeys = 1;
    VRKController_OnKeyboard('5', 0, 0);
    VRK_Runtime().bIntroForwardKeys = 0;
    EXPECT_EQ(iw.State(), "step 0,-1");
    VRK_Runtime().bIntroWait = VRK_Runtime().bIntroFading = VRK_Runtime().bIntroSkipRequest = 0;
}

// Runs in the child of the death test. 27 is ESC, whose callback must end the process; if it
// returned, this function would return too and the exit check would fail.
void QuitAfterALogLine(bool intro) {
    LogToFile(true);
    LogPrint("the last line before ESC\n");
    if (intro)
        VRKController_OnKeyboard(27, 0, 0);
    else
        VRK_UI_OnKey(27, 0, 0);
}

TEST(KeyInputDeathTest, EscapeLeavesWithCodeOneAndTheLogFlushed) {
    // Forked in place (death tests run before the others, with no threads
    // yet), so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool intro : {false, true}) {
        SCOPED_TRACE(intro ? "intro keyboard" : "game keyboard");
        qdltest::TempDir dir;
        EXPECT_EXIT(QuitAfterALogLine(intro), ::testing::ExitedWithCode(1), "");
        // The child wrote the file and is gone, so the parent finds the line only if it reached
        // the file before the exit.
        EXPECT_NE(dir.Read("logfile.txt").find("the last line before ESC"), std::string::npos);
    }
}

// -------------------------------------------------------------- the threads
TEST(InputThreads, SeededKeysAndClicksWhileTheEngineRuns) {
    InputWorld iw;
    const double fov = VRK_View().dFieldOfViewY;
    std::atomic<bool> stop{false};
    std::thread engineThread([&] {
        while (!stop) {
            iw.e().Tick();
            VRKEngine_PlayersPass(&iw.e());
            std::this_thread::yield();
        }
    });
    const unsigned char keys[] = {'1', '2', '3', '4', '5', '6', ' ', 'v', '7', 'V', 'q'};
    const int specials[] = {100, 101, 102, 103, 104, 105};
    // Seeds the draw of inputs again, apart from the seed that made the party; how the inputs meet
    // the passes still depends on the threads.
    VRK_SeedRand(4949);
    for (int i = 0; i < 1000; ++i) {
        switch (VRK_RandBelow(4)) {
            case 0: VRK_UI_OnKey(keys[VRK_RandBelow(int(sizeof keys))], 0, 0); break;
            case 1: VRK_UI_OnSpecialKey(specials[VRK_RandBelow(6)], 0, 0); break;
            case 2: {
                const int zone = VRK_RandBelow(kClickZoneCount);
                iw.Click(zone, VRK_RandBelow(3));
                break;
            }
            default: VRKController_OnPassiveMouseMotion(VRK_RandBelow(640), VRK_RandBelow(480)); break;
        }
        std::this_thread::yield();  // lets the passes run between the inputs
    }
    stop = true;
    // Joined before the world is checked, since the thread uses iw and stop by reference.
    engineThread.join();
    std::lock_guard<std::recursive_mutex> hold(iw.e().WorldMutex());
    // Lets a step or turn still under way finish; 12 passes were enough for a step in the test
    // above.
    iw.Pass(40);
    // The rule under test: whatever the inputs were, the square the party's position gives and the
    // square the engine finds it on must be the same.
    EXPECT_EQ(iw.e().FindPlayerAt(iw.party->iMap, iw.party->GetTileX(), iw.party->GetTileY()), iw.party);
    VRK_View().dFieldOfViewY = fov;
    VRK_View().iCameraPreset = 0;
}

}  // namespace
