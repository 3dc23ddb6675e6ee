// End-to-end runs of a probe program under the headless host: how runs end,
// the settings that keep a program from starting, snapshots, the event log and
// the picture dumps.
#include "mathcore/fatal.h"
#include "tests/support/headless_run.h"
#include "tests/support/pixels.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using testsupport::RunHeadless;
using testsupport::RunOptions;
using testsupport::Screen;

// Passes the action in PROBE and appends further settings. The list is taken by value so that its
// strings can be moved out.
RunOptions Probe(const char* action, std::vector<std::pair<std::string, std::string>> more = {}) {
    RunOptions options;
    options.env = {{"PROBE", action}};
    for (auto& m : more)
        options.env.push_back(std::move(m));
    return options;
}

TEST(RunProgram, EndsOfARunBecomeTheExitStatus) {
    struct Case {
        const char* action;
        const char* keys;
        int status;
        const char* standard_output;
        const char* standard_error;
        const char* row1;
        const char* why;
    };
    // The empty action matches no branch of the probe, which then simply returns. With snap and
    // one key, the first ReadKey gets the a, " two" is written and the second ReadKey finds the
    // script at its end, hence 124 with "one two" on the screen. In poll the z is read and echoed,
    // and the second polling loop runs into the end of the script.
    const Case cases[] = {
        {"", "", 0, "", "", "", "normal return"},
        {"exit", "", 3, "", "", "bye", "Exit(3)"},
        {"fatal", "", mathcore::RuntimeError::FloatOverflow, "Runtime error 205 at 0001:0000.\n", "",
         "x = Runtime error 205 at 0001:0000.", "runtime error: message at the cursor and on standard output"},
        {"snap", "a", 124, "", "key script exhausted\n", "one two", "script ran out at a key wait"},
        {"poll", "z", 124, "", "key script exhausted\n", "z", "script ran out while polling KeyPressed"},
    };
    for (const Case& c : cases) {
        const auto run = RunHeadless("platform_probe", c.keys, Probe(c.action));
        EXPECT_EQ(run.exit_code, c.status) << c.why;
        EXPECT_EQ(run.standard_output, c.standard_output) << c.why;
        EXPECT_EQ(run.standard_error, c.standard_error) << c.why;
        ASSERT_EQ(run.texts.size(), 1u) << c.why << ": the end of the run is dumped";
        EXPECT_EQ(testsupport::Row(run.final_text(), 1), testsupport::Padded(c.row1)) << c.why;
    }
}

