// Fuzz target: script lines from outside. Splits each line with the
// interpreter's formats into buffers of exactly their sizes (so any write
// past a word buffer is caught), and runs the number and quote functions
// on every word. Scripts without the words that write or read files, open
// windows or run other scripts also go through a whole runner.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "core/zfile.h"

namespace {

void Split(const std::string& line, const char* format, const std::vector<size_t>& sizes) {
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<ScanTarget> targets;
    for (size_t size : sizes) {
        buffers.emplace_back(new char[size]());
        targets.push_back({buffers.back().get(), size});
    }
    int taken = ScanWords(line.c_str(), format, targets.data(), static_cast<int>(targets.size()));
    for (int i = 0; i < taken; ++i) {
        char* word = targets[static_cast<size_t>(i)].text;
        size_t n = std::strlen(word);
        if (n >= targets[static_cast<size_t>(i)].size) __builtin_trap();
        (void)ParseNumber(word);
        std::string a(word), b(word);
        Unquote(a.data(), true);
        UnquoteUnescape(b.data());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        line = line.substr(0, std::strlen(line.c_str()));  // a line ends at its first NUL
        Split(line, "%s %s %s %s %s %s %s %s %s", {32, 32, 256, 256, 256, 256, 256, 256, 256});
        Split(line, "%s %s category %s index %s type %s internal %s %s %s value %s %s",
              {32, 32, 8, 8, 32, 8, 8, 8, 128, 64});
        Split(line, "%s %s %s\n", {32, 32, 128});
        Split(line, "%s", {1});
        start = end + 1;
    }
    static const char* const kTouchesFiles[] = {"file",      "run",    "save", "end", "dump", "convert",
                                                "transcode", "export", "load", "use", "open", "quickload"};
    bool touches = false;
    for (const char* word : kTouchesFiles) touches = touches || text.find(word) != std::string::npos;
    if (!touches) {
        ZFile script;
        if (size > 0) script.Write(data, static_cast<uint32_t>(size));
        script.Finish();
        ScriptRunner runner;
        runner.SetQuiet(true);
        runner.RunStream(&script);
    }
    return 0;
}
