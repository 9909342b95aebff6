// Console line reader on the thread "ServerUI_CharLoop".
#include "app/console_reader.h"

#include <strings.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "app/app_info.h"
#include "app/script_runner.h"
#include "core/log.h"
#include "host/server_ui.h"

namespace {

std::atomic<ConsoleCharSource> g_source{nullptr};

int ReadStandardInput() {
    unsigned char c = 0;
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) continue;
        return -1;  // end of input or a read error
    }
}

int NextChar() {
    ConsoleCharSource source = g_source.load();
    return source != nullptr ? source() : ReadStandardInput();
}

// How the reading of one line ended.
enum class LineEnd {
    kLineFeed,  // LF read (not stored)
    kEscape,    // ESC read (stored as the last character)
    kStopped,   // the UI run flag was found clear after a character
    kInputEnd,  // standard input ended
};

// Reads one line into buffer (kConsoleLineBuffer bytes). Characters past
// the buffer's last usable byte are dropped until the line ends, so an
// over-long line never becomes a second command.
LineEnd ReadLine(char* buffer) {
    int length = 0;
    for (;;) {
        int c = NextChar();
        if (c < 0) return LineEnd::kInputEnd;
        if (c != '\n' && length < kConsoleLineBuffer - 1) {
            buffer[length++] = static_cast<char>(c);
            buffer[length] = '\0';
        }
        if (c == '\n') return LineEnd::kLineFeed;
        if (c == 27) return LineEnd::kEscape;
        if (!ServerUI_IsRunning()) return LineEnd::kStopped;
    }
}

void PrintHelp() {
    LogColor(1, 7, 0, "Here is a list of possible commands with QDL console:\n");
    LogColor(1, 7, 0, "QUIT or EXIT\n");
    LogColor(1, 7, 0, "VERSION\n");
    LogColor(1, 7, 0, "USER\n");
    LogColor(1, 7, 0, "SCRIPT <scriptname>\n");
    LogColor(1, 7, 0, "OPEN MAP <map>\n");
}

// Runs one line; false when it was neither blank nor a comment and matched
// no command.
bool RunLine(const char* line) {
    ScriptRunner* runner = new ScriptRunner();
    runner->AppendLine(line);
    runner->Run();
    bool handled = runner->UnknownLines() == 0;
    delete runner;
    return handled;
}

void HandleLine(const char* line) {
    bool handled = true;
    // The words of the help work as it writes them, in any case.
    if (strcasecmp(line, "quit") == 0 || strcasecmp(line, "exit") == 0)
        ServerUI_Stop();
    else if (strcasecmp(line, "help") == 0)
        PrintHelp();
    else
        handled = RunLine(line);
    if (!handled)
        LogColor(1, 11, 0, "Unknown command or variable.\n");
    else
        LogPrint("\n");
}

}  // namespace

void ConsoleReader_SetCharSource(ConsoleCharSource source) { g_source.store(source); }

bool ServerUI_ConsoleLoop() {
    LogColor(1, 15, 0, "%sReady Master.\n", App_Prompt());
    char line[kConsoleLineBuffer];
    while (ServerUI_IsRunning()) {
        LogColor(1, 15, 0, "%s", App_Prompt());
        std::memset(line, 0, sizeof(line));
        LogResetColor();

        LineEnd end = ReadLine(line);
        if (end == LineEnd::kInputEnd) {
            // A last line without its line end still counts. Then a session
            // without a window ends as after "quit"; one whose window is open
            // (a launcher gives no terminal) goes on until ESC or the
            // window's close, with nothing more read here.
            if (line[0] != '\0') HandleLine(line);
            if (ServerUI_HasWindow() && ServerUI_IsRunning()) return false;
            ServerUI_Stop();
            break;
        }
        HandleLine(line);
    }

    ServerUI_WakeLoop();
    LogColor(1, 14, 0, "UI Service stopped.\n");
    LogTrace("SRVUI: Stopped.\n");
    ServerUI_Stop();
    return false;
}

void ServerUI_CharLoop(void*) { ServerUI_ConsoleLoop(); }

void ConsoleReader_Install() { ServerUI_SetCharLoop(&ServerUI_CharLoop); }
