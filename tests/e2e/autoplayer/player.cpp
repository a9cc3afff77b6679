#include "player.h"

#include <algorithm>
#include <cmath>

namespace {

// The game's double-tap window, with a margin: a press this soon and this near after another
// launches a rocket.
constexpr float kDoubleTapSeconds = 0.55f;
constexpr float kDoubleTapReach = 60.0f;
// How far from every unit a gesture's first press must land so as to pick none of them.
constexpr float kQuietDistance = 60.0f;
// How long a menu is looked at before it is touched.
constexpr float kMenuSeconds = 0.5f;
// A unit out of sight for longer than this is noticed afresh when it comes back.
constexpr float kForgetSeconds = 0.5f;

bool IsGround(UnitKind k) {
    return k == UnitKind::Tank || k == UnitKind::HeavyTank || k == UnitKind::Nightjar ||
           k == UnitKind::Droid;
}

// How much a unit in view matters: the quick ones that blow themselves up on the bunker first,
// the near before the far; the bomber, which the gun barely scratches, last of all.
float Priority(const SeenUnit& u) {
    float weight = 1.0f;
    switch (u.kind) {
        case UnitKind::Droid:
        case UnitKind::Dart: weight = 5.0f; break;
        case UnitKind::Kestrel: weight = 2.5f; break;
        case UnitKind::Tank: weight = 1.5f; break;
        case UnitKind::HeavyTank: weight = 2.0f; break;
        case UnitKind::Nightjar: weight = 3.0f; break;
        case UnitKind::Bomber: weight = 0.1f; break;
        case UnitKind::Other: break;
    }
    // A stunned unit waits; a stunned Nightjar is the chance to catch it in sight.
    if (u.stunned && u.kind != UnitKind::Nightjar) weight *= 0.5f;
    return weight * 1000.0f / std::max(u.range, 100.0f);
}

float Distance(float x0, float y0, float x1, float y1) {
    return std::hypot(x1 - x0, y1 - y0);
}

const char* KindName(UnitKind k) {
    switch (k) {
        case UnitKind::Tank: return "tank";
        case UnitKind::HeavyTank: return "heavy";
        case UnitKind::Nightjar: return "nightjar";
        case UnitKind::Droid: return "droid";
        case UnitKind::Kestrel: return "kestrel";
        case UnitKind::Dart: return "dart";
        case UnitKind::Bomber: return "bomber";
        case UnitKind::Other: break;
    }
    return "other";
}

}  // namespace

void AutoPlayer::Note(const char* what, float x, float y) {
    if (trace_) std::fprintf(trace_, "%9.2f %s %.0f %.0f\n", double(Seconds()), what, double(x), double(y));
    hands_.Remark(what);
}

void AutoPlayer::TraceView(const PlayerView& v) const {
    if (!trace_) return;
    std::fprintf(trace_, "%9.2f wave %d integrity %.2f shield %.2f res %d r %d e %d n %d lock %u |",
                 double(Seconds()), v.wave, double(v.integrity), double(v.shield), v.resources,
                 v.rockets, v.emps, v.nukes, v.lockedId);
    for (const SeenUnit& u : v.units) {
        std::fprintf(trace_, " %s%s#%u@%.0f", KindName(u.kind), u.stunned ? "*" : "", u.id,
                     double(u.range));
    }
    std::fprintf(trace_, " | blips");
    for (const Blip& b : v.blips) std::fprintf(trace_, " %.0f/%.2f", double(b.bearing), double(b.reach));
    std::fprintf(trace_, " | shells %zu\n", v.shells.size());
}

