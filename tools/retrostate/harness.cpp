// A minimal libretro frontend: loads a core .so with dlopen, runs a cartridge
// for a number of frames without video, audio or input, and moves the core's
// savestate (retro_serialize / retro_unserialize) in and out of files.
//
//   harness save CORE.so ROM.sfc OUT.state [frames]
//   harness load-and-peek CORE.so ROM.sfc IN.state [--frames N] ADDR...
//   harness locate STATE
//   harness poke IN.state OUT.state OFFSET VALUE
//   harness romsum ROM.sfc
//   harness unwrap RETROARCH.state OUT.state
//   harness save-any CORE.so ROM OUT.state [frames]
//   harness peek-memory CORE.so ROM IN.state [--frames N] system|save|bus OFFSET...
//
// save-any and peek-memory work with any console's core: the state as the core writes
// it after the frames, and bytes of the core's system RAM (RETRO_MEMORY_SYSTEM_RAM: a
// Game Boy's work RAM, a NES's 2 KiB), of its battery RAM (RETRO_MEMORY_SAVE_RAM) or at
// bus addresses of its memory map, after it loaded a state and ran.
//
// ADDR is a work-RAM address, either an offset from $7E0000 (0x2000) or the
// full bus address (0x7E2000, $7E2000). Numbers take 0x / $ for hex.
// QB_RETRO_VERBOSE=1 prints every environment call the core makes.

#include <libretro.h>
#include <zlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Work RAM is 128 KiB on the bus from $7E0000 to $7FFFFF; wram() and wramOffset hold the core's
// system RAM and the given addresses to this size.
constexpr uint32_t kWramBase = 0x7E0000;
constexpr size_t kWramSize = 0x20000;

// Counts as set only when present, non-empty and not "0"; it is read again on each call.
bool verbose() {
    const char *v = std::getenv("QB_RETRO_VERBOSE");
    return v && *v && std::strcmp(v, "0") != 0;
}

// Each error path ends here with exit status 1. std::exit does not unwind the stack, so a live
// Core's destructor does not run, but the atexit hook that removes the temporary directory still
// does.
[[noreturn]] void fail(const std::string &msg) {
    std::fprintf(stderr, "harness: %s\n", msg.c_str());
    std::exit(1);
}

Bytes readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot open " + path);
    // Reads the whole file into memory; an empty file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string &path, const Bytes &data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create " + path);
    out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
    if (!out) fail("cannot write " + path);
}

// Accepts a "0x", "0X" or "$" prefix for hex and decimal otherwise: "$7E2000" and "0x7E2000" both
// give 0x7E2000.
unsigned long parseNumber(const std::string &text) {
    std::string digits = text;
    int base = 10;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
        digits = digits.substr(2);
        base = 16;
    } else if (!digits.empty() && digits[0] == '$') {
        digits = digits.substr(1);
        base = 16;
    }
    char *end = nullptr;
    unsigned long value = std::strtoul(digits.c_str(), &end, base);
    // Empty digits must be rejected separately, because strtoul on "" leaves end at the
    // terminating NUL, and so would "0x" or "$" on their own.
    if (digits.empty() || *end != '\0') fail("not a number: " + text);
    return value;
}

// Work-RAM offset from either form of address.
size_t wramOffset(const std::string &text) {
    // Both forms reduce to the same offset: 0x7E2000 becomes 0x2000 and 0x2000 stays as it is,
    // while 0x20000 lies in neither range and fails.
    unsigned long a = parseNumber(text);
    if (a >= kWramBase && a < kWramBase + kWramSize) a -= kWramBase;
    if (a >= kWramSize) fail("not a work-RAM address: " + text);
    return a;
}

// ---- the core --------------------------------------------------------------

std::string g_systemDir;

// The core's memory map (RETRO_ENVIRONMENT_SET_MEMORY_MAPS), for cores that expose a
// console's memory only by its bus addresses (mGBA's Game Boy work RAM).
struct Mapped {
    // Already advanced by the descriptor's offset, so ptr addresses the byte at bus address start.
    uint8_t *ptr;
    size_t start;
    size_t length;
};
// Filled by RETRO_ENVIRONMENT_SET_MEMORY_MAPS and read only by peek-memory's bus mode; entries
// from repeated calls accumulate.
std::vector<Mapped> g_memoryMap;

