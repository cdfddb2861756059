#include "ui/RequestStoreReview.h"

void RequestStoreReview::OpenClosePanel(bool active) {
    if (android_panel) android_panel->SetActive(active);
}
