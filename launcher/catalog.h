// The programs the launcher knows: the seven classroom programs, in the order
// of its menu, each with its German title and the one line the menu shows. A
// program is started only by one of these names, so that nothing from outside
// (an argument, a key) can change what is run.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace launcher {

struct ProgramEntry {
    std::string_view name;  // the executable's file name
    std::string_view title; // German, UTF-8
    std::string_view line;  // what it shows, German, UTF-8, at most kLineWidth characters
};

inline constexpr size_t kLineWidth = 56;

inline constexpr std::array<ProgramEntry, 7> kPrograms = {{
    {"countloop", "Zählschleife", "0 + 0.1 + 0.1 + ... trifft den Endwert 1 nicht"},
    {"pistab", "π aus Vielecken, stabil", "π aus einbeschriebenen n-Ecken, stabile Formel"},
    {"piunstab", "π aus Vielecken, instabil", "π aus n-Ecken, instabile Formel: Rundungsfehler"},
    {"trigkurv", "Die allgemeine Sinusfunktion", "a·sin(b·x + c) + d, Summen, Produkte, Lissajous-Figuren"},
    {"linode", "Lineare Differentialgleichung", "Richtungsfeld und Lösungen von y' - y = g(x)"},
    {"probnet", "Wahrscheinlichkeitsnetz", "Wie das Wahrscheinlichkeitsnetz aus G(u) entsteht"},
    {"sampleval", "Auswertung einer Stichprobe", "Arbeitsblatt für eine normalverteilte Stichprobe"},
}};

// The index of the program named exactly `name`.
std::optional<size_t> FindProgram(std::string_view name);

} // namespace launcher
