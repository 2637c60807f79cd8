// varnel-setup: sets the catalogue up on a data folder for the current user.
//
//   varnel-setup DATA_FOLDER [INSTALL_FOLDER]
//
// Writes the settings file (${XDG_CONFIG_HOME:-~/.config}/varnelcd/VarnelCD.INI)
// with this release, the data folder and the install folder (by default
// ${XDG_DATA_HOME:-~/.local/share}/varnelcd), and puts an empty project-folder
// database into the install folder.
#include <cstdio>
#include <string>

#include "app/Settings.h"
#include "app/Setup.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: %s DATA_FOLDER [INSTALL_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::string install = argc == 3 ? argv[2] : varnel::DefaultInstallFolder();
    const varnel::SetupResult result = varnel::RunSetup(varnel::DefaultSettingsFile(), argv[1], install);
    std::fprintf(result.ok ? stdout : stderr, "%s\n", result.message.c_str());
    return result.ok ? 0 : 1;
}
