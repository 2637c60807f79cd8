// The prices switch under a hard kill: copies a new prices database into a
// staging file of the install folder, checks it as the update does, and
// switches it in over the install folder's Prices.dta. scripts/price-switch-trial
// runs it many times, kills it with SIGKILL at a random moment, and checks
// that Prices.dta is always the old file or the new one, whole.
//
//   price_switch_trial NEW_PRICES INSTALL_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "update/Installer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NEW_PRICES INSTALL_FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path install(argv[2]);
    const fs::path staging = install / ".update-staging-trial";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directory(staging, ec);
    const fs::path staged = staging / "Prices.dta";
    fs::copy_file(argv[1], staged, ec);
    if (ec || !varnel::IsSoundPricesFile(staged.string())) return 3;
    if (varnel::SwitchFileIn(staged.string(), (install / "Prices.dta").string()) != 0) return 4;
    fs::remove_all(staging, ec);
    return 0;
}
