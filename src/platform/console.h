// Console text colour for the two standard streams. A colour setting is one
// attribute byte: foreground in the low four bits, background in the high
// four, in the 16-colour console palette (1 blue, 2 green, 4 red, 8 bright).
// It reaches a terminal as an ANSI SGR sequence; a stream that is not a
// terminal (a pipe, a file) never receives escape codes.
#pragma once

#include <cstdio>
#include <string>

// Remembers the attribute and writes it to stdout and stderr where each is a
// terminal. stdout is flushed first so that colours and text stay in order.
void ConsoleSetColor(int attribute);

// Which streams a colour sequence goes to now: each only where it is a
// terminal, and only stdout when both are the same terminal. Looks at what
// the descriptors refer to, as every colour change does.
struct ConsoleColorTargets {
    bool out = false;
    bool err = false;
};
ConsoleColorTargets ConsoleTargetsNow();

// Remembers the attribute as the current one without writing anything (for
// a caller that writes the sequences itself, from ConsoleTargetsNow).
void ConsoleRememberColor(int attribute);

// The attribute last set (0x07 until something sets one).
int ConsoleCurrentColor();

// The SGR sequence for an attribute; 0x07 (7 on 0) is the plain reset "\x1b[0m".
std::string ConsoleAnsiSequence(int attribute);

// True when the stream is attached to a terminal.
bool ConsoleIsTerminal(FILE* stream);