TEST(RunProgram, BadSettingsKeepTheProgramFromStarting) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        const char* keys;
        std::string message_part;
        const char* why;
        std::string program = "platform_probe";
    };
    // Files that are not a key script: a folder, a FIFO nobody writes to, a
    // script just over the limit (sparse, so it costs no disk).
    const testsupport::TempFolder temp("platform-bad-settings");
    const std::filesystem::path& folder = temp.path();
    std::filesystem::create_directories(folder / "folder");
    const std::string fifo = folder / "fifo";
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here. A program that simply opened it would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = folder / "huge.txt";
    std::ofstream(huge) << "a";
    // (16u << 20) + 1 is 16777217 bytes, one more than the 16 MiB allowed.
    std::filesystem::resize_file(huge, (16u << 20) + 1);
    // The prefix continues below a regular file, so the log's path cannot be resolved however the
    // permissions are set.
    const std::string dump_in_file = folder / "huge.txt/run";
    // A dump prefix whose log is a FIFO: refused at once, not opened.
    ASSERT_EQ(mkfifo((folder / "piped.log").c_str(), 0600), 0);

    // In "ab{Entr}" the a, b and brace are positions 1 to 3, so the bad name starts at 4; the
    // three bytes of a byte order mark must not shift that. That literal is split after \xBF
    // because a and b are hex digits and would be read as part of the escape. The twenty nines do
    // not fit in 64 bits, so they show that a number too large is refused and not wrapped into the
    // range. Where the message holds a path made above, the expected text is put together from the
    // same variable.
    const Case cases[] = {
        {{{"MATHDEMO_HOST", "x11"}},
         "",
         "MATHDEMO_HOST: 'x11' gibt es nicht (erlaubt: window, terminal, headless)",
         "unknown host"},
        {{{"MATHDEMO_ADAPTER", "vga2"}},
         "",
         "MATHDEMO_ADAPTER: 'vga2' gibt es nicht (erlaubt: vga, ega, herc, cga, none)",
         "unknown adapter"},
        {{{"MATHDEMO_SCALING", "smooth"}},
         "",
         "MATHDEMO_SCALING: 'smooth' gibt es nicht (erlaubt: sharp, nearest)",
         "unknown scaling"},
        {{{"MATHDEMO_DRAW", "gpu"}},
         "",
         "MATHDEMO_DRAW: 'gpu' gibt es nicht (erlaubt: auto, renderer, software)",
         "unknown way of drawing"},
        {{{"MATHDEMO_ESCAPE_WAIT", "fast"}},
         "",
         "MATHDEMO_ESCAPE_WAIT: 'fast' ist keine Wartezeit (erlaubt: 0 bis 1000 Millisekunden)",
         "escape wait not a number"},
        {{{"MATHDEMO_ESCAPE_WAIT", "1001"}}, "", "MATHDEMO_ESCAPE_WAIT: '1001'", "escape wait too long"},
        {{{"MATHDEMO_ESCAPE_WAIT", "-5"}}, "", "MATHDEMO_ESCAPE_WAIT: '-5'", "escape wait negative"},
        {{{"MATHDEMO_ESCAPE_WAIT", ""}}, "", "MATHDEMO_ESCAPE_WAIT: ''", "escape wait empty"},
        {{{"MATHDEMO_ESCAPE_WAIT", "99999999999999999999"}}, "", "MATHDEMO_ESCAPE_WAIT: '9999", "escape wait huge"},
        {{}, "ab{Entr}", "MATHDEMO_KEYS: Stelle 4: die Taste 'Entr' gibt es nicht", "malformed key script"},
        {{},
         "\xEF\xBB\xBF"
         "ab{Entr}",
         "Stelle 4",
         "positions count after a byte order mark"},
        {{{"MATHDEMO_KEYS_FILE", "/nonexistent/keys"}},
         "",
         "'/nonexistent/keys' kann nicht gelesen werden: die Datei oder der Ordner fehlt",
         "missing key script file"},
        {{{"MATHDEMO_KEYS_FILE", "/dev/zero"}},
         "",
         "MATHDEMO_KEYS_FILE: '/dev/zero' ist keine gewöhnliche Datei",
         "an endless device"},
        {{{"MATHDEMO_KEYS_FILE", folder / "folder"}}, "", "ist keine gewöhnliche Datei", "a folder"},
        {{{"MATHDEMO_KEYS_FILE", fifo}},
         "",
         "ist keine gewöhnliche Datei",
         "a FIFO: refused without waiting for a writer"},
        {{{"MATHDEMO_KEYS_FILE", huge}}, "", "ist größer als 16 MiB", "a script over the limit"},
        {{{"MATHDEMO_DUMP", "/nonexistent/run"}},
         "",
         "MATHDEMO_DUMP: '/nonexistent/run.log' lässt sich nicht schreiben: die Datei oder der Ordner fehlt",
         "dump folder missing"},
        {{{"MATHDEMO_DUMP", dump_in_file}},
         "",
         "MATHDEMO_DUMP: '" + dump_in_file + ".log' lässt sich nicht schreiben: ein Teil des Pfades ist kein Ordner",
         "dump prefix below a file"},
        {{{"MATHDEMO_DUMP_FORMATS", "png,jpg"}},
         "",
         "MATHDEMO_DUMP_FORMATS: 'jpg' gibt es nicht (erlaubt: png, txt, svg, pdf, book)",
         "unknown dump format"},
        {{{"MATHDEMO_DUMP_FORMATS", "PNG"}}, "", "MATHDEMO_DUMP_FORMATS: 'PNG' gibt es nicht", "formats in lower case"},
        {{{"MATHDEMO_DUMP_FORMATS", "svg;pdf"}},
         "",
         "MATHDEMO_DUMP_FORMATS: 'svg;pdf' gibt es nicht",
         "formats separated by commas"},
        {{{"MATHDEMO_DUMP_FORMATS", ""}}, "", "MATHDEMO_DUMP_FORMATS: '' nennt kein Format", "no format"},
        {{{"MATHDEMO_DUMP_FORMATS", " , "}}, "", "MATHDEMO_DUMP_FORMATS: ' , ' nennt kein Format", "only separators"},
        {{{"MATHDEMO_PALETTE", "colour"}},
         "",
         "MATHDEMO_PALETTE: 'colour' gibt es nicht (erlaubt: screen, print, mono)",
         "unknown palette"},
        {{{"MATHDEMO_PALETTE", ""}}, "", "MATHDEMO_PALETTE: '' gibt es nicht", "empty palette"},
        {{{"MATHDEMO_SNAP_DELAYS", "yes"}},
         "",
         "MATHDEMO_SNAP_DELAYS: 'yes' gibt es nicht (erlaubt: 0, 1)",
         "snapshots at delays not 0 or 1"},
        {{{"MATHDEMO_SNAP_DELAYS", "2"}}, "", "MATHDEMO_SNAP_DELAYS: '2'", "snapshots at delays 2"},
        {{{"MATHDEMO_HANDOUT", "yes"}},
         "",
         "MATHDEMO_HANDOUT: 'yes' gibt es nicht (erlaubt: 0, 1)",
         "handout not 0 or 1"},
        {{{"MATHDEMO_DUMP", folder / "piped"}},
         "",
         "MATHDEMO_DUMP: '" + (folder / "piped.log").string() +
             "' lässt sich nicht schreiben: dort steht keine gewöhnliche Datei",
         "a log that is a FIFO"},
    };
    for (const Case& c : cases) {
        // The action exit would print "bye" and end with status 3, so a program that did start
        // could not be mistaken for a refused one, which ends with 2.
        RunOptions options = Probe("exit", c.env);
        // Bounds the cases that could hang, such as the FIFOs and the endless device, so that they
        // fail here instead of stopping the whole test program.
        options.timeout_seconds = 10;
        const auto run = RunHeadless(c.program, c.keys, options);
        EXPECT_EQ(run.exit_code, 2) << c.why;
        EXPECT_NE(run.standard_error.find(c.message_part), std::string::npos) << c.why << ": " << run.standard_error;
        EXPECT_TRUE(run.texts.empty()) << c.why << ": the program did not start";
        EXPECT_EQ(run.standard_output, "") << c.why;
    }
}

