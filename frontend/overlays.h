// Panels laid over play: the tutorial prompt and the enemy viewer, on the common overlay base.
// Minimal form for now: nothing opens (Show does nothing), so play never waits for an overlay.
#pragma once

#include "engine/sprite_effect.h"

#include <cstdint>
#include <string>

class Enemy;
class Font;
class Game;
class Renderer;
class Texture;

// Base of the panels shown over play; the game owns one of each by value.
class ScreenOverlay {
public:
    // Minimal form: these keep the overlay closed until the overlays are built.
    void Show() {}
    void Update(float /*dt*/) {}
    void Draw(Renderer&) {}
    void HandleInput(int32_t /*type*/, float /*x*/, float /*y*/) {}
    bool IsVisible() const { return visible; }
    void Hide() {
        alpha = targetAlpha = 0;
        visible = false;
    }

    virtual void OnShow(Game&) {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnDraw(Renderer&) {}
    virtual void OnInput(int32_t /*type*/, float /*x*/, float /*y*/) {}

    bool visible = false;
    float alpha = 0;
    float targetAlpha = 0;
    float shownAlpha = 0.5f;
    bool closable = true;
    SpriteEffect closeIcon;
    Texture* closeTexture = nullptr;
};

// Presents a newly introduced enemy type: the unit turning slowly, its name and description.
class ObjectViewer : public ScreenOverlay {
public:
    void SetFonts(Font* title, Font* text) {
        titleFont = title;
        textFont = text;
    }
    // The game made the enemy for the viewer and disposes of it; the viewer only shows it.
    void SetObject(Enemy* enemy) { object = enemy; }
    Enemy* GetObject() const { return object; }

    float angle = 90.0f;
    Font* titleFont = nullptr;  // not owned
    Font* textFont = nullptr;   // not owned
    Enemy* object = nullptr;    // not owned
    int32_t updates = 0;
};

// A tutorial prompt, dismissed with the close button.
class TutorialDialog : public ScreenOverlay {
public:
    void SetFonts(Font* title, Font* textFont_) {
        titleFont = title;
        textFont = textFont_;
    }
    void SetText(const std::string& prompt) { text = prompt; }

    Font* titleFont = nullptr;  // not owned
    Font* textFont = nullptr;   // not owned
    std::string text;
};
