// Parsing of the machine settings by their table (platform/settingtable.h).
// This is the one place that reads the process environment.
#include "platform/settingparse.h"

#include "platform/console/shownvalue.h"
#include "platform/settingtable.h"

#include <cstdlib>

namespace platform {
namespace {

std::string_view Trimmed(std::string_view item) {
    while (!item.empty() && item.front() == ' ')
        item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ')
        item.remove_suffix(1);
    return item;
}

const SettingName* FindName(const SettingRow& row, std::string_view name) {
    for (const SettingName& candidate : row.names)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

// "VAR: 'value' gibt es nicht (erlaubt: …)" and its kin.
std::string Refused(const SettingRow& row, std::string_view value, std::string_view why) {
    return std::string(row.variable) + ": " + ShownValue(value) + " " + std::string(why) +
           " (erlaubt: " + AllowedValues(row) + ")";
}

// The value of `text` by the row's kind; false with the message when refused.
bool Interpret(const SettingRow& row, std::string_view text, SettingValue& value, std::string& error) {
    value.text = text;
    switch (row.kind) {
    case SettingKind::Choice: {
        const SettingName* name = FindName(row, row.normalize != nullptr ? row.normalize(text) : std::string(text));
        if (name == nullptr) {
            error = Refused(row, text, "gibt es nicht");
            return false;
        }
        value.number = name->value;
        return true;
    }
    case SettingKind::List: {
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view item = Trimmed(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            std::string key = row.normalize != nullptr ? row.normalize(item) : std::string(item);
            if (key.empty())
                continue;
            if (const SettingName* name = FindName(row, key)) {
                value.bits |= name->value;
            } else if (row.also_allowed == nullptr || !row.also_allowed(key)) {
                error = Refused(row, item, "gibt es nicht");
                return false;
            }
            value.items.push_back(std::move(key));
        }
        if (value.items.empty() && !row.nothing.empty()) {
            error = Refused(row, text, "nennt " + std::string(row.nothing));
            return false;
        }
        return true;
    }
    case SettingKind::Number: {
        // Digits only, few enough that they cannot overflow before the range check.
        bool digits = !text.empty() && text.size() <= 9;
        unsigned number = 0;
        for (char c : text) {
            if (!digits || c < '0' || c > '9') {
                digits = false;
                break;
            }
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        if (!digits || number < row.low || number > row.high) {
            error = Refused(row, text, "ist " + std::string(row.nothing));
            return false;
        }
        value.number = number;
        return true;
    }
    case SettingKind::Text: return true;
    }
    return false;
}

bool Apply(const SettingRow& row, std::string_view text, Settings& settings, std::string& error) {
    SettingValue value;
    if (!Interpret(row, text, value, error))
        return false;
    const std::string reason = row.store(settings, value);
    if (reason.empty())
        return true;
    error = std::string(row.variable) + ": " + reason;
    return false;
}

// The first locale variable that is set and not empty decides, as in the C library.
std::string LocaleName(const SettingLookup& lookup) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (auto value = lookup(name); value && !value->empty())
            return *value;
    return "";
}

// What the environment says about the display and the terminal: facts that
// the hosts look at, not settings with values to refuse.
void ReadEnvironmentFacts(const SettingLookup& lookup, Settings& settings) {
    settings.display_named = lookup("DISPLAY") || lookup("WAYLAND_DISPLAY");
    settings.term = lookup("TERM").value_or("");
    if (const auto colour = lookup("COLORTERM"))
        settings.true_colour = *colour == "truecolor" || *colour == "24bit";
    settings.locale_name = LocaleName(lookup);
}

} // namespace

bool ParseSetting(std::string_view variable, std::string_view value, Settings& settings, std::string& error) {
    const SettingRow* row = FindSetting(variable);
    if (row == nullptr) {
        error = ShownValue(variable) + " ist keine Einstellung";
        return false;
    }
    return Apply(*row, value, settings, error);
}

std::optional<Settings> ParseSettings(const SettingLookup& lookup, std::string& error) {
    Settings settings;
    ReadEnvironmentFacts(lookup, settings);
    for (const SettingRow& row : SettingTable()) {
        if (row.scope == SettingScope::Headless && settings.host != HostKind::Headless)
            continue;
        if (!row.unless.empty() && lookup(row.unless))
            continue;
        const std::optional<std::string> text = lookup(row.variable);
        if (text && !Apply(row, *text, settings, error))
            return std::nullopt;
    }
    // A key script made with another adapter replays on that one, unless the
    // adapter is set as well.
    if (settings.keys_adapter && !lookup("MATHDEMO_ADAPTER"))
        settings.adapter = *settings.keys_adapter;
    return settings;
}

std::optional<Settings> SettingsFromEnvironment(std::string& error) {
    return ParseSettings(
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            if (value == nullptr)
                return std::nullopt;
            return std::string(value);
        },
        error);
}

} // namespace platform
