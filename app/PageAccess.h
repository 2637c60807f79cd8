#pragma once
// What the catalogue's pages may reach. A page (its frames, pictures,
// scripts, requests and sockets) reads only the data folder, whole, and the
// install folder's page kinds (toolbox/PageKinds): never the program's own
// files there (the project database, the pick list and its copies, the
// prices file, the kept indexes, the download folder), no hidden name, no
// listing of the folder or of a folder in it, and no other file of the
// machine. It reaches the network only by navigating (the main frame or a
// frame), which the dispatcher decides; a web page the dispatcher let through
// loads its own resources as any browser would, but a page of the folders
// sends nothing out.
#include <string>
#include <string_view>

#include "app/Paths.h"
#include "ports/PageRequest.h"

namespace varnel {

// True when the request may go on.
bool PageMayLoad(const PageRequest& request, const Paths& paths);

// True when a page may read the file at `path` (absolute).
bool PageMayReadFile(const std::string& path, const Paths& paths);

}  // namespace varnel
