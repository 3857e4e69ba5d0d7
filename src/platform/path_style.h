#pragma once

namespace guide {

// How the platform writes the paths the program builds from the link table, which the user
// also reads: Windows keeps the table's "\" and joins with "\"; a POSIX system reads them
// as native paths, every "\" written as "/".
enum class PathStyle { Windows, Posix };

}  // namespace guide