void AutoPlayer::Frame(const PlayerView& view) {
    ++frame_;
    screenWidth_ = view.width;
    screenHeight_ = view.height;
    if (view.screen == ScreenKind::Play) Perceive(view);
    if (view.screen == ScreenKind::Play && frame_ % 60 == 0) TraceView(view);
    if (view.wave > 0) wave_ = view.wave;
    if (view.screen == ScreenKind::Play) {
        const float health = view.shield + view.integrity;
        if (lastHealth_ >= 0 && health < lastHealth_ - 1e-4f) hurtAt_ = Seconds();
        lastHealth_ = health;
    }
    if (view.screen != ScreenKind::Upgrades) shopOpen_ = false;
    if (!hands_.Busy() && frame_ >= idleUntil_) {
        switch (view.screen) {
            case ScreenKind::MainMenu:
            case ScreenKind::ModeChoice:
            case ScreenKind::ContinueOrNew:
            case ScreenKind::Options:
            case ScreenKind::About: Menus(view); break;
            // Paused by the platform (the window lost the focus): the back gesture resumes.
            case ScreenKind::Pause:
                hands_.Back();
                idleUntil_ = frame_ + 20;
                break;
            case ScreenKind::Tutorial:
            case ScreenKind::Viewer: Prompt(view); break;
            case ScreenKind::Upgrades: Shop(view); break;
            case ScreenKind::Play: Fight(view); break;
            case ScreenKind::GameOver: TryAgain(view); break;
            case ScreenKind::Loading:
            case ScreenKind::Ending: break;
        }
    }
    hands_.Frame();
}

void AutoPlayer::Perceive(const PlayerView& v) {
    const float now = Seconds();
    for (const SeenUnit& u : v.units) {
        if (u.fog > profile_.sightFog) continue;
        auto found = sightings_.find(u.id);
        if (found == sightings_.end() || now - float(found->second.frame) / 60.0f > kForgetSeconds) {
            sightings_[u.id] = Sighting{now, frame_};
        } else {
            found->second.frame = frame_;
        }
    }
    for (auto it = sightings_.begin(); it != sightings_.end();) {
        it = now - float(it->second.frame) / 60.0f > kForgetSeconds ? sightings_.erase(it) : std::next(it);
    }
    noticed_.clear();
    for (const SeenUnit& u : v.units) {
        const auto found = sightings_.find(u.id);
        if (found == sightings_.end() || found->second.frame != frame_) continue;
        if (now - found->second.since >= profile_.noticeSeconds) noticed_.push_back(&u);
    }
    bool occupied[4] = {false, false, false, false};
    for (const Blip& b : v.blips) {
        const float a = b.bearing;
        occupied[std::fabs(a) <= 45 ? 0 : std::fabs(a) >= 135 ? 2 : a > 0 ? 1 : 3] = true;
    }
    for (const SeenShell& shell : v.shells) {
        auto found = shellSightings_.find(shell.id);
        if (found == shellSightings_.end()) shellSightings_[shell.id] = ShellSighting{shell.x, shell.y, now, frame_};
        else found->second.frame = frame_;
    }
    for (auto it = shellSightings_.begin(); it != shellSightings_.end();) {
        it = it->second.frame != frame_ ? shellSightings_.erase(it) : std::next(it);
    }
    shellTime_ = !v.shells.empty() ? shellTime_ + 1.0f / 60.0f : std::max(0.0f, shellTime_ - 0.25f / 60.0f);
    // Blips that come and go still add up, and the attention fades at half the pace.
    for (int q = 0; q < 4; ++q) {
        quarterTime_[q] = occupied[q] ? quarterTime_[q] + 1.0f / 60.0f
                                      : std::max(0.0f, quarterTime_[q] - 0.5f / 60.0f);
    }
}

void AutoPlayer::Miss(float& x, float& y) {
    if (profile_.aimErrorPixels <= 0) return;
    x += profile_.aimErrorPixels * dice_.Normal();
    y += profile_.aimErrorPixels * dice_.Normal();
    // A finger that misses still lands on the screen.
    x = std::clamp(x, 0.0f, screenWidth_ - 1.0f);
    y = std::clamp(y, 0.0f, screenHeight_ - 1.0f);
}

void AutoPlayer::AimedTap(float x, float y) {
    Miss(x, y);
    PlainTap(x, y);
}