// The peak resident memory of the probe, in KiB, from its "VmHWM:" line.
long PeakKiB(const testsupport::HeadlessResult& run) {
    const size_t at = run.standard_error.find("VmHWM:");
    // Skips the six characters of "VmHWM:"; stol passes over the blanks and stops at the unit.
    // Without such a line the result is -1, which the caller's check for a value above 0 catches.
    return at == std::string::npos ? -1 : std::stol(run.standard_error.substr(at + 6));
}

// A key script file costs memory near its size: no room of the largest script
// allowed is taken for a small one, and a script of the largest size, one key
// a byte, stays within a few times that size (it took sixteen).
TEST(RunProgram, KeyScriptFileMemoryStaysNearItsSize) {
    const testsupport::TempFolder temp("platform-script-memory");
    const std::string small = temp.path() / "small.keys";
    const std::string large = temp.path() / "large.keys";
    std::ofstream(small) << "ab";
    {
        // The block closes the stream, which writes out its buffer, before the probe reads the
        // file. Sixteen chunks of 1 << 20 bytes make exactly 16 MiB, the largest size that is
        // still accepted.
        std::ofstream out(large);
        const std::string chunk(1 << 20, 'a');
        for (int i = 0; i < 16; ++i)
            out << chunk;
    }
    // Runs the probe once with the given settings and gives its peak. Each call starts a new
    // process, so the peak of one measurement cannot carry over into the next.
    auto peak = [](std::vector<std::pair<std::string, std::string>> env) {
        RunOptions options = Probe("peak", std::move(env));
        options.timeout_seconds = 60;
        const auto run = RunHeadless("platform_probe", "ab", options);
        EXPECT_EQ(run.exit_code, 0) << run.standard_error;
        return PeakKiB(run);
    };
    // The baseline: subtracting it leaves what the script file adds to the memory the probe needs
    // anyway.
    const long without_file = peak({});
    const long small_file = peak({{"MATHDEMO_KEYS_FILE", small}});
    const long large_file = peak({{"MATHDEMO_KEYS_FILE", large}});
    ASSERT_GT(without_file, 0);
    EXPECT_LT(small_file - without_file, 1024) << "a two-byte script takes no more than a little";
    // 16 << 10 is 16384 KiB, the size of the large file in the unit of the peaks. The bound below
    // is four times that, 65536 KiB.
    const long file_kib = 16 << 10;
    EXPECT_LT(large_file - without_file, 4 * file_kib) << "a 16 MiB script of single keys";
}

