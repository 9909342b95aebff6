// What an engine owns: its definition tables, random source, click zones,
// view settings, hand icons and client interface are its own, so an engine
// starts clean without any reset, and two engines in one process each keep
// and tick their own world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/resource_registry.h"
#include "engine/world/vrk_click_zones.h"
#include "engine/world/vrk_client_interface.h"
#include "engine/world/vrk_network_queue.h"
#include "engine/world/vrk_view_switches.h"
#include "engine_fixture.h"
#include "recording_audio.h"

using namespace vrkfix;

namespace {

// The source is taken by reference, so each call moves it on by n draws. A copy would repeat the
// same numbers.
std::vector<int> Draws(VRKRandomSource& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

TEST(EngineOwnership, AnEngineStartsCleanWithoutResets) {
    {
        // Whatever this engine is given goes with it.
        VRKEngine first;
        first.Definitions().RegisterCreatureDef(5, "master", "Mummy", "Mummy", "creatures", 1);
        // The free function names no engine and reaches this one only because it is current. The
        // creature row above goes in through the engine itself, so both ways of writing are
        // covered.
        RegisterImageDef("master", "splash", "interface", "Splash", "Splash", 1);  // the current engine's
        ClickZone_Define(7, 10, 10, 20, 20, 1, 1);
        VRK_SwitchTorchLight(&first);
        first.View().bInventoryShown = 1;
        first.iHandIconImage = -1;
        VRKClientInterface::GetInstance()->SetEngine(&first);
        // These asserts show that the first engine really held the data. Without them the checks
        // for an empty second engine could pass because nothing had ever been stored.
        ASSERT_EQ(VRK_CurrentEngine(), &first);
        ASSERT_STREQ(GetCreatureDef(5, 0)->szName, "Mummy");
        ASSERT_EQ(GetRegisteredImageCount(), 1);
    }
    VRKEngine e;
    // The current engine was destroyed with the block above, and the next one built takes its
    // place, so the free lookups below read e.
    EXPECT_EQ(VRK_CurrentEngine(), &e);
    EXPECT_EQ(e.Definitions().GetCreatureDef(5, 0)->szName, nullptr);
    EXPECT_EQ(GetCreatureDef(5, 0)->szName, nullptr);
    EXPECT_EQ(GetRegisteredImageCount(), 0);
    EXPECT_EQ(FindImageDef("splash"), nullptr);
    EXPECT_FALSE(ClickZone_IsEnabled(7));
    EXPECT_EQ(ClickZone_HitTest(15, 15, 0), 0);
    // Clean does not mean all zero: the torch light starts at 1, and the hand icon fields start at
    // their AtLoad constants.
    EXPECT_EQ(e.View().bTorchLight, 1);
    EXPECT_EQ(e.View().bInventoryShown, 0);
    EXPECT_EQ(e.View().dFieldOfViewY, 45.0);
    EXPECT_EQ(e.iHandIconImage, kVRKHandIconImageAtLoad);
    EXPECT_EQ(e.iHandIconMask, kVRKHandIconMaskAtLoad);
    EXPECT_EQ(VRKClientInterface::GetInstance(), &e.ClientInterface());
    // The interface belongs to the engine, but its own engine pointer starts as null until
    // SetEngine is called, as was done for the first engine.
    EXPECT_EQ(e.ClientInterface().GetEngine(), nullptr);
    EXPECT_EQ(e.GetTickCount(), 0);
}

TEST(EngineOwnership, TwoEnginesEachTickTheirOwnWorld) {
    ProbeSet set;
    TwoMapWorld a, b;  // a is built first: the current engine
    ASSERT_EQ(VRK_CurrentEngine(), &a.engine);
    TwoMapWorld* worlds[2] = {&a, &b};
    std::vector<Probe<VRKObject>*> creatures;
    for (TwoMapWorld* w : worlds) {
        auto* party = AddAt<VRKPlayer>(set, w->engine, 0, 2, 2);
        w->engine.SetPlayer(0, party);
        // The creatures go in by world, so creatures[0] belongs to a and creatures[1] to b in the
        // checks below.
        creatures.push_back(AddAt<VRKObject>(set, w->engine, 0, 3, 3, kVRKClassCreature));
    }
    EXPECT_EQ(creatures[0]->GetEngine(), &a.engine);
    EXPECT_EQ(creatures[1]->GetEngine(), &b.engine);

    for (int i = 0; i < 3; ++i) a.engine.Tick();
    b.engine.Tick();
    EXPECT_EQ(a.engine.GetTickCount(), 3);
    EXPECT_EQ(b.engine.GetTickCount(), 1);
    EXPECT_EQ(creatures[0]->updates, 3);
    EXPECT_EQ(creatures[1]->updates, 1);

    // One engine's switches, tables and random draws leave the other's alone.
    b.engine.bCreatureUpdates = 0;
    a.engine.Tick();
    b.engine.Tick();
    // a's creature goes from 3 updates to 4, while b's stays at 1 although b ticked as well,
    // because only b holds its creatures.
    EXPECT_EQ(creatures[0]->updates, 4);
    EXPECT_EQ(creatures[1]->updates, 1);
    // The switches take the engine as an argument, so they act on b while a is the current one.
    VRK_SwitchNoClip(&b.engine);
    VRK_SwitchPermanentLight(&b.engine);
    EXPECT_EQ(a.engine.bNoClip, 0);
    EXPECT_EQ(b.engine.bNoClip, 1);
    EXPECT_EQ(a.engine.View().bPermanentLight, 0);
    EXPECT_EQ(b.engine.View().bPermanentLight, 1);
    b.engine.Definitions().RegisterSpellDef(3, "master", "Fireball", "spells/fireball", "SFIRBALL", 1);
    EXPECT_EQ(b.engine.Definitions().FindSpellDefIndex("SFIRBALL"), 3);
    EXPECT_EQ(a.engine.Definitions().FindSpellDef("SFIRBALL"), nullptr);
    EXPECT_EQ(FindSpellDef("SFIRBALL"), nullptr) << "the free lookups read the current engine, a";
    // An object reads the tables of its own engine.
    b.engine.Definitions().RegisterItemDef(10, 1, "master", "Waterskin", "waterskin", "misc/waterskin", 0);
    // The item stands in b while a is current, and a has no row (10, 1). Finding the waterskin
    // therefore shows that the lookup goes through the object's own engine. The miscellaneous type
    // with sub type 1 leads to that row.
    auto* skin = AddAt<VRKItem>(set, b.engine, 0, 4, 4);
    skin->iObjectType = kVRKTypeMiscellaneous;
    skin->iDMNativeSubType = 1;
    EXPECT_EQ(GetObjectItemDef(skin), b.engine.Definitions().GetItemDef(10, 1));
    EXPECT_STREQ(GetObjectItemDef(skin)->szItemName, "waterskin");
    a.engine.Random().Seed(42);
    // Both sources are seeded before either is drawn from. If they shared one state, b's four
    // draws would be the fifth to eighth of the sequence and differ from a's.
    b.engine.Random().Seed(42);
    const std::vector<int> first = Draws(a.engine.Random(), 4);
    EXPECT_EQ(Draws(b.engine.Random(), 4), first);
    (void)Draws(b.engine.Random(), 3);
    a.engine.Random().Seed(42);
    EXPECT_EQ(Draws(a.engine.Random(), 4), first);
}

struct TextQueue : VRKNetworkQueue {
    std::vector<std::string> texts;
    // The text is copied into a string, so the caller's pointer need only last for the call. The
    // true returned here is what Network_QueueMessage reports below.
    bool Queue(const char* text) override {
        texts.push_back(text);
        return true;
    }
};

TEST(EngineOwnership, TheWorldsSeamsAndSerialsAreEachEnginesOwn) {
    VRKEngine a;
    VRKEngine b;
    // Remembered and put back at the end, because the current engine is process-wide state that
    // this test changes several times.
    VRKEngine* before = VRK_CurrentEngine();
    VRK_SetCurrentEngine(&a);
    TextQueue queue;
    {
        // What the free functions install goes to the current engine only.
        RecordingAudio audio;
        VRK_SetNetworkQueue(&queue);
        // No install call is needed for the audio: constructing the RecordingAudio was enough to
        // make it a's backend, a being current at that moment.
        EXPECT_EQ(a.xAudioBackend.load(), &audio);
        EXPECT_EQ(b.xAudioBackend.load(), nullptr);
        EXPECT_EQ(a.xNetworkQueue.load(), &queue);
        EXPECT_EQ(b.xNetworkQueue.load(), nullptr);
        EXPECT_TRUE(Network_QueueMessage("[C001X02Y03]"));
        AudioSystem_PlaySoundAt(1502, 0, 2, 3, 100, 0);
        EXPECT_EQ(audio.calls.size(), 1u);
        VRK_SetCurrentEngine(&b);
        // With no queue set on b the message is refused. It does not fall through to a's queue,
        // which is why only the first text is found there afterwards.
        EXPECT_FALSE(Network_QueueMessage("[C002X02Y03]"));
        EXPECT_FALSE(AudioSystem_PlaySoundAt(1502, 0, 2, 3, 100, 0)) << "b answers with its null backend";
        EXPECT_EQ(audio.calls.size(), 1u);
        // a is made current again before the recording backend goes out of scope; the check after
        // the block expects a's backend pointer to be null by then.
        VRK_SetCurrentEngine(&a);
    }
    EXPECT_EQ(a.xAudioBackend.load(), nullptr);
    EXPECT_EQ(queue.texts, std::vector<std::string>{"[C001X02Y03]"});
    // The queue is a local declared after the engines and dies before them, so a must let go of it
    // first. This works on a because a is current here.
    VRK_SetNetworkQueue(nullptr);

    // Objects and lists take their numbers from the current engine's serials.
    const int nextOfA = a.iInternalSerial.load();
    // The starting values are read, not assumed to be 0, since lists draw from the same serials
    // and may already have used some.
    const int nextOfB = b.iInternalSerial.load();
    {
        VRKObject first;
        VRKObject second;
        EXPECT_EQ(first.iInternalID, nextOfA);
        EXPECT_EQ(second.iInternalID, nextOfA + 1);
    }
    VRK_SetCurrentEngine(&b);
    {
        VRKObject third;
        EXPECT_EQ(third.iInternalID, nextOfB);
    }
    // Numbers are not handed back: both objects are gone by now, yet a's serial stays two further
    // on. b's moved by one, for the object made while b was current.
    EXPECT_EQ(a.iInternalSerial.load(), nextOfA + 2);
    EXPECT_EQ(b.iInternalSerial.load(), nextOfB + 1);
    VRK_SetCurrentEngine(before);
}

// A library's per-engine state: built once on first use, one per engine,
// deleted when its engine goes.
struct CountedComponent : VRKEngineComponent {
    static constexpr int kKind = kVRKComponentTest;
    // Counts instances over all engines together, so a component left over from elsewhere would
    // upset the expected 0, 2 and 0 below.
    static inline int live = 0;
    explicit CountedComponent(VRKEngine& e) : engine(&e) { ++live; }
    ~CountedComponent() override { --live; }
    VRKEngine* engine;
    int value = 0;
};

TEST(EngineOwnership, ComponentsArePerEngineAndGoWithIt) {
    {
        VRKEngine a;
        VRKEngine b;
        // Both engines exist and still no component does: construction waits for the first
        // Component call on each engine.
        EXPECT_EQ(CountedComponent::live, 0);
        a.Component<CountedComponent>().value = 7;
        EXPECT_EQ(&a.Component<CountedComponent>(), &a.Component<CountedComponent>());
        EXPECT_EQ(a.Component<CountedComponent>().engine, &a);
        // This call builds b's component, whose value is 0 and not the 7 stored in a's.
        EXPECT_EQ(b.Component<CountedComponent>().value, 0);
        EXPECT_EQ(b.Component<CountedComponent>().engine, &b);
        EXPECT_EQ(CountedComponent::live, 2);
    }
    // Checked after the block, because the components are deleted by the destructors of their
    // engines.
    EXPECT_EQ(CountedComponent::live, 0);
}

}  // namespace
