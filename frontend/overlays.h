// Panels laid over play: the tutorial prompt and the enemy viewer, on the common overlay base
// that the upgrade screen shares. The base fades a dark backdrop in and out, owns the close
// button and decides which touches reach the panel; the panels only fill the hooks. The game
// owns one of each by value and reaches them, and they reach it, through g_game.
#pragma once

#include "engine/font.h"
#include "engine/sprite_effect.h"

#include <cstdint>
#include <string>

class Enemy;
class Game;
class Renderer;
class Texture;

// Base of the panels shown over play. While any of the game's panels is visible the camera's
// effects stand still; the last one to go lets them run again.
class ScreenOverlay {
public:
    // The close button's press area, bounds included: the top-right corner of the long side.
    static constexpr float kCloseLeft = 430.0f;
    static constexpr float kCloseRight = 480.0f;
    static constexpr float kCloseLeftSmall = 360.0f;
    static constexpr float kCloseRightSmall = 400.0f;
    static constexpr float kCloseBottom = 50.0f;
    static constexpr float kCloseIconSize = 64.0f;
    static constexpr float kCloseIconInset = 25.0f;  // the icon's centre from the top-right corner

    // Starts the fade in (also from a fade out under way) and calls OnShow.
    void Show();
    // The fade, then OnUpdate. A fade either way takes 0.5 s whatever shownAlpha is.
    void Update(float dt);
    // Backdrop, OnDraw, close button.
    void Draw(Renderer& r);
    // Landscape pixels. Presses count only once the panel is fully shown: the close button
    // takes its own, the rest reach OnInput; drags and releases always reach OnInput.
    void HandleInput(int32_t type, float x, float y);
    bool IsVisible() const { return visible; }
    // Gone at once, without a fade (a new game).
    void Hide();
    // How far the panel has faded in: 1 when fully shown. The panels draw their content at it.
    float ContentAlpha() const;
    // True when a press at (x, y) falls in the close button's area on this screen class.
    static bool InCloseArea(float x, float y);

    virtual void OnShow(Game&) {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnDraw(Renderer&) {}
    virtual void OnInput(int32_t /*type*/, float /*x*/, float /*y*/) {}

    bool visible = false;  // also while fading out
    float alpha = 0;
    float targetAlpha = 0;
    float shownAlpha = 0.5f;
    bool closable = true;
    SpriteEffect closeIcon;
    Texture* closeTexture = nullptr;  // the cache's; fetched again at every draw

private:
    void Conceal();
};

// Presents a newly introduced enemy type: the unit turning slowly, its name and description.
class ObjectViewer : public ScreenOverlay {
public:
    static constexpr float kShownAngle = 90.0f;
    static constexpr float kTurnRate = 20.0f;  // degrees per second
    static constexpr float kMinViewDistance = 30.0f;

    void SetFonts(Font* title, Font* text) {
        titleFont = title;
        textFont = text;
    }
    // The game made the enemy for the viewer and disposes of it; the viewer only shows it.
    void SetObject(Enemy* enemy) { object = enemy; }
    Enemy* GetObject() const { return object; }
    // How far from the shown object the viewer's camera stands.
    static float ViewDistance(float radius);

    void OnShow(Game&) override;
    // Turns the object; "new_enemy" sounds on the second update after showing.
    void OnUpdate(float dt) override;
    // Glow, name, description, then the object in a 3D frame of the viewer's own: the camera
    // is left looking at the unit, free of the turret, which play's next draw attaches again.
    void OnDraw(Renderer& r) override;

    float angle = kShownAngle;
    Font* titleFont = nullptr;  // not owned
    Font* textFont = nullptr;   // not owned
    Enemy* object = nullptr;    // not owned
    int32_t updates = 0;

private:
    // Kept between frames so that laying the texts out reuses their storage.
    TextDesc title_;
    TextDesc body_;
};

// A tutorial prompt, dismissed with the close button.
class TutorialDialog : public ScreenOverlay {
public:
    void SetFonts(Font* title, Font* textFont_) {
        titleFont = title;
        textFont = textFont_;
    }
    void SetText(const std::string& prompt) { text = prompt; }

    void OnDraw(Renderer& r) override;

    Font* titleFont = nullptr;  // not owned
    Font* textFont = nullptr;   // not owned
    std::string text;

private:
    TextDesc title_;
    TextDesc body_;
};
