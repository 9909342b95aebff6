// Command-line options: exact, case-sensitive words, first match wins.
#include "app/app_args.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/zmem.h"

// Overwrites the whole record without releasing its old strings, so a record already in use must
// go through App_ReleaseArgStrings first. The argv array is borrowed, not copied.
void App_InitArgs(AppArgs* args, unsigned int argc, char** argv) {
    if (args == nullptr) return;
    *args = AppArgs{};
    // A null argv forces the count to 0, so argc never promises words that cannot be read.
    args->argc = argv != nullptr ? argc : 0;
    args->argv = argv;
}

// *field must be null or hold a block that ZReleaseMem accepts, because the old value is released
// here without a validity check.
bool App_SetArgString(char** field, const char* value) {
    if (field == nullptr || value == nullptr) return false;
    size_t len = std::strlen(value);
    // The size is passed as an int with one byte added for the terminator; the longest accepted
    // text, 0x7FFFFFFE characters, asks for exactly 0x7FFFFFFF bytes.
    if (len >= 0x7FFFFFFF) return false;
    char* copy = static_cast<char*>(ZRequestMem(static_cast<int>(len) + 1, 1));
    if (copy == nullptr) return false;
    std::memcpy(copy, value, len + 1);
    // The old block goes only after the copy is complete, so a failed request keeps the old value
    // and value may point into *field itself.
    if (*field != nullptr) ZReleaseMem(*field);
    *field = copy;
    return true;
}

void App_ReleaseArgStrings(AppArgs* args) {
    if (args == nullptr) return;
    char** fields[] = {&args->inputDir, &args->outputDir, &args->mode, &args->inputFile, &args->scriptFile};
    for (char** f : fields) {
        // Pointers that ZIsValidPointer rejects are dropped without a release, and clearing each
        // field makes a second call harmless.
        if (*f != nullptr && ZIsValidPointer(*f)) ZReleaseMem(*f);
        *f = nullptr;
    }
}

namespace {

enum class Opt {
    Mode,
    InputDir,
    OutputDir,
    InputFile,
    Log,
    Script,
    SkipUi,
    Version,
    Background,
    Scale,
    Dsb,
    Debug,
    None
};

Opt Classify(const char* w) {
    struct Row {
        const char* word;
        Opt opt;
    };
    static const Row rows[] = {
        {"-m", Opt::Mode},        {"-din", Opt::InputDir}, {"-dout", Opt::OutputDir},
        {"-fin", Opt::InputFile}, {"-log", Opt::Log},      {"-sin", Opt::Script},
        {"-soff", Opt::SkipUi},   {"-v", Opt::Version},    {"-bg", Opt::Background},
    };
    for (const Row& r : rows) {
        if (std::strcmp(w, r.word) == 0) return r.opt;
    }
    // Accepts "-x1" to "-x9" only; "-x0" and "-x10" end up as None. The tests run left to right
    // and stop at the terminator, so short words such as "-" are not read past their end.
    if (w[0] == '-' && w[1] == 'x' && w[2] >= '1' && w[2] <= '9' && w[3] == '\0') return Opt::Scale;
    if (std::strcmp(w, "-dsb") == 0) return Opt::Dsb;
    if (std::strcmp(w, "-debug") == 0) return Opt::Debug;
    return Opt::None;
}

// Decides whether the parser steps over one word or two. An option listed here needs its case in
// the parser's second switch, any other in the first.
bool TakesValue(Opt o) {
    switch (o) {
        case Opt::Mode:
        case Opt::InputDir:
        case Opt::OutputDir:
        case Opt::InputFile:
        case Opt::Script:
        case Opt::Version:
        case Opt::Background:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool App_ParseCommandLine(AppArgs* args) {
    if (args == nullptr || args->argv == nullptr) return true;
    unsigned int i = 1;
    while (i < args->argc) {
        const char* w = args->argv[i];
        if (w == nullptr) {
            ++i;
            continue;
        }
        Opt o = Classify(w);
        if (!TakesValue(o)) {
            switch (o) {
                case Opt::Log:
                    LogToFile(true);
                    break;
                case Opt::SkipUi:
                    args->skipUiLoop = true;
                    break;
                case Opt::Scale:
                    // Classify has checked the digit, so the result is 1 to 9.
                    args->exportScale = w[2] - '0';
                    break;
                case Opt::Dsb:
                    args->dsbFlag = true;
                    break;
                case Opt::Debug:
                    args->debug = true;
                    break;
                default:
                    break;
            }
            ++i;
            continue;
        }
        if (i + 1 >= args->argc) return false;
        // The value is taken unclassified: in "-din -log" the directory becomes "-log" and logging
        // stays off.
        const char* v = args->argv[i + 1];
        if (v != nullptr) {
            switch (o) {
                case Opt::Mode:
                    App_SetArgString(&args->mode, v);
                    break;
                case Opt::InputDir:
                    App_SetArgString(&args->inputDir, v);
                    break;
                case Opt::OutputDir:
                    App_SetArgString(&args->outputDir, v);
                    break;
                case Opt::InputFile:
                    App_SetArgString(&args->inputFile, v);
                    break;
                case Opt::Script:
                    App_SetArgString(&args->scriptFile, v);
                    break;
                case Opt::Version: {
                    // Starting from the current numbers lets "-v 2" change the major part and keep
                    // the minor one.
                    int major = args->versionMajor, minor = args->versionMinor;
                    int n = std::sscanf(v, "%d.%d", &major, &minor);
                    if (n >= 1) args->versionMajor = major;
                    if (n >= 2) args->versionMinor = minor;
                    break;
                }
                case Opt::Background: {
                    unsigned int colour = 0;
                    // "#FF8000" gives 0xFF8000, red in the highest byte. Text that does not match
                    // keeps the earlier colour, yet the flag below is still set.
                    if (std::sscanf(v, "#%06X", &colour) == 1) args->backgroundColour = colour;
                    args->hasBackgroundColour = true;
                    break;
                }
                default:
                    break;
            }
        } else if (o == Opt::Background) {
            args->hasBackgroundColour = true;
        }
        i += 2;
    }
    return true;
}
