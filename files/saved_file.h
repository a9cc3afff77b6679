// Replaces a saved-state file whole or not at all. The new content is written to a temporary
// file beside the old one, forced to the disk and renamed over it, so that a crash, a full
// disk or a writer that gives up leaves the previous file exactly as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// writeContent writes the whole new content to the stream and returns false if it could not.
// True only when the new content has replaced the file at path. On false no temporary file is
// left behind and the file at path (if any) is untouched.
bool ReplaceFileWhole(const std::string& path,
                      const std::function<bool(std::FILE*)>& writeContent);
