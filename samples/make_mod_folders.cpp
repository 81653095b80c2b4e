// make_mod_folders DIR [--large]: the sample mod folders (see mod_folders.h).

#include "mod_folders.h"

#include <iostream>
#include <string>

// Takes a destination folder and an optional --large second argument, writes the small or the
// benchmark mod folders there, exits 2 with usage when no folder is given, and exits 1 with the
// message on any thrown error.
int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::cerr << "usage: make_mod_folders DIR [--large]\n";
        return 2;
    }
    try {
        if (argc > 2 && std::string(argv[2]) == "--large") {
            samples::MakeLargeModFolders(argv[1]);
        } else {
            samples::MakeModFolders(argv[1]);
        }
    } catch (const std::exception& error) {
        std::cerr << "make_mod_folders: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