// Drops the core's debug and info messages unless QB_RETRO_VERBOSE is set; warnings and errors
// always reach stderr.
void logPrintf(enum retro_log_level level, const char *fmt, ...) {
    if (level < RETRO_LOG_WARN && !verbose()) return;
    std::va_list args;
    va_start(args, fmt);
    std::fputs("core: ", stderr);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}

// Returning false tells the core that the frontend does not support the command.
bool answer(unsigned cmd, void *data) {
    switch (cmd) {
    case RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY:
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
        *static_cast<const char **>(data) = g_systemDir.c_str();
        return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return true;  // frames are dropped, so every format is acceptable
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        static_cast<retro_log_callback *>(data)->log = logPrintf;
        return true;
    // Allowing dupes lets the core skip frames it repeats, which costs nothing here since
    // videoRefresh discards every frame.
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
        *static_cast<bool *>(data) = true;
        return true;
    case RETRO_ENVIRONMENT_SET_MEMORY_MAPS: {
        const auto *map = static_cast<const retro_memory_map *>(data);
        for (unsigned i = 0; i < map->num_descriptors; ++i) {
            const retro_memory_descriptor &d = map->descriptors[i];
            // Skips descriptors without memory or length and those using a select mask, so the bus
            // lookup only has to test start and length.
            if (d.ptr && d.len && !d.select)
                g_memoryMap.push_back({static_cast<uint8_t *>(d.ptr) + d.offset, d.start, d.len});
        }
        return true;
    }
    default:
        return false;
    }
}

// Wraps answer and, in verbose mode, logs each command number once; the mask drops the high flag
// bits such as RETRO_ENVIRONMENT_EXPERIMENTAL.
bool environment(unsigned cmd, void *data) {
    bool answered = answer(cmd, data);
    if (verbose()) {
        static std::vector<unsigned> told;
        if (std::find(told.begin(), told.end(), cmd) == told.end()) {
            told.push_back(cmd);
            std::fprintf(stderr, "env: command %u %s\n", cmd & 0xFFFF,
                         answered ? "answered" : "unanswered");
        }
    }
    return answered;
}

void videoRefresh(const void *, unsigned, unsigned, size_t) {}
void audioSample(int16_t, int16_t) {}
// Reports every frame as consumed so the core does not wait on audio.
size_t audioBatch(const int16_t *, size_t frames) { return frames; }
void inputPoll() {}
// Returns 0 for every query, so no button is ever held.
int16_t inputState(unsigned, unsigned, unsigned, unsigned) { return 0; }

// Holds one loaded core with one game for the life of a command. The constructor follows the
// libretro order: bind the symbols, check the API version, install the callbacks, init, then load
// the game.
struct Core {
    void *handle = nullptr;
    void (*init)() = nullptr;
    void (*deinit)() = nullptr;
    unsigned (*apiVersion)() = nullptr;
    void (*getSystemInfo)(retro_system_info *) = nullptr;
    void (*setEnvironment)(retro_environment_t) = nullptr;
    void (*setVideoRefresh)(retro_video_refresh_t) = nullptr;
    void (*setAudioSample)(retro_audio_sample_t) = nullptr;
    void (*setAudioSampleBatch)(retro_audio_sample_batch_t) = nullptr;
    void (*setInputPoll)(retro_input_poll_t) = nullptr;
    void (*setInputState)(retro_input_state_t) = nullptr;
    bool (*loadGame)(const retro_game_info *) = nullptr;
    void (*unloadGame)() = nullptr;
    void (*run)() = nullptr;
    size_t (*serializeSize)() = nullptr;
    bool (*serialize)(void *, size_t) = nullptr;
    bool (*unserialize)(const void *, size_t) = nullptr;
    void *(*memoryData)(unsigned) = nullptr;
    size_t (*memorySize)(unsigned) = nullptr;

    Bytes rom;  // must outlive the loaded game for cores that keep the pointer

    // Looks up one exported symbol and fails with its name if the core lacks it, so a missing
    // function stops the run before any call.
    template <typename F>
    void bind(F &fn, const char *name) {
        fn = reinterpret_cast<F>(dlsym(handle, name));
        if (!fn) fail(std::string("core lacks ") + name);
    }