void AutoPlayer::PlainTap(float x, float y) {
    hands_.Tap(x, y);
    lastPressAt_ = Seconds();
    lastPressX_ = x;
    lastPressY_ = y;
}

void AutoPlayer::Menus(const PlayerView& v) {
    const float w = v.width, h = v.height;
    // A menu is looked at once it has faded in.
    if (menuSeenAt_ < 0 || menuSeen_ != v.screen) {
        menuSeenAt_ = Seconds();
        menuSeen_ = v.screen;
        return;
    }
    if (Seconds() - menuSeenAt_ < kMenuSeconds) return;
    menuSeenAt_ = -1;
    switch (v.screen) {
        case ScreenKind::MainMenu: PlainTap(0.8f * w, 0.7f * h); break;
        case ScreenKind::ModeChoice:
            PlainTap(0.5f * w, (mode_ == Mode::Campaign ? 0.37f : 0.62f) * h);
            break;
        case ScreenKind::ContinueOrNew:
            PlainTap(0.5f * w, (continueSaved_ ? 0.37f : 0.62f) * h);
            break;
        default: hands_.Back(); break;
    }
    idleUntil_ = frame_ + 20;
}

void AutoPlayer::TryAgain(const PlayerView& v) {
    // Only in onslaught: a campaign lost is the end of the run.
    if (mode_ != Mode::Onslaught) return;
    // The score is read first; then "Try again", the left of the two buttons at the bottom.
    if (gameOverSeenAt_ < 0) {
        gameOverSeenAt_ = Seconds();
        return;
    }
    if (Seconds() - gameOverSeenAt_ < 2) return;
    PlainTap(0.3f * v.width, 0.92f * v.height);
    gameOverSeenAt_ = -1;
    bought_.clear();
    wave_ = 1;
    idleUntil_ = frame_ + 60;
}

void AutoPlayer::Prompt(const PlayerView& v) {
    if (!v.overlayReady) {
        promptSeenAt_ = -1;
        return;
    }
    if (promptSeenAt_ < 0) {
        promptSeenAt_ = Seconds();
        return;
    }
    if (Seconds() - promptSeenAt_ < profile_.readingSeconds) return;
    // The close button in the top right corner.
    PlainTap(v.width - 20, 20);
    promptSeenAt_ = -1;
    idleUntil_ = frame_ + 10;
}

void AutoPlayer::Fight(const PlayerView& v) {
    if (UsePanel(v)) return;
    if (ChooseTarget(v)) return;
    if (FireRocket(v)) return;
    if (HuntCloaked(v)) return;
    Turn(v);
}

