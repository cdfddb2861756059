/*
 * Treats nine looks as a grid, with a row for each kind and a column for each status. SetActive
 * first hides them all and then switches on the one where row and column meet, so the look shown
 * before does not matter.
 */
#include "ui/GG_UI_MapIndicator.h"

// The position is row * 3 + column: looks[7] is row 2, column 1, the current chest.
void GG_UI_MapIndicator::SetSceneData(const std::array<engine::GameObject*, 9>& looks) {
    empty = looks[0];
    current = looks[1];
    complate = looks[2];
    bossEmpty = looks[3];
    bossCurrent = looks[4];
    bossComplate = looks[5];
    chestEmpty = looks[6];
    chestCurrent = looks[7];
    chestComplate = looks[8];
}

void GG_UI_MapIndicator::AllObjectClose() {
    for (auto* look : {&empty, &current, &complate, &bossEmpty, &bossCurrent, &bossComplate, &chestEmpty,
                       &chestCurrent, &chestComplate})
        if (*look) (*look)->SetActive(false);
}

void GG_UI_MapIndicator::SetActive(MapIndicatorStatu statu, MapIndicatorType type) {
    // Since hiding comes first, a Null status or type leaves the marker with no look at all.
    AllObjectClose();
    int column;
    switch (statu) {
    case MapIndicatorStatu::Empty:
        column = 0;
        break;
    case MapIndicatorStatu::Current:
        column = 1;
        break;
    case MapIndicatorStatu::Complate:
        column = 2;
        break;
    default:
        return;
    }
    // Holds addresses of the members, so nothing is copied; Boss with Current picks rows[1][1],
    // bossCurrent.
    engine::Ref<engine::GameObject>* rows[3][3] = {{&empty, &current, &complate},
                                                   {&bossEmpty, &bossCurrent, &bossComplate},
                                                   {&chestEmpty, &chestCurrent, &chestComplate}};
    int row;
    switch (type) {
    case MapIndicatorType::Empty:
        row = 0;
        break;
    case MapIndicatorType::Boss:
        row = 1;
        break;
    case MapIndicatorType::Chest:
        row = 2;
        break;
    default:
        return;
    }
    if (*rows[row][column]) (*rows[row][column])->SetActive(true);
}
