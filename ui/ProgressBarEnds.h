// The two ends of a progress bar: the current and the next level, each a picture and a number.
#pragma once

#include <string>

#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

struct ProgressBarEnds {
    engine::Ref<engine::Image> currentLevelImage;
    engine::Ref<engine::Image> nextLevelImage;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> nextLevelText;

    // The numbers in decimal.
    void SetLevelText(int currentLevel, int nextLevel) {
        if (currentLevelText) currentLevelText->text = std::to_string(currentLevel);
        if (nextLevelText) nextLevelText->text = std::to_string(nextLevel);
    }
};