    Core(const std::string &corePath, const std::string &romPath) {
        handle = dlopen(corePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) fail(std::string("dlopen: ") + dlerror());
        bind(init, "retro_init");
        bind(deinit, "retro_deinit");
        bind(apiVersion, "retro_api_version");
        bind(getSystemInfo, "retro_get_system_info");
        bind(setEnvironment, "retro_set_environment");
        bind(setVideoRefresh, "retro_set_video_refresh");
        bind(setAudioSample, "retro_set_audio_sample");
        bind(setAudioSampleBatch, "retro_set_audio_sample_batch");
        bind(setInputPoll, "retro_set_input_poll");
        bind(setInputState, "retro_set_input_state");
        bind(loadGame, "retro_load_game");
        bind(unloadGame, "retro_unload_game");
        bind(run, "retro_run");
        bind(serializeSize, "retro_serialize_size");
        bind(serialize, "retro_serialize");
        bind(unserialize, "retro_unserialize");
        bind(memoryData, "retro_get_memory_data");
        bind(memorySize, "retro_get_memory_size");

        if (apiVersion() != RETRO_API_VERSION) fail("core speaks another libretro API version");

        // mkdtemp replaces the X's in place; the atexit hook's rmdir removes the directory only if
        // the core left it empty.
        char dirTemplate[] = "/tmp/qb-retro-XXXXXX";
        if (!mkdtemp(dirTemplate)) fail("mkdtemp failed");
        g_systemDir = dirTemplate;
        std::atexit([] { rmdir(g_systemDir.c_str()); });

        // The callbacks are set before init, as libretro requires.
        setEnvironment(environment);
        setVideoRefresh(videoRefresh);
        setAudioSample(audioSample);
        setAudioSampleBatch(audioBatch);
        setInputPoll(inputPoll);
        setInputState(inputState);
        init();

        // Zero-initialised, so names the core leaves null print as "?".
        retro_system_info sys{};
        getSystemInfo(&sys);
        std::fprintf(stderr, "core: %s %s\n", sys.library_name ? sys.library_name : "?",
                     sys.library_version ? sys.library_version : "?");

        rom = readFile(romPath);
        // Both the path and the data in memory are passed, so cores that read either can load the
        // game.
        retro_game_info game{};
        game.path = romPath.c_str();
        game.data = rom.data();
        game.size = rom.size();
        if (!loadGame(&game)) fail("retro_load_game refused " + romPath);
    }

    ~Core() {
        // Unloads before deinit, the reverse of the constructor's order.
        unloadGame();
        deinit();
        // The core stays mapped: some cores leave threads or atexit hooks behind.
    }

    void runFrames(unsigned long n) {
        // With n of 0 the core does not run.
        for (unsigned long i = 0; i < n; ++i) run();
    }

    // Specific to the SNES work RAM: it fails unless the core's system RAM is exactly 128 KiB,
    // which is why save-any and peek-memory do not use it.
    const uint8_t *wram() {
        auto *p = static_cast<const uint8_t *>(memoryData(RETRO_MEMORY_SYSTEM_RAM));
        if (!p) fail("core exposes no RETRO_MEMORY_SYSTEM_RAM");
        if (memorySize(RETRO_MEMORY_SYSTEM_RAM) != kWramSize) fail("system RAM is not 128 KiB");
        return p;
    }
};

// ---- the cartridge's picture -----------------------------------------------

// Must match rom/marker.s.
struct Marker {
    uint32_t address;  // bus address in $7E0000-$7FFFFF
    const char *text;  // 16 bytes
};
// The addresses span both banks, $7E and $7F, including the last 16 bytes of each, so locate sees
// a state whose banks are split or reordered as markers with different bases.
const Marker kMarkers[] = {
    {0x7E0100, "QB@7E0100:MARKER"}, {0x7E1000, "QB@7E1000:MARKER"},
    {0x7E3866, "QB@7E3866:MARKER"}, {0x7EFFF0, "QB@7EFFF0:MARKER"},
    {0x7F0000, "QB@7F0000:MARKER"}, {0x7F8000, "QB@7F8000:MARKER"},
    {0x7FFFF0, "QB@7FFFF0:MARKER"},
};
// Sixteen characters plus the NUL; only the first 16 bytes are searched.
const char kSramMarker[] = "QB-SRAM-MARKER!!";
// Work-RAM offsets that the cartridge's program uses; save refuses a state unless the byte at
// kReady holds kReadyValue.
constexpr size_t kProbe = 0x2000, kMirror = 0x2001, kReady = 0x2002, kPasses = 0x2004;
constexpr uint8_t kReadyValue = 0xC3;