// Runs the probe with the descriptors `closed` closed and a dump prefix;
// gives its exit status.
int RunWithClosed(const std::vector<int>& closed, const std::vector<std::string>& env_vars) {
    // A copy, because execve wants pointers to writable characters. The pointers in envp lead into
    // these strings, so env must not grow once they are collected; that is why PATH is added
    // first.
    std::vector<std::string> env = env_vars;
    env.push_back("PATH=/usr/bin:/bin");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    // execve finds the end of the list by this null pointer.
    envp.push_back(nullptr);
    const std::string path = testsupport::ProgramPath("platform_probe");
    // The strings and the pointer list are built before the fork, so the child has nothing left to
    // allocate and goes straight to close, execve and _exit.
    const pid_t pid = fork();
    if (pid == 0) {
        // Closes them in the child only; the test keeps its own. A newly opened file gets the
        // lowest free descriptor, so without precautions in the program a dump could become
        // descriptor 1 or 2 and receive its messages.
        for (int fd : closed)
            close(fd);
        char* argv[] = {const_cast<char*>("platform_probe"), nullptr};
        execve(path.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit leaves without running the exit handlers and
        // without flushing the buffers that the child has inherited from the test program.
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A probe killed by a signal has no exit status and gives -1, which none of the expected
    // values matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Started with standard output or error closed, a program does not let its
// dumps take their descriptors: the log holds only its events and the dumps
// are what they should be, whatever the program writes to its standard
// output (a runtime error) or error (the end of the script).
TEST(RunProgram, ClosedStandardDescriptorsStayOutOfTheDumps) {
    struct Case {
        std::vector<int> closed;
        const char* probe;
        const char* keys;
        int status;
        const char* message;
    };
    // Each probe is paired with a stream it writes to at its end: fatal puts the runtime error on
    // standard output, snap runs out of keys and says so on standard error. The field message
    // holds the words that would turn up in a dump if the descriptors were mixed up.
    const Case cases[] = {
        {{1}, "fatal", "", mathcore::RuntimeError::FloatOverflow, "Runtime error"},
        {{2}, "snap", "", 124, "key script exhausted"},
        {{1, 2}, "snap", "{Snap}", 124, "key script exhausted"},
        {{0, 1, 2}, "fatal", "", mathcore::RuntimeError::FloatOverflow, "Runtime error"},
    };
    for (const Case& c : cases) {
        const testsupport::TempFolder temp("platform-closed-fds");
        const std::string prefix = temp.path() / "run";
        const int status = RunWithClosed(c.closed, {"PROBE=" + std::string(c.probe), "MATHDEMO_HOST=headless",
                                                    "MATHDEMO_KEYS=" + std::string(c.keys), "MATHDEMO_DUMP=" + prefix});
        const std::string why = std::string(c.probe) + " with " + std::to_string(c.closed.size()) + " closed";
        EXPECT_EQ(status, c.status) << why;
        std::ifstream log(prefix + ".log");
        ASSERT_TRUE(log) << why;
        // Neither fatal nor snap makes a sound, rings or delays, so the log has no events to hold
        // and any line in it is a stray one.
        for (std::string line; std::getline(log, line);)
            ADD_FAILURE() << why << ": the log holds " << line;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // The first eight bytes of a PNG are its fixed signature; text written into the file
            // from its start would destroy it.
            if (entry.path().extension() == ".png") {
                EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << why << ": " << entry.path();
            }
            // A text dump is 25 rows of 80 characters and a line feed, 25 * 81 = 2025 bytes. It is
            // checked by size and not searched for the message, because the runtime error also
            // stands on the screen and so belongs in the dump. The log and the pictures have no
            // such reason to contain it.
            if (entry.path().extension() == ".txt") {
                EXPECT_EQ(bytes.size(), 25u * 81u) << why << ": " << entry.path() << " is a text screen";
            } else {
                EXPECT_EQ(bytes.find(c.message), std::string::npos) << why << ": " << entry.path();
            }
        }
    }
}

// A dump that cannot be written ends the run with status 2, names the file
// and leaves no part of it behind: here a folder or a FIFO stands where a
// dump should go, or the log is a device that is always full. A FIFO is
// refused without waiting for a reader.
TEST(RunProgram, DumpWriteErrorsEndTheRun) {
    const testsupport::TempFolder temp("platform-dump-errors");
    const std::filesystem::path& folder = temp.path();
    enum class Obstacle { None, Folder, Fifo, FullDevice };
    struct Case {
        const char* name; // what stands in the way, under the prefix "run"
        Obstacle obstacle;
        const char* message_part;
        const char* formats = "png,txt"; // MATHDEMO_DUMP_FORMATS
    };
    const Case cases[] = {
        {"run-1.png", Obstacle::Folder, "lässt sich nicht schreiben"},
        {"run-1.txt", Obstacle::Folder, "lässt sich nicht schreiben"},
        {"run.log", Obstacle::FullDevice, "run.log' lässt sich nicht schreiben: dort steht keine gewöhnliche Datei"},
        {"run-1.svg", Obstacle::Folder, "lässt sich nicht schreiben", "svg"},
        {"run-1.pdf", Obstacle::Folder, "lässt sich nicht schreiben", "png,pdf"},
        {"run.pdf", Obstacle::Folder, "lässt sich nicht schreiben", "png,book"},
        {"run-1.png", Obstacle::Fifo, "run-1.png' lässt sich nicht schreiben: dort steht keine gewöhnliche Datei"},
        {"run-1.pdf", Obstacle::Fifo, "run-1.pdf' lässt sich nicht schreiben: dort steht keine gewöhnliche Datei",
         "pdf"},
        {"run.log", Obstacle::Fifo, "run.log' lässt sich nicht schreiben: dort steht keine gewöhnliche Datei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left, obstacle included. Otherwise a folder or FIFO
        // standing at one name would also stop the following cases.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string in_the_way = folder / c.name;
        switch (c.obstacle) {
        case Obstacle::None: break;
        case Obstacle::Folder: std::filesystem::create_directories(in_the_way); break;
        case Obstacle::Fifo: ASSERT_EQ(mkfifo(in_the_way.c_str(), 0600), 0); break;
        // A link to the device that answers each write with "no space left". The expected message
        // speaks of something that is not a regular file, so the log is refused for its kind and
        // not because a write failed.
        case Obstacle::FullDevice: std::filesystem::create_symlink("/dev/full", in_the_way); break;
        }
        // Two keys are all that snap reads, so the script does not run out and status 2 can only
        // come from the dumps.
        RunOptions options = Probe("snap", {{"MATHDEMO_DUMP", folder / "run"}, {"MATHDEMO_DUMP_FORMATS", c.formats}});
        options.timeout_seconds = 10;
        const auto started = std::chrono::steady_clock::now();
        const auto run = RunHeadless("platform_probe", "ab", options);
        // Well below the ten seconds of the timeout: opening a FIFO for writing can block until a
        // reader comes, and even a short wait for one would show here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "no wait";
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.standard_error.find(c.message_part), std::string::npos) << run.standard_error;
        EXPECT_NE(run.standard_error.find(c.name), std::string::npos) << run.standard_error;
        // The name .part marks a file still being written. None may remain, whichever of the files
        // was the one that failed.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
                << "a temporary file left behind: " << entry.path();
    }
}

// On a disk that fills up during the run (a small tmpfs, where this test may
// mount one) the run ends with status 2, and every file that is there is
// whole: no half-written picture, text or document.
TEST(RunProgram, AFullDiskLeavesNoPartialFile) {
    const testsupport::TempFolder temp("platform-full-disk");
    const std::filesystem::path disk = temp.path() / "disk";
    std::filesystem::create_directories(disk);
    // Mounting needs privileges that an ordinary user usually lacks, so a refusal skips the test
    // and does not fail it.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=24k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    // Unmounts however the test is left. It is declared after temp and so destroyed before it: the
    // small disk is gone by the time the destructor of temp runs.
    struct Unmount {
        std::string path;
        ~Unmount() { umount(path.c_str()); }
    } unmount{disk};
    // Two snapshots and the end give three dumps in four formats, 12 files, and the book and the
    // log come on top. All of them would have to share 24 KiB.
    RunOptions options = Probe("snap", {{"MATHDEMO_DUMP", disk / "run"},
                                        {"MATHDEMO_DUMP_FORMATS", "png,txt,svg,pdf,book"},
                                        {"MATHDEMO_PALETTE", "screen"}});
    options.timeout_seconds = 10;
    const auto run = RunHeadless("platform_probe", "{Snap}a{Snap}b", options);
    EXPECT_EQ(run.exit_code, 2) << "the disk is too small for every file";
    // Status 2 also stands for bad settings and other write errors; the words for a full disk show
    // that the run ended for the intended reason.
    EXPECT_NE(run.standard_error.find("kein Platz mehr auf dem Datenträger"), std::string::npos) << run.standard_error;
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find(".part"), std::string::npos) << "a temporary file left behind";
        // The stream lives for one round of the loop only. A file still open on the tmpfs at the
        // end would make the unmounting fail as busy.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Each format is tested by something that comes last in it, so a file cut off early lacks
        // it: the end mark of a PDF, the closing tag of an SVG, the IEND chunk of a PNG and the
        // 25th line feed of a text screen.
        if (name.ends_with(".pdf")) {
            EXPECT_TRUE(bytes.ends_with("%%EOF\n")) << "a whole PDF";
        } else if (name.ends_with(".svg")) {
            EXPECT_TRUE(bytes.ends_with("</svg>\n")) << "a whole SVG";
        } else if (name.ends_with(".png")) {
            EXPECT_NE(bytes.find("IEND"), std::string::npos) << "a whole PNG";
        } else if (name.ends_with(".txt")) {
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 25) << "all 25 rows";
        }
    }
}

