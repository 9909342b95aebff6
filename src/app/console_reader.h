// The console line reader: how a user types commands into the running
// program. The UI loop starts it on the thread "ServerUI_CharLoop" so that
// the console and the editor window take input at the same time. It prints
// the prompt, reads one line from standard input, answers "help" itself,
// stops the session on "quit" or "exit", and hands every line but those two
// to a new ScriptRunner as a one-line script.
#pragma once

// A line holds at most kConsoleLineBuffer - 1 characters; the rest of a
// longer line is dropped up to its line end.
constexpr int kConsoleLineBuffer = 512;

// Thread procedure: runs ServerUI_ConsoleLoop. The parameter is not used.
void ServerUI_CharLoop(void* unused);

// Reads and runs console lines while the UI run flag is set; at the end of
// standard input it handles the partial line and, when no window is open,
// stops the session as "quit" does. Afterwards it wakes the UI loop, prints
// "UI Service stopped." and stops the UI service. With the window open the
// end of input only ends the reader: the session goes on until ESC or the
// window's close. Returns false.
bool ServerUI_ConsoleLoop();

// Where the reader takes its characters: the next byte (0-255), or -1 at
// the end of input. Null restores standard input.
using ConsoleCharSource = int (*)();
void ConsoleReader_SetCharSource(ConsoleCharSource source);

// Registers ServerUI_CharLoop as the reader the UI loop starts.
void ConsoleReader_Install();
