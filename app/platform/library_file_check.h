// Whether a shared library file can be handed to the dynamic loader without risk. The loader maps
// each loadable segment of the file into memory; a segment that runs past the end of a file cut
// short (a half-finished copy, a full disk) is mapped all the same, and the first touch of the part
// that is not there ends the program with SIGBUS, inside dlopen, before it can say anything. So the
// file is read first: a whole ELF shared object for this computer, with every part its headers
// describe (program headers, segments, section headers, sections) inside the file.
#pragma once

#include <string>

namespace zv {

// What keeps `path` from being loaded safely as a shared library of this program's kind, in words
// that name the file ("... is cut short: ..."); empty when it is whole and may be opened.
std::string sharedLibraryFileProblem(const std::string& path);

}  // namespace zv
