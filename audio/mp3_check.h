// The music's framing, checked before SDL_mixer sees the file: SDL_mixer 1.2's MP3 decoder
// corrupts the heap when the stream is not in the mixer's own format, so only a file made of
// MPEG-1 Layer III frames at 44.1 kHz in stereo (after an optional ID3v2 tag, before an
// optional ID3v1 tag) is handed to it.
#pragma once

#include <string>

// True when the file can be given to the mixer; otherwise false with the reason.
bool CheckMp3File(const std::string& path, std::string& reason);
// The same for the file's bytes.
bool CheckMp3(const unsigned char* data, size_t size, std::string& reason);
