// The catalogue of the game's pictures: every family of pictures adds its entries (file name,
// size, how it is drawn) to one list that generate_pictures renders and writes. Sizes follow
// from the way the game draws each picture; the comments beside the entries say which rule.
#pragma once

#include "canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace pictures {

struct Picture {
    std::string name;  // file name in the graphics folder
    int width, height;
    bool whiteSprite;  // colour is white everywhere; only alpha carries the picture
    std::function<void(Canvas&)> draw;
};

void AddEffectPictures(std::vector<Picture>& out);
void AddHudPictures(std::vector<Picture>& out);
void AddRadarPictures(std::vector<Picture>& out);
void AddAchievementPictures(std::vector<Picture>& out);
void AddUpgradePictures(std::vector<Picture>& out);
void AddMenuPictures(std::vector<Picture>& out);
void AddScreenPictures(std::vector<Picture>& out);

}  // namespace pictures
