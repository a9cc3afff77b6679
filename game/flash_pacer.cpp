#include "game/flash_pacer.h"

#include "engine/sprite_effect.h"

#include <algorithm>

void FlashPacer::Reset() {
    clock_ = 0;
    lastOnset_ = 0;
    anyOnset_ = false;
    onsets_ = 0;
    for (Waiting& w : waiting_) w = Waiting{};
}

void FlashPacer::Advance(float dt) {
    clock_ += dt;
    if (anyOnset_ && clock_ - lastOnset_ < kMinGap) return;
    // Whatever waited begins now, together: one onset.
    for (Waiting& w : waiting_) {
        if (!w.flash) continue;
        const Waiting due = w;
        w = Waiting{};
        Begin(*due.flash, due.w, due.h, due.seconds, due.colour, due.alpha);
    }
}

void FlashPacer::Flash(SpriteEffect& flash, float w, float h, float seconds, uint32_t colour,
                       float alpha) {
    if (!anyOnset_ || clock_ == lastOnset_ || clock_ - lastOnset_ >= kMinGap) {
        // A fresh flash supersedes any request of the same flash still waiting.
        for (Waiting& waiting : waiting_) {
            if (waiting.flash == &flash) waiting = Waiting{};
        }
        Begin(flash, w, h, seconds, colour, alpha);
        return;
    }
    const float now = flash.finished ? 0 : flash.CurrentAlpha();
    if (now > 0) {
        // Extended, never brightened: the same flash fades on from where it stands.
        const float left = flash.lifetime - flash.age;
        flash.texture = nullptr;
        flash.Start(w * 0.5f, h * 0.5f, w, h, std::max(seconds, left), flash.colour, now);
        return;
    }
    Waiting* slot = nullptr;
    for (Waiting& waiting : waiting_) {
        if (waiting.flash == &flash) slot = &waiting;
    }
    if (slot) {
        // Two requests while waiting: one flash, as strong and as long as the stronger asked.
        slot->seconds = std::max(slot->seconds, seconds);
        slot->alpha = std::max(slot->alpha, alpha);
        slot->colour = colour;
        return;
    }
    for (Waiting& waiting : waiting_) {
        if (waiting.flash) continue;
        waiting = Waiting{&flash, w, h, seconds, alpha, colour};
        return;
    }
}

void FlashPacer::Begin(SpriteEffect& flash, float w, float h, float seconds, uint32_t colour,
                       float alpha) {
    if (!anyOnset_ || clock_ != lastOnset_) ++onsets_;
    anyOnset_ = true;
    lastOnset_ = clock_;
    flash.texture = nullptr;
    flash.Start(w * 0.5f, h * 0.5f, w, h, seconds, colour, alpha);
}
