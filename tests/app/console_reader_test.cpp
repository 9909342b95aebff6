// The console line reader on scripted input: the help list, the words that
// end the session, unknown lines, over-long lines, the end of input, and a
// stop from elsewhere while a line is being typed. The UI run flag comes
// from a UI loop that only idles (no SDL events).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/console_reader.h"
#include "core/sys_services.h"
#include "host/server_ui.h"
#include "support/test_support.h"

namespace {

using qdltest::Capture;
using qdltest::FindFrom;

// The characters the reader gets, and how many it took.
std::string g_input;
size_t g_taken = 0;
size_t g_stopAfter = std::string::npos;  // stops the UI after this many characters

int ScriptedChar() {
    if (g_taken >= g_input.size()) return -1;
    int c = static_cast<unsigned char>(g_input[g_taken++]);
    if (g_taken == g_stopAfter) ServerUI_Stop();
    return c;
}

class NoEvents : public UiEventSource {
public:
    bool Present() override { return false; }
    void EnableKeyEvents() override {}
    bool WaitEvent(SDL_Event* event) override {
        std::memset(event, 0, sizeof(*event));
        return false;
    }
    void ReadKeys(uint8_t* keys, int count) override { std::memset(keys, 0, count); }
    void ReadMouse(int* x, int* y) override { *x = *y = 0; }
    void Wake() override {}
};

class ConsoleReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerUI_SetEventSource(&events_);
        ServerUI_SetCharLoop(nullptr);
        ConsoleReader_SetCharSource(&ScriptedChar);
        Capture([] { ServerUI_Init(); });
    }
    void TearDown() override {
        ConsoleReader_SetCharSource(nullptr);
        ServerUI_SetEventSource(nullptr);
    }
    // Runs the reader on the input while an idle UI loop holds the run flag;
    // returns what the reader printed.
    std::string Session(const std::string& input, size_t stopAfter = std::string::npos) {
        g_input = input;
        g_taken = 0;
        g_stopAfter = stopAfter;
        Capture([] {
            ServerUI_Start();
            for (int i = 0; i < 2000 && !ServerUI_LoopActive(); ++i) SysSleep(1);
        });
        EXPECT_TRUE(ServerUI_LoopActive());
        std::string out = Capture([] { ServerUI_ConsoleLoop(); }).out;
        EXPECT_FALSE(ServerUI_IsRunning()) << "the reader stops the session when it ends";
        for (int i = 0; i < 2000 && ServerUI_LoopActive(); ++i) SysSleep(1);
        EXPECT_FALSE(ServerUI_LoopActive());
        return out;
    }
    NoEvents events_;
};

const char* const kUnknown = "Unknown command or variable.\n";

