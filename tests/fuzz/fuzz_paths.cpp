// The path resolver. Input: a name relative to a folder that holds files,
// folders in other letter cases, links inside and outside and dangling ones.
// Property: every answer is refused ("") or lies inside the folder: the
// deepest part of it that exists, links followed, is the folder or below it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Paths.h"
#include "tests/fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

struct Tree {
    std::string base, root, outside;
    Tree() {
        std::string pattern = (fs::temp_directory_path() / "varnel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        base = pattern;
        fs::create_directories(fs::path(base) / "root" / "www" / "Images");
        fs::create_directories(fs::path(base) / "root" / "inner");
        fs::create_directories(fs::path(base) / "outside" / "sub");
        std::ofstream(fs::path(base) / "root" / "www" / "Page.html") << "x";
        std::ofstream(fs::path(base) / "outside" / "secret.txt") << "x";
        fs::create_directory_symlink(fs::path(base) / "outside", fs::path(base) / "root" / "www" / "out");
        fs::create_directory_symlink("../../outside", fs::path(base) / "root" / "www" / "Rel");
        fs::create_directory_symlink(fs::path(base) / "root" / "inner", fs::path(base) / "root" / "www" / "in");
        fs::create_symlink(fs::path(base) / "outside" / "new.txt", fs::path(base) / "root" / "www" / "dangling");
        fs::create_symlink(fs::path(base) / "root" / "www" / "dangling", fs::path(base) / "root" / "chain");
        fs::create_symlink("/", fs::path(base) / "root" / "top");
        root = realpath((fs::path(base) / "root").string());
        outside = (fs::path(base) / "outside").string();
    }
    ~Tree() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    static std::string realpath(const std::string& p) {
        char* r = ::realpath(p.c_str(), nullptr);
        if (!r) return {};
        std::string s(r);
        std::free(r);
        return s;
    }
};

const Tree& TheTree() {
    static const Tree tree;
    return tree;
}

// The deepest existing part of `path` (an entry, links not followed),
// resolved with every link followed; "" when a link in it leads nowhere.
std::string DeepestExisting(std::string path) {
    struct stat st;
    while (!path.empty() && ::lstat(path.c_str(), &st) != 0) {
        const std::size_t slash = path.find_last_of('/');
        path = slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
    }
    return Tree::realpath(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string::npos) return 0;
    const Tree& tree = TheTree();
    const std::string answer = varnel::Paths::Resolve(tree.root, name);
    if (answer.empty()) return 0;
    const std::string real = DeepestExisting(answer);
    FUZZ_CHECK(!real.empty());
    FUZZ_CHECK(real == tree.root || real.rfind(tree.root + "/", 0) == 0);
    return 0;
}
