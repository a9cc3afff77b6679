#include "profile.h"

#include <cmath>

namespace {

// The beginner: about two seconds to find a target and tap it, taps that sometimes miss, an eye
// for the near units only, and the radar read only when there is nothing else to do and a
// blip has stood there for a while. It keeps its target until it is gone, fires a rocket now
// and then, reaches for the EMP only when the ground is crowded round it, and buys whatever
// card comes up.
Profile Beginner() {
    Profile p;
    p.name = "beginner";
    p.reactionSeconds = 2.0f;
    p.aimErrorPixels = 14.0f;
    p.noticeSeconds = 0.8f;
    p.sightFog = 0.7f;
    p.radarDelaySeconds = 4.0f;
    p.turnsOnlyWhenIdle = true;
    p.turnIntervalSeconds = 3.0f;
    p.weighsThreats = false;
    p.switchRatio = 0.0f;
    p.rocketChance = 0.3f;
    p.rocketRange = 900.0f;
    p.empGroundNear = 5;
    p.empRadarCrowd = 99;
    p.empAgainstCloak = false;
    p.cloakHuntSeconds = 8.0f;
    p.nukeRadarCrowd = 99;
    p.nukeIntegrity = 0.3f;
    p.panelSeconds = 1.0f;
    p.shopping = Profile::Shopping::Random;
    p.readingSeconds = 4.0f;
    return p;
}

// The regular: about a second to find and tap a target, a steadier hand, the radar read every
// couple of seconds, the quick units first, rockets at most tanks once they are near, the EMP
// and the nuke for a real crowd, and a short plain list for the shop.
Profile Regular() {
    Profile p;
    p.name = "regular";
    p.reactionSeconds = 1.0f;
    p.aimErrorPixels = 8.0f;
    p.noticeSeconds = 0.4f;
    p.sightFog = 0.8f;
    p.radarDelaySeconds = 1.5f;
    p.turnsOnlyWhenIdle = false;
    p.turnIntervalSeconds = 2.0f;
    p.weighsThreats = true;
    p.switchRatio = 2.5f;
    p.rocketChance = 0.7f;
    p.rocketRange = 1200.0f;
    p.empGroundNear = 4;
    p.empRadarCrowd = 9;
    p.empAgainstCloak = true;
    p.cloakHuntSeconds = 2.0f;
    p.nukeRadarCrowd = 10;
    p.nukeIntegrity = 0.4f;
    p.panelSeconds = 0.5f;
    p.shopping = Profile::Shopping::Plain;
    p.readingSeconds = 2.0f;
    return p;
}

const char* ShoppingName(Profile::Shopping s) {
    switch (s) {
        case Profile::Shopping::Planned: return "a planned list";
        case Profile::Shopping::Plain: return "a plain list";
        case Profile::Shopping::Random: return "at random";
    }
    return "";
}

}  // namespace

bool FindProfile(const std::string& name, Profile& profile) {
    if (name == "expert") profile = Profile();
    else if (name == "regular") profile = Regular();
    else if (name == "beginner") profile = Beginner();
    else return false;
    return true;
}

void Profile::Print(std::FILE* out) const {
    std::fprintf(out,
                 "profile %s: reaction %.1f s, aim error %.0f px, notices after %.1f s up to fog "
                 "%.1f, radar blips after %.1f s%s, rockets at %.0f %% of tanks within %.0f, "
                 "EMP for %d near, nuke for %d blips or under %.0f %%, taps the source of "
                 "cloaked shells after %.1f s, buys %s\n",
                 name, double(reactionSeconds), double(aimErrorPixels), double(noticeSeconds),
                 double(sightFog), double(radarDelaySeconds),
                 turnsOnlyWhenIdle ? " (turns only with nothing in sight)" : "",
                 double(rocketChance * 100.0f), double(rocketRange), empGroundNear,
                 nukeRadarCrowd, double(nukeIntegrity * 100.0f), double(cloakHuntSeconds),
                 ShoppingName(shopping));
}

float Dice::Fraction() {
    // 64-bit linear congruential steps (Knuth's constants); the top 24 bits make the fraction.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return float(state_ >> 40) / float(1u << 24);
}

float Dice::Normal() {
    // Box-Muller, from two fractions.
    const float u = 1.0f - Fraction(), v = Fraction();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}
