// Where the game's files live and how they are read. Every file lies in the application folder
// the platform reports, or in one of its data folders; every path is built with JoinPath, which
// refuses a path that would not fit the platform's 256-character buffers rather than cutting it
// to the name of some other file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The longest path the game builds: the platform's buffers hold 256 characters with the
// terminator.
constexpr size_t kMaxPathLength = 255;

// The base folders, each ending in the separator as the platform gives it. An application
// folder the platform cannot report (or a data folder that would not fit) is empty, and every
// path built on an empty folder fails: nothing is ever read or written relative to the working
// directory.
std::string GetAppFolder();
std::string GetConfigFolder();    // application folder + "Config/"
std::string GetAudioFolder();     // application folder + "Audio/"
std::string GetGraphicsFolder();  // application folder + "Graphics/"

// out := folder + name. False, with out empty, when folder is empty or the result would be
// longer than kMaxPathLength.
bool JoinPath(const std::string& folder, const std::string& name, std::string& out);

// Opens the file for binary reading when it is a regular file, or a link to one; null for
// anything else. A FIFO, a device or a folder in the place of a file is refused without
// waiting: opening a FIFO for reading would wait for a writer for ever, and the game with it.
std::FILE* OpenRegularFile(const std::string& path);

// The whole file as text with every CR LF and every lone CR turned into LF. Empty text when the
// file cannot be opened or read whole, is empty, is not a regular file, or is larger than any
// file of the game could be (kMaxTextFileSize).
constexpr long kMaxTextFileSize = 64L * 1024 * 1024;
std::string ReadTextFile(const std::string& path);

// What the application folder lacks of the game's data, as one sentence naming the folder and
// the data folders it lacks (or saying why the folder cannot be used at all); empty when
// Config/, Audio/ and Graphics/ are all there and every file name fits a path.
std::string DescribeMissingData();

// Shows the page in the platform's browser; the game goes on in the background. False when
// the platform could not open it.
bool OpenBrowser(const std::string& url);
