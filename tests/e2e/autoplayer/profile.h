// The people the automatic player can play as: each a reaction time, an aiming error, what it
// pays attention to and its habits with the rockets, the accessory panel and the shop. The
// expert is the player the game was first proven with; the regular and the beginner are slower
// and less careful versions of it, made from what playtests of people showed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct Profile {
    enum class Shopping { Planned, Plain, Random };

    const char* name = "expert";

    // The eyes and the hand.
    // From the moment a new target is needed to the tap that picks one; each search takes
    // between 0.75 and 1.25 times this.
    float reactionSeconds = 0.1f;
    // How far a tap lands from the point aimed at: the spread (standard deviation) in pixels.
    float aimErrorPixels = 0.0f;
    // A unit is noticed once it has been in sight this long.
    float noticeSeconds = 0.0f;
    // Units whose lines the fog has dimmed past this share go unseen (0.9: nearly gone).
    float sightFog = 0.9f;

    // The radar: a quarter with blips counts as a threat once a blip has stood in it this long.
    float radarDelaySeconds = 0.0f;
    // Turns only while no unit is in sight, or whenever the radar shows more.
    bool turnsOnlyWhenIdle = false;
    // Seconds between two looks at the radar for a turn.
    float turnIntervalSeconds = 1.0f;

    // Targets: the kind of a unit matters (quick droids first), or only how near it is.
    bool weighsThreats = true;
    // Another unit takes the lock once it matters this many times more than the locked one;
    // 0: the lock is kept while its unit is in sight.
    float switchRatio = 1.0f / 0.6f;

    // Rockets: the share of tanks it thinks of firing at, and from how near.
    float rocketChance = 1.0f;
    float rocketRange = 1500.0f;

    // The accessory panel: ground units near (within 900) that call for an EMP, and blips
    // within reach 0.45 of the radar's centre that call for a nuke; a cloaked tank's shells
    // call for an EMP when it knows the answer.
    int empGroundNear = 4;
    int empRadarCrowd = 7;
    bool empAgainstCloak = true;
    int nukeRadarCrowd = 9;
    // Shells from no tank in sight: after this long it taps where they came from, which picks
    // the cloaked tank that fired them (a hit shows it for a moment).
    float cloakHuntSeconds = 0.5f;
    // Integrity under which a nuke goes off for a smaller crowd (four blips).
    float nukeIntegrity = 0.5f;
    // From opening the panel to pressing its button.
    float panelSeconds = 0.08f;

    Shopping shopping = Shopping::Planned;
    // Seconds spent reading a prompt before closing it.
    float readingSeconds = 0.5f;

    // One line that says all of the above, for the head of a report.
    void Print(std::FILE* out) const;
};

// "beginner", "regular" or "expert"; false for any other name.
bool FindProfile(const std::string& name, Profile& profile);

// The player's own dice: a small generator of its own, seeded per run, so that the game's
// random numbers are drawn exactly as without it.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    // A fraction from 0 up to 1.
    float Fraction();
    // Normally distributed, mean 0, spread 1.
    float Normal();

private:
    uint64_t state_;
};
