// The rows of the machine settings: to add a setting, add its row here and its
// field to Settings (platform/settings.h); the README's table of settings
// lists them for people.
#include "platform/settingtable.h"

#include "platform/console/shownvalue.h"
#include "platform/keyscriptfile.h"

#include <optional>
#include <string>
#include <type_traits>

namespace platform {
namespace {

// Describes each machine setting as a constant row that joins a variable to its kind, its allowed
// names and a store function writing the accepted value into Settings. Plain values go through the
// StoreNumber and StoreText templates, while faults, key scripts and dump formats have store
// functions of their own. A store function returns an empty string on success, otherwise a German
// reason. FindSetting searches the rows by variable, and AllowedValues turns a row back into
// message text, which StoreKeyScript also uses when a script names an unknown adapter.
template <typename Enum>
constexpr SettingName Name(std::string_view name, Enum value) {
    return SettingName{name, static_cast<unsigned>(value)};
}

constexpr SettingName kHosts[] = {Name("window", HostKind::Window), Name("terminal", HostKind::Terminal),
                                  Name("headless", HostKind::Headless)};
constexpr SettingName kAdapters[] = {Name("vga", Adapter::Vga), Name("ega", Adapter::Ega), Name("herc", Adapter::Herc),
                                     Name("cga", Adapter::Cga), Name("none", Adapter::None)};
constexpr SettingName kScalings[] = {Name("sharp", Scaling::Sharp), Name("nearest", Scaling::Nearest)};
constexpr SettingName kWindowDraws[] = {Name("auto", WindowDraw::Auto), Name("renderer", WindowDraw::Renderer),
                                        Name("software", WindowDraw::Software)};
// The 0 is not used as a bit: StoreFaults goes by the item's text and does not look at value.bits.
constexpr SettingName kFaults[] = {{"initgraph", 0}};
// These values are OR-ed into value.bits and handed to DumpFormats::FromBits, so each enumerator
// has to be a bit of its own.
constexpr SettingName kDumpFormats[] = {Name("png", DumpFormat::Png), Name("txt", DumpFormat::Text),
                                        Name("svg", DumpFormat::Svg), Name("pdf", DumpFormat::Pdf),
                                        Name("book", DumpFormat::Book)};
constexpr SettingName kPalettes[] = {Name("screen", PaletteChoice::Screen), Name("print", PaletteChoice::Print),
                                     Name("mono", PaletteChoice::Mono)};
constexpr SettingName kHandout[] = {Name("0", Handout::Off), Name("1", Handout::On)};
constexpr SettingName kReplayPaces[] = {Name("pace", ReplayPace::Pace), Name("fast", ReplayPace::Fast),
                                        Name("step", ReplayPace::Step)};
constexpr SettingName kOffOn[] = {Name("0", SnapAtDelays::Off), Name("1", SnapAtDelays::On)};

// Puts a Choice's name or a Number into the field `member` (an enumeration, an
// optional one, or an int).
template <typename T>
struct FieldType {
    using type = T;
};
// Strips the optional, because an unsigned casts to the enumeration but not to an optional of it;
// assigning the result then fills the optional.
template <typename T>
struct FieldType<std::optional<T>> {
    using type = T;
};
// The member is a template argument, so each instantiation is an ordinary function whose address
// fits the row's `store` pointer.
template <auto member>
std::string StoreNumber(Settings& settings, const SettingValue& value) {
    using Field = std::remove_reference_t<decltype(settings.*member)>;
    // The cast checks no range. It relies on the number having been matched against the row's
    // names or its limits before the store is called.
    settings.*member = static_cast<typename FieldType<Field>::type>(value.number);
    return "";
}

// Puts a Text into the string field `member`.
template <std::string Settings::*member>
std::string StoreText(Settings& settings, const SettingValue& value) {
    settings.*member = value.text;
    return "";
}

// MATHDEMO_ADAPTER in any case: a teacher writes EGA as often as ega, in the
// environment and in a page address (?adapter=EGA).
std::string LowerCase(std::string_view name) {
    std::string lower(name);
    // Changes ASCII letters only and independently of the locale; the bytes of a UTF-8 umlaut pass
    // through unchanged.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

constexpr std::string_view kRegister = "register:";

// MATHDEMO_FAULT: "register:NAME" for a built-in driver or font.
bool IsRegisterFault(std::string_view key) {
    // The prefix test must come first: substr(9) throws on a key shorter than the nine characters
    // of "register:", whereas substr(0, 9) merely returns what is there.
    return key.substr(0, kRegister.size()) == kRegister && IsBuiltinItem(key.substr(kRegister.size()));
}

std::string StoreFaults(Settings& settings, const SettingValue& value) {
    // Starts from an empty record, so the list replaces earlier faults instead of adding to them.
    settings.faults = {};
    for (const std::string& item : value.items) {
        // Any other item was admitted by IsRegisterFault and so carries the prefix;
        // "register:NAME" is stored as "NAME". A further name in kFaults needs its own branch
        // here, or its text would be cut as if it had the prefix.
        if (item == "initgraph")
            settings.faults.initgraph = true;
        else
            settings.faults.failing_items.push_back(item.substr(kRegister.size()));
    }
    return "";
}

// A key script's text, parsed; the reason names the position of the fault.
// Its {Adapter NAME} takes the names of MATHDEMO_ADAPTER.
std::string StoreKeyScript(Settings& settings, std::string_view script) {
    // Checked before parsing, so an oversized text costs no parse. The shift turns bytes into
    // whole MiB: 1048576 >> 20 is 1.
    if (script.size() > kMaxKeyScriptBytes)
        return "länger als " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
    ParsedKeyScript parsed = ParseKeyScript(script);
    if (parsed.error)
        return "Stelle " + std::to_string(parsed.error->position) + ": " + parsed.error->message;
    // A script without {Adapter NAME} must leave no adapter behind from an earlier script.
    settings.keys_adapter.reset();
    if (!parsed.adapter.empty()) {
        // The copy is lowered for matching against kAdapters; parsed.adapter keeps the user's
        // spelling for the message.
        std::string lower = parsed.adapter;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        const SettingName* found = nullptr;
        for (const SettingName& name : kAdapters)
            if (name.name == lower)
                found = &name;
        if (found == nullptr)
            return "Stelle " + std::to_string(parsed.adapter_position) + ": den Adapter " + ShownValue(parsed.adapter) +
                   " gibt es nicht (erlaubt: " + AllowedValues(*FindSetting("MATHDEMO_ADAPTER")) + ")";
        // Reverses the cast to unsigned that Name made when kAdapters was built.
        settings.keys_adapter = static_cast<Adapter>(found->value);
    }
    // Comes after the last possible refusal, so a refused script leaves the previous keys in
    // place.
    settings.keys = std::move(parsed.items);
    return "";
}

// Reads the file, then takes the same path as MATHDEMO_KEYS, so the size limit and the error
// positions are the same for both. Both write settings.keys, which is why the file's row has an
// `unless`.
std::string StoreKeyScriptFile(Settings& settings, const SettingValue& value) {
    std::string error;
    const auto content = ReadKeyScriptFile(std::string(value.text), error);
    if (!content)
        return error;
    return StoreKeyScript(settings, *content);
}

// Designated initializers must follow the order of the fields in SettingRow, for example
// `.nothing` before `.store` and `.page` before `.normalize`. A field left out keeps its default
// from there.
const SettingRow kRows[] = {
    {.variable = "MATHDEMO_HOST", .kind = SettingKind::Choice, .names = kHosts, .store = StoreNumber<&Settings::host>},
    {.variable = "MATHDEMO_ADAPTER",
     .kind = SettingKind::Choice,
     .names = kAdapters,
     .store = StoreNumber<&Settings::adapter>,
     .page = "adapter",
     .normalize = LowerCase},
    {.variable = "MATHDEMO_SCALING",
     .kind = SettingKind::Choice,
     .names = kScalings,
     .store = StoreNumber<&Settings::scaling>,
     .page = "scaling"},
    {.variable = "MATHDEMO_DRAW",
     .kind = SettingKind::Choice,
     .names = kWindowDraws,
     .store = StoreNumber<&Settings::window_draw>},
    {.variable = "MATHDEMO_ESCAPE_WAIT",
     .kind = SettingKind::Number,
     .low = 0,
     .high = kMaxEscapeWaitMs,
     .unit = "Millisekunden",
     .nothing = "keine Wartezeit",
     .store = StoreNumber<&Settings::escape_wait_ms>},
    // An empty list, or one of blanks and commas only, names no fault.
    {.variable = "MATHDEMO_FAULT",
     .kind = SettingKind::List,
     .names = kFaults,
     .store = StoreFaults,
     .normalize = BuiltinItemKey,
     .also_allowed = IsRegisterFault,
     .also_named = [] { return std::string(kRegister) + "NAME mit NAME aus " + BuiltinItemNames(); }},
    // Every host replays a key script; the page takes it from its link.
    {.variable = "MATHDEMO_KEYS",
     .kind = SettingKind::Text,
     .store = [](Settings& s, const SettingValue& v) { return StoreKeyScript(s, v.text); },
     .page = "keys"},
    {.variable = "MATHDEMO_KEYS_FILE",
     .kind = SettingKind::Text,
     .store = StoreKeyScriptFile,
     .unless = "MATHDEMO_KEYS"},
    {.variable = "MATHDEMO_REPLAY",
     .kind = SettingKind::Choice,
     .names = kReplayPaces,
     .store = StoreNumber<&Settings::replay_pace>,
     .page = "replay"},
    {.variable = "MATHDEMO_RECORD", .kind = SettingKind::Text, .store = StoreText<&Settings::record_path>},
    {.variable = "MATHDEMO_DUMP",
     .kind = SettingKind::Text,
     .scope = SettingScope::Headless,
     .store = StoreText<&Settings::dump_prefix>},
    {.variable = "MATHDEMO_DUMP_FORMATS",
     .kind = SettingKind::List,
     .scope = SettingScope::Headless,
     .names = kDumpFormats,
     .nothing = "kein Format",
     .store =
         [](Settings& s, const SettingValue& v) {
             // Only the set of formats survives: order and repetition are lost, so "svg,png,svg"
             // stores the same as "png,svg".
             s.dump_formats = DumpFormats::FromBits(v.bits);
             // Returning "" would make the lambda's deduced type const char*, and it would no
             // longer convert to the `store` pointer.
             return std::string();
         }},
    {.variable = "MATHDEMO_PALETTE",
     .kind = SettingKind::Choice,
     .names = kPalettes,
     .store = StoreNumber<&Settings::paper_palette>},
    {.variable = "MATHDEMO_HANDOUT",
     .kind = SettingKind::Choice,
     .names = kHandout,
     .store = StoreNumber<&Settings::handout>},
    {.variable = "MATHDEMO_SNAP_DELAYS",
     .kind = SettingKind::Choice,
     .scope = SettingScope::Headless,
     .names = kOffOn,
     .store = StoreNumber<&Settings::snap_delays>},
};

} // namespace

// The rows have static storage, so the span and the pointers from FindSetting stay valid for the
// whole run.
std::span<const SettingRow> SettingTable() { return kRows; }

const SettingRow* FindSetting(std::string_view variable) {
    // The comparison is exact, including case, and stops at the first match.
    for (const SettingRow& row : kRows)
        if (row.variable == variable)
            return &row;
    return nullptr;
}

std::string AllowedValues(const SettingRow& row) {
    // A Number row has limits instead of names, so it is answered before the list is built.
    if (row.kind == SettingKind::Number)
        return std::to_string(row.low) + " bis " + std::to_string(row.high) + " " + std::string(row.unit);
    std::string names;
    // The separator is added only once something precedes it, so kScalings gives "sharp, nearest".
    // A Text row has no names and gives an empty string.
    for (const SettingName& name : row.names)
        names += (names.empty() ? "" : ", ") + std::string(name.name);
    if (row.also_named != nullptr)
        names += (names.empty() ? "" : ", ") + row.also_named();
    return names;
}

} // namespace platform