bool AutoPlayer::UsePanel(const PlayerView& v) {
    const float now = Seconds();
    if (intent_ == PanelIntent::None) {
        int groundNear = 0;
        bool stunnedInView = false, nightjarInView = false;
        for (const SeenUnit* u : noticed_) {
            if (IsGround(u->kind) && !u->stunned && u->range < 900) ++groundNear;
            stunnedInView |= u->stunned;
            nightjarInView |= u->kind == UnitKind::Nightjar;
        }
        int crowd = 0;
        for (const Blip& b : v.blips) crowd += b.reach < 0.45f;
        // Blue shells from nowhere: cloaked tanks, which only a stun brings into sight.
        const bool cloakedFire = profile_.empAgainstCloak && !v.shells.empty() && !nightjarInView;
        // Onslaught pays for nothing but kills, and a cloaked pair out of sight stalls the
        // mining too: the last EMP is kept for them.
        const int reserve = mode_ == Mode::Onslaught ? 1 : 0;
        if (now - lastEmpAt_ > 8 &&
            ((v.emps > 0 && cloakedFire) ||
             (v.emps > reserve && (groundNear >= profile_.empGroundNear ||
                                   (crowd >= profile_.empRadarCrowd && !stunnedInView))))) {
            intent_ = PanelIntent::Emp;
        } else if (v.nukes > 0 && now - lastNukeAt_ > 6 &&
                   (crowd >= profile_.nukeRadarCrowd ||
                    (v.integrity < profile_.nukeIntegrity && crowd >= 4))) {
            intent_ = PanelIntent::Nuke;
        } else if (mode_ == Mode::Onslaught && now - lastShopAt_ > 20 && WantsToShop(v)) {
            intent_ = PanelIntent::Shop;
        } else {
            return false;
        }
        intentAt_ = now;
    }
    if (now - intentAt_ > 3 + profile_.panelSeconds) {
        intent_ = PanelIntent::None;  // the panel never came: think again
        return false;
    }
    if (v.panelShown) {
        if (now - panelOpenedAt_ < profile_.panelSeconds) return true;
        const int index = intent_ == PanelIntent::Emp ? 0 : intent_ == PanelIntent::Nuke ? 1 : 2;
        PlainTap(v.panelButtonX[index], v.panelButtonY);
        Note(index == 0 ? "emp" : index == 1 ? "nuke" : "shop", v.panelButtonX[index], v.panelButtonY);
        if (intent_ == PanelIntent::Emp) {
            ++empsUsed;
            lastEmpAt_ = now;
        } else if (intent_ == PanelIntent::Nuke) {
            ++nukesUsed;
            lastNukeAt_ = now;
        } else {
            lastShopAt_ = now;
        }
        intent_ = PanelIntent::None;
        idleUntil_ = frame_ + 10;
    } else if (v.panelHidden) {
        // The corner button slides the panel out.
        PlainTap(0.95f * v.width, 0.92f * v.height);
        panelOpenedAt_ = now;
        idleUntil_ = frame_ + 5;
    }
    return true;
}

float AutoPlayer::Importance(const SeenUnit& u) const {
    if (profile_.weighsThreats) return Priority(u);
    return 1000.0f / std::max(u.range, 100.0f);  // the nearest first, whatever it is
}

bool AutoPlayer::ChooseTarget(const PlayerView& v) {
    const SeenUnit* best = nullptr;
    float bestPriority = 0, lockedPriority = -1;
    bool lockedInSight = false;
    for (const SeenUnit* u : noticed_) {
        const float p = Importance(*u);
        if (!best || p > bestPriority) {
            best = u;
            bestPriority = p;
        }
        if (u->id == v.lockedId) lockedPriority = p;
    }
    for (const SeenUnit& u : v.units) lockedInSight |= u.id == v.lockedId && v.lockedId != 0;
    const bool wanted = best && (profile_.switchRatio > 0
                                     ? lockedPriority * profile_.switchRatio < bestPriority
                                     : !lockedInSight);
    if (!wanted) {
        searchStart_ = -1;
        return false;
    }
    const float now = Seconds();
    // Finding the unit to pick and moving the finger there take the reaction time.
    if (profile_.reactionSeconds > 0) {
        if (searchStart_ < 0) {
            searchStart_ = now;
            searchSeconds_ = profile_.reactionSeconds * (0.75f + 0.5f * dice_.Fraction());
        }
        if (now - searchStart_ < searchSeconds_) return false;
    }
    // Too soon and too near the last press, the tap would launch a rocket.
    if (now - lastPressAt_ < kDoubleTapSeconds &&
        Distance(best->x, best->y, lastPressX_, lastPressY_) < kDoubleTapReach) {
        return false;
    }
    AimedTap(best->x, best->y);
    Note(KindName(best->kind), best->x, best->y);
    // A tap that missed is seen at once: the next try takes less time than a new search.
    searchStart_ = now - 0.6f * searchSeconds_;
    idleUntil_ = frame_ + 6;
    return true;
}