// Which files each snapshot leaves (MATHDEMO_DUMP_FORMATS), and the snapshots
// at the start of every Delay (MATHDEMO_SNAP_DELAYS).
TEST(RunProgram, DumpFormatsAndSnapshotsAtDelays) {
    const testsupport::TempFolder temp("platform-dump-formats");
    const std::filesystem::path& folder = temp.path();
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        std::set<std::string> formats; // the files of each snapshot
        int dumps;
        const char* why;
        const char* probe = "speaker";
        const char* keys = "";
        int book_pages = 0; // PREFIX.pdf with this many pages, 0 for none
    };
    // The default probe, speaker, writes nothing but bells, so its screen is blank at the end: png
    // and txt are still dumped, while pdf, svg and the book are left out. It has two Delays, which
    // with the dump at the end makes 3 for MATHDEMO_SNAP_DELAYS=1. The cases that need something
    // on the screen use snap with keys enough to reach its end; two {Snap} and the end give the 3
    // pages of the book.
    const Case cases[] = {
        {{}, {"png", "txt"}, 1, "png and txt without the setting"},
        {{{"MATHDEMO_DUMP_FORMATS", "svg"}}, {"svg"}, 1, "only what is asked for", "snap", "ab"},
        {{{"MATHDEMO_DUMP_FORMATS", " pdf , png,pdf"}},
         {"pdf", "png"},
         1,
         "blanks around names, a name twice",
         "snap",
         "ab"},
        {{{"MATHDEMO_DUMP_FORMATS", "png,txt,svg,pdf"}}, {"pdf", "png", "svg", "txt"}, 1, "all four", "snap", "ab"},
        {{{"MATHDEMO_DUMP_FORMATS", "png,svg,pdf"}}, {"png"}, 1, "a blank screen at the end: no PDF or SVG"},
        {{{"MATHDEMO_DUMP_FORMATS", "book"}}, {}, 3, "the run as one PDF", "snap", "{Snap}a{Snap}b", 3},
        {{{"MATHDEMO_DUMP_FORMATS", "png,book"}}, {"png"}, 1, "no book of a blank screen"},
        {{{"MATHDEMO_SNAP_DELAYS", "1"}}, {"png", "txt"}, 3, "at each of the two delays, and the end"},
        {{{"MATHDEMO_SNAP_DELAYS", "0"}}, {"png", "txt"}, 1, "0 as without the setting"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder, as a file left from the case before would pass
        // for one of this run.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string prefix = folder / "run";
        RunOptions options = Probe(c.probe, c.env);
        options.env.push_back({"MATHDEMO_DUMP", prefix});
        const auto run = RunHeadless("platform_probe", c.keys, options);
        EXPECT_EQ(run.exit_code, 0) << c.why << ": " << run.standard_error;
        EXPECT_EQ(std::filesystem::exists(prefix + ".pdf"), c.book_pages > 0) << c.why;
        if (c.book_pages > 0) {
            std::ifstream file(prefix + ".pdf", std::ios::binary);
            const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            // The blank after the number belongs to the search: without it a count of 3 would also
            // be found in 30.
            EXPECT_NE(pdf.find("/Count " + std::to_string(c.book_pages) + " "), std::string::npos) << c.why;
        }
        // Goes one number past the expected dumps. For that one no format is wanted, so a snapshot
        // too many is noticed as well as a missing one.
        for (int k = 1; k <= c.dumps + 1; ++k) {
            for (const char* format : {"png", "txt", "svg", "pdf"}) {
                const std::string path = prefix + "-" + std::to_string(k) + "." + format;
                const bool wanted = k <= c.dumps && c.formats.count(format) > 0;
                EXPECT_EQ(std::filesystem::exists(path), wanted) << c.why << ": " << path;
                if (!wanted || std::string_view(format) == "png" || std::string_view(format) == "txt")
                    continue;
                std::ifstream file(path, std::ios::binary);
                // Five characters, the length of both expected beginnings. If the file is shorter,
                // the rest stays zero bytes and the comparison fails.
                std::string start(5, '\0');
                file.read(start.data(), 5);
                EXPECT_EQ(start, std::string_view(format) == "svg" ? "<?xml" : "%PDF-") << c.why << ": " << path;
            }
        }
    }
}