// Every byte starts as its low address byte XOR 0x5A (offset 0x0105 gives 0x5F), then the markers
// are copied over at their offsets and the ready byte is set.
Bytes expectedWram() {
    Bytes w(kWramSize);
    for (size_t i = 0; i < kWramSize; ++i) w[i] = uint8_t((i & 0xFF) ^ 0x5A);
    for (const Marker &m : kMarkers) std::memcpy(&w[m.address - kWramBase], m.text, 16);
    w[kReady] = kReadyValue;
    return w;
}

// Bytes the running program changes on its own: the probe copy and the counter.
bool isLive(size_t offset) {
    // Three bytes are excluded, which is why locate reports its comparison out of kWramSize − 3
    // bytes.
    return offset == kMirror || offset == kPasses || offset == kPasses + 1;
}

// Returns every offset, overlapping matches included, in increasing order; a needle longer than
// the data gives none.
std::vector<size_t> findAll(const Bytes &hay, const void *needle, size_t len) {
    std::vector<size_t> hits;
    const auto *n = static_cast<const uint8_t *>(needle);
    for (size_t i = 0; i + len <= hay.size(); ++i)
        if (std::memcmp(&hay[i], n, len) == 0) hits.push_back(i);
    return hits;
}

// Reads four bytes with no bounds check, so callers check the size first.
uint32_t le32(const Bytes &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// ---- commands ----------------------------------------------------------------

int cmdSave(int argc, char **argv) {
    // argv holds "save", the core, the ROM, the output and optionally a frame count; without one,
    // 120 frames run.
    if (argc < 5 || argc > 6) fail("usage: harness save CORE.so ROM.sfc OUT.state [frames]");
    unsigned long frames = argc == 6 ? parseNumber(argv[5]) : 120;
    Core core(argv[2], argv[3]);
    core.runFrames(frames);
    // Refuses to save a state taken before the cartridge finished laying out its work RAM.
    if (core.wram()[kReady] != kReadyValue)
        fail("the cartridge had not finished its picture after " + std::to_string(frames) +
             " frames");
    size_t size = core.serializeSize();
    Bytes state(size);
    if (!core.serialize(state.data(), size)) fail("retro_serialize failed");
    writeFile(argv[4], state);
    std::printf("saved %zu bytes after %lu frames to %s\n", size, frames, argv[4]);
    return 0;
}

// "--frames N" may appear anywhere among the addresses, and the last one wins; a trailing
// "--frames" with no value is read as an address and fails. Without it, 2 frames run after
// loading.
int cmdLoadAndPeek(int argc, char **argv) {
    if (argc < 6)
        fail("usage: harness load-and-peek CORE.so ROM.sfc IN.state [--frames N] ADDR...");
    unsigned long frames = 2;
    std::vector<size_t> addrs;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = parseNumber(argv[++i]);
        else addrs.push_back(wramOffset(argv[i]));
    }
    if (addrs.empty()) fail("no address to peek");
    Core core(argv[2], argv[3]);
    Bytes state = readFile(argv[4]);
    // A size mismatch is only reported; retro_unserialize decides whether to accept the state.
    if (state.size() != core.serializeSize())
        std::fprintf(stderr, "harness: state is %zu bytes, the core expects %zu\n", state.size(),
                     core.serializeSize());
    if (!core.unserialize(state.data(), state.size())) fail("retro_unserialize refused the state");
    core.runFrames(frames);
    const uint8_t *w = core.wram();
    // Prints bus address and byte, for example "$7E2002 C3".
    for (size_t a : addrs) std::printf("$%06zX %02X\n", kWramBase + a, w[a]);
    return 0;
}

// Works like save but with no check of work RAM, so it suits any console's core; the default is 60
// frames.
int cmdSaveAny(int argc, char **argv) {
    if (argc < 5 || argc > 6) fail("usage: harness save-any CORE.so ROM OUT.state [frames]");
    unsigned long frames = argc == 6 ? parseNumber(argv[5]) : 60;
    Core core(argv[2], argv[3]);
    core.runFrames(frames);
    size_t size = core.serializeSize();
    Bytes state(size);
    if (!core.serialize(state.data(), size)) fail("retro_serialize failed");
    writeFile(argv[4], state);
    std::printf("saved %zu bytes after %lu frames to %s\n", size, frames, argv[4]);
    return 0;
}