bool AutoPlayer::FireRocket(const PlayerView& v) {
    const SeenUnit* locked = nullptr;
    for (const SeenUnit& u : v.units) {
        if (u.id == v.lockedId) locked = &u;
    }
    if (!locked || v.rockets <= 1 || locked->range > profile_.rocketRange) return false;
    int needed = 0;
    if (locked->kind == UnitKind::Tank || locked->kind == UnitKind::Nightjar) needed = 1;
    if (locked->kind == UnitKind::HeavyTank) needed = 2;
    if (locked->id != rocketTarget_) {
        rocketTarget_ = locked->id;
        rocketsAtTarget_ = 0;
        rocketsWanted_ = profile_.rocketChance >= 1.0f || dice_.Fraction() < profile_.rocketChance;
    }
    if (!rocketsWanted_) return false;
    const float now = Seconds();
    if (rocketsAtTarget_ >= needed || now - lastRocketAt_ < 0.8f) return false;
    // The first tap of the pair must not itself be the second of another.
    if (now - lastPressAt_ < kDoubleTapSeconds) return false;
    float x = locked->x, y = locked->y;
    Miss(x, y);
    hands_.DoubleTap(x, y);
    Note("rocket", locked->x, locked->y);
    lastPressAt_ = now;
    lastPressX_ = x;
    lastPressY_ = y;
    ++rocketsAtTarget_;
    ++rocketsLaunched;
    lastRocketAt_ = now;
    idleUntil_ = frame_ + 8;
    return true;
}

bool AutoPlayer::HuntCloaked(const PlayerView& v) {
    const float now = Seconds();
    if (shellTime_ < profile_.cloakHuntSeconds || now - lastHuntAt_ < 1.0f) return false;
    if (now - lastPressAt_ < kDoubleTapSeconds) return false;
    for (const SeenUnit* u : noticed_) {
        if (u->kind == UnitKind::Nightjar || u->id == v.lockedId) return false;
    }
    // The newest shell that was first seen inside the picture, not coming in over its edge.
    const ShellSighting* source = nullptr;
    for (const auto& entry : shellSightings_) {
        const ShellSighting& s = entry.second;
        if (s.x < 10 || s.x > v.width - 10 || s.y < 10 || s.y > v.height - 10) continue;
        if (!source || s.at > source->at) source = &s;
    }
    if (!source) return false;
    AimedTap(source->x, source->y);
    Note("hunt", source->x, source->y);
    lastHuntAt_ = now;
    idleUntil_ = frame_ + 6;
    return true;
}

bool AutoPlayer::Turn(const PlayerView& v) {
    const float now = Seconds();
    if (v.turning || now - lastTurnAt_ < turnPause_ ||
        now - lastPressAt_ < kDoubleTapSeconds) {
        return false;
    }
    if (profile_.turnsOnlyWhenIdle && !noticed_.empty()) return false;
    // Threat by quarter: ahead, right, behind, left; a quarter's blips count once they have
    // stood there long enough to be noticed.
    float threat[4] = {0, 0, 0, 0};
    for (const Blip& b : v.blips) {
        const float a = b.bearing;
        const int quarter = std::fabs(a) <= 45 ? 0 : std::fabs(a) >= 135 ? 2 : a > 0 ? 1 : 3;
        if (quarterTime_[quarter] <= 0 || quarterTime_[quarter] < radarDelay_) continue;
        const float nearness = 1.15f - b.reach;
        threat[quarter] += nearness * nearness;
    }
    // Units in sight but beyond the radar's rim still hold the eye.
    for (const SeenUnit* u : noticed_) {
        const float nearness = 1.15f - std::min(1.0f, u->range / 1600.0f);
        threat[0] += 0.5f * nearness * nearness;
    }
    int best = 1;
    for (int q = 2; q < 4; ++q) {
        if (threat[q] > threat[best]) best = q;
    }
    // Hit by something neither the radar nor the eye shows (cloaked tanks): look round a
    // quarter at a time until their shells come into view.
    const bool searching = profile_.empAgainstCloak && threat[0] <= 0 && threat[best] <= 0 && v.shells.empty() &&
                           now - hurtAt_ < 2.0f && now - lastTurnAt_ > 4.0f;
    if (searching) best = 1;
    else if (threat[best] <= 0 || (threat[0] > 0 && threat[best] < 1.8f * threat[0])) return false;

    float x = 0, y = 0;
    if (!QuietSpot(v, x, y)) return false;
    // Dragging the view round: a swipe to the right brings the left into sight.
    if (best == 1) hands_.Swipe(x, y, x - 150, y);
    else if (best == 3) hands_.Swipe(x, y, x + 150, y);
    else hands_.Swipe(x, y, x, y > v.height / 2 ? y - 130 : y + 130);
    lastPressAt_ = now;
    lastPressX_ = x;
    lastPressY_ = y;
    lastTurnAt_ = now;
    // The radar turns with the turret: what each quarter held is remembered where it now lies.
    const int shift = best == 1 ? 1 : best == 3 ? 3 : 2;  // the quarter that comes ahead
    float turned[4];
    for (int q = 0; q < 4; ++q) turned[q] = quarterTime_[(q + shift) % 4];
    for (int q = 0; q < 4; ++q) quarterTime_[q] = turned[q];
    // People are not clockwork: the next look round comes a little sooner or later.
    turnPause_ = profile_.turnIntervalSeconds * (0.6f + 0.8f * dice_.Fraction());
    radarDelay_ = profile_.radarDelaySeconds * (0.6f + 0.8f * dice_.Fraction());
    Note(best == 1 ? "turn-right" : best == 3 ? "turn-left" : "turn-around", threat[best], threat[0]);
    ++turns;
    idleUntil_ = frame_ + 10;
    return true;
}