// MATHDEMO_PALETTE=print: white paper, white and grey as black ink, colours darkened.
TEST(RunProgram, PicturesInThePrintPalette) {
    const testsupport::Rgb white{0xFF, 0xFF, 0xFF}, black{0, 0, 0};
    // The script is empty, so the run ends at the first ReadKey, and the dump made at the end is
    // the one picture. The exit status is of no interest here and is not checked.
    const auto text = RunHeadless("platform_probe", "", Probe("still", {{"MATHDEMO_PALETTE", "print"}}));
    ASSERT_EQ(text.images.size(), 1u);
    int ink = 0, paper = 0;
    // The first character cell, 8 pixels wide and 16 high, holds the s. Its 128 pixels must all be
    // either ink or paper, which rules out a grey left over from the screen palette.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            ink += text.images[0].At(x, y) == black;
            paper += text.images[0].At(x, y) == white;
        }
    EXPECT_GT(ink, 10) << "the light grey s of still in black";
    EXPECT_EQ(ink + paper, 128) << "nothing else in its cell";
    EXPECT_EQ(text.images[0].At(639, 399), white);

    // The probe sets pixel (0, 0) to colour 14 and (1, 0) to colour 1 and leaves (2, 0) as
    // background, so these three show a bright colour, a dark one and the paper.
    const auto graphics = RunHeadless("platform_probe", "", Probe("graphics", {{"MATHDEMO_PALETTE", "print"}}));
    ASSERT_EQ(graphics.images.size(), 1u);
    const auto& image = graphics.images[0];
    EXPECT_EQ(image.At(2, 0), white) << "the background is the paper";
    EXPECT_EQ(image.At(0, 0), (testsupport::Rgb{0x41, 0x41, 0x0F})) << "a yellow pixel in the dark ink of lines";
    EXPECT_EQ(image.At(1, 0), (testsupport::Rgb{0x28, 0x28, 0xAC})) << "blue at the dark level";
    const auto mono = RunHeadless("platform_probe", "", Probe("graphics", {{"MATHDEMO_PALETTE", "mono"}}));
    ASSERT_EQ(mono.images.size(), 1u);
    EXPECT_EQ(mono.images[0].At(0, 0), black) << "mono: every ink black";
    EXPECT_EQ(mono.images[0].At(1, 0), black);
    EXPECT_EQ(mono.images[0].At(2, 0), white);
    // The counterpart to the two palettes above: the same pixel keeps its bright yellow, so the
    // darkening comes from the setting and not from the drawing.
    const auto screen = RunHeadless("platform_probe", "", Probe("graphics", {{"MATHDEMO_PALETTE", "screen"}}));
    ASSERT_EQ(screen.images.size(), 1u);
    EXPECT_EQ(screen.images[0].At(0, 0), (testsupport::Rgb{0xFF, 0xFF, 0x55})) << "screen: as shown";
}

