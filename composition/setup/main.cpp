// varnel-setup: sets the catalogue up on a data folder for the current user.
//
//   varnel-setup [--if-missing] DATA_FOLDER [INSTALL_FOLDER]
//
// Writes the settings file (${XDG_CONFIG_HOME:-~/.config}/varnelcd/VarnelCD.INI)
// with this release, the data folder and the install folder (by default
// ${XDG_DATA_HOME:-~/.local/share}/varnelcd), and puts an empty project-folder
// database into the install folder. With --if-missing it does nothing when the
// settings file already records a setup (its release and data folder).
#include <cstdio>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "app/Setup.h"

namespace {

void PrintUsage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "usage: %s [--if-missing] DATA_FOLDER [INSTALL_FOLDER]\n"
                 "Sets the catalogue up for this user on the data folder DATA_FOLDER: writes the\n"
                 "settings file %s with this release, the data folder and the install folder\n"
                 "(by default %s), and copies the data folder's empty project folder database\n"
                 "into the install folder when none is there yet.\n"
                 "  --if-missing  do nothing when the settings file already records a setup\n"
                 "                (its [Settings] ReleaseDate and [Location] CDLoc)\n"
                 "  --help        show this text\n",
                 program, varnel::DefaultSettingsFile().c_str(), varnel::DefaultInstallFolder().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
        PrintUsage(stdout, argv[0]);
        return 0;
    }
    bool ifMissing = false;
    if (!args.empty() && args.front() == "--if-missing") {
        ifMissing = true;
        args.erase(args.begin());
    }
    if (args.empty() || args.size() > 2 || args.front().starts_with("-")) {
        PrintUsage(stderr, argv[0]);
        return 2;
    }
    const std::string settingsFile = varnel::DefaultSettingsFile();
    if (ifMissing && varnel::SetupStateOf(settingsFile) == varnel::SetupState::SetUp) return 0;
    const std::string install = args.size() == 2 ? args[1] : varnel::DefaultInstallFolder();
    const varnel::SetupResult result = varnel::RunSetup(settingsFile, args[0], install);
    std::fprintf(result.ok ? stdout : stderr, "%s\n", result.message.c_str());
    return result.ok ? 0 : 1;
}