bool AutoPlayer::QuietSpot(const PlayerView& v, float& x, float& y) const {
    // Room for a swipe of 150 either way, clear of the radar and the corner button below and of
    // the panel above.
    const float xs[] = {0.5f, 0.42f, 0.58f};
    const float ys[] = {0.5f, 0.65f, 0.38f, 0.75f};
    for (const float fy : ys) {
        for (const float fx : xs) {
            const float cx = fx * v.width, cy = fy * v.height;
            bool clear = true;
            for (const SeenUnit& u : v.units) {
                if (Distance(cx, cy, u.x, u.y) < kQuietDistance) clear = false;
            }
            if (!clear) continue;
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}

bool AutoPlayer::WantsToShop(const PlayerView& v) const {
    // The random shopper goes in when it feels rich.
    if (profile_.shopping == Profile::Shopping::Random) return v.resources >= 150;
    const std::string wish = profile_.shopping == Profile::Shopping::Plain ? PlainWish(v) : NextWish(v);
    if (wish.empty()) return false;
    const auto price = prices_.find(wish);
    return price != prices_.end() ? price->second <= v.resources : v.resources >= 60;
}

int AutoPlayer::Bought(const char* id) const {
    const auto found = bought_.find(id);
    return found == bought_.end() ? 0 : found->second;
}

std::string AutoPlayer::FirstWish(std::initializer_list<Wish> wishes, const PlayerView& v) const {
    for (const Wish& w : wishes) {
        if (!w.wanted || skip_.count(w.id)) continue;
        // Worth seeking: not given up on, and not known to cost more than there is.
        const auto price = prices_.find(w.id);
        if (price == prices_.end() || price->second <= v.resources) return w.id;
    }
    return std::string();
}

std::string AutoPlayer::NextWish(const PlayerView& v) const {
    return FirstWish({
        {"bunker", v.integrity < 0.5f},
        {"rockets", v.rockets < 8},
        {"weapon_upgrade", Bought("weapon_upgrade") < 2},
        {"emps", v.emps < 2},
        // Onslaught only grows: one nuke in hand for the swarm that comes.
        {"nukes", mode_ == Mode::Onslaught && v.nukes < 1},
        {"emps", wave_ >= 8 && v.emps < 4},
        {"bunker", v.integrity < 0.75f},
        {"shield", Bought("shield") < 3},
        {"recycling", wave_ <= 7 && Bought("recycling") < 2},
        {"mining", wave_ <= 7 && Bought("mining") < 2},
        {"nukes", wave_ >= 9 && v.nukes < 1},
        {"radar_distance", Bought("radar_distance") < 1},
        {"rockets", v.rockets < 15},
        {"bunker", v.integrity < 0.95f},
    }, v);
}

std::string AutoPlayer::PlainWish(const PlayerView& v) const {
    return FirstWish({
        {"bunker", v.integrity < 0.6f},
        {"rockets", v.rockets < 6},
        {"weapon_upgrade", Bought("weapon_upgrade") < 2},
        {"shield", Bought("shield") < 2},
        {"emps", v.emps < 2},
        {"nukes", (mode_ == Mode::Onslaught || wave_ >= 10) && v.nukes < 1},
        {"bunker", v.integrity < 0.85f},
        {"radar_color", Bought("radar_color") < 1},
        {"rockets", v.rockets < 10},
    }, v);
}

void AutoPlayer::ShopAtRandom(const PlayerView& v) {
    // Round the carousel a random number of cards, then buy the card there if it can.
    if (randomSwipes_ > 0) {
        hands_.Swipe(0.5f * v.width + 80, 0.62f * v.height, 0.5f * v.width - 80, 0.62f * v.height);
        --randomSwipes_;
        idleUntil_ = frame_ + 20;
        return;
    }
    bool done = randomMisses_ >= 3;
    if (!done && v.card.buyButton) {
        PlainTap(v.card.buyX, v.card.buyY);
        if (trace_) std::fprintf(trace_, "%9.2f buy %s for %d\n", double(Seconds()), v.card.id.c_str(), v.card.cost);
        ++bought_[v.card.id];
        ++purchases;
        randomMisses_ = 0;
        done = dice_.Fraction() < 0.3f;
    } else if (!done) {
        ++randomMisses_;
    }
    if (done) {
        PlainTap(v.width - 20, 20);  // the close button
        idleUntil_ = frame_ + 20;
        return;
    }
    randomSwipes_ = int(dice_.Fraction() * float(std::max(v.cardCount, 1)));
    idleUntil_ = frame_ + 30;
}

void AutoPlayer::Shop(const PlayerView& v) {
    if (!shopOpen_) {
        shopOpen_ = true;
        skip_.clear();
        seeking_.clear();
        swipesSeeking_ = 0;
        randomMisses_ = 0;
        randomSwipes_ = int(dice_.Fraction() * 4.0f);
        lastShopAt_ = Seconds();
    }
    if (!v.overlayReady || !v.carouselAtRest) return;
    if (!v.card.id.empty()) prices_[v.card.id] = v.card.cost;
    if (profile_.shopping == Profile::Shopping::Random) {
        ShopAtRandom(v);
        return;
    }
    const std::string wish = profile_.shopping == Profile::Shopping::Plain ? PlainWish(v) : NextWish(v);
    if (wish.empty()) {
        PlainTap(v.width - 20, 20);  // done: the close button
        idleUntil_ = frame_ + 20;
        return;
    }
    if (wish != seeking_) {
        seeking_ = wish;
        swipesSeeking_ = 0;
    }
    if (v.card.id == wish) {
        if (v.card.buyButton) {
            PlainTap(v.card.buyX, v.card.buyY);
            if (trace_) std::fprintf(trace_, "%9.2f buy %s for %d\n", double(Seconds()), wish.c_str(), v.card.cost);
            ++bought_[wish];
            ++purchases;
            idleUntil_ = frame_ + 3;
        } else {
            skip_[wish] = true;
        }
        return;
    }
    // Round the carousel, one card at a time; a card not met on the whole round is gone.
    if (swipesSeeking_ > v.cardCount) {
        skip_[wish] = true;
        return;
    }
    hands_.Swipe(0.5f * v.width + 80, 0.62f * v.height, 0.5f * v.width - 80, 0.62f * v.height);
    ++swipesSeeking_;
    idleUntil_ = frame_ + 2;
}
