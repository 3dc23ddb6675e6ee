// A program run in process on the headless host, its output collected in
// memory by a sink of the host.
#include "tests/support/inprocess_run.h"

#include "platform/console/textdump.h"
#include "platform/hosts/headless.h"
#include "platform/settingparse.h"
#include "tests/support/forwarding_host.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

using platform::Host;
using platform::Key;
using platform::Picture;
using platform::RunAborted;

// Given as the exit code when the settings do not parse, before any host is made or the program's
// main routine is called.
constexpr int kBadSettings = 2;

// What the headless host would write, kept in the result.
class MemorySink final : public platform::HeadlessSink {
public:
    explicit MemorySink(HeadlessResult& result) : result_(result) {}
    void StandardOutput(std::string_view bytes) override { result_.standard_output += bytes; }
    // The dump's number is ignored: the place in the vectors is the order of arrival. Both pushes
    // belong to one dump, which keeps texts[i] and images[i] a pair.
    void Dump(int, const Picture& picture) override {
        result_.texts.push_back(platform::TextScreenToUtf8(*picture.text));
        result_.images.push_back(ToRgbImage(picture));
    }
    // One line for each event, the time first: 250 and "bell" become "250 bell" and a line feed.
    void Log(int64_t ms, std::string_view event) override {
        result_.log += std::to_string(ms) + " " + std::string(event) + "\n";
    }

private:
    // Not owned. The result must outlive the sink, which RunInProcess ensures by declaring the
    // result first.
    HeadlessResult& result_;
};

// Hands every call on to the headless host. The reason a run ends with
// ("key script exhausted"), which a binary writes to its standard error, is
// kept as the run's standard error instead.
class ReasonKeepingHost final : public ForwardingHost {
public:
    // The base class is initialised before the members, so *host is read while the pointer still
    // holds the host; the move into host_ then changes only the owner, not the object the base
    // refers to.
    ReasonKeepingHost(std::unique_ptr<Host> host, std::string& standard_error)
        : ForwardingHost(*host), host_(std::move(host)), standard_error_(standard_error) {}

    Key WaitKey() override {
        try {
            return to_.WaitKey();
        } catch (const RunAborted& e) {
            Keep(e);
        }
    }
    bool KeyAvailable() override {
        try {
            return to_.KeyAvailable();
        } catch (const RunAborted& e) {
            Keep(e);
        }
    }

private:
    // Throws a new RunAborted with the same exit status, so the run still ends with that status,
    // but with an empty reason, since the text is now in standard_error_. Being [[noreturn]], it
    // lets the callers' catch blocks end without a return value.
    [[noreturn]] void Keep(const RunAborted& e) {
        if (!e.reason.empty())
            standard_error_ += e.reason + "\n";
        throw RunAborted{e.exit_status, ""};
    }

    std::unique_ptr<Host> host_;
    std::string& standard_error_;
};

// The settings a binary would read from its environment under RunHeadless.
std::vector<std::pair<std::string, std::string>> Environment(std::string_view keys, const RunOptions& options) {
    // The defaults go in first and are then replaced in place, so a name occurs once in the list
    // and the lookup in RunInProcess, which takes the first match, finds the overriding value.
    std::vector<std::pair<std::string, std::string>> env = {{"MATHDEMO_HOST", "headless"}};
    const bool keys_from_file = std::any_of(options.env.begin(), options.env.end(),
                                            [](const auto& v) { return v.first == "MATHDEMO_KEYS_FILE"; });
    if (!keys_from_file)
        env.push_back({"MATHDEMO_KEYS", std::string(keys)});
    // When options.env names a variable twice, the later value wins: A=1 followed by A=2 leaves
    // A=2.
    for (const auto& extra : options.env) {
        auto same = std::find_if(env.begin(), env.end(), [&](const auto& v) { return v.first == extra.first; });
        if (same != env.end())
            same->second = extra.second;
        else
            env.push_back(extra);
    }
    return env;
}

} // namespace

HeadlessResult RunInProcess(platform::ProgramMain main, std::string_view keys, const RunOptions& options) {
    HeadlessResult result;
    const auto env = Environment(keys, options);
    std::string error;
    // The parser asks for each setting by name and gets its value from env alone; nullopt stands
    // for an unset variable. On failure the message arrives in error.
    const std::optional<platform::Settings> settings = platform::ParseSettings(
        [&](std::string_view name) -> std::optional<std::string> {
            for (const auto& [variable, value] : env)
                if (variable == name)
                    return value;
            return std::nullopt;
        },
        error);
    if (!settings) {
        result.exit_code = kBadSettings;
        result.standard_error = error + "\n";
        return result;
    }
    // The host gets only a pointer to the sink, so the sink is a local of this function and stays
    // alive across the whole of RunOnHost.
    MemorySink sink(result);
    platform::HeadlessOptions headless;
    headless.sink = &sink;
    auto host = platform::MakeHeadlessHost(std::move(headless), error);
    // The wrapper writes abort reasons straight into result.standard_error while the program runs,
    // and the sink fills the other fields; only the exit code comes back as a return value.
    result.exit_code = platform::RunOnHost(std::make_unique<ReasonKeepingHost>(std::move(host), result.standard_error),
                                           settings->adapter, main, settings->faults,
                                           platform::KeyOptions{settings->keys, settings->replay_pace});
    return result;
}

const HeadlessResult& CachedRunInProcess(platform::ProgramMain main, std::string_view keys, const RunOptions& options) {
    // Insertions into a std::map do not move its other entries, so references returned earlier
    // stay valid as more runs are added.
    static std::map<std::string, HeadlessResult> runs;
    // The key is made of the routine's address, the key script and the extra environment in its
    // given order; the same variables in another order count as another run. The timeout is left
    // out because it has no effect in process.
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(main)) + '\n' + std::string(keys);
    for (const auto& [name, value] : options.env)
        key += '\n' + name + '=' + value;
    auto found = runs.find(key);
    if (found == runs.end())
        found = runs.emplace(key, RunInProcess(main, keys, options)).first;
    return found->second;
}

} // namespace testsupport