TEST_F(ConsoleReaderTest, LinesAndWhatTheyPrint) {
    struct Case {
        const char* what;
        std::string input;
        std::vector<std::string> inOrder;
        int unknown;
        const char* absent;
    };
    const Case cases[] = {
        {"help is a handled line",
         "help\nquit\n",
         {"Here is a list of possible commands with QDL console:\n", "QUIT or EXIT\n", "VERSION\n", "USER\n",
          "SCRIPT <scriptname>\n", "OPEN MAP <map>\n"},
         0,
         nullptr},
        {"the words work as the help writes them",
         "VERSION\nUSER\nQUIT\nuser\n",
         {"VRK:>Quandrel ", "VRK:>You are Anonymous\n", "UI Service stopped.\n"},
         0,
         "Anonymous\nVRK:>You are"},
        {"EXIT ends too", "EXIT\nuser\n", {"VRK:>Ready Master.\n"}, 0, "You are"},
        {"exit ends before the next line", "exit\nuser\n", {"VRK:>Ready Master.\n"}, 0, "You are"},
        {"blank lines and comments are no commands", "\n   \n-- note\nquit\n", {}, 0, nullptr},
        {"a last line without its line end still runs",
         "user",
         {"VRK:>You are Anonymous\n", "UI Service stopped.\n"},
         0,
         nullptr},
        {"empty input ends the session", "", {"VRK:>Ready Master.\nVRK:>", "UI Service stopped.\n"}, 0, nullptr},
        {"the end of input after a line", "user\n", {"VRK:>You are Anonymous\n", "UI Service stopped.\n"}, 0, nullptr},
        {"511 characters, then the rest is dropped", std::string(511, 'x') + "user\nquit\n", {kUnknown}, 1, "You are"},
        {"a line of exactly 511 characters",
         "user" + std::string(507, ' ') + "\nquit\n",
         {"VRK:>You are Anonymous\n"},
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        std::string out = Session(c.input);
        size_t at = out.find("VRK:>Ready Master.\n");
        ASSERT_EQ(at, 0u) << c.what << "\n" << out;
        for (const std::string& piece : c.inOrder) {
            size_t next = FindFrom(out, piece, at);
            ASSERT_NE(next, std::string::npos) << c.what << ": missing [" << piece << "]\n" << out;
            at = next;
        }
        EXPECT_EQ(qdltest::CountOf(out, kUnknown), size_t(c.unknown)) << c.what << "\n" << out;
        if (c.absent != nullptr) {
            EXPECT_EQ(out.find(c.absent), std::string::npos) << c.what << "\n" << out;
        }
    }
}

TEST_F(ConsoleReaderTest, QuitStopsReadingAtItsLine) {
    Session("quit\nuser\nversion\n");
    EXPECT_EQ(g_taken, 5u);
}

TEST_F(ConsoleReaderTest, StopFromElsewhereEndsAfterTheNextCharacter) {
    // The window's ESC clears the run flag while "user" is being typed: the
    // reader takes no further character and still handles what it has.
    std::string out = Session("user\nversion\n", 2);
    EXPECT_EQ(g_taken, 2u);
    EXPECT_EQ(qdltest::CountOf(out, kUnknown), 1u) << out;
    EXPECT_EQ(out.find("You are"), std::string::npos);
    EXPECT_NE(out.find("UI Service stopped.\n"), std::string::npos);
}

TEST_F(ConsoleReaderTest, EndOfInputLeavesASessionWithAWindowRunning) {
    // Started without a terminal while the editor window is open: the end
    // of input ends only the reader; the window's ESC or close ends the
    // session later.
    class OpenWindowEvents : public NoEvents {
    public:
        bool WindowOpen() override { return true; }
    } window;
    ServerUI_SetEventSource(&window);
    g_input = "user";
    g_taken = 0;
    g_stopAfter = std::string::npos;
    Capture([] {
        ServerUI_Start();
        for (int i = 0; i < 2000 && !ServerUI_LoopActive(); ++i) SysSleep(1);
    });
    std::string out = Capture([] { ServerUI_ConsoleLoop(); }).out;
    EXPECT_NE(out.find("VRK:>You are Anonymous\n"), std::string::npos) << out;
    EXPECT_TRUE(ServerUI_IsRunning());
    EXPECT_TRUE(ServerUI_LoopActive());
    EXPECT_EQ(out.find("UI Service stopped."), std::string::npos) << out;
    ServerUI_Stop();
    for (int i = 0; i < 2000 && ServerUI_LoopActive(); ++i) SysSleep(1);
    EXPECT_FALSE(ServerUI_LoopActive());
    ServerUI_SetEventSource(&events_);
}

TEST_F(ConsoleReaderTest, EscapeEndsALine) {
    std::string out = Session("us\x1buser\nquit\n");
    // "us<ESC>" is one (unknown) line, "user" the next.
    EXPECT_EQ(qdltest::CountOf(out, kUnknown), 1u) << out;
    EXPECT_LT(out.find(kUnknown), out.find("VRK:>You are Anonymous\n"));
}

}  // namespace
