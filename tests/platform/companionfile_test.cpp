// Finding the files that come with an executable: beside it in a build, in
// ../libexec/mathdemos when installed, and the messages when one is missing
// or of no use.
#include "platform/companionfile.h"

#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::CompanionUse;
using platform::FindCompanionFileOf;

// Makes the parent folders as well. The stream is a temporary, closed at the end of its statement,
// so the content is written before the permissions change. These are replaced, not added to:
// without executable the owner may read and write but not run the file.
void Touch(const fs::path& path, bool executable) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(CompanionFile, BesideInABuildAndInLibexecWhenInstalled) {
    const testsupport::TempFolder temp("companion-found");
    const fs::path build = temp.path() / "build/bin";
    Touch(build / "mathdemos-window.so", false);
    Touch(build / "pistab", true);
    const fs::path installed = temp.path() / "usr";
    Touch(installed / "libexec/mathdemos/mathdemos-window.so", false);
    Touch(installed / "libexec/mathdemos/pistab", true);
    Touch(installed / "bin/pistab", true); // another package's program of the same name
    // found is the exact path expected, and why labels the case in a failure message.
    struct Case {
        fs::path executable;
        const char* name;
        CompanionUse use;
        fs::path found;
        const char* why;
    };
    // The two launcher cases for pistab differ only in the folder around them: in build/bin the
    // neighbour is right, while in usr/bin a runnable pistab also lies beside the launcher and
    // must lose to the one in libexec. Neither launcher file is created; just its path is handed
    // over.
    const Case cases[] = {
        {build / "pistab", "mathdemos-window.so", CompanionUse::Module, build / "mathdemos-window.so",
         "a program's module beside it in a build"},
        {build / "mathdemos", "pistab", CompanionUse::Program, build / "pistab", "the launcher's program in a build"},
        {installed / "bin/mathdemos", "pistab", CompanionUse::Program, installed / "bin/../libexec/mathdemos/pistab",
         "the installed launcher's program in libexec, not the one beside it in bin"},
        {installed / "bin/mathdemos", "mathdemos-window.so", CompanionUse::Module,
         installed / "bin/../libexec/mathdemos/mathdemos-window.so", "the installed launcher's module"},
        {installed / "libexec/mathdemos/pistab", "mathdemos-window.so", CompanionUse::Module,
         installed / "libexec/mathdemos/mathdemos-window.so", "an installed program's module beside it"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto path = FindCompanionFileOf(c.executable.string(), c.name, c.use, error);
        ASSERT_TRUE(path) << c.why << ": " << error;
        // Compared as text, so the "bin/.." in the expected installed paths has to stay as it is;
        // a normalised path to the same file would fail.
        EXPECT_EQ(*path, c.found.string()) << c.why;
    }
}

TEST(CompanionFile, MissingOrUnusableFilesAreNamedInGerman) {
    const testsupport::TempFolder temp("companion-refused");
    const fs::path bin = temp.path() / "bin";
    // Makes bin itself too, and puts a folder where the lookup expects a module.
    fs::create_directories(bin / "mathdemos-other.so"); // a folder in its place
    Touch(bin / "countloop", false);                    // not executable
    const std::string self = (bin / "mathdemos").string();
    struct Case {
        const char* name;
        CompanionUse use;
        std::string message;
        const char* why;
    };
    // There is no libexec folder here, and the messages name the path beside the executable.
    const Case cases[] = {
        {"mathdemos-window.so", CompanionUse::Module, "'" + bin.string() + "/mathdemos-window.so' fehlt", "missing"},
        {"mathdemos-other.so", CompanionUse::Module,
         "'" + bin.string() + "/mathdemos-other.so' ist keine gewöhnliche Datei", "a folder"},
        {"countloop", CompanionUse::Program, "'" + bin.string() + "/countloop' ist nicht ausführbar",
         "a program that may not be executed"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left from the one before cannot pass for
        // this one.
        std::string error;
        EXPECT_FALSE(FindCompanionFileOf(self, c.name, c.use, error)) << c.why;
        EXPECT_EQ(error, c.message) << c.why;
    }
    std::string error;
    // The same file was refused above as a Program for its missing execute permission; as a Module
    // it is found, so the use alone decides whether that permission counts.
    EXPECT_TRUE(FindCompanionFileOf(self, "countloop", CompanionUse::Module, error))
        << "a module need not be executable: " << error;
}

} // namespace
