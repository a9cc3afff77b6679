// The player's switches and best onslaught score, kept in "VRData.txt" in the application
// folder. The values live in one store shared by the whole program, not in the objects: every
// construction re-reads the file into it, every setter rewrites the whole file from it, so a
// short-lived Settings always matches the file. Main thread only.
#pragma once

class Settings {
public:
    Settings();  // Load()

    bool IsSoundOn() const;
    bool IsMusicOn() const;
    int GetBestScore() const;

    void SetSoundOn(int on);  // callers pass 0 or 1
    void SetMusicOn(int on);
    void SetBestScore(int score);

    // Reads the file's numbers into the store, in file order, up to the first text that is
    // not a number; a missing or unreadable file changes nothing.
    void Load();
    // Replaces the file whole with all five values. A file that cannot be written is left as
    // it was: the new value lives only in the store, and the next Load reads the old one back.
    void Save();

    // For tests: puts the store back to its values at program start (switches on, best 0).
    static void RestoreStartValues();
};