int cmdPeekMemory(int argc, char **argv) {
    // At least one argument must follow the state file. The selectors may come anywhere: the last
    // of "system" and "save" wins, "bus" overrides both, and offsets are taken as given, without
    // work-RAM translation.
    if (argc < 7)
        fail("usage: harness peek-memory CORE.so ROM IN.state [--frames N] system|save OFFSET...");
    unsigned long frames = 2;
    unsigned id = RETRO_MEMORY_SYSTEM_RAM;
    bool bus = false;
    std::vector<size_t> offsets;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = parseNumber(argv[++i]);
        else if (std::strcmp(argv[i], "system") == 0) id = RETRO_MEMORY_SYSTEM_RAM;
        else if (std::strcmp(argv[i], "save") == 0) id = RETRO_MEMORY_SAVE_RAM;
        else if (std::strcmp(argv[i], "bus") == 0) bus = true;
        else offsets.push_back(parseNumber(argv[i]));
    }
    Core core(argv[2], argv[3]);
    Bytes state = readFile(argv[4]);
    if (!core.unserialize(state.data(), state.size())) fail("retro_unserialize refused the state");
    core.runFrames(frames);
    if (bus) {
        for (size_t a : offsets) {
            const Mapped *m = nullptr;
            for (const Mapped &d : g_memoryMap)
                if (a >= d.start && a - d.start < d.length && !m) m = &d;
            if (!m) fail("the core maps nothing at " + std::to_string(a));
            std::printf("%04zX %02X\n", a, m->ptr[a - m->start]);
        }
        return 0;
    }
    auto *p = static_cast<const uint8_t *>(core.memoryData(id));
    size_t size = core.memorySize(id);
    // Offsets are checked one at a time, so those before a bad one are printed before the command
    // fails.
    if (!p) fail("the core exposes no such memory");
    for (size_t a : offsets) {
        if (a >= size) fail("offset " + std::to_string(a) + " is past the memory's " + std::to_string(size) + " bytes");
        std::printf("%04zX %02X\n", a, p[a]);
    }
    return 0;
}

// Finds the cartridge's picture in a state file and prints where it lies.
int cmdLocate(int argc, char **argv) {
    if (argc != 3) fail("usage: harness locate STATE");
    Bytes s = readFile(argv[2]);
    std::printf("size %zu\n", s.size());
    // Prints the first eight bytes as text and as two 32-bit numbers as a hint to the state's
    // header.
    if (s.size() >= 8) {
        std::printf("bytes 0-3 \"%.4s\" (le32 0x%08X)\n", reinterpret_cast<const char *>(s.data()),
                    le32(s, 0));
        std::printf("bytes 4-7 le32 %u\n", le32(s, 4));
    }
    long base = -1;
    bool consistent = true;
    for (const Marker &m : kMarkers) {
        auto hits = findAll(s, m.text, 16);
        std::printf("marker $%06X:", m.address);
        for (size_t h : hits) {
            // The marker's file offset minus its work-RAM offset gives where work RAM would begin
            // in the file: marker $7E1000 found at file 0x1234 gives 0x234.
            long b = long(h) - long(m.address - kWramBase);
            std::printf(" file 0x%zX (work RAM at 0x%lX)", h, b);
            // The first hit sets the base; any hit at another base, a marker found twice at
            // different bases included, marks the placement as inconsistent.
            if (base < 0) base = b;
            else if (b != base) consistent = false;
        }
        if (hits.empty()) {
            std::printf(" not found");
            // A missing marker also means work RAM cannot be placed as one block.
            consistent = false;
        }
        std::printf("\n");
    }
    for (size_t h : findAll(s, kSramMarker, 16))
        std::printf("battery RAM marker: file 0x%zX\n", h);
    // The whole 128 KiB must also fit between the base and the end of the file.
    if (base < 0 || !consistent || size_t(base) + kWramSize > s.size()) {
        std::printf("work RAM: not found as one block\n");
        return 1;
    }
    Bytes want = expectedWram();
    size_t differ = 0;
    // Each byte that is not live is compared; only the first eight differences are printed, but
    // all of them are counted.
    for (size_t i = 0; i < kWramSize; ++i)
        if (!isLive(i) && s[size_t(base) + i] != want[i]) {
            if (differ < 8) std::printf("differs: $%06zX = %02X, expected %02X\n", kWramBase + i,
                                        s[size_t(base) + i], want[i]);
            ++differ;
        }
    std::printf("work RAM: file 0x%lX-0x%lX, %zu of %zu bytes differ from the picture, "
                "%zu bytes follow it\n",
                base, base + long(kWramSize) - 1, differ, kWramSize - 3,
                s.size() - size_t(base) - kWramSize);
    // A single key=value line that other tools can parse.
    std::printf("wram_offset=0x%lX\n", base);
    // Exits 0 only when work RAM matches the picture exactly.
    return differ == 0 ? 0 : 1;
}