TEST(RunProgram, SpeakerBellAndDelaysAreLoggedOnTheVirtualClock) {
    const auto run = RunHeadless("platform_probe", "", Probe("speaker"));
    EXPECT_EQ(run.exit_code, 0);
    // A delay is logged at the time it starts, and the clock then jumps over it: 0 + 500 = 500 for
    // nosound and the first bell, 500 + 1200 = 1700 for the second. The bells are the characters 7
    // that the probe writes.
    EXPECT_EQ(run.log, "0 sound 880\n0 delay 500\n500 nosound\n500 bell\n500 delay 1200\n1700 bell\n");
}

TEST(RunProgram, SnapshotsAreTakenAtTheNextKeyWait) {
    // The first {Snap} is taken when the probe waits with "one" on the screen, then the a lets it
    // write " two", and the second is taken at the next wait. The third dump is the end of the
    // run, after the b.
    const auto run = RunHeadless("platform_probe", "{Snap}a{Snap}b", Probe("snap"));
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(run.texts[0], Screen({"one"}));
    EXPECT_EQ(run.texts[1], Screen({"one two"}));
    EXPECT_EQ(run.texts[2], Screen({"one two three"}));
    ASSERT_EQ(run.images.size(), 3u);
    // A text screen of 80 by 25 cells with 8 by 16 pixels each gives 640 by 400.
    EXPECT_EQ(run.images[0].width, 640);
    EXPECT_EQ(run.images[0].height, 400);
}