int cmdPoke(int argc, char **argv) {
    if (argc != 6) fail("usage: harness poke IN.state OUT.state OFFSET VALUE");
    Bytes s = readFile(argv[2]);
    size_t offset = parseNumber(argv[4]);
    unsigned long value = parseNumber(argv[5]);
    // The byte value must fit in 8 bits and the offset must lie inside the file; the result goes
    // to a separate output path.
    if (offset >= s.size() || value > 0xFF) fail("offset or value out of range");
    std::printf("file 0x%zX: %02X -> %02lX\n", offset, s[offset], value);
    s[offset] = uint8_t(value);
    writeFile(argv[3], s);
    return 0;
}

// Sets the LoROM header checksum at file offset $7FDC-$7FDF. The four bytes of
// complement and checksum always add up to 2 * $FF, so the sum is taken with
// that contribution in place of whatever they held before.
int cmdRomsum(int argc, char **argv) {
    if (argc != 3) fail("usage: harness romsum ROM.sfc");
    Bytes rom = readFile(argv[2]);
    // x & (x − 1) is zero only for powers of two: 0x80000 passes, 0x180000 fails.
    if (rom.size() < 0x8000 || (rom.size() & (rom.size() - 1)) != 0)
        fail("ROM size must be a power of two, at least 32 KiB");
    // The placeholder bytes FF FF 00 00 add 0x1FE, the same as any valid complement and checksum
    // pair, so writing the real values afterwards leaves the sum unchanged.
    rom[0x7FDC] = 0xFF, rom[0x7FDD] = 0xFF, rom[0x7FDE] = 0x00, rom[0x7FDF] = 0x00;
    uint16_t sum = 0;
    for (uint8_t b : rom) sum = uint16_t(sum + b);
    // For example, sum 0x1234 gives complement 0xEDCB, stored little endian as CB ED at $7FDC and
    // 34 12 at $7FDE.
    uint16_t complement = uint16_t(sum ^ 0xFFFF);
    rom[0x7FDC] = uint8_t(complement), rom[0x7FDD] = uint8_t(complement >> 8);
    rom[0x7FDE] = uint8_t(sum), rom[0x7FDF] = uint8_t(sum >> 8);
    // Writes the ROM back over the file it was read from.
    writeFile(argv[2], rom);
    std::printf("checksum %04X complement %04X\n", sum, complement);
    return 0;
}

// RetroArch 1.14 writes a core's state inside two optional layers:
//   rzip (savestate_file_compression): "#RZIPv" 01 "#", u32 chunk size,
//     u64 inflated size, then per chunk a u32 compressed size and a zlib
//     stream that inflates to the chunk size (the last one to the remainder);
//   RASTATE: "RASTATE" 01, then blocks of a 4-byte tag, a u32 size and the
//     data padded with zeros to a multiple of 8; "MEM " holds the core's
//     state, "END " (size 0) closes the list.
// All numbers little endian. A file with neither layer is the core's state.
Bytes inflateRzip(const Bytes &f) {
    // The header is 20 bytes: 8 of magic, a u32 chunk size and a u64 inflated size.
    if (f.size() < 20) fail("rzip file too short");
    uint32_t chunk = le32(f, 8);
    uint64_t total = uint64_t(le32(f, 12)) | uint64_t(le32(f, 16)) << 32;
    Bytes out;
    size_t pos = 20;
    // Each chunk inflates to the chunk size or to what remains: 300000 bytes in 131072-byte chunks
    // gives 131072, 131072 and 37856. Bytes after the last needed chunk are ignored.
    while (out.size() < total) {
        if (pos + 4 > f.size()) fail("rzip file ends inside a chunk header");
        uint32_t clen = le32(f, pos);
        pos += 4;
        if (pos + clen > f.size()) fail("rzip chunk runs past the end of the file");
        size_t want = size_t(std::min<uint64_t>(chunk, total - out.size()));
        size_t at = out.size();
        out.resize(at + want);
        uLongf got = uLongf(want);
        // Inflates straight into the space reserved at the end of out, and the inflated length
        // must equal exactly what was reserved.
        if (uncompress(&out[at], &got, &f[pos], clen) != Z_OK || got != want)
            fail("rzip chunk does not inflate to its size");
        pos += clen;
    }
    return out;
}

Bytes unwrapState(const Bytes &file, std::string &how) {
    static const uint8_t rzip[8] = {'#', 'R', 'Z', 'I', 'P', 'v', 1, '#'};
    static const uint8_t rastate[8] = {'R', 'A', 'S', 'T', 'A', 'T', 'E', 1};
    // The rzip layer is removed first, since it may wrap a RASTATE file; how collects a
    // description for cmdUnwrap to print.
    Bytes s = file;
    how.clear();
    if (s.size() >= 8 && std::memcmp(s.data(), rzip, 8) == 0) {
        s = inflateRzip(s);
        how = "rzip, ";
    }
    if (s.size() < 8 || std::memcmp(s.data(), rastate, 8) != 0) {
        how += "bare core state";
        return s;
    }
    how += "RASTATE blocks:";
    size_t pos = 8;
    Bytes mem;
    bool haveMem = false;
    while (pos + 8 <= s.size()) {
        std::string tag(reinterpret_cast<const char *>(&s[pos]), 4);
        uint32_t size = le32(s, pos + 4);
        char where[48];
        std::snprintf(where, sizeof where, " at 0x%zX size %u", pos, size);
        how += " '" + tag + "'" + where;
        pos += 8;
        // "END " stops the walk before its size is checked against the file.
        if (tag == "END ") break;
        if (pos + size > s.size()) fail("RASTATE block runs past the end");
        // If several MEM blocks occur, the last one wins.
        if (tag == "MEM ") {
            mem.assign(s.begin() + long(pos), s.begin() + long(pos + size));
            haveMem = true;
        }
        // Skips the data plus padding to a multiple of 8: size 13 advances 16, size 16 advances
        // 16.
        pos += (size_t(size) + 7) & ~size_t(7);
    }
    if (!haveMem) fail("RASTATE file has no MEM block");
    return mem;
}

int cmdUnwrap(int argc, char **argv) {
    if (argc != 4) fail("usage: harness unwrap RETROARCH.state OUT.state");
    std::string how;
    // Writes the core's state without RetroArch's layers and prints which layers were found.
    Bytes core = unwrapState(readFile(argv[2]), how);
    writeFile(argv[3], core);
    std::printf("%s; core state %zu bytes\n", how.c_str(), core.size());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // A missing or unknown command prints usage and exits with 2; failures inside a command exit
    // with 1 through fail, and locate also returns 1 when work RAM differs.
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "save") return cmdSave(argc, argv);
    if (cmd == "load-and-peek") return cmdLoadAndPeek(argc, argv);
    if (cmd == "locate") return cmdLocate(argc, argv);
    if (cmd == "poke") return cmdPoke(argc, argv);
    if (cmd == "romsum") return cmdRomsum(argc, argv);
    if (cmd == "unwrap") return cmdUnwrap(argc, argv);
    if (cmd == "save-any") return cmdSaveAny(argc, argv);
    if (cmd == "peek-memory") return cmdPeekMemory(argc, argv);
    std::fprintf(stderr,
                 "usage: harness save|load-and-peek|locate|poke|romsum|unwrap ...\n"
                 "  save CORE.so ROM.sfc OUT.state [frames]\n"
                 "  load-and-peek CORE.so ROM.sfc IN.state [--frames N] ADDR...\n"
                 "  locate STATE\n"
                 "  poke IN.state OUT.state OFFSET VALUE\n"
                 "  romsum ROM.sfc\n"
                 "  unwrap RETROARCH.state OUT.state\n");
    return 2;
}