TEST(RunProgram, RepeatedSnapshotsAtOneWaitAreOneDump) {
    const auto run = RunHeadless("platform_probe", "{Snap*3}a{Snap}{Snap}b", Probe("snap"));
    EXPECT_EQ(run.exit_code, 0);
    // Counted singly, the script would give 3 + 2 snapshots and the end, six dumps. Those at one
    // wait show the same screen and are joined, which leaves 1 + 1 + 1.
    ASSERT_EQ(run.texts.size(), 3u) << "one dump at each wait, and the end";
    EXPECT_EQ(run.texts[0], Screen({"one"}));
    EXPECT_EQ(run.texts[1], Screen({"one two"}));
}

// The machine hands the host no picture when nothing changed; a snapshot at
// such a wait is still taken: of the picture kept from before, or, when that
// one came without pixels (no snapshot was due then), of the same picture
// sent again with pixels.
TEST(RunProgram, SnapshotsOfAnUnchangedScreenAreTaken) {
    // The a is taken at a wait without a snapshot, so the first {Snap} meets a screen that the
    // host was already given at the wait before. The second {Snap} follows a picture that was
    // needed with pixels, so both ways of getting an unchanged picture occur.
    const auto run = RunHeadless("platform_probe", "a{Snap}b{Snap}c", Probe("still"));
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.texts.size(), 3u) << "two snapshots and the end";
    ASSERT_EQ(run.images.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(run.texts[i], Screen({"still"})) << i;
        EXPECT_EQ(run.images[i].rgb, run.images[2].rgb) << i;
    }
    // Three empty pictures would be equal too. The lit pixels in the first cell show that the text
    // is really in them.
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            lit += run.images[0].At(x, y) == testsupport::kLightGrey;
    EXPECT_GT(lit, 10) << "the s of still";
}

TEST(RunProgram, GraphicsPicturesAreDumpedAtTheModeResolution) {
    // Here too the empty script ends the run at the probe's ReadKey, so the one dump shows the
    // graphics screen as it was drawn.
    const auto colour = RunHeadless("platform_probe", "", Probe("graphics"));
    ASSERT_EQ(colour.images.size(), 1u);
    const auto& image = colour.images[0];
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(image.At(0, 0), testsupport::kYellow);
    EXPECT_EQ(image.At(1, 0), testsupport::kBlue);
    EXPECT_EQ(image.At(2, 0), testsupport::kBlack);
    EXPECT_EQ(colour.final_text(), Screen({"text below"})) << "the text dump is still the text screen";

    const auto mono = RunHeadless("platform_probe", "", Probe("graphics", {{"PROBE_MONO", "1"}}));
    ASSERT_EQ(mono.images.size(), 1u);
    EXPECT_EQ(mono.images[0].width, 720);
    EXPECT_EQ(mono.images[0].height, 348);
    // The two pixels were set to colours 14 and 1. In the monochrome mode both come out in the
    // same white, while the untouched one beside them stays black.
    EXPECT_EQ(mono.images[0].At(0, 0), testsupport::kMonochromeLit) << "lit pixels are white";
    EXPECT_EQ(mono.images[0].At(1, 0), testsupport::kMonochromeLit);
    EXPECT_EQ(mono.images[0].At(2, 0), testsupport::kBlack);
}

TEST(RunProgram, KeyScriptFromAFile) {
    const testsupport::TempFolder temp("platform-probe-keys");
    const std::string path = temp / "keys.txt";
    for (const char* start : {"", "\xEF\xBB\xBF"}) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the probe starts. Opening it again in the second round replaces the old contents.
        std::ofstream(path) << start << "hä\n{Enter}\n";
        const auto run = RunHeadless("platform_probe", "", Probe("echo", {{"MATHDEMO_KEYS_FILE", path}}));
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.final_text(), Screen({"? hä", "hä"}))
            << "line breaks of the file are ignored, and so is a byte order mark";
    }
    // The literal needs no split here: h is no hex digit, so the escape ends before it.
    const auto run = RunHeadless("platform_probe", "\xEF\xBB\xBFhi{Enter}", Probe("echo"));
    EXPECT_EQ(run.final_text(), Screen({"? hi", "hi"})) << "a byte order mark in MATHDEMO_KEYS";
}

} // namespace
